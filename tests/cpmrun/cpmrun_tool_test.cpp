// The exerciser runner with its console on device 0: a guest that talks to the native
// map's device ports is run from a shell with its standard input and output, and
// --io-map chooses where the system-map ports go. Also the console class itself.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cpmrun/stdio_console.h"
#include "cpmrun_test_files.h"
#include "system/navo_system.h"
#include "testkit/fake_platform.h"
#include "testkit/file_bytes.h"
#include "testkit/file_size_limit.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

// Writes "HI" to device 0 (waiting for output ready), echoes two input bytes (waiting for
// input ready), then prints "|done" through the CP/M call and ends.
std::vector<uint8_t> EchoProgram() {
    std::vector<uint8_t> p = {
        0x21, 0x30, 0x01, 0xDB, 0x21, 0xE6, 0x01, 0x28, 0xFA, 0x7E, 0xB7, 0x28, 0x05, 0xD3, 0x20, 0x23,
        0x18, 0xF1, 0x06, 0x02, 0xDB, 0x21, 0xE6, 0x02, 0x28, 0xFA, 0xDB, 0x20, 0xD3, 0x20, 0x10, 0xF4,
        0x11, 0x33, 0x01, 0x0E, 0x09, 0xCD, 0x05, 0x00, 0xC3, 0x00, 0x00,
    };
    p.resize(0x30);
    for (char ch : std::string("HI\0|done$", 9)) p.push_back(static_cast<uint8_t>(ch));
    return p;
}

// Runs the echo program with the arguments (words separated by spaces) and the input.
RunResult RunEcho(const std::string& args, const std::string& input) {
    const std::string com = TempPath("navo_echo.com");
    const std::vector<uint8_t> program = EchoProgram();
    std::ofstream(com, std::ios::binary).write(reinterpret_cast<const char*>(program.data()), program.size());
    std::vector<std::string> argv = Words(args);
    argv.push_back(com);
    return RunCpmRun(argv, RunOptions().Stdin(input));
}

