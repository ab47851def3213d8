// The console's data-area and RST commands: marking and listing areas, the RST counts,
// and the data definition files, whose refusals leave the tables as they were.

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "console_fixture.h"
#include "testkit/file_bytes.h"

namespace navo::testing {
namespace {

std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "console_data_" + std::to_string(::getpid()) + "_" + name;
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const std::string kRstZero = "RST 0 - Skip 00h parameter bytes\r\nRST 1 - Skip 00h parameter bytes\r\n"
                             "RST 2 - Skip 00h parameter bytes\r\nRST 3 - Skip 00h parameter bytes\r\n"
                             "RST 4 - Skip 00h parameter bytes\r\nRST 5 - Skip 00h parameter bytes\r\n"
                             "RST 6 - Skip 00h parameter bytes\r\nRST 7 - Skip 00h parameter bytes\r\n";

TEST_F(ConsoleTest, DataAndProgMarkAndListTheAreasOfABank) {
    EXPECT_EQ(Answer("data"), "Data Areas for Bank 0\r\n\r\n");
    EXPECT_EQ(Answer("data 1000 10FF"), "Data Areas for Bank 0\r\n  Start=1000  End=10FF\r\n\r\n");
    EXPECT_EQ(Answer("prog 1080 108F"),
              "Data Areas for Bank 0\r\n  Start=1000  End=107F\r\n  Start=1090  End=10FF\r\n\r\n");
    EXPECT_EQ(Answer("dat 1080 11FF"), "Data Areas for Bank 0\r\n  Start=1000  End=11FF\r\n\r\n");
    EXPECT_EQ(Answer("data 2000/3 20FF"), "Data Areas for Bank 3\r\n  Start=2000  End=20FF\r\n\r\n");
    EXPECT_EQ(Answer("data"), "Data Areas for Bank 3\r\n  Start=2000  End=20FF\r\n\r\n");
    EXPECT_EQ(Answer("code 0/3 FFFF"), "Data Areas for Bank 3\r\n\r\n");
    EXPECT_EQ(dis.Areas.DataAreaCount(), 1);

    EXPECT_EQ(Answer("data 1000"), " usage DATA|CODE[ <start>[/<bank>] <end> ]\r\n - Bad End Address\r\n");
    EXPECT_EQ(Answer("pgm 1000/G 1100"), " usage DATA|CODE[ <start>[/<bank>] <end> ]\r\n - Bad Bank\r\n");
    EXPECT_EQ(Answer("data 1000 1100 1200"), " usage DATA|CODE[ <start>[/<bank>] <end> ]\r\n\r\n");
}

TEST_F(ConsoleTest, AFullTableChangesNothing) {
    for (int i = 0; i < kMaxDataAreas; ++i) dis.Areas.AddDataArea(i * 4, i * 4, 1);
    const auto before = dis.Areas.DataAreaTable;
    EXPECT_EQ(Answer("data 5000 5001"), "Error changing Data Areas\r\n");
    EXPECT_EQ(dis.Areas.DataAreaCount(), kMaxDataAreas);
    EXPECT_EQ(console.DataBank, 0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), dis.Areas.DataAreaTable.begin(),
                           [](const DataAreaRecord& a, const DataAreaRecord& b) {
                               return a.Start == b.Start && a.End == b.End && a.Bank == b.Bank;
                           }));
    // Merging two neighbours frees a place.
    const std::string merged = Answer("data 1/1 3");
    EXPECT_EQ(merged.substr(0, 71), "Data Areas for Bank 1\r\n  Start=0000  End=0004\r\n  Start=0008  End=0008\r\n");
    EXPECT_EQ(dis.Areas.DataAreaCount(), kMaxDataAreas - 1);
    EXPECT_EQ(console.DataBank, 1);
}

