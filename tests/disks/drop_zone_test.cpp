// The drop zone: drops (limits, folders, refusals, duplicate names), the guest's view of
// the list (count, selection, path, name, size) and the drop file's byte stream with its
// end rule and failure reports; and the list shown on a double click.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "disk_fixture.h"
#include "testkit/socket_file.h"
#include "testkit/wait_until.h"
#include "disks/drop_zone.h"

namespace navo::testing {
namespace {

class DropZoneTest : public DiskTest {
protected:
    DropZoneTest() : zone(host, disks) { io.Native.DropZone = &zone; }
    ~DropZoneTest() override { io.Native.DropZone = nullptr; }

    std::string NameChars() {
        std::string s;
        for (int i = 0; i < 300; ++i) {
            const uint8_t c = zone.NextDropNameChar();
            if (c == 0) break;
            s.push_back(static_cast<char>(c));
        }
        return s;
    }
    std::string PathChars() {
        std::string s;
        for (int i = 0; i < 1000; ++i) {
            const uint8_t c = zone.NextDropPathChar();
            if (c == 0) break;
            s.push_back(static_cast<char>(c));
        }
        return s;
    }

    DropZone zone;
};

TEST_F(DropZoneTest, GuestReadsNamesSizesAndBytesWithTheEndRule) {
    zone.Naming.DropFor = kDropForCpm2;
    std::vector<uint8_t> bytes(0x1234);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::string big = dir.Write("big.bin", bytes);
    const std::string empty = dir.Write("empty", {});
    zone.TakeDrop({big, empty});
    ASSERT_EQ(zone.DropFileCount(), 2);
    EXPECT_TRUE(host.Boxes.empty());

    zone.SelectDropFile(1);
    EXPECT_TRUE(zone.InUse());
    EXPECT_EQ(NameChars(), "00:BIG     .BIN");
    EXPECT_EQ(zone.NextDropNameChar(), 0);  // stays at the end
    EXPECT_EQ(PathChars(), big);
    EXPECT_EQ(zone.DropFileSizeByte(0), 0x34);
    EXPECT_EQ(zone.DropFileSizeByte(1), 0x12);
    EXPECT_EQ(zone.DropFileSizeByte(2), 0x00);
    EXPECT_EQ(zone.DropFileSizeByte(4), 0x00);

    std::vector<uint8_t> got;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        got.push_back(zone.ReadDropFileByte());
        ASSERT_EQ(zone.DropFileAtEOF(), 0) << "after byte " << i;
    }
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(zone.ReadDropFileByte(), 26);
    EXPECT_EQ(zone.DropFileAtEOF(), 1);
    EXPECT_EQ(zone.ReadDropFileByte(), 26);

    // Selecting again starts the file and the cursors over.
    zone.SelectDropFile(1);
    EXPECT_EQ(zone.DropFileAtEOF(), 0);
    EXPECT_EQ(zone.ReadDropFileByte(), bytes[0]);
    EXPECT_EQ(zone.NextDropNameChar(), '0');

    // An empty file: 26 at once, the end seen only after that read.
    zone.SelectDropFile(2);
    EXPECT_EQ(zone.DropFileAtEOF(), 0);
    EXPECT_EQ(zone.ReadDropFileByte(), 26);
    EXPECT_EQ(zone.DropFileAtEOF(), 1);
    EXPECT_TRUE(reports.Shown.empty());