TEST(CpmRunTool, GuestTalksToStandardInputAndOutputThroughDeviceZero) {
    const struct {
        const char* Args;
        const char* Input;
        int Code;
        const char* Out;
    } cases[] = {
        {"--io-map 5", "ok", 0, "HIok|done"},
        {"", "ok", 0, "HIok|done"},            // the default map 2 leaves 20h-5Fh native
        {"--io-map 9", "ok", 0, "HIok|done"},  // codes outside 0 to 6 are the native map
        {"--io-map 1", "ok", 0, "|done"},      // the D80IDE-compatible map has no device at 20h and 21h
        {"--io-map 5 --max-instructions 100000", "o", 0, "HIo"},  // input ended while it waits: the run ends
        {"--io-map 5 --max-instructions 20", "ok", 3, "HI"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunEcho(c.Args, c.Input);
        EXPECT_EQ(r.Code, c.Code) << c.Args;
        EXPECT_EQ(r.Out, c.Out) << c.Args;
    }
}

// A wrong command line ends with 64 and one line on standard error that names what is wrong
// and points to --help; nothing runs, nothing reaches standard output. --help prints the
// whole help to standard output.
TEST(CpmRunTool, AWrongCommandLineIsOneLineThatPointsToTheHelp) {
    const struct {
        const char* Args;  // before the echo program
        const char* Names;
    } cases[] = {
        {"--no-such-option", "unknown option --no-such-option"},
        {"-x", "unknown option -x"},
        {"--io-map 256", "--io-map: "},
        {"--io-map x", "--io-map: "},
        {"--max-instructions 99999999999999999999", "--max-instructions: "},
        {"--max-instructions -1", "--max-instructions: "},
        {"--cpu z180", "--cpu: "},
        {"--setting Main", "--setting: "},
        {"--spool 3=file:a.txt --net 3=server:5000", "device 3 is already given to --spool"},
        {"another.com", "more than one program file: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        const RunResult r = RunEcho(c.Args, "");
        EXPECT_EQ(r.Code, 64);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err.rfind("navo-cpmrun: ", 0), 0u) << r.Err;
        EXPECT_NE(r.Err.find(c.Names), std::string::npos) << r.Err;
        EXPECT_TRUE(r.Err.ends_with(" (see --help)\n")) << r.Err;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    }
    EXPECT_EQ(RunCpmRun({"--bogus"}).Err, "navo-cpmrun: unknown option --bogus (see --help)\n");
    EXPECT_EQ(RunCpmRun({}).Err, "navo-cpmrun: no program file (see --help)\n");
    EXPECT_EQ(RunCpmRun({"--save"}).Err, "navo-cpmrun: --save needs FILE [START[/B] END] (see --help)\n");
    const RunResult help = RunCpmRun({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_EQ(help.Err, "");
    EXPECT_EQ(help.Out.rfind("usage: navo-cpmrun [OPTION]... [FILE.COM]\n", 0), 0u) << help.Out;
    EXPECT_NE(help.Out.find("\nExit codes:\n"), std::string::npos) << help.Out;
}

// Guests of the D80IDE-compatible and real-hardware maps, the TUART, the native map's timers
// and the floating-point unit, assembled from guests/. A run that hangs ends by time-out and
// fails.
TEST(CpmRunTool, GuestsOfTheBoardMaps) {
    const struct {
        const char* Guest;
        const char* Args;
        const char* Input;
        int Code;
        const char* Out;
    } cases[] = {
        {"d80_echo", "--io-map 1", "Q", 0, "Q"},                          // IN 1 waits, OUT 1
        {"d80_echo", "--io-map 1", "", 0, ""},   // standard input has ended: the IN returns, the run ends
        {"d80_wait_end", "--io-map 1 --console-device 8", "x", 0, ""},  // device 0 gets nothing: the run ends
        {"d80_wait_end", "--io-map 1 --setting Main/D80ideIOWaitEnabled=False", "", 0, "|returned"},
        {"pri_byte", "--io-map 6 --console-device 8", "", 0, "P"},        // PRI is device 8
        {"pri_byte", "--io-map 6 --max-instructions 20000", "", 3, ""},   // a generic device 8 is never ready
        {"tuart_timer", "--io-map 6", "", 0, "tick C7"},
        {"halt_ticks", "", "", 0, "20 TICKS, 20 WAKES"},  // a HALT loop woken by a timer goes on
        {"fpu_add", "", "", 0, "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Guest) + " " + c.Args);
        std::vector<std::string> args = Words(c.Args);
        args.push_back(std::string(NAVO_GUESTS) + "/" + c.Guest + ".com");
        const RunResult r = RunCpmRun(args, RunOptions().Stdin(c.Input));
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Out, c.Out);
    }
}

// The D80IDE-compatible disk ports reach the disk interface of a mounted image.
TEST(CpmRunTool, GuestReadsAndWritesADiskThroughTheD80IdePorts) {
    const std::string image = TempPath("d80.img");
    std::string bytes(80 * 2 * 72 * 128, '\0');  // the default geometry of drive A:
    const std::string first = "D80 DISK OK$";
    bytes.replace(0, first.size(), first);
    std::ofstream(image, std::ios::binary) << bytes;
    const RunResult r = RunCpmRun({"--io-map", "1", "--drive", "A=" + image, std::string(NAVO_GUESTS) + "/d80_disk.com"},
                                  RunOptions());
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "0D80 DISK OK0");
    EXPECT_EQ(FileText(image).substr(128, 20), "WRITTEN BY THE GUEST");

    // A write the host refuses (here past a file size limit, as on a full disk) gives the
    // guest its error status and ends the run with 74, the image as it was.
    std::ofstream(image, std::ios::binary) << bytes;
    RunResult refused;
    {
        const FileSizeLimit limit(128);  // the guest's sector 2 lies at 128
        refused = RunCpmRun({"--io-map", "1", "--drive", "A=" + image, std::string(NAVO_GUESTS) + "/d80_disk.com"},
                            RunOptions());
    }
    EXPECT_EQ(refused.Code, 74) << refused.Err;
    ASSERT_EQ(refused.Out.size(), 13u) << refused.Out;
    EXPECT_EQ(refused.Out.substr(0, 12), "0D80 DISK OK");
    EXPECT_NE(refused.Out.back(), '0');
    EXPECT_EQ(FileText(image), bytes);
}

TEST(CpmRunTool, ConsoleDeviceIsChecked) {
    for (const char* bad : {"16", "-1", "x"}) {
        EXPECT_EQ(RunCpmRun({"--console-device", bad, "x.com"}).Code, 64) << bad;
    }
}

// The help names the page of navo-cpmrun's full rules; every option of the help text is
// a row of that page's options table, and the help describes every option the tool takes.
TEST(CpmRunTool, HelpAndItsPageNameTheSameOptions) {
    const RunResult help = RunCpmRun({"--help"});
    ASSERT_EQ(help.Code, 0);
    const std::string text = help.Out, pageName = "docs/navo-cpmrun.md";
    ASSERT_NE(text.find(pageName), std::string::npos) << "the help does not name " << pageName;
    const std::string page = FileText(std::string(NAVO_SOURCE_DIR) + "/" + pageName);
    ASSERT_FALSE(page.empty());
    std::istringstream lines(text);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  --", 0) != 0) continue;
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        ++options;
        EXPECT_NE(page.find("\n| `" + name), std::string::npos) << name << " has no row in " << pageName;
    }
    EXPECT_GE(options, 6);

    // The exit codes after "Exit codes:", each a row of the page's table.
    const std::size_t codes = text.find("\nExit codes:\n");
    ASSERT_NE(codes, std::string::npos);
    std::istringstream codeLines(text.substr(codes + 13));
    int listed = 0;
    for (std::string line; std::getline(codeLines, line);) {
        const std::size_t number = line.find_first_not_of(' '), gap = line.find(' ', number);
        const std::string row = "| " + line.substr(number, gap - number) + " | " +
                                line.substr(line.find_first_not_of(' ', gap)) + " |";
        ++listed;
        EXPECT_NE(page.find(row), std::string::npos) << row << " is missing from " << pageName;
    }
    EXPECT_GE(listed, 9);
}

TEST(CpmRunTool, FailedOutputIsAnError) {
    const std::string com = TempPath("navo_echo.com");
    RunEcho("", "ok");  // writes the program
    EXPECT_EQ(RunCpmRun({com}, RunOptions().Stdin("ok").StdoutTo("/dev/full")).Code, 74);
}

// Runs the tool with `args` (standard output to the file `out`).
RunResult RunToolTo(const std::vector<std::string>& args, const std::string& out) {
    return RunCpmRun(args, RunOptions().StdoutTo(out));
}

// Every output that fails ends the run with 74, above the run's own code (here the
// instruction limit, 3); once the guest has run, the outputs after the run are still
// written. An option step that fails ends the run at itself before the guest: nothing is
// written, by the options before it, after it or the end steps.
TEST(CpmRunTool, EveryFailedOutputEndsWith74) {
    // 'x' to device 3 (a spooler) and to the upload file, then a loop until the limit.
    const std::string program = WriteProgram("outputs.com", Then({0x3E, 'x', 0xD3, 0x2C, 0xD3, 0xA2}, kCountForever));
    const std::string ok = TempPath("ok"), missing = TempPath("missing") + "/no";
    // Each output written in the good run: its options ({ok} is a writable folder) and file.
    const struct {
        const char* Options;
        const char* File;
    } outputs[] = {
        {"--save {ok}/mem.bin 100 10F", "mem.bin"},
        {"--spool 3=file:{ok}/spool.prn", "spool.prn"},
        {"--upload {ok}/up.bin", "up.bin"},
        {"--printer 4={ok}/page.txt", "page.txt"},
        {"--crt 5 --screen-dump {ok}/screen.txt", "screen.txt"},
        {"--crt 5 --attr-dump {ok}/attrs.txt", "attrs.txt"},
        {"--crt 5 --crt-save {ok}/crt.tab", "crt.tab"},
        {"--save-panels {ok}/panels.iop", "panels.iop"},
        {"--save-ida {ok}/wiring.ida", "wiring.ida"},
    };
    constexpr int kStdout = -1;
    // One output failing in place of its good options. On a full device the run goes on
    // (or ends at once, for an output the guest writes) and every other output is written;
    // a --save or --dump that fails before the run ends it there, and in a folder that does
    // not exist ({missing}) the run is refused: nothing else is written.
    enum Written { All, None };  // of the other outputs
    const struct {
        int Output;
        const char* Options;
        Written After;
    } failures[] = {
        {0, "--save /dev/full 100 10F", None},
        {0, "--save {missing}/mem.bin 100 10F", None},
        {1, "--spool 3=file:/dev/full", All},  // the byte fails as it is written out
        {2, "--upload /dev/full", All},        // the guest's write fails
        {2, "--upload {missing}/up.bin", None},
        {3, "--printer 4={missing}/page.txt", None},
        {4, "--crt 5 --screen-dump /dev/full", All},
        {4, "--crt 5 --screen-dump {missing}/screen.txt", None},
        {5, "--crt 5 --attr-dump {missing}/attrs.txt", None},
        {6, "--crt 5 --crt-save {missing}/crt.tab", None},
        {7, "--save-panels {missing}/panels.iop", None},
        {8, "--save-ida {missing}/wiring.ida", None},
        {kStdout, "", None},  // the --dump before the other options fails
    };
    const auto run = [&](int failing, const std::string& failingOptions) {
        std::filesystem::remove_all(ok);
        std::filesystem::create_directories(ok);
        std::vector<std::string> args = Words("--max-instructions 5000 --dump 100 100");  // the dump: standard output
        for (int i = 0; i < static_cast<int>(std::size(outputs)); ++i)
            for (const std::string& word : Words(i == failing ? failingOptions : std::string(outputs[i].Options)))
                args.push_back(Replace(Replace(word, "{ok}", ok), "{missing}", missing));
        args.push_back(program);
        return RunToolTo(args, failing == kStdout && !failingOptions.empty() ? "/dev/full" : TempPath("stdout.txt"));
    };

    const RunResult good = run(kStdout, "");
    EXPECT_EQ(good.Code, 3) << good.Err;
    for (const auto& o : outputs) EXPECT_TRUE(std::filesystem::exists(ok + "/" + o.File)) << o.File;
    EXPECT_EQ(FileText(ok + "/spool.prn"), "x");
    EXPECT_EQ(FileText(ok + "/up.bin"), "x");
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";

    for (const auto& f : failures) {
        const std::string options = f.Output == kStdout ? "standard output" : f.Options;
        const RunResult r = run(f.Output, f.Output == kStdout ? "/dev/full" : f.Options);
        EXPECT_EQ(r.Code, 74) << options << "\n" << r.Err;
        for (int i = 0; i < static_cast<int>(std::size(outputs)); ++i) {
            if (i != f.Output) {
                EXPECT_EQ(std::filesystem::exists(ok + "/" + outputs[i].File), f.After == All)
                    << options << ": " << outputs[i].File;
            }
        }
    }
}

// The help text is the program's output too: into a standard output that takes nothing it
// ends 74 with the cause on standard error, never 0.
TEST(CpmRunTool, HelpIntoAFullStandardOutputEnds74) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const RunResult r = RunTool({"bash", "-c", "\"$0\" --help >/dev/full", NAVO_CPMRUN}, RunOptions());
    EXPECT_EQ(r.Code, 74) << r.Err;
    EXPECT_EQ(r.Err, "navo-cpmrun: standard output: No space left on device\n");
}