TEST_F(ConsoleTest, ProgramRstShowsAndSetsTheCounts) {
    EXPECT_EQ(Answer("prst"), kRstZero);
    EXPECT_EQ(Answer("prst 3 2"), "RST 3 - Skip 02h parameter bytes\r\n");
    EXPECT_EQ(dis.Areas.RSTParameterTable[3], 2);
    EXPECT_EQ(Answer("programrst 3"), "RST 3 - Skip 00h parameter bytes\r\n");
    EXPECT_EQ(Answer("prst 8"), " usage ProgramRST[ <number> [<value>]]\r\n - Bad Restart number (0-7)\r\n");
    EXPECT_EQ(Answer("prst 1 100"), " usage ProgramRST[ <number> [<value>]]\r\n - Bad skip value (0-FF)\r\n");
    EXPECT_EQ(Answer("prst 1 2 3"), " usage ProgramRST[ <number> [<value>]]\r\n\r\n");
}

TEST_F(ConsoleTest, DataDefinitionFilesSaveLoadAndAdd) {
    const std::string file = TempPath("areas.dad");
    Answer("data 1000 10FF");
    Answer("data 2000/2 20FF");
    Answer("prst 1 2");
    control.Answers = {file};
    EXPECT_EQ(Answer("sdad"), "Saved Data Areas for All Banks \r\n  Start=1000  End=10FF  Bank=0\r\n"
                              "  Start=2000  End=20FF  Bank=2\r\n\r\n");
    EXPECT_EQ(control.Asked.back(), "Save dad");
    const std::vector<uint8_t> saved = FileBytes(file);
    ASSERT_EQ(saved.size(), 4u + 4u + 8u + 2u * 9u);
    EXPECT_EQ(saved[0], 0xC3);
    EXPECT_EQ(saved[9], 2);  // RST 1

    // A cancelled dialog changes nothing; the listing still follows.
    EXPECT_EQ(Answer("loaddd"), kRstZero.substr(0, 34) + "RST 1 - Skip 02h parameter bytes\r\n" + kRstZero.substr(68) +
                                    "\r\nData Areas for All Banks \r\n  Start=1000  End=10FF  Bank=0\r\n"
                                    "  Start=2000  End=20FF  Bank=2\r\n\r\n");
    EXPECT_EQ(control.Asked.back(), "open dad");

    Answer("code 0/0 FFFF");
    Answer("code 0/2 FFFF");
    Answer("prst 1 0");
    Answer("data 1100/0 11FF");
    control.Answers = {file};
    Answer("adad");  // merges: 1000-11FF in bank 0, the counts from the file
    ASSERT_EQ(dis.Areas.DataAreaCount(), 2);
    EXPECT_EQ(dis.Areas.DataAreaTable[0].End, 0x11FF);
    EXPECT_EQ(dis.Areas.RSTParameterTable[1], 2);
    control.Answers = {file};
    Answer("ldad");
    EXPECT_EQ(dis.Areas.DataAreaTable[0].End, 0x10FF);

    // A refused file leaves both tables; its message comes from the reader.
    const std::string bad = TempPath("bad.dad");
    WriteBytes(bad, {0xC3, 0xA2, 0x95, 0x6E, 0x05, 0, 0, 0});  // five areas promised, none there
    Answer("prst 4 9");
    control.Answers = {bad};
    Answer("loaddatadefinitions");
    EXPECT_EQ(dis.Areas.DataAreaCount(), 2);
    EXPECT_EQ(dis.Areas.RSTParameterTable[4], 9);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error Reading Data Area Definition file");
    WriteBytes(bad, {1, 2, 3, 4});
    control.Answers = {bad};
    Answer("adddd");
    EXPECT_EQ(host.Boxes.back().Title, "Error Opening Data Area Definition file");
    EXPECT_EQ(dis.Areas.DataAreaCount(), 2);

    // A save that cannot be written says so and keeps the old file.
    control.Answers = {::testing::TempDir() + "no/such/folder/x.dad"};
    Answer("savedatadef");
    EXPECT_EQ(host.Boxes.size(), 3u);
    std::remove(file.c_str());
    std::remove(bad.c_str());
}

}  // namespace
}  // namespace navo::testing