    // A number past the list changes nothing; 0 empties it and frees the zone.
    zone.SelectDropFile(3);
    EXPECT_EQ(zone.Selected(), 2);
    zone.SelectDropFile(0);
    EXPECT_EQ(zone.DropFileCount(), 0);
    EXPECT_FALSE(zone.InUse());
    zone.TakeDrop({empty});
    EXPECT_EQ(zone.DropFileCount(), 1);
}

// A 2 MB drop is read in blocks, not with a system call per byte.
TEST_F(DropZoneTest, ATwoMegabyteDropCostsAFewHundredReads) {
    zone.Naming.DropFor = kDropForGeneric;
    const std::vector<uint8_t> bytes = PatternImage(2000000);
    zone.TakeDrop({dir.Write("big.bin", bytes)});
    zone.SelectDropFile(1);
    std::vector<uint8_t> got;
    got.reserve(bytes.size());
    const SystemCalls before = CountSystemCalls();
    ASSERT_GE(before.Reads, 0) << "the host counts no system calls";
    while (zone.DropFileAtEOF() == 0) got.push_back(zone.ReadDropFileByte());
    EXPECT_LT(CountSystemCalls().Reads - before.Reads, 300);
    got.pop_back();  // the 26 past the end
    EXPECT_EQ(got, bytes);
    EXPECT_TRUE(reports.Shown.empty());
}

TEST_F(DropZoneTest, NothingSelectedReportsTheReadAndAnswersZeroForNamesAndSizes) {
    reports.Answer = AnswerOk;
    EXPECT_EQ(zone.ReadDropFileByte(), 26);
    ASSERT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(reports.Shown[0].Caption, m.ProfileName + " Download Error");
    EXPECT_EQ(reports.Shown[0].Message, "Unable to Read DropZone File \r\n");
    EXPECT_TRUE(reports.Shown[0].FileInfo.has_value());
    EXPECT_FALSE(reports.Shown[0].DriveInfo.has_value());
    EXPECT_EQ(reports.Shown[0].Question, "Continue or Stop Emulator?");
    EXPECT_EQ(zone.NextDropNameChar(), 0);
    EXPECT_EQ(zone.NextDropPathChar(), 0);
    EXPECT_EQ(zone.DropFileSizeByte(0), 0);
    EXPECT_EQ(zone.DropFileAtEOF(), 1);
    ASSERT_EQ(reports.Shown.size(), 2u);
    EXPECT_EQ(reports.Shown[1].Message, "Unable to Get Status of DropZone File \r\n");

    // "Stop" halts the machine.
    reports.Answer = AnswerStop;
    m.Run.Running = true;
    zone.ReadDropFileByte();
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(window.Stops, 1);
}

// A dropped file gone, or become a named pipe, since the drop: selecting it answers at once
// with the box, the guest's read reports, and the file is named as one the guest could not
// read (selecting alone names none: a guest may only look at the names).
TEST_F(DropZoneTest, AFileThatCannotBeOpenedLeavesTheZoneFreeAndIsNamedOnceRead) {
    zone.Naming.DropFor = kDropForGeneric;
    const std::string gone = dir.Write("gone.txt", {1, 2, 3});
    const std::string piped = dir.Write("piped.txt", {4, 5});
    const std::string kept = dir.Write("kept.txt", {6});
    zone.TakeDrop({gone, piped, kept});
    ASSERT_EQ(zone.Count(), 3);
    std::filesystem::remove(gone);
    std::filesystem::remove(piped);
    ASSERT_EQ(::mkfifo(piped.c_str(), 0644), 0);
    ::alarm(kPatience.count());  // a pipe opened for reading would wait for a writer: end that wait
    for (int n : {1, 2}) {
        const std::string& path = zone.Entry(n).HostPath;
        host.Boxes.clear();
        zone.SelectDropFile(static_cast<uint8_t>(n));
        ASSERT_EQ(host.Boxes.size(), 1u) << path;
        EXPECT_EQ(host.Boxes[0].Title, "Error Opening Drop File");
        EXPECT_NE(host.Boxes[0].Text.find("Error # "), std::string::npos);
        EXPECT_EQ(host.Boxes[0].Text.substr(host.Boxes[0].Text.size() - path.size() - 2), "\r\n" + path);
        EXPECT_FALSE(zone.InUse());
    }
    ::alarm(0);
    EXPECT_TRUE(zone.UnreadFiles().empty());
    reports.Answer = AnswerOk;
    EXPECT_EQ(zone.ReadDropFileByte(), 26);
    EXPECT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(zone.DropFileAtEOF(), 1);  // a guest waiting for the end stops
    zone.SelectDropFile(1);
    EXPECT_EQ(zone.ReadDropFileByte(), 26);
    zone.SelectDropFile(3);
    EXPECT_EQ(zone.ReadDropFileByte(), 6);
    EXPECT_EQ(zone.UnreadFiles(), (std::vector<std::string>{piped, gone}));
    // The host learns of each once, as a lost input.
    ASSERT_EQ(host.Failures.size(), 2u);
    EXPECT_EQ(host.Failures[0].Way, FailedWay::Input);
    EXPECT_EQ(host.Failures[0].Device, "the dropped file " + piped);
    EXPECT_EQ(host.Failures[1].Device, "the dropped file " + gone);
    // The name is still there for the guest, and a new drop is taken.
    zone.SelectDropFile(1);
    EXPECT_EQ(NameChars(), "gone.txt");
    zone.SelectDropFile(0);
    zone.TakeDrop({dir.Write("new.txt", {4})});
    EXPECT_EQ(zone.Entry(1).GuestName, "new.txt");
    EXPECT_EQ(zone.UnreadFiles().size(), 2u);  // kept for the run's end
}

// A file cut short or emptied since the drop ends before the size the drop measured: the
// guest refuses the copy, and the host hears of it once as of a file the guest could not
// read. One that grew since, or is read as it was dropped, lost nothing.
TEST_F(DropZoneTest, AFileCutShortSinceTheDropIsALostInput) {
    zone.Naming.DropFor = kDropForCpm2;
    const struct {
        const char* Case;
        std::size_t Size;  // after the drop of 5000 bytes
        bool Lost;
    } cases[] = {
        {"cut short", 2500, true},
        {"emptied", 0, true},
        {"as dropped", 5000, false},
        {"grown", 6000, false},
    };
    char name = 'A';
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        // A file of its own each: the host hears of a path once.
        const std::string path = dir.Write(std::string(1, name++) + ".BIN", std::vector<uint8_t>(5000, 0x55));
        zone.ResetDropZone();
        host.Failures.clear();
        zone.TakeDrop({path});
        std::filesystem::resize_file(path, c.Size);
        zone.SelectDropFile(1);
        std::size_t read = 0;
        for (; zone.DropFileAtEOF() == 0 && read < 10000; ++read) zone.ReadDropFileByte();
        EXPECT_EQ(read, c.Size + 1);  // the end is seen by the read past it
        EXPECT_EQ(zone.DropFileAtEOF(), 1);  // asked again: told once
        if (!c.Lost) {
            EXPECT_TRUE(host.Failures.empty());
            continue;
        }
        ASSERT_EQ(host.Failures.size(), 1u);
        EXPECT_EQ(host.Failures[0].Way, FailedWay::Input);
        EXPECT_EQ(host.Failures[0].Device, "the dropped file " + path);
        EXPECT_EQ(zone.UnreadFiles().back(), path);
    }
}

