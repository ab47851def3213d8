// The one file replacer and the whole-buffer function over it, through the table every
// writer of the program passes.

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/host/binary_io.h"
#include "core/host/replacement_hold.h"
#include "core/host/replacing_file.h"
#include "core/host/standard_streams.h"
#include "testkit/replacing_file_cases.h"

namespace navo::testing {
namespace {

// A pipe whose reader has gone: a write to it fails with EPIPE where SIGPIPE is ignored.
struct ClosedPipeForTest {
    ClosedPipeForTest() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return;
        ::close(ends[0]);
        Fd = ends[1];
    }
    ~ClosedPipeForTest() {
        if (Fd >= 0) ::close(Fd);
    }
    int Fd = -1;
};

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

// The same through a hold, committed: every case ends as without it.
bool HeldThenCommitted(const std::string& path) {
    ReplacementHold hold;
    std::string error;
    return WholeBuffer(path) && hold.Commit(error);
}

INSTANTIATE_TEST_SUITE_P(Util, ReplacingFileTable,
                         ::testing::Combine(::testing::Values(WriterUnderTest{"ByteAtATime", &ByteAtATime},
                                                              WriterUnderTest{"WholeBuffer", &WholeBuffer},
                                                              WriterUnderTest{"HeldThenCommitted", &HeldThenCommitted}),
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

// While a hold is in place a file written whole is ready but its target untouched: an old
// file keeps its bytes, a new one is not made, and no temporary file stays once the hold is
// discarded. The bytes for the program's own descriptors wait too, whether held for the
// descriptor itself (standard output's writer) or written through a path into it
// (/dev/fd/N, whose link text "pipe:[123]" is no path), and go out in the order they came. A
// named pipe written by its path takes its bytes at once. Committed, the files are replaced
// and the descriptors get their bytes; discarded, they get nothing. What is to be told once
// a path is written is told after it is, at Commit, and never when it is dropped; a path
// whose bytes went at once, or none, has nothing held to wait for.
TEST(ReplacementHold, TargetsAreReplacedAndStreamsWrittenOnlyOnCommit) {
    const auto dir = std::filesystem::temp_directory_path() / ("navo_hold_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string old = (dir / "old.bin").string(), fresh = (dir / "new.bin").string();
    const std::string fifo = (dir / "named.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fifoReader, 0);
    const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
    const auto span = [](const char* text) { return std::span(reinterpret_cast<const uint8_t*>(text), std::strlen(text)); };
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
    const auto drain = [](int fd) {
        std::string got;
        char buffer[64];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
        return got;
    };
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "discarded");
        replace_cases::Put(old, "old");
        std::filesystem::remove(fresh);
        std::string error;
        std::vector<std::string> told;  // each path told, with what it held then
        const auto tell = [&told](const std::string& path) {
            return [&told, path] {
                // A path into a descriptor is not read back: the pipe's bytes are drained below.
                const bool written =
                    path.starts_with("/dev/fd/") || replace_cases::Read(path) == replace_cases::Bytes({'n', 'e', 'w'});
                told.push_back(path + (written ? " written" : " not yet"));
            };
        };
        const std::string throughPath = "/dev/fd/" + std::to_string(ends[1]);
        {
            ReplacementHold hold;
            ASSERT_TRUE(hold.HoldStream(ends[1], span("first "), {}, error)) << error;
            ASSERT_TRUE(WriteFileReplacing(old, bytes, error)) << error;
            ASSERT_TRUE(WriteFileReplacing(fresh, bytes, error)) << error;
            ASSERT_TRUE(WriteFileReplacing("/dev/fd/" + std::to_string(ends[1]), span("through a path "), error))
                << error;
            ASSERT_TRUE(hold.HoldStream(ends[1], span("last"), {}, error)) << error;
            ASSERT_TRUE(WriteFileReplacing(fifo, bytes, error)) << error;
            EXPECT_EQ(drain(fifoReader), "new") << "the named pipe waits for nothing";
            EXPECT_EQ(drain(ends[0]), "") << "the descriptor's bytes went out before Commit";
            EXPECT_EQ(hold.HeldPaths(), (std::vector<std::string>{old, fresh}));
            for (const std::string& path : {fresh, old, throughPath}) EXPECT_TRUE(hold.WhenWritten(path, tell(path)));
            EXPECT_FALSE(hold.WhenWritten(fifo, tell(fifo))) << "the named pipe's bytes went at once";
            EXPECT_FALSE(hold.WhenWritten((dir / "never.bin").string(), tell("never")));
            EXPECT_EQ(told, std::vector<std::string>{});
            EXPECT_EQ(replace_cases::Read(old), replace_cases::Bytes({'o', 'l', 'd'}));
            EXPECT_FALSE(std::filesystem::exists(fresh));
            if (commit) {
                EXPECT_TRUE(hold.Commit(error)) << error;
            }
        }
        EXPECT_EQ(drain(ends[0]), commit ? "first through a path last" : "");
        const std::vector<std::string> inOrder = {throughPath + " written", old + " written", fresh + " written"};
        EXPECT_EQ(told, commit ? inOrder : std::vector<std::string>{});
        EXPECT_EQ(replace_cases::Read(old), commit ? replace_cases::Bytes({'n', 'e', 'w'}) : replace_cases::Bytes({'o', 'l', 'd'}));
        EXPECT_EQ(std::filesystem::exists(fresh), commit);
        EXPECT_EQ(replace_cases::Names(dir).size(), commit ? 3u : 2u) << "a temporary file stayed";
    }
    // Without a hold the file is replaced at once.
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(old, {bytes.data(), 1}, error)) << error;
    EXPECT_EQ(replace_cases::Read(old), replace_cases::Bytes({'n'}));
    for (const int fd : {ends[0], ends[1], fifoReader}) ::close(fd);
    std::filesystem::remove_all(dir);
}

// Held bytes past what the hold keeps in memory wait in a temporary file without a name in
// TMPDIR, and come out whole and in order. A descriptor that takes nothing at Commit (a pipe
// whose reader has gone) is told to its owner, and then no held file is written: each is
// named as not written.
TEST(ReplacementHold, ManyHeldBytesWaitInAFileWithoutANameAndAFailedStreamStopsTheCommit) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("navo_spill_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    const char* before = std::getenv("TMPDIR");
    const std::string oldTmp = before != nullptr ? before : "";
    ::setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    const std::string out = (dir / "out.bin").string();
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::vector<uint8_t> all;
    {
        ReplacementHold hold;
        std::string error;
        for (const std::size_t size : {ReplacementHold::kHeldInMemory - 5, std::size_t{70000}, std::size_t{3}}) {
            std::vector<uint8_t> piece(size);
            for (std::size_t i = 0; i < size; ++i) piece[i] = static_cast<uint8_t>((all.size() + i) * 7 / 3);
            ASSERT_TRUE(hold.HoldStream(fd, piece, {}, error)) << error;
            all.insert(all.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(replace_cases::Names(dir / "tmp").size(), 0u) << "the held bytes have a name";
        bool spilled = false;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
            std::error_code e;
            spilled = spilled || fs::read_symlink(entry.path(), e).string().starts_with((dir / "tmp").string());
        }
        EXPECT_TRUE(spilled) << "no temporary file in TMPDIR";
        EXPECT_EQ(fs::file_size(out), 0u);
        EXPECT_TRUE(hold.Commit(error)) << error;
    }
    const replace_cases::Bytes got = replace_cases::Read(out);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), all.begin(), all.end(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }))
        << "the bytes came out changed or out of order";
    ::close(fd);

