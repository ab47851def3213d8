// An output claimed before it is written: locked with its bytes as they were, emptied only
// when taken, and left as it was (a file the claim made removed) when given back.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/host/file_lock.h"
#include "core/host/output_claim.h"
#include "testkit/file_bytes.h"

namespace navo::testing {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& path) { return FileText(path.string()); }

void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The names in the folder, links too.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// Each way to name an output, given back and taken: an existing file keeps its bytes until
// taken (emptied, or kept to append to), a new one (through a link to nothing too) is made
// for the claim and removed when given back, the link staying.
TEST(OutputClaim, AFileIsEmptiedOnlyWhenTakenAndLeftAsItWasWhenGivenBack) {
    const fs::path dir = fs::temp_directory_path() / ("navo_claim_" + std::to_string(::getpid()));
    const struct {
        const char* Case;
        bool Exists;  // old.txt is there
        const char* Name;
        const char* Written;  // the file it leads to
        bool Append;
    } cases[] = {
        {"an existing file", true, "old.txt", "old.txt", false},
        {"an existing file appended to", true, "old.txt", "old.txt", true},
        {"a link to an existing file", true, "to-old", "old.txt", false},
        {"a new file", false, "new.txt", "new.txt", false},
        {"a link to nothing yet", false, "to-new", "new.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        for (const bool take : {false, true}) {
            fs::remove_all(dir);
            fs::create_directories(dir);
            if (c.Exists) Put(dir / "old.txt", "old");
            fs::create_symlink("old.txt", dir / "to-old");
            fs::create_symlink("new.txt", dir / "to-new");
            const std::set<std::string> before = Names(dir);
            const fs::path written = dir / c.Written;
            OutputClaim claim;
            ASSERT_TRUE(claim.Claim((dir / c.Name).string(), O_WRONLY | (c.Append ? O_APPEND : 0)));
            EXPECT_FALSE(claim.InPlace());
            const int probe = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
            EXPECT_EQ(::flock(probe, LOCK_SH | LOCK_NB), -1) << "the claim holds the file's lock";
            ::close(probe);
            if (c.Exists) {
                EXPECT_EQ(Text(written), "old");
            }
            if (!take) {
                claim.GiveBack();
                EXPECT_EQ(Names(dir), before);
                if (c.Exists) {
                    EXPECT_EQ(Text(written), "old");
                }
                continue;
            }
            const int fd = claim.Take(!c.Append);
            ASSERT_GE(fd, 0);
            EXPECT_FALSE(claim.Claimed());
            ASSERT_EQ(::write(fd, "new", 3), 3);
            ::close(fd);
            claim.GiveBack();  // spent: nothing to give back
            EXPECT_EQ(Text(written), c.Append ? "oldnew" : "new");
        }
    }
    fs::remove_all(dir);
}

// A file another opening holds a lock on is refused with the words every output uses, and
// keeps its bytes; a pipe or device is written as it stands, without a lock; a folder that
// does not exist refuses the claim with the host's cause.
TEST(OutputClaim, AFileInUseIsRefusedAndAStreamTakenAsItStands) {
    const fs::path dir = fs::temp_directory_path() / ("navo_claim_used_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "held.txt").string();
    for (const int lock : {LOCK_EX, LOCK_SH}) {
        Put(path, "held");
        const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(holder, lock), 0);
        OutputClaim claim;
        EXPECT_FALSE(claim.Claim(path, O_WRONLY));
        EXPECT_TRUE(claim.InUse());
        EXPECT_EQ(claim.InUseByWriter(), lock == LOCK_EX);
        EXPECT_EQ(claim.Error(), EBUSY);
        EXPECT_STREQ(claim.Cause(), kFileInUseCause);
        EXPECT_EQ(claim.Take(true), -1);
        ::close(holder);
        EXPECT_EQ(Text(path), "held");
    }

    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    OutputClaim stream;
    ASSERT_TRUE(stream.Claim("/dev/fd/" + std::to_string(ends[1]), O_WRONLY));
    EXPECT_TRUE(stream.InPlace());
    const int fd = stream.Take(true);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "x", 1), 1);
    char got = 0;
    EXPECT_EQ(::read(ends[0], &got, 1), 1);
    EXPECT_EQ(got, 'x');
    for (const int end : {fd, ends[0], ends[1]}) ::close(end);

    OutputClaim nowhere;
    EXPECT_FALSE(nowhere.Claim((dir / "no" / "x.txt").string(), O_WRONLY));
    EXPECT_EQ(nowhere.Error(), ENOENT);
    EXPECT_FALSE(nowhere.InUse());
    EXPECT_EQ(nowhere.Cause(), nullptr);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace navo::testing