// A named pipe, a link to one, a socket or a device is refused at once with a box in every
// style: never opened, since a pipe would wait for a writer (for ever).
TEST_F(DropZoneTest, SpecialFilesAreRefusedAtOnceWithABox) {
    const std::string fifo = dir.File("PIPE.TXT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string link = dir.File("LINK.TXT");
    std::filesystem::create_symlink(fifo, link);
    const std::string socket = dir.File("SOCK.TXT");
    ASSERT_TRUE(testing::MakeSocketFile(socket)) << socket;
    const std::string ok = dir.Write("OK.TXT", {1});
    const struct {
        std::string Path, Reason;
    } cases[] = {
        {fifo, "a named pipe, not a regular file"},
        {link, "a named pipe, not a regular file"},
        {socket, "a socket, not a regular file"},
        {"/dev/null", "a character device, not a regular file"},
    };
    ::alarm(kPatience.count());  // a pipe opened for reading would wait for a writer: end that wait
    for (const int style : {kDropForGeneric, kDropForCpm2}) {
        zone.Naming.DropFor = style;
        host.Boxes.clear();
        std::vector<std::string> paths = {ok};
        for (const auto& c : cases) paths.push_back(c.Path);
        const std::vector<RefusedDrop> refused = zone.TakeDrop(paths);
        ASSERT_EQ(refused.size(), std::size(cases)) << style;
        ASSERT_EQ(host.Boxes.size(), std::size(cases)) << style;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(refused[i].HostPath, cases[i].Path);
            EXPECT_EQ(refused[i].Reason, cases[i].Reason);
            EXPECT_EQ(host.Boxes[i].Title, "Can NOT process special files");
            EXPECT_EQ(host.Boxes[i].Text,
                      "Encountered special file - \r\n\r\n" + cases[i].Path + "\r\n\r\nPlease select files only");
        }
        ASSERT_EQ(zone.Count(), 1) << style;
        EXPECT_EQ(zone.Entry(1).HostPath, ok);
    }
    ::alarm(0);
}