// Standard output is an output like any other. Read by a program that stops early
// (`| head -c 10`) or on a full device, its first failed write ends a guest that prints for
// ever through the end steps with 74, named once on standard error: SIGPIPE does not kill
// the program, and the spool, upload and printer files hold what the guest sent them before.
TEST(CpmRunTool, AFailingStandardOutputEndsTheRunThroughItsEndSteps) {
    // 'S' to device 3 (a spooler), the upload file and device 4 (a printer), then 'x' to the
    // console through the CP/M call, for ever.
    const std::string program = WriteProgram("endless.com", {0x3E, 'S', 0xD3, 0x2C, 0xD3, 0xA2, 0xD3, 0x30, 0x1E, 'x',
                                                             0x0E, 0x02, 0xCD, 0x05, 0x00, 0x18, 0xF7});
    const std::string dir = TempPath("out");
    const struct {
        const char* Into;  // after the command in the shell
        const char* Cause;
    } cases[] = {
        {"| head -c 10 >/dev/null", "Broken pipe"},
        {">/dev/full", "No space left on device"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string line = std::string("\"$0\" --max-instructions 2000000000 --spool 3=file:$2/spool.prn --upload "
                                             "$2/up.bin --printer 4=$2/page.txt \"$1\" 2>$2/err ") +
                                 c.Into + "; exit ${PIPESTATUS[0]}";
        const RunResult r = RunTool({"bash", "-c", line, NAVO_CPMRUN, program, dir}, RunOptions());
        const std::string err = FileText(dir + "/err");
        EXPECT_EQ(r.Code, 74) << c.Into << "\n" << err;
        const std::string told = std::string("navo-cpmrun: standard output (") + c.Cause +
                                 ") can take no more output: the run ended\n";
        EXPECT_NE(err.find(told), std::string::npos) << err;
        EXPECT_EQ(err.find("standard output"), err.rfind("standard output")) << "named once\n" << err;
        EXPECT_EQ(FileText(dir + "/spool.prn"), "S") << c.Into;
        EXPECT_EQ(FileText(dir + "/up.bin"), "S") << c.Into;
        EXPECT_EQ(FileText(dir + "/page.txt").substr(0, 1), "S") << c.Into;
    }
    std::filesystem::remove_all(dir);
}

// An output that names a file the run reads or mounts, or one another output writes (the
// same device and inode, links followed), refuses the run before anything is read or
// written (64), naming both options, as `cp a a` refuses; an output whose folder does not
// exist, or that is a folder, refuses it too (74). A pipe or device is the same file as
// nothing, and outputs that write through the program's own descriptors take their bytes
// in turn.
TEST(CpmRunTool, AnOutputThatNamesAFileTheRunUsesIsRefusedBeforeTheRun) {
    const std::string dir = TempPath("same");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string image = dir + "/mine.dsk", kept(80 * 2 * 72 * 128, '\xE5');
    std::ofstream(image, std::ios::binary) << kept;
    std::filesystem::create_symlink(image, dir + "/link.dsk");
    std::filesystem::create_symlink(image, dir + "/link.iop");
    std::filesystem::create_hard_link(image, dir + "/hard.dsk");
    // Links to files that do not exist yet: writing the link's name creates its target.
    std::filesystem::create_symlink("new.bin", dir + "/to-new.bin");
    std::filesystem::create_symlink(dir + "/nowhere/x.bin", dir + "/to-nowhere.bin");
    const std::string program = WriteProgram("end.com", {0xC3, 0x00, 0x00});
    std::ofstream(dir + "/data.hex") << ":00000001FF\n";
    const struct {
        std::string Options;  // {d}: the folder; {p}: the program
        int Code;
        const char* Says;  // on standard error
    } cases[] = {
        {"--drive A={d}/mine.dsk --upload {d}/mine.dsk", 64,
         "--drive A={d}/mine.dsk and --upload {d}/mine.dsk name the same file: the run would write over a file it reads"},
        {"--drive A={d}/mine.dsk,ro --spool 3=file:{d}/mine.dsk", 64, "and --spool 3=file:{d}/mine.dsk name the same"},
        {"--drive A={d}/mine.dsk --printer 3={d}/link.dsk", 64, "and --printer 3={d}/link.dsk name the same file"},
        {"--drive B={d}/link.dsk --save {d}/mine.dsk 100 200", 64, "and --save {d}/mine.dsk 100 200 name the same"},
        {"--drive A={d}/hard.dsk --upload {d}/mine.dsk", 64, "and --upload {d}/mine.dsk name the same"},
        {"--drive A={d}/mine.dsk --crt 1 --attr-dump {d}/mine.dsk", 64, "and --attr-dump {d}/mine.dsk name the same"},
        {"--drive A={d}/mine.dsk --save-panels {d}/link.iop", 64, "and --save-panels {d}/link.iop name the same"},
        {"--load {d}/data.hex --save {d}/data.hex", 64, "--load {d}/data.hex and --save {d}/data.hex name the same"},
        {"--save {p} 100 102", 64, "--save {p} 100 102 and the program file {p} name the same"},
        {"--drop {d}/data.hex --crt 1 --screen-dump {d}/data.hex", 64, "name the same file"},
        {"--save {d}/new.bin 100 101 --upload {d}/new.bin", 64, "name the same file: one output would replace the other"},
        {"--printer 3={d}/page.txt --printer 4={d}/./page.txt", 64, "one output would replace the other"},
        {"--upload {d}/to-new.bin --save {d}/new.bin 100 101", 64, "one output would replace the other"},
        {"--dialog-answer {d}/mine.dsk --drive A={d}/mine.dsk", 64, "name the same file"},
        // An image mounted for writing is mounted once: not again, nor read-only beside it.
        {"--drive A={d}/mine.dsk --drive B={d}/link.dsk", 64,
         "--drive A={d}/mine.dsk and --drive B={d}/link.dsk name the same file: one image would have two writers"},
        {"--drive A={d}/mine.dsk --drive B={d}/hard.dsk,ro", 64,
         "--drive A={d}/mine.dsk and --drive B={d}/hard.dsk,ro name the same file: the run would write over a file it "
         "reads"},
        {"--drive C={d}/link.dsk,ro --drive A={d}/mine.dsk", 64, "--drive C={d}/link.dsk,ro and --drive A={d}/mine.dsk"},
        {"--drop {d}/mine.dsk --drive A={d}/mine.dsk", 64, "the run would write over a file it reads"},
        {"--upload {d}/missing/up.bin", 74, "navo-cpmrun: --upload {d}/missing/up.bin: the folder {d}/missing does not exist"},
        {"--save {d} 100 101", 74, "a folder, not a file"},
        {"--upload {d}/to-nowhere.bin", 74, "the folder {d}/nowhere does not exist"},
        // A name without the ending its writer takes, checked with the folder: every output
        // that takes only some names.
        {"--save-panels {d}/x.txt", 74,
         "navo-cpmrun: --save-panels {d}/x.txt: not a proper file extension: Must be .IOP or .IOPANEL: nothing was run"},
        {"--save-ida {d}/x.bin", 74, "--save-ida {d}/x.bin: not a proper file extension: Must be .IDA: nothing"},
        {"--save-irs {d}/x.ida", 74, "--save-irs {d}/x.ida: not a proper file extension: Must be .IRS: nothing"},
        {"--save-device-props 3 {d}/x.pi", 74, "{d}/x.pi: not a proper file extension: Must be .PIO: nothing"},
        {"--crt 1 --crt-save {d}/x.txt", 74, "{d}/x.txt: not a proper file extension: Must be .TAB, .KBD or .FKY"},
        {"--save-panels /dev/stdout", 74, "/dev/stdout: not a proper file extension: Must be .IOP or .IOPANEL"},
        // No clash: devices, pipes, the program's own descriptors, distinct files.
        {"--drive A={d}/mine.dsk --upload /dev/null --printer 3=/dev/null", 0, ""},
        {"--drive A={d}/mine.dsk --upload /dev/stdout --save /dev/stdout 100 101", 0, ""},
        // The endings in any case.
        {"--save-panels {d}/p.IOPanel --save-irs {d}/r.IRS --crt 1 --crt-save {d}/k.Kbd", 0, ""},
        // Images read-only on every drive share their file.
        {"--drive A={d}/mine.dsk,ro --drive B={d}/link.dsk,ro --drive C={d}/hard.dsk,ro --upload {d}/up.bin", 0, ""},
    };
    const auto fill = [&](std::string text) {
        return Replace(Replace(text, "{d}", dir), "{p}", program);
    };
    for (const auto& c : cases) {
        std::ofstream(image, std::ios::binary) << kept;
        std::vector<std::string> args;
        for (const std::string& word : Words(fill(c.Options))) args.push_back(word);
        args.push_back(program);
        const RunResult r = RunCpmRun(args, RunOptions());
        EXPECT_EQ(r.Code, c.Code) << c.Options << "\n" << r.Err;
        EXPECT_NE(r.Err.find(fill(c.Says)), std::string::npos) << c.Options << "\n" << r.Err;
        EXPECT_EQ(FileText(image), kept) << c.Options;
        if (c.Code != 0) {
            EXPECT_EQ(r.Err.find("instructions="), std::string::npos) << "nothing runs\n" << r.Err;
        }
    }

    // Standard output and error redirected into the mounted image or the program file are
    // outputs into them, /dev/stdout and /dev/stderr too. The refusal is told on standard
    // error, or on standard output where standard error is the file; where both are, the
    // exit code alone tells.
    const struct {
        const char* Line;  // $0 navo-cpmrun, $1 the image, $2 the program
        const char* Named;  // the two, as the refusal names them; "" for no line
        bool OnStandardOutput;
    } redirections[] = {
        {"\"$0\" --drive A=\"$1\" \"$2\" >>\"$1\"", "--drive A={i} and standard output", false},
        {"\"$0\" --drive A=\"$1\" \"$2\" 1<>\"$1\"", "--drive A={i} and standard output", false},
        {"\"$0\" --drive A=\"$1\" --upload /dev/stdout \"$2\" >>\"$1\"", "--drive A={i} and --upload /dev/stdout",
         false},
        {"\"$0\" --drive A=\"$1\" \"$2\" 2>>\"$1\"", "--drive A={i} and standard error", true},
        {"\"$0\" --drive A=\"$1\" \"$2\" 2<>\"$1\"", "--drive A={i} and standard error", true},
        {"\"$0\" --drive A=\"$1\" --save /dev/stderr 100 101 \"$2\" 2>>\"$1\"",
         "--drive A={i} and --save /dev/stderr 100 101", true},
        {"\"$0\" \"$2\" 2>>\"$2\"", "the program file {p} and standard error", true},
        {"\"$0\" \"$2\" <\"$1\" 2>>/dev/stdin", "standard input and standard error", true},
        {"\"$0\" --drive A=\"$1\" \"$2\" >>\"$1\" 2>&1", "", false},
    };
    for (const auto& c : redirections) {
        const RunResult r = RunTool({"bash", "-c", c.Line, NAVO_CPMRUN, image, program}, RunOptions());
        EXPECT_EQ(r.Code, 64) << c.Line << "\n" << r.Err;
        const std::string told = *c.Named == '\0' ? ""
                                                  : Replace(Replace(std::string("navo-cpmrun: ") + c.Named, "{i}", image),
                                                            "{p}", program) +
                                                        " name the same file: the run would write over a file it reads\n";
        EXPECT_EQ(c.OnStandardOutput ? r.Out : r.Err, told) << c.Line;
        EXPECT_EQ(c.OnStandardOutput ? r.Err : r.Out, "") << c.Line;
        EXPECT_TRUE(FileText(image) == kept) << "the image was written: " << c.Line;
        EXPECT_EQ(FileText(program), std::string("\xC3\x00\x00", 3)) << c.Line;
    }
    std::filesystem::remove_all(dir);
}

// A path into the program's own descriptors (/dev/fd/N, /proc/self/fd/N, /proc/PID/fd/N, a
// thread's /proc/thread-self/fd/N, /dev/stdout, a link to one) names the file that
// descriptor was open on when the program started, and is compared as that file. One that
// names a descriptor not open then is refused before anything is read or written (74 for an
// output, 66 for an input): by the time the run opened it, the number would be one of the
// run's own files (the mounted image, here 5).
TEST(CpmRunTool, ADescriptorPathNamesTheFileItWasOpenOnAtTheStart) {
    const std::string dir = TempPath("fds");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string image = dir + "/mine.dsk", kept(80 * 2 * 72 * 128, '\xE5');
    const std::string program = WriteProgram("end.com", {0xC3, 0x00, 0x00});
    std::filesystem::create_symlink("/dev/fd/5", dir + "/fd5");
    // Every number from 3 to 9 closed; $$ is navo-cpmrun's own process id, which bash execs.
    const std::string closed = "exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-; exec \"$0\" --drive A=\"$1\" ";
    const struct {
        std::string Line;  // after `closed`; {d}: the folder, $2: the program
        int Code;
        const char* Says;  // on standard error
    } cases[] = {
        {"--upload /dev/fd/5 \"$2\"", 74,
         "navo-cpmrun: --upload /dev/fd/5: descriptor 5 was not open when the program started: nothing was run\n"},
        {"--upload /proc/self/fd/5 \"$2\"", 74, "--upload /proc/self/fd/5: descriptor 5 was not open"},
        {"--save /proc/$$/fd/5 100 1FF \"$2\"", 74, "/fd/5 100 1FF: descriptor 5 was not open"},
        {"--crt 1 --screen-dump /proc/thread-self/fd/4 \"$2\"", 74, "descriptor 4 was not open"},
        {"--printer 3=/proc/$$/task/$$/fd/6 \"$2\"", 74, "descriptor 6 was not open"},
        {"--upload {d}/fd5 \"$2\"", 74, "--upload {d}/fd5: descriptor 5 was not open"},
        {"--upload /dev/stdout \"$2\" >&-", 74, "--upload /dev/stdout: descriptor 1 was not open"},
        {"--drive B=/dev/fd/6,ro \"$2\"", 66, "--drive B=/dev/fd/6,ro: descriptor 6 was not open"},
        {"--drive B=/dev/fd/6 \"$2\"", 74, "--drive B=/dev/fd/6: descriptor 6 was not open"},  // a writable image
        {"--load /dev/fd/3 \"$2\"", 66, "--load /dev/fd/3: descriptor 3 was not open"},
        {"/dev/fd/3", 66, "the program file /dev/fd/3: descriptor 3 was not open"},
        {"--drive B=/dev/stdin,ro \"$2\" <&-", 66, "--drive B=/dev/stdin,ro: descriptor 0 was not open"},
        // Open at the start: the file it was open on.
        {"--upload /dev/fd/7 \"$2\" 7>>\"$1\"", 64, "--drive A={d}/mine.dsk and --upload /dev/fd/7 name the same"},
        {"--save /proc/$$/fd/7 100 101 \"$2\" 7<>\"$1\"", 64, "and --save /proc/"},
        {"--drive B=/proc/thread-self/fd/7 --upload {d}/other.dsk \"$2\" 7<{d}/other.dsk", 64,
         "--drive B=/proc/thread-self/fd/7 and --upload {d}/other.dsk name the same"},
        {"--upload /proc/thread-self/fd/7 \"$2\" 7>{d}/up.bin", 0, ""},
    };
    for (const auto& c : cases) {
        std::ofstream(image, std::ios::binary) << kept;
        std::ofstream(dir + "/other.dsk", std::ios::binary) << kept;
        const RunResult r = RunTool({"bash", "-c", closed + Replace(c.Line, "{d}", dir), NAVO_CPMRUN, image, program},
                                    RunOptions());
        EXPECT_EQ(r.Code, c.Code) << c.Line << "\n" << r.Err;
        EXPECT_NE(r.Err.find(Replace(c.Says, "{d}", dir)), std::string::npos) << c.Line << "\n" << r.Err;
        EXPECT_TRUE(FileText(image) == kept) << "the image was written: " << c.Line;
        EXPECT_TRUE(FileText(dir + "/other.dsk") == kept) << "other.dsk was written: " << c.Line;
        if (c.Code != 0) {
            EXPECT_EQ(r.Err.find("instructions="), std::string::npos) << "nothing runs\n" << r.Err;
        }
    }
    std::filesystem::remove_all(dir);
}

// An image has one writer: a mount that would write an image another program has open, or
// read one another program writes, refuses the run before it starts (66) with a line naming
// the file; read-only mounts share it. The other program is first this test, holding the
// lock a mount holds, then a second navo-cpmrun.
TEST(CpmRunTool, AnImageAnotherProgramHasOpenRefusesTheRun) {
    const std::string dir = TempPath("held");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string image = dir + "/mine.dsk", link = dir + "/link.dsk", kept(80 * 2 * 72 * 128, '\xE5');
    std::ofstream(image, std::ios::binary) << kept;
    std::filesystem::create_symlink(image, link);
    const std::string program = WriteProgram("end.com", {0xC3, 0x00, 0x00});
    const struct {
        int Held;  // LOCK_EX: a writer holds it; LOCK_SH: a reader
        const char* Mark;
        int Code;
        const char* Says;
    } cases[] = {
        {LOCK_EX, "", 66, "is open for writing in another program"},
        {LOCK_EX, ",ro", 66, "is open for writing in another program"},
        {LOCK_SH, "", 66, "is open read-only in another program"},
        {LOCK_SH, ",ro", 0, ""},
    };
    for (const auto& c : cases) {
        const int held = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, c.Held), 0);
        const RunResult r = RunCpmRun({"--drive", "A=" + link + c.Mark, program}, RunOptions());
        ::close(held);
        EXPECT_EQ(r.Code, c.Code) << c.Held << c.Mark << "\n" << r.Err;
        if (c.Code != 0) {
            EXPECT_NE(r.Err.find("[Disk Image in Use] " + link + "\nnavo-cpmrun: " + c.Says + "\n"), std::string::npos)
                << r.Err;
            EXPECT_EQ(r.Err.find("instructions="), std::string::npos) << "nothing runs\n" << r.Err;
        }
        EXPECT_EQ(FileText(image), kept);
    }
    EXPECT_EQ(RunCpmRun({"--drive", "A=" + image, program}, RunOptions()).Code, 0) << "let go";

    // Two runs: the first writes the image until it is told to end.
    const std::string loop = WriteProgram("loop.com", kCountForever);
    RunResult second;
    const RunResult first = RunCpmRun({"--drive", "A=" + image, loop}, RunOptions().During([&](pid_t run) {
        // The first run holds the image once a reader's lock is refused.
        WaitUntil([&] {
            const int probe = ::open(image.c_str(), O_RDONLY | O_CLOEXEC);
            const bool free = ::flock(probe, LOCK_SH | LOCK_NB) == 0;
            ::close(probe);
            return !free;
        });
        second = RunCpmRun({"--drive", "B=" + link, program}, RunOptions());
        ::kill(run, SIGTERM);
    }));
    EXPECT_EQ(second.Code, 66) << second.Err;
    EXPECT_NE(second.Err.find("[Disk Image in Use] " + link + "\nnavo-cpmrun: is open for writing in another program\n"),
              std::string::npos)
        << second.Err;
    EXPECT_EQ(first.Code, 128 + SIGTERM) << first.Err;
    EXPECT_EQ(FileText(image), kept);
    std::filesystem::remove_all(dir);
}

