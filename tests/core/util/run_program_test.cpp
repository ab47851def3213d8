// The test kit's program runner: arguments reach the program as they are, standard input
// from bytes or a file, the streams captured, merged or sent to files relative to the
// working folder, the environment added to, and a program that does not start, dies of a
// signal or outlives its time limit reported as no exit code; one killed at its limit also
// fails the test.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/file_bytes.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

TEST(RunProgram, ArgumentsInputAndCapturedStreams) {
    const struct {
        const char* What;
        std::vector<std::string> Argv;
        std::string Input;
        int Code;
        std::string Out, Err;
    } cases[] = {
        {"quotes, blanks and a dollar reach it as they are", {"printf", "[%s]", "it's \"a $HOME\" `x`"}, "", 0,
         "[it's \"a $HOME\" `x`]", ""},
        {"an empty argument stays one", {"printf", "<%s>", "", "b"}, "", 0, "<><b>", ""},
        {"the input bytes, NUL included", {"cat"}, std::string("a\0\r\nb", 5), 0, std::string("a\0\r\nb", 5), ""},
        {"no input: standard input is empty", {"cat"}, "", 0, "", ""},
        {"the exit status", {"sh", "-c", "echo out; echo err >&2; exit 7"}, "", 7, "out\n", "err\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunTool(c.Argv, RunOptions().Stdin(c.Input));
        EXPECT_EQ(r.Code, c.Code) << c.What;
        EXPECT_EQ(r.Out, c.Out) << c.What;
        EXPECT_EQ(r.Err, c.Err) << c.What;
        EXPECT_FALSE(r.TimedOut) << c.What;
    }
}

TEST(RunProgram, FolderFilesMergedStreamsAndEnvironment) {
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("navo_run_program_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "in.txt") << "from the file";

    // Relative names are the folder's: input from one file, output and error to others.
    RunResult r = RunTool({"sh", "-c", "cat; echo; pwd; echo oops >&2"},
                          RunOptions().In(folder.string()).StdinFrom("in.txt").StdoutTo("out.txt").StderrTo("err.txt"));
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(FileText(folder / "out.txt"), "from the file\n" + std::filesystem::canonical(folder).string() + "\n");
    EXPECT_EQ(FileText(folder / "err.txt"), "oops\n");

    // Both streams into one, in the order written.
    r = RunTool({"sh", "-c", "echo 1; echo 2 >&2; echo 3"}, RunOptions().StderrToStdout());
    EXPECT_EQ(r.Out, "1\n2\n3\n");

    // A variable added, one replaced, the rest inherited.
    ::setenv("NAVO_RUN_KEPT", "kept", 1);
    ::setenv("NAVO_RUN_REPLACED", "old", 1);
    r = RunTool({"sh", "-c", "echo $NAVO_RUN_ADDED $NAVO_RUN_REPLACED $NAVO_RUN_KEPT"},
                RunOptions().Env({"NAVO_RUN_ADDED=added", "NAVO_RUN_REPLACED=new"}));
    EXPECT_EQ(r.Out, "added new kept\n");
    std::filesystem::remove_all(folder);
}

TEST(RunProgram, NoExitCodeWhenItDoesNotStartDiesOrTimesOut) {
    RunResult r = RunTool({"navo-no-such-program"});
    EXPECT_EQ(r.Code, -1);
    EXPECT_NE(r.Err.find("navo-no-such-program"), std::string::npos) << r.Err;

    r = RunTool({"sh", "-c", "kill -TERM $$"});
    EXPECT_EQ(r.Code, -1);
    EXPECT_FALSE(r.TimedOut);

    // A hang is killed at its limit and fails the test, naming the command.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NONFATAL_FAILURE(r = RunTool({"sleep", "1000"}, RunOptions().Timeout(1)), "sleep 1000: killed after 1 s");
    EXPECT_TRUE(r.TimedOut);
    EXPECT_EQ(r.Code, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    // Within its limit a run ends as usual.
    r = RunTool({"true"}, RunOptions().Timeout(10));
    EXPECT_EQ(r.Code, 0);
    EXPECT_FALSE(r.TimedOut);
}

}  // namespace
}  // namespace navo::testing
