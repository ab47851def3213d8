/*
 * Checks the little-endian byte reader and writer in memory, then the functions that read and
 * replace whole files or read only a file's start. The memory tests compare exact bytes and show
 * that a failed read sticks. The file tests each work in a temporary folder of their own, and
 * often fill the output beforehand, so that a result that was appended or left untouched would
 * show.
 */
#include "core/host/binary_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <random>
#include <string>

#include "testkit/file_bytes.h"

namespace navo {
namespace {

namespace fs = std::filesystem;

TEST(ByteReader, ReadsLittleEndianFields) {
    // The fields split as 01, 34 12, 78 56 34 12, FE FF and FF FF FF 80, lowest byte first. That
    // is 13 of the 15 bytes, so two remain for Bytes.
    const std::vector<uint8_t> bytes = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0x80, 0xAA, 0xBB};
    ByteReader r(bytes);
    EXPECT_EQ(r.U8(), 0x01);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.U32(), 0x12345678u);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.I32(), static_cast<int32_t>(0x80FFFFFF));
    EXPECT_EQ(r.Remaining(), 2u);
    EXPECT_EQ(r.Bytes(2), (std::vector<uint8_t>{0xAA, 0xBB}));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(r.Ok());
}

TEST(ByteReader, ReadPastEndFailsForGood) {
    const std::vector<uint8_t> bytes = {0x11, 0x22, 0x33};
    ByteReader r(bytes);
    EXPECT_EQ(r.U16(), 0x2211);
    EXPECT_EQ(r.U16(), 0);  // only one byte left
    EXPECT_FALSE(r.Ok());
    // The reader counts as at its end although 0x33 was never delivered, so a loop that runs until
    // AtEnd also stops on a failure.
    EXPECT_TRUE(r.AtEnd());
    // One byte would have been enough here, yet the earlier failure still yields 0.
    EXPECT_EQ(r.U8(), 0);
    EXPECT_FALSE(r.Ok());

    // A failure sticks to its reader, so each oversized request gets a fresh one.
    ByteReader big(bytes);
    EXPECT_TRUE(big.Bytes(4).empty());
    EXPECT_FALSE(big.Ok());
    ByteReader huge(bytes);
    // The largest possible count has to be refused before a buffer is sized from it, since a
    // vector of that length cannot be made.
    EXPECT_TRUE(huge.Bytes(SIZE_MAX).empty());
    EXPECT_FALSE(huge.Ok());
}

TEST(ByteWriter, WritesWhatTheReaderReads) {
    ByteWriter w;
    w.U8(0xAB);
    w.U16(0x1234);
    w.U32(0xDEADBEEF);
    w.I16(-2);
    w.I32(INT32_MIN);
    const uint8_t tail[] = {1, 2, 3};
    w.Bytes(tail);
    // The layout is compared byte by byte as well as read back, because the same byte-order
    // mistake in writer and reader would cancel out in a round trip. INT32_MIN, for example, must
    // be stored as 00 00 00 80.
    EXPECT_EQ(w.Data(), (std::vector<uint8_t>{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 0x00,
                                              0x00, 0x00, 0x80, 1, 2, 3}));
    ByteReader r(w.Data());
    EXPECT_EQ(r.U8(), 0xAB);
    EXPECT_EQ(r.U16(), 0x1234);
    EXPECT_EQ(r.U32(), 0xDEADBEEFu);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.I32(), INT32_MIN);
}