// A spool file has one writer, as an image has: one that another program holds (a second
// navo-cpmrun with the image mounted, or with the same spool file open) refuses the run
// before it starts (74) with the words of every output in use, and neither it nor any other
// output of the run is emptied. The holder's spool file goes on whole.
TEST(CpmRunTool, ASpoolFileInUseRefusesTheRunAndEmptiesNothing) {
    const std::string dir = TempPath("spoolheld");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string image = dir + "/x.dsk", spool = dir + "/sp.txt", upload = dir + "/up.bin";
    const std::string kept(80 * 2 * 72 * 128, '\xE5'), ownUpload = "the user's upload\n";
    std::ofstream(image, std::ios::binary) << kept;
    // Writes 'A' to the spooler of device 3, then loops until it is ended.
    const std::string writer = WriteProgram("spool_a.com", Then({0x3E, 0x41, 0xD3, 0x2C}, kCountForever));
    const std::string end = WriteProgram("end.com", {0xC3, 0x00, 0x00});
    const auto held = [](const std::string& path, std::size_t size) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || static_cast<std::size_t>(st.st_size) < size) return false;
        const int probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool locked = ::flock(probe, LOCK_SH | LOCK_NB) != 0;
        ::close(probe);
        return locked;
    };
    const struct {
        const char* Case;
        std::vector<std::string> First;  // the holder's options
        std::string Held;                // the file it holds
        std::size_t Size;                // once it holds this many bytes
    } cases[] = {
        {"an image mounted by another run", {"--drive", "A=" + image}, image, kept.size()},
        {"another run's spool file", {"--spool", "3=file:" + spool}, spool, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        std::ofstream(upload) << ownUpload;
        std::filesystem::remove(spool);
        std::vector<std::string> first = c.First;
        first.push_back(writer);
        RunResult second;
        const RunResult holder = RunCpmRun(first, RunOptions().During([&](pid_t run) {
            WaitUntil([&] { return held(c.Held, c.Size); });
            second = RunCpmRun({"--upload", upload, "--spool", "3=file:" + c.Held, end}, RunOptions());
            ::kill(run, SIGTERM);
        }));
        EXPECT_EQ(second.Code, 74) << second.Err;
        EXPECT_NE(second.Err.find("Cannot open the file \"" + c.Held +
                                  "\": the file is in use: a drive or output of this or another program has it open."),
                  std::string::npos)
            << second.Err;
        EXPECT_EQ(second.Err.find("instructions="), std::string::npos) << "nothing runs\n" << second.Err;
        EXPECT_EQ(FileText(upload), ownUpload) << "the upload file was emptied";
        EXPECT_EQ(holder.Code, 128 + SIGTERM) << holder.Err;
        EXPECT_EQ(FileText(image), kept);
        if (c.Held == spool) {
            EXPECT_EQ(FileText(spool), "A") << "the holder's spool file was emptied under it";
        }
    }
    std::filesystem::remove_all(dir);
}

