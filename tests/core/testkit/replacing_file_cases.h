// The cases every whole-file writer of the program must pass, as one table run against
// each writer: a test program includes this once and instantiates the suite with its
// writers, e.g.
//
//   INSTANTIATE_TEST_SUITE_P(Perin, ReplacingFileTable,
//       ::testing::Combine(::testing::Values(WriterUnderTest{"Conversion", &Convert}),
//                          ::testing::ValuesIn(kReplaceCases)),
//       ReplaceCaseName);
//
// A writer writes its own content; what it writes to a fresh file is the reference the
// cases compare with (at least 2 bytes, so a write can be cut in half). A target that is
// no regular file (a pipe, a device) is written in place: a case that writes into a pipe
// has the fixture read it while the writer writes.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "testkit/file_bytes.h"
#include "testkit/file_size_limit.h"
#include "testkit/run_program.h"

namespace navo::testing {

struct WriterUnderTest {
    const char* Name;
    // Writes the writer's content to path; false when the writer reported a failure.
    std::function<bool(const std::string& path)> Write;
};

namespace replace_cases {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

inline Bytes Read(const fs::path& path) { return FileBytes<Bytes>(path); }

inline void Put(const fs::path& path, const std::string& text, fs::perms mode = fs::perms(0644)) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, mode);
}

inline fs::perms Mode(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

inline fs::perms NewFileMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return fs::perms(0666 & ~mask);
}

inline std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

inline const std::string kOld = "old content";
inline const std::string kOther = "someone else's";

}  // namespace replace_cases

// What each case leaves besides the checks every case makes (the folder holds exactly the
// files it held plus the written one; the writer's answer is Succeeds).
struct ReplaceCase {
    const char* Name;
    // Prepares the folder; gives the path the writer is handed.
    std::function<std::filesystem::path(const std::filesystem::path& dir)> Arrange;
    bool Succeeds;
    // Checks the folder after the write; reference = the writer's content, piped = what
    // came out of the pipe the case wrote into (ReadingPipe).
    std::function<void(const std::filesystem::path& dir, const replace_cases::Bytes& reference,
                       const replace_cases::Bytes& piped)>
        Check;
    // Plainly; as an unprivileged user; with files limited to half the content's size;
    // with a reader on the pipe the path names; while another opening holds a shared lock
    // on the file the path leads to, as a drive that has it mounted read-only does.
    enum class Run { Plain, AsOtherUser, FileSizeLimit, ReadingPipe, InUse } How = Run::Plain;
};

