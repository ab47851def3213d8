/*
 * Compares the converter with the system's iconv program over whole ranges of code points. A test
 * writes its range as UCS-4 text, and iconv turns that into the source encoding of a pair. Both
 * converters then process the same file, and their outputs must be identical. Line ends are left
 * alone, and the tests are skipped where the program is not installed.
 */
#include "convert_file.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testkit/run_program.h"

// Where both define a conversion the same way, a converted file must match
// the C library's converter byte for byte: Latin-1 for ANSI, and valid text
// of the Basic Multilingual Plane for the Unicode encodings.
namespace perin::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIconv = "/usr/bin/iconv";

struct Pair {
    TextEncoding in;
    TextEncoding out;
    const char* from;
    const char* to;
};

class IconvComparisonTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kIconv))
            GTEST_SKIP() << "iconv is not installed";
    }

    // The program's output goes straight to a file and is read back as bytes, since it can contain
    // zeros and invalid text. A failure is reported with the full command.
    Bytes Iconv(const char* from, const char* to, const std::string& input)
    {
        const std::string output = folder / "iconv.out";
        const navo::testing::RunResult r =
            navo::testing::RunTool({kIconv, "-f", from, "-t", to, input}, navo::testing::RunOptions().StdoutTo(output));
        EXPECT_EQ(r.Code, 0) << kIconv << " -f " << from << " -t " << to << " " << input << "\n" << r.Err;
        return ReadBytes(output);
    }

    // Converts `source` (in the encoding `sourceName`) by both converters.
    void Compare(const Pair& pair, const std::string& source, const char* sourceName)
    {
        // Names the pair in a failure. An ASSERT below leaves this function alone, so the caller's
        // loop still goes on to the next pair.
        SCOPED_TRACE(std::string(pair.from) + " -> " + pair.to);
        const std::string in = folder / "in";
        WriteBytes(in, Iconv(sourceName, pair.from, source));
        const std::string out = folder / "out";
        const ConversionResult result = ConvertFile({in, out, {pair.in, pair.out, LineEndRule::NONE}});
        ASSERT_EQ(result.Outcome, ConversionOutcome::Completed);
        EXPECT_FALSE(result.EncodingError);
        const Bytes expected = Iconv(pair.from, pair.to, in);
        // Two empty files would also be equal, so an empty reference must not count as a match.
        ASSERT_FALSE(expected.empty());
        // Compared inside EXPECT_TRUE so that a mismatch prints one line and not two files of up
        // to a quarter of a megabyte.
        EXPECT_TRUE(ReadBytes(out) == expected) << "the files differ";
    }

    TempFolder folder;
};

// Every code point from `first` to `last`, surrogates left out, as UCS-4LE.
std::string Ucs4Text(const TempFolder& folder, std::uint32_t first, std::uint32_t last)
{
    Bytes bytes;
    for (std::uint32_t c = first; c <= last; ++c) {
        // Surrogates are not characters on their own, and iconv rejects them. Without them the
        // range up to FFFF has 65536 - 2048 = 63488 characters.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // Lowest byte first: 20AC is written as AC 20 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<char>(c >> shift));
    }
    const std::string name = folder / "source.ucs4";
    WriteBytes(name, bytes);
    return name;
}

TEST_F(IconvComparisonTest, Latin1TextMatches)
{
    // Latin-1 has the code points 0 to FF, so the conversion back from UTF-8 loses nothing.
    const std::string source = Ucs4Text(folder, 0, 0xFF);
    for (const Pair& pair : {
             Pair{TextEncoding::ANSI, TextEncoding::UTF8, "LATIN1", "UTF-8"},
             Pair{TextEncoding::UTF8, TextEncoding::ANSI, "UTF-8", "LATIN1"},
             Pair{TextEncoding::ANSI, TextEncoding::UCS2, "LATIN1", "UCS-2LE"},
             Pair{TextEncoding::ANSI, TextEncoding::UCS4, "LATIN1", "UCS-4LE"},
         })
        Compare(pair, source, "UCS-4LE");
}

TEST_F(IconvComparisonTest, BasicMultilingualPlaneTextMatches)
{
    const std::string source = Ucs4Text(folder, 0, 0xFFFF);
    for (const Pair& pair : {
             // The LE names fix the byte order, so iconv adds no byte order mark that would shift
             // the comparison.
             Pair{TextEncoding::UTF8, TextEncoding::UCS2, "UTF-8", "UCS-2LE"},
             Pair{TextEncoding::UTF8, TextEncoding::UCS4, "UTF-8", "UCS-4LE"},
             Pair{TextEncoding::UCS2, TextEncoding::UTF8, "UCS-2LE", "UTF-8"},
             Pair{TextEncoding::UCS4, TextEncoding::UTF8, "UCS-4LE", "UTF-8"},
             Pair{TextEncoding::UCS2, TextEncoding::UCS4, "UCS-2LE", "UCS-4LE"},
             Pair{TextEncoding::UCS4, TextEncoding::UCS2, "UCS-4LE", "UCS-2LE"},
         })
        Compare(pair, source, "UCS-4LE");
}

}  // namespace
}  // namespace perin::test