// Loading the program file writes the program at 0100h, page zero's jump and the BDOS stub,
// and nothing else: what the options loaded before it stays beside it, with its write
// protection (--rom, a .rwe file). A program whose bytes would land on a write-protected
// page is refused before it runs (1), naming the range and the page.
TEST(CpmRunTool, WhatOptionsLoadStaysUnderTheProgram) {
    const std::string dir = TempPath("loadkept");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string ten = dir + "/ten.bin", rwe = dir + "/page80.rwe";
    std::ofstream(ten, std::ios::binary) << "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19";
    {
        // The attribute file: its magic word, then one byte per page of each bank; page 80h
        // of bank 0 protected.
        std::string attributes(4 + 4096, '\0');
        attributes.replace(0, 4, "\x23\x7D\x8E\xAD", 4);
        attributes[4 + 0x80] = 1;
        std::ofstream(rwe, std::ios::binary) << attributes;
    }
    // Prints the byte at 80F8h (BDOS 2), after writing 55h there when `write`.
    const auto reader = [](bool write) {
        std::vector<uint8_t> p;
        if (write) p = {0x3E, 0x55, 0x32, 0xF8, 0x80};
        for (uint8_t b : {0x3A, 0xF8, 0x80, 0x5F, 0x0E, 0x02, 0xCD, 0x05, 0x00, 0xC3, 0x00, 0x00}) p.push_back(b);
        return WriteProgram(write ? "write80.com" : "read80.com", p);
    };
    const struct {
        const char* Case;
        std::string Options;
        bool Writes;
        int Code;
        std::string Prints;
        const char* Says;  // on standard error
    } cases[] = {
        {"a binary loaded", "--load-address 80F8 --load " + ten, false, 0, "\x10", "loaded"},
        {"a binary loaded and written over", "--load-address 80F8 --load " + ten, true, 0, "\x55", ""},
        {"a binary loaded under --rom", "--load-address 80F8 --rom --load " + ten, true, 0, "\x10", ""},
        {"a protected page from a .rwe file", "--load " + rwe, true, 0, std::string(1, '\0'), ""},
        {"the program over a loaded binary", "--load-address 100 --load " + ten, false, 0, std::string(1, '\0'), ""},
        {"the program on a page --rom loaded", "--load-address 1F0 --rom --load " + ten, false, 1, "",
         "the program at 0100h-010Bh of bank 0 falls on page 0100h-01FFh, which is write-protected"},
        {"page zero's jump on a page --rom loaded", "--load-address 80 --rom --load " + ten, false, 1, "",
         "page zero's jump at 0000h-0007h of bank 0 falls on page 0000h-00FFh, which is write-protected"},
        {"the BDOS stub on a page --rom loaded", "--load-address FE80 --rom --load " + ten, false, 1, "",
         "the BDOS stub at FE00h-FE02h of bank 0 falls on page FE00h-FEFFh, which is write-protected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        std::vector<std::string> args = Words(c.Options);
        args.push_back(reader(c.Writes));
        const RunResult r = RunCpmRun(args, RunOptions());
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_EQ(r.Out, c.Prints);
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("instructions=") != std::string::npos, c.Code == 0) << r.Err;
    }
    std::filesystem::remove_all(dir);
}

