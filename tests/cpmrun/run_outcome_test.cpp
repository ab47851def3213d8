// How a run ends when one of its outputs or host inputs fails, in-process: every kind of
// output (standard output, the printer page, the spool file, the upload file, a --save, the
// mounted image) and of host input (the image, the download file, a dropped file) against
// each way it fails (a pipe whose reader has gone, a full device, an I/O error of the host,
// a missing folder, a read-only image). Each row checks the exit code, what standard error
// says, and that every other output holds what the guest sent it: whole when the run went
// on to its end, whole up to the failure when the failure ended the run at once, nothing
// when the run was refused before it began; and a download read that fails ends the run
// before the guest's next step. Also the steps of the command line, of which the first that
// fails ends the run, and standard input whose read fails.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/host/standard_streams.h"
#include "cpmrun/options.h"
#include "cpmrun/session.h"
#include "testkit/file_bytes.h"
#include "testkit/host_fault.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

using cpmrun::Session;

// A folder of the running test's own, emptied at the start.
std::string Folder() {
    const std::string path = ::testing::TempDir() + "navo_outcome_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(::getpid());
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

struct InProcessRun {
    int Code = -1;
    std::string Err;
};

// Runs navo-cpmrun's session in this process with `words` as its command line and standard
// output on `out`; `afterParse` may add steps. Standard error is captured, each line named
// as the program names it.
InProcessRun RunInProcess(const std::vector<std::string>& words, int out,
                          const std::function<void(Session&)>& afterParse = {}) {
    static const bool named = WriteStandardErrorThroughHostCalls("navo-cpmrun");
    EXPECT_TRUE(named);
    std::fflush(stderr);
    std::FILE* err = std::tmpfile();
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(err), STDERR_FILENO);
    InProcessRun run;
    {
        Session session(out);
        cpmrun::OptionTable options;
        cpmrun::AddAllOptions(options, session);
        const std::string error = options.Parse(session, words);
        EXPECT_EQ(error, "");
        if (afterParse) afterParse(session);
        run.Code = cpmrun::RunSession(session);
    }
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::rewind(err);
    for (int c; (c = std::fgetc(err)) != EOF;) run.Err.push_back(static_cast<char>(c));
    std::fclose(err);
    return run;
}

// A pipe whose reader has gone: a write to it fails with EPIPE (SIGPIPE is ignored, as the
// program ignores it), and opening it by its /dev/fd name finds no reader.
struct ClosedPipe {
    ClosedPipe() {
        int ends[2];
        if (::pipe(ends) != 0) return;
        ::close(ends[0]);
        Fd = ends[1];
    }
    ~ClosedPipe() {
        if (Fd >= 0) ::close(Fd);
    }
    std::string Path() const { return "/dev/fd/" + std::to_string(Fd); }
    int Fd = -1;
};

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool IsPrefix(const std::string& part, const std::string& whole) { return whole.compare(0, part.size(), part) == 0; }

class RunOutcomeTest : public ::testing::Test {
protected:
    void SetUp() override { oldPipe_ = ::signal(SIGPIPE, SIG_IGN); }
    void TearDown() override { ::signal(SIGPIPE, oldPipe_); }

    // The outputs of the guest every_output, in the order it reaches them (and where it reads
    // the download file among them); --save writes before the guest runs, the printer page
    // after it.
    enum Output { Save, Printer, Spool, Upload, Download, Image, Stdout, None };

    std::string d = Folder();
    std::string text = "every output\r\n";
    std::string program = FileText(std::string(NAVO_GUESTS) + "/every_output.com");
    std::string image = [] {
        std::string bytes(80 * 2 * 72 * 128, '\0');
        bytes.replace(0, 9, "SECTOR ONE");
        return bytes;
    }();
    std::string console = [] {
        std::string lines;
        for (int i = 0; i < 128; ++i) lines += "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
        return lines;
    }();

private:
    sighandler_t oldPipe_ = SIG_DFL;
};