TEST_F(DropZoneTest, DropsKeep255FilesSkipFoldersAndAreRefusedWhileInUse) {
    zone.Naming.DropFor = kDropForGeneric;
    std::vector<std::string> paths;
    for (int i = 0; i < 300; ++i) paths.push_back(dir.Write("f" + std::to_string(i), {static_cast<uint8_t>(i)}));
    const std::vector<RefusedDrop> beyond = zone.TakeDrop(paths);
    EXPECT_EQ(zone.Count(), 255);
    ASSERT_EQ(beyond.size(), 45u);
    EXPECT_EQ(beyond[0].HostPath, paths[255]);
    EXPECT_EQ(beyond[0].Reason, "the drop zone holds 255 files");
    EXPECT_EQ(zone.DropFileCount(), 255);
    EXPECT_EQ(zone.Entry(255).HostPath, paths[254]);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Can NOT process any more files");
    EXPECT_EQ(host.Boxes[0].Text, "Dropped Files Exceeds Maximum Allowed - 255");

    host.Boxes.clear();
    std::filesystem::create_directory(dir.File("folder"));
    const std::vector<RefusedDrop> folder = zone.TakeDrop({paths[0], dir.File("folder"), paths[1]});
    EXPECT_EQ(zone.Count(), 2);
    ASSERT_EQ(folder.size(), 1u);
    EXPECT_EQ(folder[0].Reason, "a folder");
    EXPECT_EQ(zone.Entry(2).HostPath, paths[1]);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Can NOT process directories");
    EXPECT_EQ(host.Boxes[0].Text,
              "Encountered directory - \r\n\r\n" + dir.File("folder") + "\r\n\r\nPlease select files only");

    host.Boxes.clear();
    zone.SelectDropFile(1);
    EXPECT_EQ(zone.TakeDrop({paths[5]}).size(), 1u);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Drop Zone");
    EXPECT_EQ(host.Boxes[0].Text, "Drop Zone is in USE");
    EXPECT_EQ(zone.Count(), 2);
}

