// The one file replacer and the whole-buffer function over it, through the table every
// writer of the program passes.

#include <fcntl.h>
#include <sys/socket.h>

#include "core/host/binary_io.h"
#include "core/host/replacement_hold.h"
#include "core/host/replacing_file.h"
#include "core/host/standard_streams.h"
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

// /dev/stdout and /dev/fd/N name a descriptor of the process, whose link text
// ("pipe:[123]") is no path: the bytes go through that descriptor, whatever it is.
// While a hold is in place a file written whole is ready but its target untouched: an old
// file keeps its bytes, a new one is not made, and no temporary file stays once the hold is
// discarded. A stream (a pipe) takes its bytes at once. Committed, the files are replaced.
TEST(ReplacementHold, TargetsAreReplacedOnlyOnCommit) {
    const auto dir = std::filesystem::temp_directory_path() / ("navo_hold_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string old = (dir / "old.bin").string(), fresh = (dir / "new.bin").string();
    const std::vector<uint8_t> bytes = {'n', 'e', 'w'};
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "discarded");
        replace_cases::Put(old, "old");
        std::filesystem::remove(fresh);
        std::string error;
        {
            ReplacementHold hold;
            ASSERT_TRUE(WriteFileReplacing(old, bytes, error)) << error;
            ASSERT_TRUE(WriteFileReplacing(fresh, bytes, error)) << error;
            ASSERT_TRUE(WriteFileReplacing("/dev/fd/" + std::to_string(ends[1]), bytes, error)) << error;
            char got[3] = {};
            EXPECT_EQ(::read(ends[0], got, 3), 3) << "the pipe waits for nothing";
            EXPECT_EQ(hold.HeldPaths(), (std::vector<std::string>{old, fresh}));
            EXPECT_EQ(replace_cases::Read(old), replace_cases::Bytes({'o', 'l', 'd'}));
            EXPECT_FALSE(std::filesystem::exists(fresh));
            if (commit) {
                EXPECT_TRUE(hold.Commit(error)) << error;
            }
        }
        EXPECT_EQ(replace_cases::Read(old), commit ? replace_cases::Bytes({'n', 'e', 'w'}) : replace_cases::Bytes({'o', 'l', 'd'}));
        EXPECT_EQ(std::filesystem::exists(fresh), commit);
        EXPECT_EQ(replace_cases::Names(dir).size(), commit ? 2u : 1u) << "a temporary file stayed";
    }
    // Without a hold the file is replaced at once.
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(old, {bytes.data(), 1}, error)) << error;
    EXPECT_EQ(replace_cases::Read(old), replace_cases::Bytes({'n'}));
    ::close(ends[0]);
    ::close(ends[1]);
    std::filesystem::remove_all(dir);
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

}  // namespace
}  // namespace navo::testing
