// The one file replacer and the whole-buffer function over it, through the table every
// writer of the program passes.

#include "core/util/binary_io.h"
#include "core/util/replacing_file.h"
#include "testkit/replacing_file_cases.h"

namespace navo::testing {
namespace {

// Content long enough to cross the replacer's buffer, so a write is cut in the middle.
std::vector<uint8_t> Content() {
    std::vector<uint8_t> bytes(150000);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

bool ByteAtATime(const std::string& path) {
    ReplacingFile out;
    if (!out.Create(path)) return false;
    for (const uint8_t b : Content())
        if (!out.Write({&b, 1})) return false;
    return out.Commit();
}

bool WholeBuffer(const std::string& path) {
    std::string error;
    const bool ok = WriteFileReplacing(path, Content(), error);
    EXPECT_EQ(ok, error.empty()) << error;
    if (!ok) {
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
    return ok;
}

INSTANTIATE_TEST_SUITE_P(Util, ReplacingFileTable,
                         ::testing::Combine(::testing::Values(WriterUnderTest{"ByteAtATime", &ByteAtATime},
                                                              WriterUnderTest{"WholeBuffer", &WholeBuffer}),
                                            ::testing::ValuesIn(kReplaceCases)),
                         ReplaceCaseName);

TEST(ReplacingFile, DiscardLeavesTheTargetAndNoTemporary) {
    const auto dir = std::filesystem::temp_directory_path() / ("navo_discard_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    replace_cases::Put(dir / "keep.bin", "kept");
    {
        ReplacingFile out;
        ASSERT_TRUE(out.Create((dir / "keep.bin").string()));
        EXPECT_EQ(std::filesystem::path(out.TempPath()).parent_path(), dir);
        const uint8_t b = 1;
        ASSERT_TRUE(out.Write({&b, 1}));
    }  // destroyed without Commit
    EXPECT_EQ(replace_cases::Names(dir), std::set<std::string>{"keep.bin"});
    EXPECT_EQ(replace_cases::Read(dir / "keep.bin"), replace_cases::Bytes({'k', 'e', 'p', 't'}));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace navo::testing