// Gives each file test an empty folder and removes it afterwards, also when an ASSERT ended the
// test early.
class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps tests apart, and the random number keeps simultaneous runs of the
        // same test apart.
        dir_ = fs::temp_directory_path() /
               ("navo_util_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(std::random_device{}()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(FileTest, WriteReplacesAndReadReturnsTheBytes) {
    const std::string path = (dir_ / "a.bin").string();
    const std::vector<uint8_t> first = {1, 2, 3, 4, 5};
    // Shorter than the first content, so leftover bytes 4 and 5 would show if the old file were
    // overwritten in place; the zero in the middle would cut short anything that treats the data
    // as text.
    const std::vector<uint8_t> second = {9, 0, 9};
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(path, first, error)) << error;
    ASSERT_TRUE(WriteFileReplacing(path, second, error)) << error;
    EXPECT_EQ(testing::FileBytes(path), second);
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // Filled beforehand: a read that appended would give 7, 9, 0, 9.
    std::vector<uint8_t> read = {7};
    ASSERT_TRUE(ReadWholeFile(path, read, error)) << error;
    EXPECT_EQ(read, second);

    // Empty data is a valid content: the file is written with no bytes, and reading it must clear
    // the three bytes left from the read before.
    ASSERT_TRUE(WriteFileReplacing(path, {}, error)) << error;
    ASSERT_TRUE(ReadWholeFile(path, read, error)) << error;
    EXPECT_TRUE(read.empty());
}

TEST_F(FileTest, ADirectoryInTheWayLeavesNoTemporaryFile) {
    // The target is a non-empty directory, which a file cannot replace.
    const fs::path target = dir_ / "target";
    fs::create_directories(target / "inside");
    std::string error;
    const std::vector<uint8_t> data = {1};
    EXPECT_FALSE(WriteFileReplacing(target.string(), data, error));
    EXPECT_FALSE(error.empty());
    // Counts the folder's entries instead of looking for one name, so a temporary file left under
    // any name is noticed; only the target itself may remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
}

TEST_F(FileTest, ReadFailuresNameTheFile) {
    // Holds a byte so that the check below proves a failed read empties the output.
    std::vector<uint8_t> out = {1};
    std::string error;
    const std::string missing = (dir_ / "missing.bin").string();
    EXPECT_FALSE(ReadWholeFile(missing, out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("missing.bin"), std::string::npos) << error;

    // The folder exists but is no file, so this fails for another reason than the missing name
    // above, and the message must still carry the path.
    EXPECT_FALSE(ReadWholeFile(dir_.string(), out, error));
    EXPECT_NE(error.find(dir_.string()), std::string::npos) << error;

    out = {1};  // a device that never ends is refused at once, not read into memory
    EXPECT_FALSE(ReadWholeFile("/dev/zero", out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(error, "Cannot read the file \"/dev/zero\": a character device, not a regular file.");

    // Folders on the way are not created for the caller. The error string still holds the
    // /dev/zero message, so finding dir.bin in it shows that this failure wrote its own.
    const std::string nowhere = (dir_ / "no" / "such" / "dir.bin").string();
    EXPECT_FALSE(WriteFileReplacing(nowhere, std::vector<uint8_t>{1}, error));
    EXPECT_NE(error.find("dir.bin"), std::string::npos) << error;
}

// A bounded read stops at its limit (a file that never ends is read no further: the
// runner's tests read /dev/zero under a memory limit).
TEST_F(FileTest, ReadFileStartStopsAtItsLimit) {
    const std::string path = (dir_ / "five.bin").string(), large = (dir_ / "large.bin").string();
    std::string error;
    const std::vector<uint8_t> five = {1, 2, 3, 4, 5};
    ASSERT_TRUE(WriteFileReplacing(path, five, error)) << error;
    ASSERT_TRUE(WriteFileReplacing(large, std::vector<uint8_t>(200000, 7), error)) << error;
    // The limits lie below, at and above the file's five bytes, and at zero; a limit beyond the
    // end is no failure and gives the whole file.
    const struct {
        std::string Path;
        std::size_t Limit;
        std::vector<uint8_t> Read;
    } cases[] = {
        {path, 3, {1, 2, 3}},
        {path, 5, five},
        {path, 100, five},
        {path, 0, {}},
        {large, 70000, std::vector<uint8_t>(70000, 7)},  // past the reader's own buffer
    };
    for (const auto& c : cases) {
        // The old byte must be gone in each case, also with limit 0, where the result is empty and
        // the call still succeeds.
        std::vector<uint8_t> out = {9};
        ASSERT_TRUE(ReadFileStart(c.Path, c.Limit, out, error)) << c.Path << ": " << error;
        EXPECT_EQ(out, c.Read) << c.Path << " up to " << c.Limit;
    }
}

}  // namespace
}  // namespace navo