    // More than the hold takes in all is refused before a byte of it is read (the pages of
    // this mapping are never touched, so they take no memory).
    const std::size_t tooMany = ReplacementHold::kMostHeld + 1;
    void* const huge = ::mmap(nullptr, tooMany, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(huge, MAP_FAILED);
    {
        ReplacementHold hold;
        std::string error;
        errno = 0;
        EXPECT_FALSE(hold.HoldStream(STDOUT_FILENO, {static_cast<const uint8_t*>(huge), tooMany}, {}, error));
        EXPECT_EQ(errno, EFBIG);
        EXPECT_EQ(error, "more than 1073741824 bytes before the guest started, more than a run holds back");
    }
    ::munmap(huge, tooMany);

    ClosedPipeForTest closed;
    sighandler_t pipeBefore = ::signal(SIGPIPE, SIG_IGN);
    int told = 0;
    {
        ReplacementHold hold;
        std::string error;
        ASSERT_TRUE(WriteFileReplacing(out, {all.data(), 4}, error)) << error;
        ASSERT_TRUE(hold.HoldStream(closed.Fd, {all.data(), 4}, [&](int e) { told = e; }, error)) << error;
        EXPECT_FALSE(hold.Commit(error));
        EXPECT_EQ(error, "") << "told by the owner, not by the hold";
        EXPECT_EQ(hold.HeldPaths(), std::vector<std::string>{out});
    }
    ::signal(SIGPIPE, pipeBefore);
    EXPECT_EQ(told, EPIPE);
    EXPECT_EQ(fs::file_size(out), all.size()) << "the held file was written";
    if (before != nullptr) {
        ::setenv("TMPDIR", oldTmp.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    fs::remove_all(dir);
}

TEST(ReplacingFile, APathOfAnOpenDescriptorWritesThroughIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("navo_descriptor_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    replace_cases::Put(dir / "log.txt", "head ");
    int pipeEnds[2], sockets[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets), 0);
    const int appending = ::open((dir / "log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(appending, 0);
    const struct {
        const char* Kind;
        int Write, Read;  // Read < 0: read the file log.txt instead
        std::string Expected;
    } cases[] = {
        {"pipe", pipeEnds[1], pipeEnds[0], "tail"},
        {"socket", sockets[0], sockets[1], "tail"},
        {"file opened to append", appending, -1, "head tail"},  // kept, not replaced
    };
    for (const auto& c : cases) {
        for (const std::string folder : {"/dev/fd/", "/proc/self/fd/"}) {
            SCOPED_TRACE(std::string(c.Kind) + " as " + folder);
            const std::string path = folder + std::to_string(c.Write);
            ReplacingFile out;
            ASSERT_TRUE(out.Create(path)) << out.Error().Text;
            EXPECT_TRUE(out.TempPath().empty());
            ASSERT_TRUE(out.Write({reinterpret_cast<const uint8_t*>("tail"), 4}));
            ASSERT_TRUE(out.Commit()) << out.Error().Text;
            if (c.Read >= 0) {
                char got[16] = {};
                EXPECT_EQ(::read(c.Read, got, sizeof got), 4);
                EXPECT_EQ(std::string(got), c.Expected);
            } else {
                const replace_cases::Bytes got = replace_cases::Read(dir / "log.txt");
                EXPECT_EQ(std::string(got.begin(), got.end()), c.Expected);
                replace_cases::Put(dir / "log.txt", "head ");
            }
        }
    }
    // A descriptor open for reading only takes nothing; one that is not open fails to open.
    ReplacingFile out;
    EXPECT_FALSE(out.Create("/dev/fd/" + std::to_string(pipeEnds[0])));
    EXPECT_NE(out.Error().Text.find("reading only"), std::string::npos) << out.Error().Text;
    for (const int fd : {pipeEnds[0], pipeEnds[1], sockets[0], sockets[1], appending}) ::close(fd);
    EXPECT_FALSE(out.Create("/dev/fd/" + std::to_string(appending)));
    EXPECT_EQ(replace_cases::Names(dir), std::set<std::string>{"log.txt"});
    std::filesystem::remove_all(dir);
}

// A descriptor path may name only a descriptor the program was given at its start: any
// other number is free for a file of the program's own, or taken by one (here a file it
// opened since), which the writer would otherwise write into. Each form of the path, and a
// number not open at all. In a child process, which notes its own start.
TEST(ReplacingFile, APathOfADescriptorTheProgramWasNotGivenIsRefused) {
    const auto dir = std::filesystem::temp_directory_path() / ("navo_not_given_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto kept = dir / "kept.bin";
    EXPECT_EXIT(
        {
            ASSERT_TRUE(OpenClosedStandardStreams());  // the start: what is open now was given
            replace_cases::Put(kept, "kept");
            const int own = ::open(kept.c_str(), O_RDWR | O_CLOEXEC);
            const int unused = ::dup(own);
            ::close(unused);
            const std::string n = std::to_string(own);
            std::filesystem::create_symlink("/dev/fd/" + n, dir / "link");
            std::string failed;
            for (const std::string path :
                 {"/dev/fd/" + n, "/proc/self/fd/" + n, "/proc/" + std::to_string(::getpid()) + "/fd/" + n,
                  "/proc/thread-self/fd/" + n, (dir / "link").string(), "/dev/fd/" + std::to_string(unused)}) {
                ReplacingFile out;
                const bool created = out.Create(path) && out.Write({reinterpret_cast<const uint8_t*>("lost"), 4}) &&
                                     out.Commit();
                if (created || out.Error().Text.find("the descriptor was not open when the program started") ==
                                   std::string::npos)
                    failed += path + ": " + (created ? "written" : out.Error().Text) + "\n";
            }
            const replace_cases::Bytes after = replace_cases::Read(kept);
            if (std::string(after.begin(), after.end()) != "kept") failed += "kept.bin was written\n";
            std::fputs(failed.c_str(), stderr);
            std::_Exit(failed.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(dir);
}

// Created with IfExists::Refuse it makes new files only: whatever lies at the path, or
// comes there before Commit, stays as it was, and no temporary is left.
TEST(ReplacingFile, RefusingToReplaceLeavesWhatIsThere) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("navo_refuse_" + std::to_string(::getpid()));
    const uint8_t text[] = {'n', 'e', 'w'};
    const struct {
        const char* What;
        std::function<void(const fs::path& target)> Before;  // before Create
        std::function<void(const fs::path& target)> Meanwhile;  // between Create and Commit
    } cases[] = {
        {"a file", [](const fs::path& t) { replace_cases::Put(t, "old"); }, nullptr},
        {"a dangling link", [](const fs::path& t) { fs::create_symlink("gone", t); }, nullptr},
        {"a file made before Commit", nullptr, [](const fs::path& t) { replace_cases::Put(t, "old"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path target = dir / "disk";
        if (c.Before) c.Before(target);
        ReplacingFile out;
        const bool made = out.Create(target.string(), ReplacingFile::IfExists::Refuse) &&
                          (c.Meanwhile ? (c.Meanwhile(target), true) : true) && out.Write(text) && out.Commit();
        EXPECT_FALSE(made);
        EXPECT_EQ(out.Error().Number, EEXIST) << out.Error().Text;
        EXPECT_NE(out.Error().Text.find(target.string()), std::string::npos) << out.Error().Text;
        EXPECT_EQ(replace_cases::Names(dir), std::set<std::string>{"disk"});
        if (fs::is_regular_file(fs::symlink_status(target)))
            EXPECT_EQ(replace_cases::Read(target), replace_cases::Bytes({'o', 'l', 'd'}));
        else
            EXPECT_EQ(fs::read_symlink(target), "gone");
    }
    // Where nothing is, the file is made.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ReplacingFile out;
    ASSERT_TRUE(out.Create((dir / "disk").string(), ReplacingFile::IfExists::Refuse)) << out.Error().Text;
    ASSERT_TRUE(out.Write(text) && out.Commit()) << out.Error().Text;
    EXPECT_EQ(replace_cases::Names(dir), std::set<std::string>{"disk"});
    EXPECT_EQ(replace_cases::Read(dir / "disk"), replace_cases::Bytes({'n', 'e', 'w'}));
    fs::remove_all(dir);
}

// An empty name is refused at Create, before a byte is written: no temporary file is made
// in the current folder for a rename that could only fail.
TEST(ReplacingFile, AnEmptyNameIsRefusedAtCreate) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("navo_empty_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    ReplacingFile out;
    EXPECT_FALSE(out.Create(""));
    EXPECT_TRUE(replace_cases::Names(dir).empty());
    fs::current_path(before);
    EXPECT_EQ(out.Error().Step, ReplaceStep::Create);
    EXPECT_EQ(out.Error().Number, ENOENT) << out.Error().Text;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace navo::testing