TEST_F(DropZoneTest, GuestStylesSkipUnmeasurableAndLargeFilesAndAskForDuplicates) {
    const std::string large = dir.File("large.bin");
    std::filesystem::resize_file(dir.Write("large.bin", {}), kMaxGuestDropSize + 1);
    const std::string huge = dir.File("huge.bin");
    std::filesystem::resize_file(dir.Write("huge.bin", {}), 0x80000000LL);  // sparse
    const std::string missing = dir.File("missing.bin");
    const std::string a = dir.Write("a.txt", {1});
    std::filesystem::create_directory(dir.File("sub"));
    const std::string upperA = dir.File("sub") + "/A.TXT";
    { std::ofstream(upperA) << "x"; }

    // Generic: everything listed, an unmeasurable size as -1 (never a wrapped value).
    zone.Naming.DropFor = kDropForGeneric;
    zone.TakeDrop({huge, missing});
    ASSERT_EQ(zone.Count(), 2);
    EXPECT_EQ(zone.Entry(1).Size, -1);
    EXPECT_EQ(zone.Entry(2).Size, -1);
    ASSERT_EQ(host.Boxes.size(), 1u);  // only the file that could not be opened
    EXPECT_EQ(host.Boxes[0].Title, "Error Getting File Size");
    zone.SelectDropFile(1);
    EXPECT_EQ(zone.DropFileSizeByte(0), 0);
    EXPECT_EQ(zone.DropFileSizeByte(3), 0);
    zone.ResetDropZone();

    // CP/M: the large, huge and missing files are skipped, each with a box that names it;
    // A.TXT collides with a.txt.
    zone.Naming.DropFor = kDropForCpm2;
    host.InputAnswers = {"3:A.TXT"};
    host.Boxes.clear();
    const std::vector<RefusedDrop> refused = zone.TakeDrop({large, huge, missing, a, upperA});
    ASSERT_EQ(host.Boxes.size(), 3u);
    EXPECT_EQ(host.Boxes[0].Title, "Can NOT process large files");
    EXPECT_EQ(host.Boxes[0].Text, "File is too large for the Drop Zone - \r\n\r\n" + large +
                                      " (8388608 bytes)\r\n\r\nThe largest file it takes has 8388607 bytes");
    EXPECT_NE(host.Boxes[1].Text.find(huge + " (2147483648 bytes)"), std::string::npos) << host.Boxes[1].Text;
    EXPECT_EQ(host.Boxes[2].Title, "Error Getting File Size");
    ASSERT_EQ(refused.size(), 3u);
    EXPECT_EQ(refused[0].HostPath, large);
    EXPECT_EQ(refused[0].Reason, "8388608 bytes, more than the 8388607 bytes it takes");
    EXPECT_EQ(refused[1].HostPath, huge);
    EXPECT_EQ(refused[2].HostPath, missing);
    EXPECT_EQ(refused[2].Reason, "its size cannot be read");
    ASSERT_EQ(zone.Count(), 2);
    EXPECT_EQ(zone.Entry(1).GuestName, "00:A       .TXT");
    EXPECT_EQ(zone.Entry(2).GuestName, "03:A       .TXT");  // the typed user number holds
    EXPECT_EQ(zone.Entry(2).HostPath, upperA);
    ASSERT_EQ(host.Prompts.size(), 1u);
    EXPECT_EQ(host.Prompts[0].Title, "CPM File is Already in List");
    EXPECT_EQ(host.Prompts[0].Text,
              "File Exists - 00:A       .TXT\r\nInput New Valid CPM Name or click Cancel to skip..");

    // Cancel skips the file, and the refusal says why.
    host.Prompts.clear();
    zone.Naming.DropFor = kDropForIsis;
    std::vector<RefusedDrop> skipped = zone.TakeDrop({a, upperA, upperA});
    EXPECT_EQ(zone.Count(), 1);  // a.txt: invalid, cancelled; A.TXT: valid; again: taken, cancelled
    EXPECT_EQ(zone.Entry(1).GuestName, "A     .TXT");
    ASSERT_EQ(host.Prompts.size(), 2u);
    EXPECT_EQ(host.Prompts[0].Title, "Invalid ISIS Name");
    EXPECT_EQ(host.Prompts[1].Title, "ISIS File is Already in List");
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_EQ(skipped[0].HostPath, a);
    EXPECT_EQ(skipped[0].Reason, "no valid ISIS name (\"a.txt\", suggested A     .TXT)");
    EXPECT_EQ(skipped[1].HostPath, upperA);
    EXPECT_EQ(skipped[1].Reason, "its ISIS name A     .TXT is already in the list");
}

TEST_F(DropZoneTest, DoubleClickListsTheFilesAndCancelEmptiesAFreeZone) {
    zone.Naming.DropFor = kDropForCpm1;
    zone.ShowList();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Dropzone");
    EXPECT_EQ(host.Boxes[0].Text, "Dropzone CPM 1 is Empty");

    const std::string one = dir.Write("one.com", {1, 2});
    const std::string two = dir.Write("two", {3});
    zone.TakeDrop({one, two});
    host.Boxes.clear();
    host.NextMessageAnswer = MsgResult::Ok;
    zone.ShowList();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Dropzone CPM 1 - CANCEL to EMPTY");
    EXPECT_EQ(host.Boxes[0].Text, one + " (2) = 00:ONE     .COM\r\n" + two + " (1) = 00:TWO     .   ");
    EXPECT_EQ(zone.Count(), 2);

    zone.SelectDropFile(2);
    host.NextMessageAnswer = MsgResult::Cancel;
    zone.ShowList();
    EXPECT_EQ(host.Boxes.back().Title, "DropZone CPM 1 is in USE");
    EXPECT_EQ(zone.Count(), 2);  // Cancel does nothing while in use

    zone.SelectDropFile(0);
    zone.TakeDrop({one});
    zone.ShowList();
    EXPECT_EQ(zone.Count(), 0);
    EXPECT_FALSE(zone.InUse());
}

}  // namespace
}  // namespace navo::testing
