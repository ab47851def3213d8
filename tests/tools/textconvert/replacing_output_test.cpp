// The converted file through the table every writer of the program passes.

#include "convert_file.h"
#include "test_files.h"
#include "testkit/replacing_file_cases.h"

namespace perin::test {
namespace {

using navo::testing::ReplacingFileTable;
using navo::testing::WriterUnderTest;

// The source lives in its own temporary folder, apart from the output path, and is removed on
// return. Any outcome but Completed counts as failure.
bool Convert(const std::string& path)
{
    TempFolder folder;
    std::string text;
    // Each line takes 20 bytes plus its digits, 9090 bytes for all 400.
    for (int line = 0; line < 400; ++line)
        text += "line " + std::to_string(line) + " of the input\r\n";
    WriteBytes(folder / "in.txt", text);
    const ConversionResult result =
        ConvertFile({folder / "in.txt", path, {TextEncoding::ANSI, TextEncoding::UCS2, LineEndRule::NONE}});
    return result.Outcome == ConversionOutcome::Completed;
}

// Combine pairs the one writer with each entry of kReplaceCases, giving one test per case.
INSTANTIATE_TEST_SUITE_P(Perin, ReplacingFileTable,
                         ::testing::Combine(::testing::Values(WriterUnderTest{"Conversion", &Convert}),
                                            ::testing::ValuesIn(navo::testing::kReplaceCases)),
                         navo::testing::ReplaceCaseName);

}  // namespace
}  // namespace perin::test