inline const std::vector<ReplaceCase> kReplaceCases = [] {
    namespace fs = std::filesystem;
    using namespace replace_cases;
    using Run = ReplaceCase::Run;
    const auto oldKept = [](const fs::path& file) {
        return [file](const fs::path& dir, const Bytes&, const Bytes&) {
            EXPECT_EQ(Read(dir / file), Bytes(kOld.begin(), kOld.end()));
            EXPECT_EQ(Mode(dir / file), fs::perms(0644));
        };
    };
    const auto fifo = [](const fs::path& dir) {
        ::mkfifo((dir / "out.fifo").c_str(), 0644);
        return dir / "out.fifo";
    };
    return std::vector<ReplaceCase>{
        {"NewFile", [](const fs::path& dir) { return dir / "out.bin"; }, true,
         [](const fs::path& dir, const Bytes& reference, const Bytes&) {
             EXPECT_EQ(Read(dir / "out.bin"), reference);
             EXPECT_EQ(Mode(dir / "out.bin"), NewFileMode());
         }},
        {"ExistingFile",
         [](const fs::path& dir) {
             Put(dir / "out.bin", kOld, fs::perms(0640));
             return dir / "out.bin";
         },
         true,
         [](const fs::path& dir, const Bytes& reference, const Bytes&) {
             EXPECT_EQ(Read(dir / "out.bin"), reference);
             EXPECT_EQ(Mode(dir / "out.bin"), fs::perms(0640));
         }},
        // A file another opening holds a lock on (a mounted disk image) is not replaced:
        // its holder would go on with the old file.
        {"FileInUse",
         [](const fs::path& dir) {
             Put(dir / "out.bin", kOld);
             return dir / "out.bin";
         },
         false, oldKept("out.bin"), Run::InUse},
        {"FileInUseThroughALink",
         [](const fs::path& dir) {
             Put(dir / "real.bin", kOld);
             fs::create_symlink("real.bin", dir / "link.bin");
             return dir / "link.bin";
         },
         false, oldKept("real.bin"), Run::InUse},
        {"PrivateModeKept",
         [](const fs::path& dir) {
             Put(dir / "out.bin", kOld, fs::perms(0600));
             return dir / "out.bin";
         },
         true, [](const fs::path& dir, const Bytes&, const Bytes&) { EXPECT_EQ(Mode(dir / "out.bin"), fs::perms(0600)); }},
        {"SymlinkToFile",
         [](const fs::path& dir) {
             Put(dir / "real.bin", kOld, fs::perms(0604));
             fs::create_symlink("real.bin", dir / "link.bin");
             return dir / "link.bin";
         },
         true,
         [](const fs::path& dir, const Bytes& reference, const Bytes&) {
             ASSERT_TRUE(fs::is_symlink(dir / "link.bin"));
             EXPECT_EQ(fs::read_symlink(dir / "link.bin"), "real.bin");
             EXPECT_EQ(Read(dir / "real.bin"), reference);
             EXPECT_EQ(Mode(dir / "real.bin"), fs::perms(0604));
         }},
        {"DanglingSymlink",
         [](const fs::path& dir) {
             fs::create_symlink("made.bin", dir / "link.bin");
             return dir / "link.bin";
         },
         true,
         [](const fs::path& dir, const Bytes& reference, const Bytes&) {
             ASSERT_TRUE(fs::is_symlink(dir / "link.bin"));
             EXPECT_EQ(Read(dir / "made.bin"), reference);
         }},
        {"UnrelatedTmpUntouched",
         [](const fs::path& dir) {
             Put(dir / "out.bin", kOld);
             Put(dir / "out.bin.tmp", kOther);
             return dir / "out.bin";
         },
         true,
         [](const fs::path& dir, const Bytes& reference, const Bytes&) {
             EXPECT_EQ(Read(dir / "out.bin"), reference);
             EXPECT_EQ(Read(dir / "out.bin.tmp"), Bytes(kOther.begin(), kOther.end()));
         }},
        {"MissingFolder", [](const fs::path& dir) { return dir / "none" / "out.bin"; }, false,
         [](const fs::path&, const Bytes&, const Bytes&) {}},
        {"UnwritableFolder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "locked");
             Put(dir / "locked" / "out.bin", kOld);
             fs::permissions(dir / "locked", fs::perms(0555));
             return dir / "locked" / "out.bin";
         },
         false,
         [](const fs::path& dir, const Bytes&, const Bytes&) {
             EXPECT_EQ(Names(dir / "locked"), std::set<std::string>{"out.bin"});
             EXPECT_EQ(Read(dir / "locked" / "out.bin"), Bytes(kOld.begin(), kOld.end()));
             fs::permissions(dir / "locked", fs::perms(0755));
         },
         Run::AsOtherUser},
        // A file without write permission in a folder everyone may write: refused, as the
        // shell's redirection refuses it, not replaced by the rename.
        {"ReadOnlyFile",
         [](const fs::path& dir) {
             fs::create_directory(dir / "open");
             fs::permissions(dir / "open", fs::perms(0777));
             Put(dir / "open" / "out.bin", kOld, fs::perms(0444));
             return dir / "open" / "out.bin";
         },
         false,
         [](const fs::path& dir, const Bytes&, const Bytes&) {
             EXPECT_EQ(Names(dir / "open"), std::set<std::string>{"out.bin"});
             EXPECT_EQ(Read(dir / "open" / "out.bin"), Bytes(kOld.begin(), kOld.end()));
             EXPECT_EQ(Mode(dir / "open" / "out.bin"), fs::perms(0444));
         },
         Run::AsOtherUser},
        {"Fifo", fifo, true,
         [](const fs::path& dir, const Bytes& reference, const Bytes& piped) {
             EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "out.fifo")));
             EXPECT_EQ(piped, reference);
         },
         Run::ReadingPipe},
        {"SymlinkToFifo",
         [](const fs::path& dir) {
             ::mkfifo((dir / "real.fifo").c_str(), 0644);
             fs::create_symlink("real.fifo", dir / "link.fifo");
             return dir / "link.fifo";
         },
         true,
         [](const fs::path& dir, const Bytes& reference, const Bytes& piped) {
             EXPECT_TRUE(fs::is_symlink(dir / "link.fifo"));
             EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "real.fifo")));
             EXPECT_EQ(piped, reference);
         },
         Run::ReadingPipe},
        // Nobody reads the pipe: refused at once rather than waited for.
        {"FifoWithoutReader", fifo, false,
         [](const fs::path& dir, const Bytes&, const Bytes&) {
             EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "out.fifo")));
         }},
        {"DevNull", [](const fs::path&) { return fs::path("/dev/null"); }, true,
         [](const fs::path&, const Bytes&, const Bytes&) {
             EXPECT_TRUE(fs::is_character_file(fs::symlink_status("/dev/null")));
         }},
        {"FailureMidWrite",
         [](const fs::path& dir) {
             Put(dir / "out.bin", kOld);
             return dir / "out.bin";
         },
         false, oldKept("out.bin"), Run::FileSizeLimit},
    };
}();

