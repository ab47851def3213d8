// A guest on the native ports reading two dropped files and the download file, and copying
// the first dropped file to the upload file, run from the shell through navo-cpmrun.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "disk_fixture.h"

namespace navo::testing {
namespace {

TEST(DropZoneGuestTest, GuestReadsTheDropAndCopiesAFileToTheUploadFile) {
    ScratchDir dir;
    std::vector<uint8_t> one(200);
    for (std::size_t i = 0; i < one.size(); ++i) one[i] = static_cast<uint8_t>(i * 13 + 0x1A);  // 1Ah inside too
    dir.Write("one.bin", one);
    dir.Write("two", {1, 2, 3});
    const std::string command = "cd '" + dir.File("") + "' && '" + NAVO_CPMRUN +
                                "' --drop one.bin --drop two --download one.bin --upload up.bin '" +
                                NAVO_DISK_GUESTS "/dropzone.com' < /dev/null > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const auto out = ScratchDir::Read(dir.File("out.txt")), err = ScratchDir::Read(dir.File("err.txt"));
    EXPECT_EQ(WEXITSTATUS(status), 0) << std::string(err.begin(), err.end());
    // Count 2; the 15-character name; size C8h; not at the end; 200 bytes copied, then 1Ah
    // with the end seen; download 1Ah, 27h, 34h, after FFh 1Ah again; the list emptied.
    EXPECT_EQ(std::string(out.begin(), out.end()), "02|00:ONE     .BIN|C800000000:C81A01:1A27341A|00");
    EXPECT_EQ(ScratchDir::Read(dir.File("up.bin")), one);
    EXPECT_EQ(std::system(("cmp -s '" + dir.File("up.bin") + "' '" + dir.File("one.bin") + "'").c_str()), 0);
}

}  // namespace
}  // namespace navo::testing
