// A guest on the native ports reading two dropped files and the download file, and copying
// the first dropped file to the upload file, run from the shell through navo-cpmrun.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disk_fixture.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

TEST(DropZoneGuestTest, GuestReadsTheDropAndCopiesAFileToTheUploadFile) {
    ScratchDir dir;
    std::vector<uint8_t> one(200);
    for (std::size_t i = 0; i < one.size(); ++i) one[i] = static_cast<uint8_t>(i * 13 + 0x1A);  // 1Ah inside too
    dir.Write("one.bin", one);
    dir.Write("two", {1, 2, 3});
    const RunResult r = RunCpmRun({"--drop", "one.bin", "--drop", "two", "--download", "one.bin", "--upload", "up.bin",
                                   NAVO_DISK_GUESTS "/dropzone.com"},
                                  RunOptions().In(dir.File("")));
    ASSERT_GE(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Code, 0) << r.Err;
    // Count 2; the 15-character name; size C8h; not at the end; 200 bytes copied, then 1Ah
    // with the end seen; download 1Ah, 27h, 34h, after FFh 1Ah again; the list emptied.
    EXPECT_EQ(r.Out, "02|00:ONE     .BIN|C800000000:C81A01:1A27341A|00");
    EXPECT_EQ(ScratchDir::Read(dir.File("up.bin")), one);
    EXPECT_EQ(RunTool({"cmp", "-s", dir.File("up.bin"), dir.File("one.bin")}).Code, 0);
}

}  // namespace
}  // namespace navo::testing