class ReplacingFileTable : public ::testing::TestWithParam<std::tuple<WriterUnderTest, ReplaceCase>> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("navo_replace_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_ / "reference");
        std::filesystem::create_directories(dir_ / "case");
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(dir_ / "case" / "locked", std::filesystem::perms(0755), ignored);
        std::filesystem::permissions(dir_ / "case" / "open", std::filesystem::perms(0755), ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    // Runs the writer as the case says: plainly, as an unprivileged user (the superuser
    // writes anywhere), with files limited to half the content's size, or with a reader on
    // the pipe it writes into (`piped` gets what the reader read).
    bool Write(const WriterUnderTest& writer, const ReplaceCase& c, const std::string& path, std::size_t size,
               replace_cases::Bytes& piped) {
        using Run = ReplaceCase::Run;
        if (c.How == Run::FileSizeLimit) {
            const FileSizeLimit half(size / 2);
            return writer.Write(path);
        }
        if (c.How == Run::ReadingPipe) return WriteWithReader(writer, path, piped);
        if (c.How == Run::InUse) {
            const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(held, LOCK_SH | LOCK_NB), 0) << "cannot lock the file";
            const bool written = writer.Write(path);
            ::close(held);
            return written;
        }
        if (c.How == Run::AsOtherUser && ::geteuid() == 0) return WriteAsOtherUser(writer, path);
        return writer.Write(path);
    }

    // The writer in a child that has dropped to user and group 65534. The folders above the
    // fixture's (a private TMPDIR, the test's own home) may be closed to that user, so the
    // child enters the fixture's folder while it may still, and is handed the path from
    // there; its own scratch files go into a folder there that it may write. The child
    // ends however the writer ends, a throw too, so it never runs on as a copy of the test.
    bool WriteAsOtherUser(const WriterUnderTest& writer, const std::string& path) {
        namespace fs = std::filesystem;
        enum Outcome { Refused = 0, Written = 1, NotDropped = 2, Threw = 3 };
        const std::string relative = fs::path(path).lexically_relative(dir_).string();
        std::error_code error;
        fs::create_directory(dir_ / "scratch", error);
        fs::permissions(dir_ / "scratch", fs::perms::all, error);
        const pid_t child = ::fork();
        if (child == 0) {
            int outcome = NotDropped;
            try {
                if (::chdir(dir_.c_str()) == 0 && ::setenv("TMPDIR", "scratch", 1) == 0 &&
                    ::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 &&
                    ::setresuid(65534, 65534, 65534) == 0)
                    outcome = writer.Write(relative) ? Written : Refused;
            } catch (...) {
                outcome = Threw;
            }
            ::_exit(outcome);
        }
        const ChildEnd end = WaitChild(child, 60);
        EXPECT_FALSE(end.Killed) << "the writer as another user still ran after 60 s";
        EXPECT_NE(end.ExitCode, std::optional<int>(NotDropped)) << "could not drop privileges";
        EXPECT_NE(end.ExitCode, std::optional<int>(Threw)) << "the writer as another user threw";
        return end.ExitCode == Written;
    }

    // The reader opens the pipe before the writer does, without waiting for it, and reads
    // until the writer is done and the pipe is empty; the writer's content may be larger
    // than the pipe holds.
    static bool WriteWithReader(const WriterUnderTest& writer, const std::string& path, replace_cases::Bytes& piped) {
        const int in = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        EXPECT_GE(in, 0) << "cannot open the pipe to read it";
        if (in < 0) return false;
        std::atomic<bool> written{false};
        std::thread reader([&] {
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::read(in, buffer, sizeof buffer);
                if (n > 0) {
                    piped.insert(piped.end(), buffer, buffer + n);
                } else if (n < 0 && errno != EAGAIN) {
                    break;
                } else if (written) {
                    // The writer has closed: what it wrote is all in the pipe.
                    for (ssize_t rest; (rest = ::read(in, buffer, sizeof buffer)) > 0;)
                        piped.insert(piped.end(), buffer, buffer + rest);
                    break;
                } else {
                    pollfd wait{in, POLLIN, 0};
                    ::poll(&wait, 1, 10);
                }
            }
        });
        const bool ok = writer.Write(path);
        written = true;
        reader.join();
        ::close(in);
        return ok;
    }

    std::filesystem::path dir_;
};

TEST_P(ReplacingFileTable, Case) {
    namespace fs = std::filesystem;
    using namespace replace_cases;
    const auto& [writer, c] = GetParam();
    ASSERT_TRUE(writer.Write((dir_ / "reference" / "out.bin").string()));
    const Bytes reference = Read(dir_ / "reference" / "out.bin");
    ASSERT_GE(reference.size(), 2u);

    const fs::path dir = dir_ / "case";
    const fs::path path = c.Arrange(dir);
    std::set<std::string> expected = Names(dir);
    const fs::path written = fs::is_symlink(path) ? dir / fs::read_symlink(path) : path;
    if (c.Succeeds && written.parent_path() == dir) expected.insert(written.filename().string());

    Bytes piped;
    EXPECT_EQ(Write(writer, c, path.string(), reference.size(), piped), c.Succeeds);
    EXPECT_EQ(Names(dir), expected) << "a temporary file was left behind, or a file went missing";
    c.Check(dir, reference, piped);
}

inline void PrintTo(const WriterUnderTest& writer, std::ostream* out) { *out << writer.Name; }
inline void PrintTo(const ReplaceCase& c, std::ostream* out) { *out << c.Name; }

inline std::string ReplaceCaseName(
    const ::testing::TestParamInfo<std::tuple<WriterUnderTest, ReplaceCase>>& info) {
    return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
}

}  // namespace navo::testing