// A halted processor ends the run (4) when no interrupt can wake it: with interrupts
// disabled, no source that can still raise one wired to the NMI; with them enabled, also no
// enabled stub that a source can still raise. A timer that runs into an enabled stub, or a
// console a user can type into wired to the NMI (straight, or chained through another stub),
// may still wake it: such a run goes on, here to the instruction limit. A source that can
// never raise its request (a timer that does not run, a device nothing is behind) wakes
// nothing; where that is a device's input, the processor waits for its byte, and the run
// ends as such a wait does (0, with the line).
TEST(CpmRunTool, AHaltNothingCanWakeEndsTheRun) {
    const std::vector<uint8_t> diHalt = {0xF3, 0x76}, diSlp = {0xF3, 0xED, 0x76}, eiHalt = {0xFB, 0x76};
    // IM 1 with EI; RETI at 0038h; timer 1 counting 10 ms of T-states into its enabled stub;
    // EI; then HALT for ever.
    const std::vector<uint8_t> eiHaltTimer = {0xED, 0x56, 0x3E, 0xFB, 0x32, 0x38, 0x00, 0x3E, 0xED, 0x32, 0x39,
                                              0x00, 0x3E, 0x4D, 0x32, 0x3A, 0x00, 0x3E, 0x0A, 0xD3, 0xBE, 0xAF,
                                              0xD3, 0xBF, 0x3E, 0xC5, 0xD3, 0xBC, 0xFB, 0x76, 0x18, 0xFD};
    const std::string limit = " --max-instructions 3000000";
    // device 4's input raises stub 40, chained to stub 0
    const std::string chained = "--setting Interrupts/AckTypeResetValue40=3 --setting Interrupts/VectorResetValue40=0";
    const struct {
        const std::vector<uint8_t>& Program;
        std::string Args;
        int Code;
    } cases[] = {
        {diHalt, "", 4},
        {diSlp, "", 4},
        {diHalt, "--cpu 8080", 4},
        {eiHalt, "", 4},
        {eiHaltTimer, limit, 3},
        {diHalt, "--setting InterruptAssignments/TsTimerInterrupt3=0" + limit, 4},  // a timer that does not run
        {diHalt, "--tty 3 --window --setting InterruptAssignments/ConsoleRxInterrupt3=0" + limit, 3},
        {diHalt, chained + limit, 0},  // device 4 is the generic device
        {diHalt, chained + " --tty 4 --window" + limit, 3},
    };
    for (const auto& c : cases) {
        const std::string program = WriteProgram("halt.com", c.Program);
        std::vector<std::string> args = Words(c.Args);
        args.push_back(program);
        const RunResult r = RunToolTo(args, "/dev/null");
        EXPECT_EQ(r.Code, c.Code) << c.Args << "\n" << r.Err;
        if (c.Code == 4) {
            EXPECT_NE(r.Err.find("navo-cpmrun: halted at 0/01"), std::string::npos) << r.Err;
        } else {
            EXPECT_EQ(r.Err.find("halted at"), std::string::npos) << r.Err;
        }
        EXPECT_EQ(r.Err.find("waits for a byte on device 4, which nothing can send") != std::string::npos, c.Code == 0)
            << r.Err;
    }
}

// A device such as /dev/null is an empty download file; a folder is refused.
TEST(CpmRunTool, DownloadFromADevice) {
    const std::string program = WriteProgram("end.com", {0xC3, 0x00, 0x00});
    EXPECT_EQ(RunToolTo({"--download", "/dev/null", program}, "/dev/null").Code, 0);
    const RunResult folder = RunToolTo({"--download", ::testing::TempDir(), program}, "/dev/null");
    EXPECT_EQ(folder.Code, 66);
    EXPECT_NE(folder.Err.find("Is a directory"), std::string::npos) << folder.Err;
}

// /dev/stdout into a pipeline and /dev/fd/N of a process substitution name a pipe: the
// output goes through it as into a file. The upload file takes the guest's bytes in order
// there; a rewind, which a pipe cannot follow, is reported and the run ends with 74.
TEST(CpmRunTool, OutputsIntoAPipeNamedByDevStdoutOrDevFd) {
    // "Hi" to device 0: LD A,'H'; OUT (20h),A; LD A,'i'; OUT (20h),A; JP 0
    const std::string program = WriteProgram("hi.com", {0x3E, 'H', 0xD3, 0x20, 0x3E, 'i', 0xD3, 0x20, 0xC3, 0x00, 0x00});
    // "U" and "V" to the upload file, in $3 with a rewind (FFh to port A3h) between them.
    WriteProgram("up.com", {0x3E, 'U', 0xD3, 0xA2, 0x3E, 'V', 0xD3, 0xA2, 0xC3, 0x00, 0x00});
    WriteProgram("rewind.com", {0x3E, 'U', 0xD3, 0xA2, 0x3E, 0xFF, 0xD3, 0xA3, 0x3E, 'V', 0xD3, 0xA2, 0xC3, 0x00, 0x00});
    const struct {
        const char* Pipeline;  // $0 navo-cpmrun, $1 the program, $2 and $3 the upload programs
        std::string Expected;
        int Code;
        const char* Says;  // on standard error; "" for nothing asked
    } cases[] = {
        {"\"$0\" --no-run --load \"$1\" --save /dev/stdout 100 10A | cat", FileText(program), 0, ""},
        {"\"$0\" --tty 0 --screen-dump /dev/fd/3 \"$1\" 3>&1 >/dev/null | cat", "Hi", 0, ""},
        {"\"$0\" --upload /dev/stdout \"$2\" | cat", "UV", 0, ""},
        {"\"$0\" --upload /dev/fd/3 \"$3\" 3>&1 >/dev/null | cat", "UV", 74,
         "Unable to rewind uload file "},
    };
    for (const auto& c : cases) {
        const RunResult r = RunTool({"bash", "-c", std::string("set -o pipefail; ") + c.Pipeline, NAVO_CPMRUN, program,
                                     TempPath("up.com"), TempPath("rewind.com")},
                                    RunOptions());
        EXPECT_EQ(r.Code, c.Code) << c.Pipeline << "\n" << r.Err;
        EXPECT_EQ(r.Out, c.Expected) << c.Pipeline;
        EXPECT_EQ(r.Err.find("Illegal seek"), std::string::npos) << r.Err;
        if (*c.Says != '\0') {
            EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
            EXPECT_NE(r.Err.find("cannot be written over"), std::string::npos) << r.Err;
        }
    }
}

// An output into a named pipe that nobody reads is refused at once with the reason (74),
// where it would otherwise wait in its opening for ever.
TEST(CpmRunTool, APipeNobodyReadsIsRefusedAtOnce) {
    const std::string fifo = TempPath("unread.fifo");
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string program = WriteProgram("end.com", {0xC3, 0x00, 0x00});
    for (const std::string option : {"--printer 3=", "--spool 3=file:", "--upload "}) {
        for (const std::string tail : {"", ",append"}) {
            if (!tail.empty() && option != "--spool 3=file:") continue;
            std::vector<std::string> args = Words(option + fifo + tail);
            args.push_back(program);
            const RunResult r = RunCpmRun(args, RunOptions());
            EXPECT_EQ(r.Code, 74) << option << tail << "\n" << r.Err;
            EXPECT_NE(r.Err.find("no program reads from the pipe"), std::string::npos) << option << tail << "\n" << r.Err;
        }
    }
    std::filesystem::remove(fifo);
}