TEST_F(RunOutcomeTest, EveryOutputAndInputFailingEndsTheRunWithItsCodeAndTheOthersWhole) {
    ASSERT_FALSE(program.empty()) << "every_output.com was not assembled";
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ClosedPipe closed;
    ASSERT_GE(closed.Fd, 0);
    const std::string missing = d + "/missing/folder";
    enum Ending {
        Whole,       // the run went on to its end: every other output whole
        AtOnce,      // the failure may end the run: the outputs before it whole, the later ones cut
        NothingRun,  // refused, or a step failed, before the guest ran
        Stops,       // the failure ends the run at once: the outputs before it whole, none after it written
    };
    enum class Out { File, Closed, Full };
    const struct {
        const char* Case;
        Output Failing;
        std::string Option;  // replaces the failing output's own option; empty: it stays
        Out StdoutTo = Out::File;
        const char* FaultOn = nullptr;  // a text in the path of the file whose host calls fail (EIO)
        HostCall Call = HostCall::Write;
        int Code = 74;
        Ending End = Whole;
        const char* Says = "";  // on standard error, once
    } cases[] = {
        {"standard output: a pipe whose reader has gone", Stdout, "", Out::Closed, nullptr, HostCall::Write, 74, Whole,
         "navo-cpmrun: standard output (Broken pipe) can take no more output: the run ended\n"},
        {"standard output: full", Stdout, "", Out::Full, nullptr, HostCall::Write, 74, Whole,
         "navo-cpmrun: standard output (No space left on device) can take no more output"},
        {"standard output: I/O error", Stdout, "", Out::File, "stdout.txt", HostCall::Write, 74, Whole,
         "navo-cpmrun: standard output (Input/output error) can take no more output"},
        {"printer page: a pipe whose reader has gone", Printer, "--printer 4=" + closed.Path(), Out::File, nullptr,
         HostCall::Write, 74, Whole, "Broken pipe"},
        {"printer page: full", Printer, "--printer 4=/dev/full", Out::File, nullptr, HostCall::Write, 74, Whole,
         "No space left on device"},
        {"printer page: I/O error", Printer, "", Out::File, "page.txt", HostCall::Write, 74, Whole,
         "Input/output error"},
        {"printer page: missing folder", Printer, "--printer 4=" + missing + "/page.txt", Out::File, nullptr,
         HostCall::Write, 74, NothingRun, "does not exist"},
        // The spool's bytes fail as they are written out: while the guest runs (the run
        // ends at once) or as the file closes after it.
        {"spool file: a pipe whose reader has gone", Spool, "--spool 3=file:" + closed.Path(), Out::File, nullptr,
         HostCall::Write, 74, AtOnce, "Broken pipe"},
        {"spool file: full", Spool, "--spool 3=file:/dev/full", Out::File, nullptr, HostCall::Write, 74, AtOnce,
         "No space left on device"},
        {"spool file: missing folder", Spool, "--spool 3=file:" + missing + "/spool.prn", Out::File, nullptr,
         HostCall::Write, 74, NothingRun, "does not exist"},
        {"upload: a pipe whose reader has gone", Upload, "--upload " + closed.Path(), Out::File, nullptr,
         HostCall::Write, 74, AtOnce, "navo-cpmrun: the upload file can take no more output: the run ended\n"},
        {"upload: full", Upload, "--upload /dev/full", Out::File, nullptr, HostCall::Write, 74, AtOnce,
         "navo-cpmrun: the upload file can take no more output: the run ended\n"},
        {"upload: I/O error", Upload, "", Out::File, "up.bin", HostCall::Write, 74, AtOnce,
         "navo-cpmrun: the upload file can take no more output: the run ended\n"},
        {"upload: missing folder", Upload, "--upload " + missing + "/up.bin", Out::File, nullptr, HostCall::Write, 74,
         NothingRun, "does not exist"},
        // A --save that fails ends the run at itself, before the guest.
        {"save: full", Save, "--save /dev/full 100 10F", Out::File, nullptr, HostCall::Write, 74, NothingRun,
         "No space left on device"},
        {"save: I/O error", Save, "", Out::File, "mem.bin", HostCall::Write, 74, NothingRun, "Input/output error"},
        {"save: missing folder", Save, "--save " + missing + "/mem.bin 100 10F", Out::File, nullptr, HostCall::Write,
         74, NothingRun, "does not exist"},
        {"image write: I/O error", Image, "", Out::File, "disk.img", HostCall::Write, 74, Whole, "Input/output error"},
        {"image write: read-only image", Image, "", Out::File, nullptr, HostCall::Write, 74, Whole,
         "Opened file as R/O"},
        // Host inputs: the guest gets its read error or end of file and goes on.
        {"image read: I/O error", None, "", Out::File, "disk.img", HostCall::Read, 66, Whole, "Input/output error"},
        // A download read that fails ends the run at once: the guest would take the bytes
        // before it for the whole file.
        {"download: I/O error", Download, "", Out::File, "down.bin", HostCall::Read, 66, Stops,
         "navo-cpmrun: the download file can give no more input: the run ended\n"},
        {"dropped file: I/O error", None, "", Out::File, "DROP.BIN", HostCall::Read, 66, Whole,
         "the guest could not read it"},
        {"dropped file: cut short since the drop", None, "", Out::File, nullptr, HostCall::Read, 66, Whole,
         "the guest could not read it"},
        {"nothing fails", None, "", Out::File, nullptr, HostCall::Read, 0, Whole, ""},
    };
    const std::string prog = d + "/every.com", disk = d + "/disk.img", down = d + "/down.bin", drop = d + "/DROP.BIN";
    const std::map<Output, std::string> own = {
        {Save, "--save " + d + "/mem.bin 100 10F"}, {Printer, "--printer 4=" + d + "/page.txt"},
        {Spool, "--spool 3=file:" + d + "/spool.prn"}, {Upload, "--upload " + d + "/up.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        for (const auto& entry : std::filesystem::directory_iterator(d)) std::filesystem::remove_all(entry.path());
        std::ofstream(prog, std::ios::binary) << program;
        std::ofstream(disk, std::ios::binary) << image;
        std::ofstream(down, std::ios::binary) << std::string(300, 'D');
        std::ofstream(drop, std::ios::binary) << std::string(300, 'P');
        const bool readOnlyImage = std::string(c.Case) == "image write: read-only image";
        if (readOnlyImage) ::chmod(disk.c_str(), 0444);

        std::vector<std::string> words = Words("--load-address 100 --load " + prog);
        for (const auto& [output, option] : own)
            for (const std::string& w : Words(output == c.Failing && !c.Option.empty() ? c.Option : option))
                words.push_back(w);
        for (const std::string& w :
             Words("--download " + down + " --drop " + drop + " --drive A=" + disk + " --remap 0A-11=1 " + prog))
            words.push_back(w);

        const std::string stdoutPath = d + "/stdout.txt";
        const int out = c.StdoutTo == Out::Full     ? ::open("/dev/full", O_WRONLY | O_CLOEXEC)
                        : c.StdoutTo == Out::Closed ? ::dup(closed.Fd)
                                                    : ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(out, 0);
        InProcessRun r;
        {
            std::optional<FailingHostCalls> fault;
            // The mount reads the image's first bytes for an IMD header: that read passes.
            const bool mountReads = c.FaultOn != nullptr && std::string(c.FaultOn) == "disk.img" && c.Call == HostCall::Read;
            if (c.FaultOn != nullptr) fault.emplace(c.FaultOn, c.Call, mountReads ? 1 : 0);
            r = RunInProcess(words, out, [&](Session& s) {
                if (std::string(c.Case) != "dropped file: cut short since the drop") return;
                s.InitSteps.push_back([&](Session&) {  // after the drop measured it
                    std::filesystem::resize_file(drop, 100);
                    return true;
                });
            });
            if (fault) {
                EXPECT_GT(fault->Failed(), 0) << "the fault never hit";
            }
        }
        ::close(out);
        if (readOnlyImage) ::chmod(disk.c_str(), 0644);

        EXPECT_EQ(r.Code, c.Code) << r.Err;
        if (*c.Says != '\0') {
            EXPECT_EQ(Count(r.Err, c.Says), 1) << r.Err;
        }
        EXPECT_LE(Count(r.Err, "can take no more"), 1) << r.Err;

        // Each output as the guest left it: whole, cut at the failure, or not written.
        std::string written = image;
        written.replace(128, 20, "WRITTEN BY THE GUEST");
        const struct {
            Output Kind;
            std::string Got, Whole;
        } outputs[] = {
            {Save, FileText(d + "/mem.bin"), program.substr(0, 16)},
            {Printer, FileText(d + "/page.txt"), "every output\n"},
            {Spool, FileText(d + "/spool.prn"), text},
            {Upload, FileText(d + "/up.bin"), text},
            {Image, FileText(disk), written},
            {Stdout, FileText(stdoutPath), console},
        };
        for (const auto& o : outputs) {
            if (o.Kind == c.Failing) continue;
            SCOPED_TRACE("output " + std::to_string(o.Kind));
            if (c.End == NothingRun) {
                EXPECT_TRUE(o.Kind == Image ? o.Got == image : o.Kind == Save || o.Got.empty()) << o.Got.size();
            } else if (c.End == Stops && o.Kind > c.Failing) {
                EXPECT_EQ(o.Got, o.Kind == Image ? image : "") << o.Got.size();
            } else if (c.End == Whole || o.Kind < c.Failing) {
                EXPECT_EQ(o.Got, o.Whole);
            } else if (o.Kind == Image) {
                EXPECT_TRUE(o.Got == image || o.Got == written);
            } else {
                EXPECT_TRUE(IsPrefix(o.Got, o.Whole)) << o.Got;
            }
        }
    }
}

// The first option step that fails ends the run there: no later step writes (a --save of
// what was not loaded over the user's file), the program does not run, and the end steps
// write nothing (the user's printer page stays). A warning (a --drop the drop zone does not
// take) lets the run go on.
TEST_F(RunOutcomeTest, TheFirstStepThatFailsEndsTheRunThere) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string prog = d + "/end.com", keep = d + "/keep.dasm", page = d + "/page.txt";
    const std::string good = d + "/good.hex", bad = d + "/bad.hex";
    const struct {
        const char* Case;
        std::string Option;  // the step before the --save
        int Code;
        bool GoesOn;        // the later --save writes and the program runs
        const char* Says;   // on standard error, once
    } cases[] = {
        {"a load of a missing file", "--load " + d + "/missing.hex", 1, false,
         "missing.hex was not loaded: No such file or directory\n"},
        {"a load that runs past FFFFh", "--load " + bad, 1, false, "bad.hex was not loaded\n"},
        {"a save that could not write", "--save /dev/full 100 10F", 74, false, "No space left on device"},
        {"a refused input file", "--load-ida " + d + "/missing.ida", 66, false, "missing.ida"},
        {"a drop not taken: a warning", "--drop " + d, 1, true, "not taken"},
        {"a load that loads", "--load " + good, 0, true, "loaded " },
    };
    const std::string own = "the user's own listing\n", ownPage = "the user's own page\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        for (const auto& entry : std::filesystem::directory_iterator(d)) std::filesystem::remove_all(entry.path());
        std::ofstream(prog, std::ios::binary) << std::string("\xC3\x00\x00", 3);  // JP 0000h: the end
        std::ofstream(good) << ":03010000C30000" << "39\n:00000001FF\n";
        std::ofstream(bad) << ":04FFFE00C3000000FF\n:00000001FF\n";
        std::ofstream(keep) << own;
        std::ofstream(page) << ownPage;
        std::vector<std::string> words = Words("--printer 4=" + page);
        for (const std::string& w : Words(c.Option)) words.push_back(w);
        for (const std::string& w : Words("--save " + keep + " 100 10F " + prog)) words.push_back(w);
        const int out = ::open((d + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(out, 0);
        const InProcessRun r = RunInProcess(words, out);
        ::close(out);
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_EQ(Count(r.Err, c.Says), 1) << r.Err;
        EXPECT_EQ(FileText(keep) != own, c.GoesOn) << FileText(keep);
        EXPECT_EQ(Count(r.Err, "navo-cpmrun: saved " + keep + "\n"), c.GoesOn ? 1 : 0) << r.Err;
        EXPECT_EQ(r.Err.find("instructions=") != std::string::npos, c.GoesOn) << r.Err;
        EXPECT_EQ(FileText(page) != ownPage, c.GoesOn) << "the end steps ran: " << FileText(page);
    }
}

// A run refused before its guest starts writes nothing: the user's files named by every
// kind of output (the upload and spool files opened at the start, the printer page and
// screen dump written at the end, the interrupt assignments and a memory image written by
// steps before the refusal) stay byte for byte, and no file is made, whatever refuses it.
// Standard output, the user's log appended to, gains nothing of what the steps before the
// refusal printed (a dump, a listing, a memory image saved through the log's descriptor).
// A run whose steps all succeed (--no-run too) writes them all, the log's lines in the
// order the steps printed them.
TEST_F(RunOutcomeTest, ARefusedRunKeepsTheUsersFiles) {
    const std::string prog = d + "/end.com", big = d + "/big.com", ten = d + "/ten.bin", disk = d + "/disk.img";
    const char* const users[] = {"up.bin", "sp.txt", "pg.txt", "scr.txt", "a.ida"};
    const struct {
        const char* Case;
        std::string Options;   // after the outputs
        std::string Program;
        const char* Held;      // a file another program holds the lock of
        int Code;
        std::string Says;
        bool Runs = true;  // the guest runs when nothing is refused
    } cases[] = {
        {"nothing refused", "--drive A=" + disk, prog, nullptr, 0, ""},
        {"nothing refused, no guest", "--no-run --drive A=" + disk, "", nullptr, 0, "", false},
        {"an image in use", "--drive A=" + disk, prog, "disk.img", 66, "[Disk Image in Use]"},
        {"a --load that is missing", "--load " + d + "/missing.hex", prog, nullptr, 1,
         "navo-cpmrun: " + d + "/missing.hex was not loaded: No such file or directory\n"},
        {"an option's value refused", "--drive E=" + disk, prog, nullptr, 64, "drive E: is beyond MaxDrives"},
        {"a program too large", "", big, nullptr, 65, "program too large"},
        {"a program on a write-protected page", "--rom --load-address 100 --load " + ten, prog, nullptr, 1,
         "write-protected"},
        // The upload file is claimed before the spool file is refused: it is not emptied.
        {"the spool file in use", "", prog, "sp.txt", 74, "sp.txt\": the file is in use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        for (const auto& entry : std::filesystem::directory_iterator(d)) std::filesystem::remove_all(entry.path());
        std::ofstream(prog, std::ios::binary) << std::string("\xC3\x00\x00", 3);
        std::ofstream(big, std::ios::binary) << std::string(65000, '\0');
        std::ofstream(ten, std::ios::binary) << std::string(10, '\x10');
        std::ofstream(disk, std::ios::binary) << image;
        for (const char* name : users) std::ofstream(d + "/" + name) << "the user's " << name << " from yesterday\n";
        int held = -1;
        if (c.Held != nullptr) {
            held = ::open((d + "/" + c.Held).c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
        }
        const std::string log = d + "/log.txt", ownLog = "the user's log\n";
        std::ofstream(log) << ownLog;
        const int out = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);  // >> log.txt
        ASSERT_GE(out, 0);
        std::vector<std::string> words =
            Words("--upload " + d + "/up.bin --spool 3=file:" + d + "/sp.txt --printer 4=" + d + "/pg.txt --crt 5 " +
                  "--screen-dump " + d + "/scr.txt --save-ida " + d + "/a.ida --save " + d + "/new.bin 100 10F " +
                  "--load-address 100 --load " + ten + " --dump 100 10F --save /dev/fd/" + std::to_string(out) +
                  " 100 103 --list 100 2 " + c.Options + " " + c.Program);
        const InProcessRun r = RunInProcess(words, out);
        ::close(out);
        if (held >= 0) ::close(held);
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        const bool refused = c.Code != 0;
        for (const char* name : users) {
            const std::string kept = std::string("the user's ") + name + " from yesterday\n";
            EXPECT_EQ(FileText(d + "/" + name) == kept, refused) << name << ": " << FileText(d + "/" + name);
        }
        EXPECT_EQ(std::filesystem::exists(d + "/new.bin"), !refused);
        EXPECT_EQ(Count(r.Err, "/new.bin not written: the run ended before its guest started\n"), refused ? 1 : 0)
            << r.Err;
        // "saved" only for what was written: never in a refused run, the file's and the log's
        // once each in a run that went on.
        EXPECT_EQ(Count(r.Err, "navo-cpmrun: saved " + d + "/new.bin\n"), refused ? 0 : 1) << r.Err;
        EXPECT_EQ(Count(r.Err, "navo-cpmrun: saved /dev/fd/" + std::to_string(out) + "\n"), refused ? 0 : 1) << r.Err;
        EXPECT_EQ(FileText(disk) == image, true) << "the image was written";
        // Ten bytes of 10h at 0100h: the dump's line, the save's four bytes, two lines listed.
        const std::string printed = "0100 10 10 10 10 10 10 10 10 10 10 00 00 00 00 00 00 ................\n"
                                    "\x10\x10\x10\x10"
                                    "0100  10 10\tdjnz\t0112\n0102  10 10\tdjnz\t0114\n";
        EXPECT_EQ(FileText(log), refused ? ownLog : ownLog + printed) << r.Err;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(d)) ++files;
        EXPECT_EQ(files, 10u + !refused) << "a temporary file left behind, or a file made";
        EXPECT_EQ(r.Err.find("instructions=") == std::string::npos, refused || !c.Runs) << r.Err;
    }
}

// Standard input whose read fails (a folder, an I/O error of the host) is an input that
// failed, not its end: the run ends with 66 and one line naming it and the cause. Its end
// (an empty file) ends a guest that waits for a key with 0 and no word.
TEST_F(RunOutcomeTest, StandardInputThatCannotBeReadEndsTheRunWith66) {
    const std::string keys = std::string(NAVO_GUESTS) + "/keys.com", typed = d + "/typed.txt";
    std::ofstream(typed) << "DIR\r";
    const struct {
        const char* Case;
        std::string Input;
        bool Fails;  // its reads fail with EIO
        int Code;
        const char* Says;
    } cases[] = {
        {"a folder", d, false, 66, "navo-cpmrun: standard input (Is a directory) can give no more input: the run ended\n"},
        {"a file whose reads fail", typed, true, 66,
         "navo-cpmrun: standard input (Input/output error) can give no more input: the run ended\n"},
        {"an empty file: its end", "/dev/null", false, 0,
         "navo-cpmrun: the guest waits for a byte on device 0, which nothing can send (standard input has ended): the "
         "run ended\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        const int in = ::open(c.Input.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(in, 0);
        const int savedIn = ::dup(STDIN_FILENO);
        ::dup2(in, STDIN_FILENO);
        ::close(in);
        const int out = ::open((d + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        InProcessRun r;
        {
            std::optional<FailingHostCalls> fault;
            if (c.Fails) fault.emplace("typed.txt", HostCall::Read);
            r = RunInProcess(Words("--max-instructions 100000000 " + keys), out);
            if (fault) {
                EXPECT_GT(fault->Failed(), 0) << "the fault never hit";
            }
        }
        ::close(out);
        ::dup2(savedIn, STDIN_FILENO);
        ::close(savedIn);
        EXPECT_EQ(r.Code, c.Code) << r.Err;
        // One message at most; the speed summary beside it.
        EXPECT_EQ(Count(r.Err, "navo-cpmrun: ") - Count(r.Err, "navo-cpmrun: instructions="), *c.Says == '\0' ? 0 : 1)
            << r.Err;
        if (*c.Says != '\0') {
            EXPECT_EQ(Count(r.Err, c.Says), 1) << r.Err;
        }
        EXPECT_EQ(FileText(d + "/stdout.txt"), "") << "no byte reached the guest";
    }
}

// Every option whose argument names a file (its help word says FILE, IMAGE, PATH or DEST)
// states in its table entry which way the file goes, so that no file the command line
// names escapes the check of the run's files; an option that names none states none.
TEST(RunFiles, EveryOptionThatNamesAFileSaysWhichWayItGoes) {
    Session session;
    cpmrun::OptionTable table;
    cpmrun::AddAllOptions(table, session);
    int files = 0;
    for (const cpmrun::Option& o : table.Options()) {
        bool names = false;
        for (const char* word : {"FILE", "IMAGE", "PATH", "DEST"}) names = names || o.Arguments.find(word) != std::string::npos;
        EXPECT_EQ(o.File.Role != cpmrun::FileRole::None, names) << o.Name << " " << o.Arguments;
        files += names;
    }
    EXPECT_GE(files, 20);
}

}  // namespace
}  // namespace navo::testing
