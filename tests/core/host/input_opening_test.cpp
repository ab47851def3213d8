#include "core/host/input_opening.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <istream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/host/binary_io.h"
#include "core/util/text_filters.h"
#include "testkit/socket_file.h"
#include "testkit/wait_until.h"

namespace navo {
namespace {

namespace fs = std::filesystem;

// A hang in an opening or a read ends the test program (SIGALRM) instead of stalling it.
class TimeLimit {
public:
    explicit TimeLimit(unsigned seconds = testing::kPatience.count()) { ::alarm(seconds); }
    ~TimeLimit() { ::alarm(0); }
};

class InputOpeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("navo_opening_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(std::random_device{}()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const char* name) const { return (dir_ / name).string(); }
    std::string Fifo() {
        const std::string path = Path("pipe.hex");
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }
    std::string Socket() {
        const std::string path = Path("sock");
        EXPECT_TRUE(testing::MakeSocketFile(path)) << path;
        return path;
    }
    std::string Regular(const char* name, const std::string& text) {
        const std::string path = Path(name);
        std::string error;
        EXPECT_TRUE(WriteFileReplacing(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                                       error))
            << error;
        return path;
    }

    fs::path dir_;
};

// Every kind of path, as a file read whole and as a stream: refused at once with the reason,
// or read. A named pipe nobody writes to is a stream that has ended.
TEST_F(InputOpeningTest, EachKindOfFileIsRefusedAtOnceOrRead) {
    const TimeLimit limit;
    const std::string fifo = Fifo(), sock = Socket(), text = Regular("a.hex", "abc");
    const std::string linkToFifo = Path("link.hex");
    fs::create_symlink(fifo, linkToFifo);
    const std::string pipeKind = "a named pipe, not a regular file", deviceKind = "a character device, not a regular file";
    const struct {
        std::string Path;
        InputKinds Kinds;
        std::optional<std::string> Read;  // none: refused
        std::string Cause;  // of the refusal
        int Error;
    } cases[] = {
        {text, InputKinds::Regular, "abc", "", 0},
        {text, InputKinds::Stream, "abc", "", 0},
        {fifo, InputKinds::Regular, std::nullopt, pipeKind, ENOTSUP},
        {linkToFifo, InputKinds::Regular, std::nullopt, pipeKind, ENOTSUP},
        {fifo, InputKinds::Stream, "", "", 0},
        {"/dev/null", InputKinds::Regular, std::nullopt, deviceKind, ENOTSUP},
        {"/dev/null", InputKinds::Stream, "", "", 0},
        {"/dev/zero", InputKinds::Regular, std::nullopt, deviceKind, ENOTSUP},
        {"/dev/zero", InputKinds::Stream, std::string(4, '\0'), "", 0},  // up to the limit
        {sock, InputKinds::Regular, std::nullopt, "a socket, not a regular file", ENOTSUP},
        {sock, InputKinds::Stream, std::nullopt, "a socket, not a regular file", ENOTSUP},
        {dir_.string(), InputKinds::Regular, std::nullopt, "Is a directory", EISDIR},
        {dir_.string(), InputKinds::Stream, std::nullopt, "Is a directory", EISDIR},
        {Path("missing"), InputKinds::Stream, std::nullopt, "No such file or directory", ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path + (c.Kinds == InputKinds::Regular ? " whole" : " as a stream"));
        std::vector<uint8_t> out = {9};
        std::string error;
        errno = 0;
        const bool read = ReadFileStart(c.Path, 4, out, error, c.Kinds);
        if (c.Read) {
            EXPECT_TRUE(read) << error;
            EXPECT_EQ(std::string(out.begin(), out.end()), *c.Read);
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(errno, c.Error);
        const char* what = c.Error == ENOENT ? "Cannot open the file" : "Cannot read the file";
        EXPECT_EQ(error, std::string(what) + " \"" + c.Path + "\": " + c.Cause + ".");
        const OpenedInput in = OpenForReading(c.Path, c.Kinds);
        EXPECT_EQ(in.Fd, -1);
        EXPECT_EQ(in.Error, c.Error);
        EXPECT_EQ(in.Cause, c.Cause);
        EXPECT_EQ(in.Message, error);
    }
}

// A stream is read as its bytes come: the opening gives back a descriptor that waits for
// them, not one that finds nothing yet and ends.
TEST_F(InputOpeningTest, AStreamWaitsForItsWriter) {
    const TimeLimit limit;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // Each part comes once the reader waits for it.
    std::thread writer([&] {
        testing::WaitUntil(testing::MainThreadSleeps);
        EXPECT_EQ(::write(ends[1], "d 100\r\nq", 8), 8);
        testing::WaitUntil(testing::MainThreadSleeps);
        EXPECT_EQ(::write(ends[1], "uit\n", 4), 4);
        ::close(ends[1]);
    });
    const OpenedInput in = OpenForReading("/dev/fd/" + std::to_string(ends[0]), InputKinds::Stream);
    ::close(ends[0]);
    ASSERT_GE(in.Fd, 0) << in.Message;
    InputStreamBuffer buffer(in.Fd);
    std::istream stream(&buffer);
    std::string first, second;
    EXPECT_TRUE(ReadTextLine(stream, first));
    EXPECT_TRUE(ReadTextLine(stream, second));
    writer.join();
    EXPECT_EQ(first, "d 100");
    EXPECT_EQ(second, "quit");
    EXPECT_TRUE(stream.eof());
    EXPECT_FALSE(stream.bad());

    // A regular file read the same way; a read the host refuses leaves the stream bad.
    const OpenedInput file = OpenForReading(Regular("s.txt", "one\ntwo"), InputKinds::Stream);
    ASSERT_GE(file.Fd, 0);
    InputStreamBuffer fileBuffer(file.Fd);
    std::istream fileStream(&fileBuffer);
    EXPECT_TRUE(ReadTextLine(fileStream, first));
    EXPECT_TRUE(ReadTextLine(fileStream, second));
    EXPECT_EQ(first + "|" + second, "one|two");

    InputStreamBuffer folder(::open(dir_.c_str(), O_RDONLY | O_CLOEXEC));
    std::istream folderStream(&folder);
    folderStream.peek();
    EXPECT_TRUE(folderStream.bad());
}

// Files read whole stay bound to kMaxWholeFile: a regular file one byte larger is refused.
TEST_F(InputOpeningTest, AFileReadWholeIsBoundInSize) {
    const std::string path = Path("large.hex");
    Regular("large.hex", "");
    fs::resize_file(path, kMaxWholeFile + 1);  // sparse: costs no disk
    std::vector<uint8_t> out;
    std::string error;
    errno = 0;
    EXPECT_FALSE(ReadWholeFile(path, out, error));
    EXPECT_EQ(errno, EFBIG);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(error, "Cannot read the file \"" + path + "\": File too large. It holds more than 67108864 bytes.");
}

}  // namespace
}  // namespace navo