// Waits until the file holds `size` bytes; true when it does.
bool FileReaches(const std::string& path, std::size_t size) {
    return WaitUntil([&] {
        std::error_code e;
        return std::filesystem::file_size(path, e) >= size && !e;
    });
}

// SIGTERM, SIGINT and SIGHUP end a run that waits for console input (standard input a pipe
// that sends nothing) through its end steps: the upload and spool files hold the guest's
// bytes already while it waits, the printer page and the screen dump are written after it,
// and the exit code is 128 + the signal, unless an output failed (74).
TEST(CpmRunTool, ASignalEndsTheRunThroughItsEndSteps) {
    const std::string guest = std::string(NAVO_GUESTS) + "/write_then_wait.com";
    const std::string text = "hello device\r\n";
    const std::string dir = TempPath("signal");
    const struct {
        int Signal;
        const char* Options;  // {d}: the case's folder
        const char* File;     // written by the options, holding the guest's text
        bool DuringRun;       // the file holds it while the guest waits
        int Code;
    } cases[] = {
        {SIGTERM, "--spool 3=file:{d}/spool.prn", "spool.prn", true, 143},
        {SIGINT, "--spool 3=file:{d}/spool.prn,append", "spool.prn", true, 130},
        {SIGINT, "--printer 3={d}/page.txt", "page.txt", false, 130},
        {SIGHUP, "--tty 3 --screen-dump {d}/screen.txt", "screen.txt", false, 129},
        {SIGTERM, "--printer 3={d}/page.txt --crt 4 --screen-dump /dev/full", "page.txt", false, 74},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        std::vector<std::string> args = Words(Replace(c.Options, "{d}", dir));
        const std::string upload = dir + "/up.bin", file = dir + "/" + c.File;
        args.insert(args.end(), {"--upload", upload, guest});
        bool wrote = false;
        const RunResult r = RunCpmRun(args, RunOptions().StdinStaysOpen().During([&](pid_t child) {
            wrote = FileReaches(upload, text.size()) && (!c.DuringRun || FileReaches(file, text.size()));
            ::kill(child, c.Signal);
        }));
        EXPECT_TRUE(wrote) << c.Options << ": the guest's bytes are not in the files while it waits";
        EXPECT_EQ(r.Code, c.Code) << c.Options << "\n" << r.Err;
        EXPECT_EQ(FileText(upload), text) << c.Options;
        EXPECT_NE(FileText(file).find("hello device"), std::string::npos) << c.Options << ": " << FileText(file);
        EXPECT_NE(r.Err.find("navo-cpmrun: interrupted by signal " + std::to_string(c.Signal) + " ("), std::string::npos)
            << r.Err;
    }
    std::filesystem::remove_all(dir);
}

