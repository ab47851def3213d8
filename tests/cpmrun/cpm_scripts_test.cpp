// Real CP/M programs driven by a script as a user drives them, on a copy of the shipped system
// disk with Digital Research's assembler, loader, debugger, editor, SUBMIT and XSUB put on it
// (from the public CPU test programs' folder, cpm22/): each script piped in one go and the same
// typed at each of its prompts on a pseudo-terminal must give the same screen and the same
// disks. Each of these programs works silently, prints and ends by a warm boot, so a piped
// command after it arrives whole only where no break check before its output is offered a byte.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cpmrun_test_files.h"
#include "pty_run.h"
#include "testkit/file_bytes.h"
#include "testkit/run_program.h"
#include "testkit/test_programs.h"

namespace navo::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrograms[] = {"asm.com", "load.com", "ddt.com", "ed.com", "submit.com", "xsub.com"};
constexpr std::size_t kDiskBytes = 1'474'560;

// The programs' files in the public test programs' folder.
std::vector<std::string> ProgramFiles() {
    std::vector<std::string> files;
    for (const char* program : kPrograms) files.push_back(std::string("cpm22/") + program);
    return files;
}

// A submitted job: XSUB feeds DDT's command lines from the file.
constexpr char kJob[] = "XSUB\r\nDDT STAT.COM\r\nD100,12F\r\nL100\r\nG0\r\n\x1a";

struct Script {
    const char* Name;
    std::vector<AtPrompt> Steps;     // the last leaves the CCP's prompt on the screen
    std::vector<std::string> Shows;  // on the screen, in this order
    std::vector<std::string> Files;  // on A: afterwards (cpmls's names)
    bool DriveB = false;             // an empty disk in B: too
};

// The disks a script starts from, made once: A: the shipped disk with the programs and the
// job on it, B: an empty one.
class Disks {
public:
    Disks() : folder_(TempPath("disks")) {
        fs::create_directories(folder_);
        fs::copy_file(NAVO_SYSTEM_DISK_DISKDEFS, folder_ + "/diskdefs");
        fs::copy_file(NAVO_SYSTEM_DISK, folder_ + "/a.dsk");
        fs::permissions(folder_ + "/a.dsk", fs::perms::owner_write, fs::perm_options::add);
        std::vector<std::string> cpmcp = {"cpmcp", "-f", "navo144", "a.dsk"};
        for (const char* program : kPrograms) {
            fs::copy_file(TestProgramPath(std::string("cpm22/") + program), folder_ + "/" + program);
            cpmcp.push_back(program);
        }
        std::ofstream(folder_ + "/job.sub", std::ios::binary) << kJob;
        cpmcp.push_back("job.sub");
        cpmcp.push_back("0:");
        // mkfs.cpm writes the directory only: the rest of the disk is E5h, as a formatted one.
        std::ofstream(folder_ + "/b.dsk", std::ios::binary) << std::string(kDiskBytes, '\xE5');
        const RunResult made = RunTool(cpmcp, RunOptions().StderrToStdout().In(folder_));
        const RunResult formatted = RunTool({"mkfs.cpm", "-f", "navo144", "b.dsk"}, RunOptions().StderrToStdout().In(folder_));
        ready_ = made.Code == 0 && formatted.Code == 0;
        log_ = made.Out + formatted.Out;
    }
    ~Disks() { fs::remove_all(folder_); }
    bool Ready() const { return ready_; }
    const std::string& Log() const { return log_; }
    const std::string& Folder() const { return folder_; }
    // Fresh copies for one run, named after `way`; the drive options that mount them.
    std::vector<std::string> Mount(const std::string& way, bool driveB) const {
        std::vector<std::string> args;
        for (const char* drive : {"a", "b"}) {
            if (*drive == 'b' && !driveB) continue;
            const std::string copy = folder_ + "/" + way + "_" + drive + ".dsk";
            fs::copy_file(folder_ + "/" + drive + ".dsk", copy, fs::copy_options::overwrite_existing);
            args.insert(args.end(), {"--drive", std::string(1, static_cast<char>(*drive - 'a' + 'A')) + "=" + copy});
        }
        args.push_back("--boot");
        return args;
    }
    std::string Image(const std::string& way, char drive) const {
        return FileText(folder_ + "/" + way + "_" + std::string(1, drive) + ".dsk");
    }

private:
    std::string folder_;
    bool ready_ = false;
    std::string log_;
};

// The screen as it stands up to the end of its last prompt, without carriage returns (a
// terminal shows CR LF where a pipe gets it as written).
std::string UpToLastPrompt(std::string screen, const std::string& prompt) {
    screen = Replace(std::move(screen), "\r", "");
    const std::size_t at = screen.rfind(prompt);
    return at == std::string::npos ? screen : screen.substr(0, at + prompt.size());
}

std::string Piped(const Disks& disks, const Script& script) {
    std::string input;
    for (const AtPrompt& step : script.Steps) input += step.Keys;
    std::vector<std::string> argv = {NAVO_CPMRUN};
    for (const std::string& a : disks.Mount("piped", script.DriveB)) argv.push_back(a);
    const RunResult r = RunTool(argv, RunOptions().Stdin(input).Env({"QT_QPA_PLATFORM=offscreen"}));
    EXPECT_EQ(r.Code, 0) << r.Err;
    return r.Out;
}

