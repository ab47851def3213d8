// The download and upload files as the guest's byte streams: the end rule, rewinds, the
// upload's overwrite after a rewind, opening failures and stream failure reports.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/host/file_lock.h"
#include "disk_fixture.h"
#include "testkit/host_fault.h"
#include "disks/transfer_files.h"
#include "testkit/wait_until.h"

namespace navo::testing {
namespace {

class TransferFilesTest : public DiskTest {
protected:
    TransferFilesTest() : transfers(host, disks) { io.Native.Transfers = &transfers; }
    ~TransferFilesTest() override { io.Native.Transfers = nullptr; }
    TransferFiles transfers;
};

TEST_F(TransferFilesTest, DownloadGivesEveryByteThen26AndRewindsOnlyOn255) {
    const std::string path = dir.Write("in.bin", {10, 20, 30});
    ASSERT_TRUE(transfers.OpenDownload(path, "in.bin"));
    EXPECT_EQ(disks.Drives[kDownloadFile].ImagePath, path);
    EXPECT_EQ(disks.Drives[kDownloadFile].ImageTitle, "in.bin");
    EXPECT_EQ(window.Captions.back(), kDownloadFile);

    std::vector<int> got, more;
    for (int i = 0; i < 5; ++i) {
        more.push_back(transfers.DownloadNotAtEOF());
        got.push_back(transfers.ReadDownloadByte());
    }
    EXPECT_EQ(got, (std::vector<int>{10, 20, 30, 26, 26}));
    EXPECT_EQ(more, (std::vector<int>{1, 1, 1, 1, 0}));
    transfers.RewindDownloadFile(254);
    EXPECT_EQ(transfers.ReadDownloadByte(), 26);
    transfers.RewindDownloadFile(255);
    EXPECT_EQ(transfers.DownloadNotAtEOF(), 1);
    EXPECT_EQ(transfers.ReadDownloadByte(), 10);
    EXPECT_TRUE(reports.Shown.empty());

    disks.CloseDloadFile();
    reports.Answer = AnswerOk;
    EXPECT_EQ(transfers.ReadDownloadByte(), 26);
    EXPECT_EQ(transfers.DownloadNotAtEOF(), 0);
    transfers.RewindDownloadFile(255);
    ASSERT_EQ(reports.Shown.size(), 3u);
    EXPECT_EQ(reports.Shown[0].Message, "Unable to Read Download File ");
    EXPECT_EQ(reports.Shown[1].Message, "Unable to Get Status of Download File ");
    EXPECT_EQ(reports.Shown[2].Message, "Unable to Rewind Download File ");
    for (const auto& r : reports.Shown) EXPECT_EQ(r.Caption, m.ProfileName + " Download Error");
}

TEST_F(TransferFilesTest, UploadAppendsAndOverwritesFromTheStartAfterARewind) {
    const std::string path = dir.Write("out.bin", {9, 9, 9, 9, 9, 9});  // replaced by the opening
    ASSERT_TRUE(transfers.OpenUpload(path, "out.bin"));
    EXPECT_EQ(ScratchDir::Read(path).size(), 0u);
    for (uint8_t b : {1, 2, 3, 4}) transfers.WriteUploadByte(b);
    EXPECT_EQ(transfers.UploadNotAtEOF(), 0);
    transfers.RewindUploadFile(254);
    EXPECT_EQ(transfers.UploadNotAtEOF(), 0);
    transfers.RewindUploadFile(255);
    EXPECT_EQ(transfers.UploadNotAtEOF(), 1);
    EXPECT_EQ(ScratchDir::Read(path), (std::vector<uint8_t>{1, 2, 3, 4}));  // the guest's pass is written
    transfers.WriteUploadByte(7);
    EXPECT_EQ(transfers.UploadNotAtEOF(), 1);
    EXPECT_TRUE(reports.Shown.empty());
    EXPECT_TRUE(host.Failures.empty());

    disks.CloseUloadFile();
    EXPECT_EQ(ScratchDir::Read(path), (std::vector<uint8_t>{7, 2, 3, 4}));
    reports.Answer = AnswerOk;
    transfers.WriteUploadByte(1);
    EXPECT_EQ(transfers.UploadNotAtEOF(), 0);
    transfers.RewindUploadFile(255);
    ASSERT_EQ(reports.Shown.size(), 3u);
    EXPECT_EQ(reports.Shown[0].Message, "Unable to write uload file ");
    EXPECT_EQ(reports.Shown[1].Message, "Unable to get status of uload file ");
    EXPECT_EQ(reports.Shown[2].Message, "Unable to rewind uload file ");
    for (const auto& r : reports.Shown) EXPECT_EQ(r.Caption, m.ProfileName + " Upload Error");
    // A guest at the ports of a file nobody opened loses nothing of the host's.
    EXPECT_TRUE(host.Failures.empty());
}

// Bytes still in the upload's buffer are written out, and a failure reported, before the
// file closes from the menu (FlushUpload) and before another upload file opens. Every write
// that fails is reported, asking whether to go on, and told to the host; on Continue the
// guest's later bytes are written in the places it gave them, the lost ones left as a gap.
TEST_F(TransferFilesTest, EveryWriteThatFailsIsReportedAndTheLaterBytesKeepTheirPlaces) {
    reports.Answer = AnswerOk;
    ASSERT_TRUE(transfers.OpenUpload("/dev/full", "full"));
    transfers.WriteUploadByte(1);  // held in the buffer: nothing has failed yet
    EXPECT_TRUE(reports.Shown.empty());
    EXPECT_FALSE(transfers.FlushUpload());
    ASSERT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(reports.Shown[0].Message, "Unable to write uload file ");
    EXPECT_EQ(reports.Shown[0].Question, "Continue or Stop Emulator?");
    EXPECT_EQ(reports.Shown[0].Buttons, (std::vector<std::string>{"Continue", "Stop"}));
    ASSERT_EQ(host.Failures.size(), 1u);  // the host learns of it as a lost output
    EXPECT_EQ(host.Failures[0].Way, FailedWay::Output);
    EXPECT_EQ(host.Failures[0].Device, "the upload file");
    EXPECT_TRUE(host.Failures[0].TakesNoMore);
    for (int i = 0; i < 70000; ++i) transfers.WriteUploadByte(3);  // the buffer fills once on the way
    EXPECT_EQ(reports.Shown.size(), 2u);
    EXPECT_FALSE(transfers.FlushUpload());
    EXPECT_EQ(reports.Shown.size(), 3u);
    EXPECT_EQ(host.Failures.size(), 3u);

    ASSERT_TRUE(transfers.OpenUpload("/dev/full", "full"));
    transfers.WriteUploadByte(2);
    const std::string path = dir.File("next.bin");
    ASSERT_TRUE(transfers.OpenUpload(path, "next.bin"));
    ASSERT_EQ(reports.Shown.size(), 4u);
    EXPECT_EQ(reports.Shown[3].Message, "Unable to write uload file ");
    EXPECT_TRUE(transfers.FlushUpload());  // nothing waits in the new file

    // A file whose writes fail for a while: each failure is its own report.
    for (uint8_t b : {1, 2, 3}) transfers.WriteUploadByte(b);
    EXPECT_TRUE(transfers.FlushUpload());
    {
        const FailingHostCalls failing("next.bin", HostCall::Write);
        transfers.WriteUploadByte(4);
        transfers.WriteUploadByte(5);
        EXPECT_FALSE(transfers.FlushUpload());
        transfers.WriteUploadByte(6);
        EXPECT_FALSE(transfers.FlushUpload());
        EXPECT_EQ(failing.Failed(), 2);
    }
    ASSERT_EQ(reports.Shown.size(), 6u);
    EXPECT_EQ(reports.Shown[5].Message, "Unable to write uload file ");
    EXPECT_EQ(host.Failures.size(), 6u);
    transfers.WriteUploadByte(7);
    EXPECT_TRUE(transfers.FlushUpload());
    EXPECT_EQ(ScratchDir::Read(path), (std::vector<uint8_t>{1, 2, 3, 0, 0, 0, 7}));
    EXPECT_EQ(reports.Shown.size(), 6u);
}

// A download read that fails on the host is told to the host as an input that takes no
// more: the guest's ports have no word for a failure, so the host must stop a guest that
// would take the bytes before it for the whole file.
TEST_F(TransferFilesTest, ADownloadReadThatFailsTakesNoMore) {
    reports.Answer = AnswerOk;
    const std::string path = dir.Write("in.bin", std::vector<uint8_t>(100, 7));
    ASSERT_TRUE(transfers.OpenDownload(path, "in.bin"));
    FailingHostCalls fault("in.bin", HostCall::Read);
    EXPECT_EQ(transfers.ReadDownloadByte(), 26);
    EXPECT_GT(fault.Failed(), 0);
    ASSERT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(reports.Shown[0].Message, "Unable to Read Download File ");
    ASSERT_EQ(host.Failures.size(), 1u);
    EXPECT_EQ(host.Failures[0].Way, FailedWay::Input);
    EXPECT_EQ(host.Failures[0].Device, "the download file");
    EXPECT_TRUE(host.Failures[0].TakesNoMore);
}

// An upload into a pipe takes the guest's bytes in order; a rewind, which a pipe cannot
// follow, is refused with the reason and the bytes after it follow on. A pipe that nobody
// reads is refused as it opens, not waited for.
TEST_F(TransferFilesTest, AnUploadIntoAPipeWritesInOrderAndRefusesARewind) {
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(transfers.OpenUpload(fifo, "fifo"));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_NE(host.Boxes[0].Text.find("no program reads from the pipe"), std::string::npos) << host.Boxes[0].Text;

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto read = [reader] {
        char buffer[64];
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    };
    ASSERT_TRUE(transfers.OpenUpload(fifo, "fifo"));
    transfers.WriteUploadByte('U');
    transfers.WriteUploadByte('V');
    EXPECT_EQ(transfers.UploadNotAtEOF(), 0);
    EXPECT_TRUE(transfers.FlushUpload());
    EXPECT_EQ(read(), "UV");
    EXPECT_TRUE(reports.Shown.empty());

    reports.Answer = AnswerOk;
    transfers.RewindUploadFile(255);
    ASSERT_EQ(reports.Shown.size(), 1u);
    EXPECT_EQ(reports.Shown[0].Message, "Unable to rewind uload file ");
    EXPECT_NE(disks.LastHostError.Description.find("cannot be written over"), std::string::npos)
        << disks.LastHostError.Description;
    ASSERT_EQ(host.Failures.size(), 1u);
    EXPECT_EQ(host.Failures[0].Way, FailedWay::Output);
    transfers.WriteUploadByte('W');
    EXPECT_TRUE(transfers.FlushUpload());
    EXPECT_EQ(read(), "W");
    disks.CloseUloadFile();
    ::close(reader);
}

// A 2 MB stream each way takes the file in blocks, not a system call per byte; every
// written byte is in the file once it closes.
TEST_F(TransferFilesTest, TwoMegabytesEachWayCostAFewHundredSystemCalls) {
    const std::vector<uint8_t> data = PatternImage(2000000);
    ASSERT_TRUE(transfers.OpenDownload(dir.Write("in.bin", data), "in.bin"));
    const std::string out = dir.File("out.bin");
    ASSERT_TRUE(transfers.OpenUpload(out, "out.bin"));
    std::vector<uint8_t> got;
    got.reserve(data.size());
    const SystemCalls before = CountSystemCalls();
    ASSERT_GE(before.Reads, 0) << "the host counts no system calls";
    while (transfers.DownloadNotAtEOF() != 0) got.push_back(transfers.ReadDownloadByte());
    for (const uint8_t b : data) transfers.WriteUploadByte(b);
    const SystemCalls after = CountSystemCalls();
    EXPECT_LT(after.Reads - before.Reads, 300);
    EXPECT_LT(after.Writes - before.Writes, 300);
    got.pop_back();  // the 26 past the end
    EXPECT_EQ(got, data);
    disks.CloseUloadFile();
    EXPECT_EQ(ScratchDir::Read(out), data);
    EXPECT_TRUE(reports.Shown.empty());
}

// The upload file writes its file from the start: a disk image mounted on a drive is not
// emptied for it, and an upload file in use is not mounted.
TEST_F(TransferFilesTest, AnUploadOntoAMountedImageIsRefusedAndKeepsIt) {
    const std::vector<uint8_t> image = PatternImage(4096);
    const std::string path = dir.Write("mine.dsk", image);
    ASSERT_TRUE(disks.MountDrive(1, path, "mine.dsk", true));
    EXPECT_FALSE(transfers.OpenUpload(path, "mine.dsk"));
    EXPECT_FALSE(transfers.UploadOpen());
    ASSERT_FALSE(host.Boxes.empty());
    EXPECT_EQ(host.Boxes.back().Title, "Error");
    EXPECT_NE(host.Boxes.back().Text.find(std::string(kFileInUseCause) + "\r\n" + path),
              std::string::npos)
        << host.Boxes.back().Text;
    EXPECT_EQ(ScratchDir::Read(path), image);
    disks.UnmountDrive(1);

    ASSERT_TRUE(transfers.OpenUpload(path, "mine.dsk"));
    EXPECT_FALSE(disks.MountDrive(1, path, "mine.dsk", true));
    EXPECT_EQ(host.Boxes.back().Text.rfind(path + "\r\nis open for writing as the upload file\r\n", 0), 0u)
        << host.Boxes.back().Text;
}

// The upload file opened in two halves: claimed, it keeps its bytes (and a new one is made
// only for the claim); closed before its start it is left as it was, a new one removed;
// started, it is emptied for the guest.
TEST_F(TransferFilesTest, AClaimedUploadFileIsEmptiedOnlyAtItsStart) {
    const std::vector<uint8_t> old = PatternImage(300);
    for (const bool exists : {true, false}) {
        SCOPED_TRACE(exists ? "an existing file" : "a new file");
        const std::string path = exists ? dir.Write("up.bin", old) : dir.File("new.bin");
        ASSERT_TRUE(transfers.ClaimUpload(path, "up.bin"));
        EXPECT_FALSE(transfers.UploadOpen());
        EXPECT_FALSE(disks.MountDrive(1, path, "up.bin", true)) << "the claim holds the lock";
        disks.CloseUloadFile();
        EXPECT_EQ(std::filesystem::exists(path), exists);
        if (exists) {
            EXPECT_EQ(ScratchDir::Read(path), old);
        }
        ASSERT_TRUE(transfers.ClaimUpload(path, "up.bin"));
        ASSERT_TRUE(transfers.StartUpload());
        EXPECT_TRUE(transfers.UploadOpen());
        EXPECT_EQ(std::filesystem::file_size(path), 0u);
        disks.CloseUloadFile();
        EXPECT_TRUE(std::filesystem::exists(path)) << "a started file stays";
    }
}

TEST_F(TransferFilesTest, OpeningFailuresEmptyTheRecordAndKeepAnOldUploadFile) {
    EXPECT_FALSE(transfers.OpenDownload(dir.File("missing"), "missing"));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error Opening Dload File");
    EXPECT_EQ(host.Boxes[0].Text.rfind("Error # ", 0), 0u);
    EXPECT_TRUE(disks.Drives[kDownloadFile].ImagePath.empty());
    EXPECT_FALSE(transfers.DownloadOpen());

    // A folder is refused as one; a device such as /dev/null is an empty download.
    EXPECT_FALSE(transfers.OpenDownload(dir.File(""), "folder"));
    EXPECT_NE(host.Boxes.back().Text.find("Is a directory"), std::string::npos) << host.Boxes.back().Text;
    const std::size_t before = host.Boxes.size();
    ASSERT_TRUE(transfers.OpenDownload("/dev/null", "null"));
    EXPECT_EQ(transfers.ReadDownloadByte(), 26);  // as an empty file: the end at the first read
    EXPECT_EQ(transfers.DownloadNotAtEOF(), 0);
    EXPECT_EQ(host.Boxes.size(), before);
    EXPECT_TRUE(reports.Shown.empty());
    // A named pipe is refused at once, never waiting for a writer.
    const std::string pipe = dir.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    ::alarm(kPatience.count());  // a pipe opened for reading would wait for a writer: end that wait
    EXPECT_FALSE(transfers.OpenDownload(pipe, "pipe"));
    ::alarm(0);
    EXPECT_EQ(host.Boxes.back().Title, "Error Opening Dload File");

    // A file the host will not let us write stays as it was.
    const std::string kept = dir.Write("kept.bin", {1, 2, 3});
    std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
    const bool writable = ::access(kept.c_str(), W_OK) == 0;  // root writes anyway
    if (!writable) {
        EXPECT_FALSE(transfers.OpenUpload(kept, "kept.bin"));
        EXPECT_EQ(host.Boxes.back().Title, "Error");
        EXPECT_EQ(ScratchDir::Read(kept), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_TRUE(disks.Drives[kUploadFile].ImagePath.empty());
    }
    // A folder that does not exist: no file is created and the record is empty.
    EXPECT_FALSE(transfers.OpenUpload(dir.File("no/such/out.bin"), "out.bin"));
    EXPECT_EQ(host.Boxes.back().Title, "Error");
    EXPECT_FALSE(transfers.UploadOpen());

    // An empty path (the dialog cancelled) opens nothing and shows nothing.
    const std::size_t boxes = host.Boxes.size();
    EXPECT_FALSE(transfers.OpenUpload("", ""));
    EXPECT_EQ(host.Boxes.size(), boxes);
}

}  // namespace
}  // namespace navo::testing