// A file the user may not write (0444 in a folder everyone may write) is refused, as the
// shell's redirection refuses it, rather than replaced by a rename: 74, the file as it was.
// Run as an unprivileged user, since the superuser may write it; the folders above the
// test's own (a private TMPDIR) may be closed to that user, so it starts in the test's
// folder and is given the files from there.
TEST(CpmRunTool, AnOutputFileTheUserMayNotWriteIsRefused) {
    const std::string top = TempPath("asother");
    const std::string folder = top + "/open";
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(top, std::filesystem::perms(0755));
    std::filesystem::permissions(folder, std::filesystem::perms::all);
    std::ofstream(top + "/end.com", std::ios::binary).write("\xC3\x00\x00", 3);
    const std::string kept = folder + "/keep.bin";
    std::ofstream(kept) << "precious";
    std::filesystem::permissions(kept, std::filesystem::perms(0444));
    std::vector<std::string> args = {NAVO_CPMRUN, "--no-run", "--load", "end.com", "--save", "open/keep.bin", "100", "102"};
    if (::geteuid() == 0) args.insert(args.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    const RunResult r = RunTool(args, RunOptions().Env({"HOME=" + folder}).In(top));
    EXPECT_EQ(r.Code, 74) << r.Err;
    EXPECT_NE(r.Err.find("Permission denied"), std::string::npos) << r.Err;
    EXPECT_EQ(FileText(kept), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(top);
}

// Waiting for a key never stops the run: standard input is polled, never read with a
// blocking read, so the instruction limit ends a run whose input sends nothing. The end of
// standard input ends the run once no device the guest waits on can get a byte.
TEST(CpmRunTool, WaitingForStandardInputNeverStallsTheRun) {
    SilentPipe silent;
    ASSERT_TRUE(silent.Open());
    const std::string both = std::string(NAVO_GUESTS) + "/console_or_dev3.com";
    const std::string alone = WriteProgram("echo.com", EchoProgram());
    const struct {
        const std::string& Guest;
        const char* Input;  // null: the silent pipe
        int Code;
        const char* Out;
    } cases[] = {
        {both, "q", 0, "q"},       // a key still reaches it
        {both, "", 0, ""},         // input at its end, and nothing serves device 3
        {both, nullptr, 3, ""},    // input that sends nothing
        {alone, nullptr, 3, "HI"},
        {alone, "", 0, "HI"},      // input at its end, the guest waits on the console alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Guest + (c.Input == nullptr ? " with a silent pipe" : " with \"" + std::string(c.Input) + "\""));
        RunOptions options = RunOptions();
        if (c.Input == nullptr) {
            options.StdinFrom(silent.Path());
        } else {
            options.Stdin(c.Input);
        }
        const RunResult r = RunCpmRun({"--max-instructions", "300000", c.Guest}, options);
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
    }
}

// Input files that never end (/dev/zero as a stream) or are far too large (a sparse regular
// file of 64 MiB and a byte) are read no further than a bound, under a memory limit that
// reading them whole breaks within seconds: the program refused as too large, a binary image
// loaded up to FFFFh, a file read whole refused past 64 MiB, the paste and the script's line
// refused. A device given as a file read whole is refused at once (input_kinds_test.cpp).
TEST(CpmRunTool, EndlessInputFilesAreReadOnlyToABound) {
    const std::string end = WriteProgram("end.com", {0xC3, 0x00, 0x00});
    const std::string large = TempPath("large");
    std::vector<std::string> larges;
    for (const char* extension : {".com", ".bin", ".hex", ".ini"}) {
        larges.push_back(large + extension);
        std::ofstream(larges.back(), std::ios::binary).close();
        std::filesystem::resize_file(larges.back(), (std::uintmax_t{64} << 20) + 1);  // sparse: costs no disk
    }
    const struct {
        std::string Args;
        int Code;
        std::string Err;
        const char* Out;
    } cases[] = {
        {large + ".com", 65, "navo-cpmrun: program too large: more than 64768 bytes\n", ""},
        {"--console-script /dev/zero " + end, 1,
         "navo-cpmrun: /dev/zero: line 1 is longer than 65536 bytes: the script ends there\n", nullptr},
        {"--tty 3 --paste /dev/zero " + end, 1,
         "navo-cpmrun: --paste /dev/zero: more than 16777216 bytes, too large to paste\n", ""},
        {"--no-run --load-address FFF8 --load " + large + ".bin --dump FFF8 FFFF", 0, "", "FFF8 00 00 00 00 00 00 00 00"},
        {"--no-run --load " + large + ".hex", 1, "File too large. It holds more than 67108864 bytes.", nullptr},
        {"--settings " + large + ".ini " + end, 66,
         "Cannot read the file \"" + large + ".ini\": File too large. It holds more than 67108864 bytes.", nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"bash", "-c", "ulimit -v 500000; exec \"$0\" \"$@\"", NAVO_CPMRUN};
        for (const std::string& word : Words(c.Args)) args.push_back(word);
        const RunResult r = RunTool(args, RunOptions());
        EXPECT_EQ(r.Code, c.Code) << c.Args << "\n" << r.Err;
        EXPECT_NE(r.Err.find(c.Err), std::string::npos) << c.Args << "\n" << r.Err;
        if (c.Out != nullptr) {
            EXPECT_EQ(r.Out.substr(0, std::string(c.Out).size()), c.Out) << c.Args;
        }
    }
    for (const std::string& file : larges) std::filesystem::remove(file);

    // A script is typed as it is read: the lines before the long one have run.
    const std::string script = TempPath("long.script");
    std::ofstream(script, std::ios::binary) << "d 100 102\n" << std::string(70000, 'x') << "\nd 100 102\n";
    const RunResult r = RunCpmRun({"--console-script", script, end}, RunOptions());
    EXPECT_EQ(r.Code, 1) << r.Err;
    EXPECT_NE(r.Err.find("long.script: line 2 is longer than 65536 bytes"), std::string::npos) << r.Err;
    const std::size_t dump = r.Out.find("0100 C3 00 00");
    EXPECT_NE(dump, std::string::npos) << r.Out;
    EXPECT_EQ(r.Out.find("0100 C3 00 00", dump + 1), std::string::npos) << r.Out;
}

// Every line navo-cpmrun writes to standard error begins with its name: its own messages, a
// message box's lines, a disk report's, the speed summary. A file option that cannot be read
// says why.
TEST(CpmRunTool, EveryLineOnStandardErrorBeginsWithTheProgramsName) {
    const std::string program = WriteProgram("named.com", {0xC3, 0x00, 0x00});  // JP 0000h: the end
    const std::string dir = TempPath("named");  // where the nosuch files are not
    std::filesystem::create_directories(dir);
    const struct {
        const char* Args;
        int Code;
        const char* Says;
    } cases[] = {
        {"", 0, "navo-cpmrun: instructions="},
        {"--spool 6=printer:nosuch", 74, "navo-cpmrun: [Navo] The Printer Name specified does not exist.\n"},
        {"--load nosuch.hex", 1, "navo-cpmrun: nosuch.hex was not loaded: No such file or directory\n"},
        {"--drive A=nosuch.dsk", 66, "No such file or directory\n"},
        {"--load-ida nosuch.ida", 66, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        std::vector<std::string> args = Words(c.Args);
        args.push_back(program);
        const RunResult r = RunCpmRun(args, RunOptions().In(dir));
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        ASSERT_FALSE(r.Err.empty());
        std::istringstream lines(r.Err);
        for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("navo-cpmrun: ", 0), 0u) << line;
        EXPECT_EQ(r.Err.back(), '\n');
    }
}

// A run from cron or ssh has no XDG_RUNTIME_DIR: the spooler, which makes Qt's application,
// leaves standard error to the run's own messages (a printer beside it makes none). The run's own runtime
// folder is the user's, in the cache or, when the cache cannot hold it, a temporary one
// that is gone once the run has ended. A run with no device that needs Qt makes none.
TEST(CpmRunTool, NoRuntimeFolderLeavesStandardErrorToTheRun) {
    // 'x' to device 3 (a spooler) and to the upload file, then a loop until the limit.
    const std::string program = WriteProgram("runtime.com", Then({0x3E, 'x', 0xD3, 0x2C, 0xD3, 0xA2}, kCountForever));
    const std::string dir = TempPath("runtime");
    const std::string devices = "--printer 4=" + dir + "/page.txt --spool 3=file:" + dir + "/spool.prn";
    const struct {
        const char* What;
        std::string Devices;
        std::string CacheHome;
        bool InCache;  // else in the temporary folder, or none
    } cases[] = {
        {"in the cache", devices, dir + "/cache", true},
        {"no cache to be had", devices, "/dev/null/cache", false},
        {"no device that needs Qt: none", "", dir + "/cache", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir + "/tmp");
        std::vector<std::string> args = {"env", "-u", "XDG_RUNTIME_DIR", NAVO_CPMRUN, "--max-instructions", "5000"};
        for (const std::string& word : Words(c.Devices + " --upload " + dir + "/up.bin")) args.push_back(word);
        args.push_back(program);
        const RunResult r =
            RunTool(args, RunOptions().Env({"XDG_CACHE_HOME=" + c.CacheHome, "TMPDIR=" + dir + "/tmp"}));
        EXPECT_EQ(r.Code, 3) << r.Err;
        EXPECT_EQ(FileText(dir + "/spool.prn"), c.Devices.empty() ? "" : "x");
        EXPECT_EQ(FileText(dir + "/up.bin"), "x");
        EXPECT_EQ(r.Err.find("XDG_RUNTIME_DIR"), std::string::npos) << r.Err;
        EXPECT_EQ(r.Err.find("QStandardPaths"), std::string::npos) << r.Err;
        EXPECT_EQ(std::filesystem::is_directory(dir + "/cache/navo-cpmrun-runtime"), c.InCache);
        EXPECT_EQ(std::filesystem::exists(dir + "/cache"), c.InCache) << "a cache folder made for nothing";
        EXPECT_TRUE(std::filesystem::is_empty(dir + "/tmp")) << "a temporary runtime folder outlived the run";
    }
}

// The console class alone, on a pipe, without a wait detector: a pipe that sends nothing
// holds no status read, input is offered byte by byte (each once the guest has been quiet), a
// byte offered outlasts a reset, and the end of input is found once every byte is taken.
TEST(StdioConsole, OffersInputByteByByteAndPrintsOutput) {
    FakePlatform host;
    NavoSystem sys(host);
    IoSystem& io = sys.Io;
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    StandardOutput writer(::fileno(out));
    StdioConsole console(sys.M, io.Devices, io.Wait, pipeEnds[0], writer);
    StdioConsoleFactory factory(console, ConsoleTTY, 3);
    io.Devices.ConsoleWindows = &factory;
    io.Devices.ConsoleTypes[3] = ConsoleTTY;
    sys.InitMachine();
    const auto status = [&] { return io.Native.NavoIn(0x2D); };
    const auto quiet = [&] { sys.M.Run.TStatesThisSecond += InputOffer::kQuietTStates; };

    // An input that had nothing is asked again a moment later: the guest's next looks see it.
    const auto readySoon = [&] {
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
             std::chrono::steady_clock::now() < end;)
            if (status() == 0x03) return true;
        return false;
    };
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(status(), 0x01) << i;  // nothing sent: never ready
    ASSERT_EQ(::write(pipeEnds[1], "ab", 2), 2);
    quiet();
    EXPECT_TRUE(readySoon());  // input ready (the first byte offered), output ready
    EXPECT_EQ(io.Native.NavoIn(0x2C), 'a');
    io.Native.NavoOut(0x2C, 'X');
    EXPECT_EQ(status(), 0x01);  // the byte taken and the echo are work: 'b' waits
    quiet();
    EXPECT_EQ(status(), 0x03);  // offers 'b'
    sys.InitMachine();          // a reset does not lose it
    EXPECT_EQ(status(), 0x03);
    EXPECT_EQ(io.Native.NavoIn(0x2C), 'b');

    // The end is found as the guest waits, and once every byte is taken.
    ASSERT_EQ(::write(pipeEnds[1], "c", 1), 1);
    ::close(pipeEnds[1]);
    EXPECT_EQ(status(), 0x01);  // the first look after the work is no wait yet, however late
    quiet();
    EXPECT_EQ(status(), 0x03);  // ... the guest has gone on looking: offers 'c'
    EXPECT_FALSE(console.AtEnd());
    EXPECT_EQ(io.Native.NavoIn(0x2C), 'c');
    EXPECT_EQ(status(), 0x01);
    quiet();
    EXPECT_EQ(status(), 0x01);  // nothing more: the look that would be offered a byte finds the end
    EXPECT_TRUE(console.AtEnd());
    EXPECT_FALSE(console.AwaitInput(1000));  // at once: nothing can come
    EXPECT_EQ(io.Native.NavoIn(0x2C), 'c');  // an empty device repeats its last byte
    ASSERT_TRUE(writer.Flush());
    std::rewind(out);
    char text[8] = {};
    ASSERT_EQ(std::fread(text, 1, sizeof text - 1, out), 1u);
    EXPECT_STREQ(text, "X");
    ::close(pipeEnds[0]);
    std::fclose(out);
}

}  // namespace
}  // namespace navo::testing