std::string Typed(const Disks& disks, const Script& script) {
    PtyRun run(disks.Mount("typed", script.DriveB));
    if (!run.Started() || !run.Taken()) return {};
    std::vector<AtPrompt> steps = script.Steps;
    steps.push_back({script.Steps.front().Prompt, "\x03"});  // Ctrl-C at the last prompt ends the run
    if (!TypeAtPrompts(run, steps)) return run.Shown();
    const std::string shown = run.ShownToTheEnd(kPatience);
    const int status = run.Status();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGINT) << status;
    return shown;
}

// The files cpmls lists on an image, one name a line.
std::string Listing(const Disks& disks, const std::string& way, char drive) {
    return RunTool({"cpmls", "-f", "navo144", way + "_" + std::string(1, drive) + ".dsk"}, RunOptions().In(disks.Folder()))
        .Out;
}

TEST(CpmScripts, RealProgramsPipedGiveWhatTheyGiveTyped) {
    NAVO_NEEDS_TEST_PROGRAMS(ProgramFiles());
    const Disks disks;
    ASSERT_TRUE(disks.Ready()) << disks.Log();
    const Script scripts[] = {
        {"ED writes a source, ASM and LOAD build it, the program runs",
         {{"A>", "ED X.ASM\r"},
          {"*", "i\r"},
          {":  ", "\tORG\t100H\r"},
          {":  ", "\tMVI\tC,9\r"},
          {":  ", "\tLXI\tD,MSG\r"},
          {":  ", "\tCALL\t5\r"},
          {":  ", "\tRET\r"},
          {":  ", "MSG:\tDB\t'HELLO FROM X$'\r"},
          {":  ", "\tEND\r"},
          {":  ", "\x1a"},
          {"*", "e\r"},
          {"A>", "ASM X\r"},
          {"A>", "LOAD X\r"},
          {"A>", "X\r"},
          {"A>", "DIR\r"}},
         {"A>ASM X", "END OF ASSEMBLY", "A>LOAD X", "RECORDS WRITTEN 01", "A>X\nHELLO FROM X", "A>DIR", "X        COM"},
         {"x.asm", "x.bak", "x.com", "x.hex", "x.prn"}},
        {"DDT dumps and lists a program, then DIR",
         {{"A>", "DDT STAT.COM\r"}, {"-", "D100,11F\r"}, {"-", "L100\r"}, {"-", "G0\r"}, {"A>", "DIR\r"}},
         {"A>DDT STAT.COM", "-D100,11F", "0100 C3 33 04", "0110 28 63 29", "-L100", "0100  JMP  0433", "010C  MOV  H,A",
          "-G0", "A>DIR", "SUBMIT   COM"},
         {"stat.com"}},
        // DIR waits for the prompt after the job (the terminal shows a line's end as CR CR
        // LF): each submitted line shows "A>" a moment before the line itself, and a key
        // typed then would go into the job.
        {"SUBMIT with XSUB drives DDT, then DIR",
         {{"A>", "SUBMIT JOB\r"}, {"(xsub active)\r\r\nA>", "DIR\r"}},
         {"A>SUBMIT JOB", "0100 C3 33 04", "0120 6C 20 52", "0100  JMP  0433", "(xsub active)", "A>DIR", "JOB      SUB"},
         {"job.sub"}},
        {"PIP and STAT between drives",
         {{"A>", "PIP B:=A:*.TXT\r"},
          {"A>", "PIP B:=A:HELLO.COM\r"},
          {"A>", "STAT B:*.*\r"},
          {"A>", "PIP A:COPY.TXT=B:README.TXT\r"},
          {"A>", "STAT A:*.TXT\r"},
          {"A>", "DIR B:\r"}},
         {"A>PIP B:=A:*.TXT", "README.TXT", "A>STAT B:*.*", "B:HELLO.COM", "B:README.TXT", "A>STAT A:*.TXT",
          "A:COPY.TXT", "A>DIR B:", "B: README   TXT : HELLO    COM"},
         {"copy.txt"},
         true},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.Name);
        const std::string prompt = script.Steps.front().Prompt;
        const std::string piped = UpToLastPrompt(Piped(disks, script), prompt);
        const std::string typed = UpToLastPrompt(Typed(disks, script), prompt);
        std::size_t at = 0;
        for (const std::string& text : script.Shows) {
            at = piped.find(text, at);
            ASSERT_NE(at, std::string::npos) << "\"" << text << "\" not where it belongs in:\n" << piped;
        }
        EXPECT_EQ(piped, typed);
        const std::string listing = Listing(disks, "piped", 'a');
        for (const std::string& file : script.Files) EXPECT_NE(listing.find(file), std::string::npos) << listing;
        EXPECT_TRUE(disks.Image("piped", 'a') == disks.Image("typed", 'a'))
            << "A: differs\npiped:\n" << listing << "typed:\n" << Listing(disks, "typed", 'a');
        if (script.DriveB) {
            EXPECT_TRUE(disks.Image("piped", 'b') == disks.Image("typed", 'b'))
                << "B: differs\npiped:\n" << Listing(disks, "piped", 'b') << "typed:\n" << Listing(disks, "typed", 'b');
        }
    }
}

}  // namespace
}  // namespace navo::testing
