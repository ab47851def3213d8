// The memory attributes file (.rwe): its layout, a round trip, and what a wrong, short,
// missing or unwritable file does.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/memory_attributes_file.h"
#include "testkit/fake_platform.h"
#include "testkit/file_bytes.h"
#include "testkit/file_size_limit.h"

namespace navo::testing {
namespace {

namespace fs = std::filesystem;

// Saves and loads attribute tables through real files and compares the file bytes, the attributes
// in memory and the message boxes the fake platform records. Each test works in a temporary
// directory of its own, made by the constructor and removed by the destructor. A file holds four
// magic bytes and 16 x 256 attributes, 4100 bytes in all. A load either replaces the whole table
// or leaves it alone, so the failure tests keep a copy taken beforehand.
class MemoryAttributesFileTest : public ::testing::Test {
protected:
    MemoryAttributesFileTest() {
        // The process number and test name keep tests that run at the same time apart. A directory
        // left by an earlier process with the same number is removed first.
        dir = fs::temp_directory_path() / ("navo_rwe_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~MemoryAttributesFileTest() override { fs::remove_all(dir); }

    std::string PathOf(const char* name) const { return (dir / name).string(); }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A pattern that differs in every bank and page.
    void SetPattern(BankedMemory& m) {
        // The values run from 0 to 4. Bank 0 begins 0, 1, 2 and bank 1 begins 2, 3, 4, so data
        // shifted by one page or one bank would show.
        for (int bank = 0; bank < 16; ++bank)
            for (int page = 0; page < 256; ++page)
                m.SetMemoryAttribute(bank, page * 256u, static_cast<uint8_t>((bank * 7 + page) % 5));
    }

    fs::path dir;
    FakePlatform host;
    BankedMemory mem;
};

TEST_F(MemoryAttributesFileTest, LayoutIsMagicThenBankMajorPages) {
    mem.SetMemoryAttribute(1, 0x0200, 0x11);   // bank 1, page 2
    mem.SetMemoryAttribute(15, 0xFF00, 0x22);  // bank 15, page 255
    const std::string path = PathOf("a.rwe");
    ASSERT_TRUE(SaveMemoryAttributes(mem, host, path));
    const std::vector<uint8_t> bytes = FileBytes(path);
    ASSERT_EQ(bytes.size(), 4100u);
    EXPECT_EQ(bytes[0], 0x23);
    EXPECT_EQ(bytes[1], 0x7D);
    EXPECT_EQ(bytes[2], 0x8E);
    EXPECT_EQ(bytes[3], 0xAD);
    // The offset is 4 + bank x 256 + page: 262 for bank 1, page 2, and 4099, the last byte, for
    // bank 15, page 255.
    EXPECT_EQ(bytes[4 + 1 * 256 + 2], 0x11);
    EXPECT_EQ(bytes[4 + 15 * 256 + 255], 0x22);
    // Of the 4096 attributes, all but the two set above are zero.
    EXPECT_EQ(std::count(bytes.begin() + 4, bytes.end(), 0), 4094);
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(MemoryAttributesFileTest, RoundTripReplacesEveryAttribute) {
    SetPattern(mem);
    const std::string path = PathOf("pattern.rwe");
    ASSERT_TRUE(SaveMemoryAttributes(mem, host, path));
    const std::array<uint8_t, 4096> saved = mem.Attributes();

    BankedMemory other;
    // EEh does not occur in the pattern, so a load that merged instead of replacing would leave it
    // behind. The saved value for this page is (3 x 7 + 48) % 5 = 4.
    other.SetMemoryAttribute(3, 0x3000, 0xEE);
    ASSERT_TRUE(LoadMemoryAttributes(other, host, path));
    EXPECT_EQ(other.Attributes(), saved);
    EXPECT_TRUE(host.Boxes.empty());

    // Loaded protection takes effect for the processor at once.
    BankedMemory fresh;
    fresh.SetMemoryAttribute(0, 0x1000, 1);
    const std::string one = PathOf("one.rwe");
    ASSERT_TRUE(SaveMemoryAttributes(fresh, host, one));
    BankedMemory target;
    ASSERT_TRUE(LoadMemoryAttributes(target, host, one));
    // Attribute 1 blocks the write to page 10h, which keeps its 00h, while the next page, with
    // attribute 0, takes the byte.
    target.Write(0x1000, 0x5A);
    target.Write(0x1100, 0x5A);
    EXPECT_EQ(target.At(0x1000, 0), 0x00);
    EXPECT_EQ(target.At(0x1100, 0), 0x5A);
}

TEST_F(MemoryAttributesFileTest, WrongMagicIsRefusedAndChangesNothing) {
    SetPattern(mem);
    const std::array<uint8_t, 4096> before = mem.Attributes();
    std::vector<uint8_t> bytes(4100, 0x01);
    // Only the first byte is wrong; the size and the other three magic bytes fit, so the refusal
    // comes from the magic alone.
    bytes[0] = 0x24;
    bytes[1] = 0x7D;
    bytes[2] = 0x8E;
    bytes[3] = 0xAD;
    const std::string path = PathOf("wrong.rwe");
    WriteBytes(path, bytes);
    EXPECT_FALSE(LoadMemoryAttributes(mem, host, path));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "File is NOT a Memory Attributes File");
    EXPECT_EQ(host.Boxes[0].Title, "Error Reading File");
    EXPECT_EQ(mem.Attributes(), before);
}

TEST_F(MemoryAttributesFileTest, AShortFileIsReportedAndChangesNothing) {
    SetPattern(mem);
    const std::array<uint8_t, 4096> before = mem.Attributes();
    // 4099 bytes lack only the last attribute and still must change nothing, so a load cannot
    // apply bytes as it reads them. Two bytes end inside the magic, and zero is an empty file.
    for (const std::size_t size : {std::size_t{4099}, std::size_t{1000}, std::size_t{2}, std::size_t{0}}) {
        std::vector<uint8_t> bytes(size, 0x01);
        const uint8_t magic[] = {0x23, 0x7D, 0x8E, 0xAD};
        for (std::size_t i = 0; i < size && i < 4; ++i) bytes[i] = magic[i];
        const std::string path = PathOf("short.rwe");
        WriteBytes(path, bytes);
        host.Boxes.clear();
        EXPECT_FALSE(LoadMemoryAttributes(mem, host, path)) << size;
        ASSERT_EQ(host.Boxes.size(), 1u) << size;
        if (size >= 4) {
            EXPECT_EQ(host.Boxes[0].Title, "Error") << size;
            // Position 0 means the text starts with these words; the error number after them is
            // not compared.
            EXPECT_EQ(host.Boxes[0].Text.rfind("Memory Attributes file may be corrupt - \r\nError # ", 0), 0u)
                << host.Boxes[0].Text;
        }
        EXPECT_EQ(mem.Attributes(), before) << size;
    }
}

TEST_F(MemoryAttributesFileTest, AMissingFileDoesNothing) {
    SetPattern(mem);
    const std::array<uint8_t, 4096> before = mem.Attributes();
    EXPECT_FALSE(LoadMemoryAttributes(mem, host, PathOf("missing.rwe")));
    // Unlike a short or wrong file, a missing one is not reported to the user.
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(mem.Attributes(), before);
}

TEST_F(MemoryAttributesFileTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    const std::string path = PathOf("keep.rwe");
    mem.SetMemoryAttribute(0, 0, 0x42);
    ASSERT_TRUE(SaveMemoryAttributes(mem, host, path));
    const std::vector<uint8_t> old = FileBytes(path);

    mem.SetMemoryAttribute(0, 0, 0x43);
    {
        // The block confines the limit to this one save; the checks and the second save below run
        // after noRoom is gone.
        const FileSizeLimit noRoom(0);  // no byte can be written
        EXPECT_FALSE(SaveMemoryAttributes(mem, host, path));
    }
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error Writing Memory Attributes file");
    EXPECT_EQ(host.Boxes[0].Text.rfind("Error # ", 0), 0u) << host.Boxes[0].Text;
    // The file still holds 42h byte for byte, so a save must not empty the old file before the new
    // data is written.
    EXPECT_EQ(FileBytes(path), old);

    host.Boxes.clear();
    // The directory does not exist, and the save reports that with a box instead of creating it.
    EXPECT_FALSE(SaveMemoryAttributes(mem, host, PathOf("no_such_dir/x.rwe")));
    EXPECT_EQ(host.Boxes.size(), 1u);
}

}  // namespace
}  // namespace navo::testing
