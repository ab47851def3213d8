// Guests that wait for a key in the ways real CP/M programs do, each run with its input
// piped and again typed on a pseudo-terminal: a key reaches every guest that looks for one,
// whatever it does between its looks, and every guest that takes its keys by interrupt;
// typed-ahead input waits for the prompt after a listing, a copy or a program that prints
// after silent work; a guest that works, keeps a count or a timer while it waits runs to its
// own end; and only a guest that can never go on is ended.

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cpmrun_test_files.h"
#include "pty_run.h"
#include "testkit/file_bytes.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

std::string Guest(const std::string& name) { return std::string(NAVO_GUESTS) + "/" + name + ".com"; }

// DI, then for ever LD BC,count and BC counted down to 0: 4 count + 2 instructions a pass,
// whose state comes back at every pass.
std::vector<uint8_t> DelayLoop(uint16_t count) {
    return {0xF3, 0x01, static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8), 0x0B, 0x78, 0xB1, 0x20, 0xFB,
            0x18, 0xF6};
}

// Guests written here, by name: loops whose few bytes say all.
const std::map<std::string, std::vector<uint8_t>>& Written() {
    static const std::map<std::string, std::vector<uint8_t>> programs = {
        {"ei_halt", {0xFB, 0x76}},                                   // EI; HALT
        {"di_loop", {0xF3, 0x18, 0xFE}},                             // DI; JR $
        {"di_delay_129", {0xF3, 0x06, 0x7F, 0x10, 0xFE, 0x18, 0xFA}},  // DI; LD B,127; DJNZ $; JR back
        // A loop whose pass takes up to 16,384 instructions is found: just under, just over.
        {"di_pass_16382", DelayLoop(4095)},
        {"di_pass_16386", DelayLoop(4096)},
        {"r_dropped", {0xF3, 0xED, 0x5F, 0xAF, 0x18, 0xFB}},         // DI; LD A,R; XOR A; JR back
        {"print_x", {0x1E, 'x', 0x0E, 0x02, 0xCD, 0x05, 0x00, 0x18, 0xF7}},  // E='x', C=2, CALL 5, again
    };
    return programs;
}

// The shipped system disk with the test's files on it: the CP/M guests, 60 small files, a
// text of 3,000 lines. Made once for the whole table; each run boots a copy of its own.
class CpmDisk {
public:
    CpmDisk() : folder_(TempPath("cpm")) {
        std::filesystem::create_directories(folder_);
        std::filesystem::copy_file(NAVO_SYSTEM_DISK_DISKDEFS, folder_ + "/diskdefs");
        std::filesystem::copy_file(NAVO_SYSTEM_DISK, folder_ + "/base.dsk");
        std::filesystem::permissions(folder_ + "/base.dsk", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        std::vector<std::string> cpmcp = {"cpmcp", "-f", "navo144", "base.dsk"};
        const struct {
            const char* Guest;
            const char* File;  // its name on the disk
        } programs[] = {{"cpm_seed", "seed.com"},         {"cpm_conin", "conin.com"}, {"cpm_line", "line.com"},
                        {"ff_lamp", "fflamp.com"},         {"silent_print", "silent.com"},
                        {"dump_like", "dump.com"},         {"listst", "listst.com"}};
        for (const auto& program : programs) {
            std::filesystem::copy_file(Guest(program.Guest), folder_ + "/" + program.File);
            cpmcp.push_back(program.File);
        }
        for (int i = 1; i <= 60; ++i) {
            const std::string file = "f" + std::to_string(i) + ".txt";
            std::ofstream(folder_ + "/" + file) << "file " << i << "\r\n";
            cpmcp.push_back(file);
        }
        std::ofstream big(folder_ + "/big.txt", std::ios::binary);
        for (int i = 0; i < 3000; ++i) big << "line " << i << " of the long text\r\n";
        big.close();
        cpmcp.push_back("big.txt");
        cpmcp.push_back("0:");
        const RunResult r = RunTool(cpmcp, RunOptions().StderrToStdout().In(folder_));
        ready_ = r.Code == 0;
        log_ = r.Out + r.Err;
    }
    ~CpmDisk() { std::filesystem::remove_all(folder_); }
    bool Ready() const { return ready_; }
    const std::string& Log() const { return log_; }
    // A fresh copy for one run.
    std::string Copy(const std::string& name) const {
        const std::string path = folder_ + "/" + name + ".dsk";
        std::filesystem::copy_file(folder_ + "/base.dsk", path, std::filesystem::copy_options::overwrite_existing);
        return path;
    }

private:
    std::string folder_;
    bool ready_ = false;
    std::string log_;
};

enum class Way { Piped, Typed };

// What a run must show: a check of its output that gives what is wrong, or "".
using Check = std::function<std::string(const std::string&)>;

// A row names what it needs; the rest keep the values given here.
struct Row {
    Row(const char* name, std::string guest, std::string options, std::string input, int lateSeconds, Check shows,
        int code = 0, uint64_t mostInstructions = 0, bool typed = true, bool piped = true, int modemByteAfter = -1,
        std::string prompt = {})
        : Name(name), Guest(std::move(guest)), Options(std::move(options)), Input(std::move(input)),
          LateSeconds(lateSeconds), Shows(std::move(shows)), Code(code), MostInstructions(mostInstructions),
          Typed(typed), Piped(piped), ModemByteAfter(modemByteAfter), Prompt(std::move(prompt)) {}

    const char* Name;
    std::string Guest;         // a guest's name; empty: boot CP/M from the disk
    std::string Options;
    std::string Input;         // piped, or typed once the run has taken its terminal
    int LateSeconds;           // the input comes this long after the start
    Check Shows;
    int Code;
    uint64_t MostInstructions;  // the run ends within so many (0: as it may)
    bool Typed;                 // run typed on a terminal too
    bool Piped;
    int ModemByteAfter;         // device 3 a serial port whose peer sends 'z' after so many
                                // seconds; -1: none
    std::string Prompt;         // typed: each line of the input once the screen ends with
                                // it, as a person types at a prompt; empty: all at once
};

// The output holds the texts, in this order.
Check InOrder(std::vector<std::string> texts) {
    return [texts](const std::string& out) -> std::string {
        std::size_t at = 0;
        for (const std::string& t : texts) {
            const std::size_t found = out.find(t, at);
            if (found == std::string::npos) return "no \"" + t + "\" where it belongs";
            at = found + t.size();
        }
        return {};
    };
}

// The output begins with the text.
Check StartsWith(std::string text) {
    return [text](const std::string& out) -> std::string {
        return out.rfind(text, 0) == 0 ? "" : "does not begin with \"" + text + "\"";
    };
}

// The command ran, and the next prompt came before it showed `cut`: a key stopped it.
Check Stopped(std::string command, std::string cut) {
    return [command, cut](const std::string& out) -> std::string {
        const std::size_t ran = out.find("A>" + command);
        if (ran == std::string::npos) return "\"" + command + "\" did not run";
        const std::size_t prompt = out.find("A>", ran + 2);
        if (prompt == std::string::npos) return "no prompt after \"" + command + "\"";
        if (out.find(cut, ran) < prompt) return "\"" + cut + "\" shown: the key did not stop it";
        return {};
    };
}

uint64_t Instructions(const std::string& text) {
    const std::size_t at = text.rfind("instructions=");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + 13));
}

struct Ran {
    int Code = -1;
    std::string Out;  // standard output and error, as they were shown
};

Ran Pipe(const std::vector<std::string>& args, const Row& row) {
    std::string command = "\"$0\"";
    for (std::size_t i = 0; i < args.size(); ++i) command += " \"$" + std::to_string(i + 1) + "\"";
    if (row.LateSeconds > 0)
        command = "(sleep " + std::to_string(row.LateSeconds) + "; printf '%s' \"$INPUT\") | " + command;
    std::vector<std::string> argv = {"bash", "-c", command, NAVO_CPMRUN};
    argv.insert(argv.end(), args.begin(), args.end());
    RunOptions options = RunOptions().StderrToStdout().Env({"QT_QPA_PLATFORM=offscreen", "INPUT=" + row.Input});
    if (row.LateSeconds == 0) options.Stdin(row.Input);
    const RunResult r = RunTool(argv, options);
    return {r.Code, r.Out};
}

// Typed on a terminal. A guest under CP/M goes back to its prompt, where the terminal never
// ends: once it has shown what the row asks, Ctrl-C ends the run (exit code 130).
Ran Type(const std::vector<std::string>& args, const Row& row) {
    PtyRun run(args);
    if (!run.Started()) return {};
    if (!row.Input.empty() && row.Prompt.empty()) {
        // Typed once the run has taken its terminal (it no longer echoes), as a person would.
        if (!run.Taken()) return {};
        if (row.LateSeconds > 0) std::this_thread::sleep_for(std::chrono::seconds(row.LateSeconds));
        run.Type(row.Input);
    }
    Ran ran;
    if (!row.Prompt.empty()) {
        std::vector<AtPrompt> steps;
        for (std::size_t at = 0; at < row.Input.size();) {
            const std::size_t end = std::min(row.Input.find('\r', at), row.Input.size() - 1) + 1;
            steps.push_back({row.Prompt, row.Input.substr(at, end - at)});
            at = end;
        }
        if (!TypeAtPrompts(run, steps)) return {};
    }
    if (row.Guest.empty()) {
        run.ShownUntil([&](const std::string& shown) { return row.Shows(shown).empty(); }, kPatience);
        run.Type("\x03");
    }
    ran.Out = run.ShownToTheEnd(kPatience);
    const int status = run.Status();
    ran.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

// Two linked pseudo-terminals from socat: a run's serial port on one end (Port), a peer on
// the other that sends one byte once `seconds` have passed. socat ends with the pair.
class ModemPeer {
public:
    ModemPeer(const std::string& folder, char byte, int seconds) : a_(folder + "/A"), b_(folder + "/B") {
        std::vector<std::string> args = {"socat", "pty,raw,echo=0,link=" + a_, "pty,raw,echo=0,link=" + b_};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&socat_, "socat", nullptr, nullptr, argv.data(), environ) != 0) socat_ = -1;
        ready_ = socat_ > 0 && WaitUntil([&] { return std::filesystem::exists(a_) && std::filesystem::exists(b_); });
        if (ready_) sender_ = std::thread([this, byte, seconds] {
            std::unique_lock lock(mutex_);
            // The peer answers late; a run that ended before needs no answer.
            if (!ended_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; }))
                std::ofstream(b_, std::ios::binary) << byte;
        });
    }
    ~ModemPeer() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        if (sender_.joinable()) sender_.join();
        if (socat_ > 0) {
            ::kill(socat_, SIGTERM);
            ::waitpid(socat_, nullptr, 0);
        }
    }
    bool Ready() const { return ready_; }
    const std::string& Port() const { return a_; }

private:
    std::string a_, b_;
    pid_t socat_ = -1;
    bool ready_ = false;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread sender_;
};

// Runs each row piped and typed, as it asks.
void RunRows(const CpmDisk& disk, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        for (const Way way : {Way::Piped, Way::Typed}) {
            if ((way == Way::Piped && !row.Piped) || (way == Way::Typed && !row.Typed)) continue;
            SCOPED_TRACE(std::string(row.Name) + (way == Way::Piped ? ", piped" : ", typed"));
            std::vector<std::string> args = Words(row.Options);
            std::optional<ModemPeer> modem;
            if (row.ModemByteAfter >= 0) {
                const std::string folder = TempPath("modem");
                std::filesystem::create_directories(folder);
                modem.emplace(folder, 'z', row.ModemByteAfter);
                ASSERT_TRUE(modem->Ready());
                args.insert(args.end(), {"--serial", "3=" + modem->Port()});
            }
            if (row.Guest.empty()) {
                args.insert(args.end(), {"--drive", "A=" + disk.Copy(row.Name), "--boot"});
            } else {
                const auto written = Written().find(row.Guest);
                args.push_back(written == Written().end() ? Guest(row.Guest)
                                                          : WriteProgram(row.Guest + ".com", written->second));
            }
            const Ran ran = way == Way::Piped ? Pipe(args, row) : Type(args, row);
            EXPECT_EQ(ran.Code, way == Way::Typed && row.Guest.empty() ? 128 + SIGINT : row.Code) << ran.Out;
            EXPECT_EQ(row.Shows(ran.Out), "") << ran.Out;
            if (row.MostInstructions > 0) {
                EXPECT_LE(Instructions(ran.Out), row.MostInstructions) << ran.Out;
            }
        }
    }
}

// The settings that let control byte 01h turn a device's receive interrupt on.
std::string ReceiveInterrupt(int device) {
    const std::string section = "Console" + std::to_string(device);
    return "--setting " + section + "/RxFullEIMask=1 --setting " + section + "/RxFullEIValue=1";
}

// A terminal's cursor sequence loaded at 0300h for key_redraw (up to a 00h).
std::string RedrawOptions(const std::string& name, const std::vector<uint8_t>& sequence) {
    std::vector<uint8_t> bytes = sequence;
    bytes.push_back(0);
    return "--load-address 300 --load " + WriteProgram("redraw_" + name + ".bin", bytes);
}

// Runs the rows on a disk of their own.
void RunRows(const std::vector<Row>& rows) {
    const CpmDisk disk;
    ASSERT_TRUE(disk.Ready()) << disk.Log();
    RunRows(disk, rows);
}

TEST(ConsoleGuests, AKeyReachesEveryGuestThatLooksForOne) {
    RunRows({
        {"a tight status loop", "key_tight", "", "x", 0, InOrder({"GOT x"})},
        {"BDOS 1", "", "", "CONIN\rx", 0, InOrder({"A>CONIN", "GOT x"})},
        {"BDOS 10", "", "", "LINE\rhello\r", 0, InOrder({"A>LINE", "[hello]"})},
        {"a clock read between looks", "key_clock", "", "x", 0, InOrder({"GOT x"})},
        {"BDOS 11 with a count in memory", "", "", "SEED\rx", 0, InOrder({"PRESS A KEY", "GOT x"})},
        {"a 400 T-state status routine with a frame count", "key_frames", "", "x", 0, InOrder({"GOT x"})},
        {"a spinner between looks", "key_spinner", "", "x", 0, InOrder({"GOT x"})},
        {"keyboard and modem, the key after 3 s", "console_or_dev3", "", "x", 3, StartsWith("x")},
        {"beside a 10 ms timer tick", "key_ticks", "", "x", 0, InOrder({"GOT x"})},
        {"a lamp and a read of a port nothing serves between looks", "lamp_nowhere", "", "x", 0, StartsWith("x")},
    });
}

// A count redrawn in place with each terminal's cursor codes shows no work: the key comes.
TEST(ConsoleGuests, AKeyReachesAClockRedrawnWithAnyTerminalsCodes) {
    const struct {
        const char* Name;
        std::vector<uint8_t> Sequence;
    } terminals[] = {
        {"ANSI ESC [ H", {0x1B, '[', 'H'}},
        {"VT52 ESC H", {0x1B, 'H'}},
        {"VT52 CR LF ESC A", {0x0D, 0x0A, 0x1B, 'A'}},
        {"ADM-3A home", {0x1E}},
        {"ADM-3A clear", {0x1A}},
        {"ADM-3A CR LF up", {0x0D, 0x0A, 0x0B}},
        {"the CRT's own home", {0x1B, 0x12}},
    };
    std::vector<Row> rows;
    for (const auto& t : terminals)
        rows.push_back({t.Name, "key_redraw", RedrawOptions(std::to_string(rows.size()), t.Sequence), "x", 0,
                        InOrder({"GOT x"})});
    RunRows(rows);
}

// Keys taken by the console's receive interrupt, as an interrupt-driven BIOS keeps its
// type-ahead: the guest makes no look.
TEST(ConsoleGuests, KeysReachAGuestThatTakesThemByInterrupt) {
    const std::string rx0 = ReceiveInterrupt(0), rx3 = ReceiveInterrupt(3);
    RunRows({
        {"one key, halted until it comes", "irq_key", rx0, "x", 0, InOrder({"GOT x"})},
        {"three keys into a ring, the count polled in memory", "irq_ring", rx0, "abc", 0, InOrder({"KEYS abc"})},
        {"keys into a ring in interrupt mode 2, the count polled in memory", "irq_ring_im2", rx0, "abc\r", 0,
         InOrder({"GOT [abc]"})},
        {"keys that come 2 s late into a ring polled in memory", "irq_ring", rx0, "abc", 2, InOrder({"KEYS abc"})},
        {"three keys, the count polled with a delay in the pass (129 instructions)", "irq_slow_poll", rx0, "abc", 0,
         InOrder({"KEYS abc"})},
        {"the keyboard read under DI / IN / EI, its key typed", "modem_irq", rx3, "x", 0, InOrder({"KEY x"}), 0, 0,
         true, true, 60},
        {"the keyboard read under DI / IN / EI, the modem's byte after 2 s", "modem_irq", rx3, "", 0,
         InOrder({"MODEM z"}), 0, 0, true, true, 2},
    });
}

// Typed-ahead input waits for the next prompt; a key typed on the terminal stops a listing.
TEST(ConsoleGuests, TypedAheadInputWaitsForThePromptAfterAListing) {
    std::vector<std::string> everyFile;
    for (int i = 1; i <= 60; ++i) everyFile.push_back("F" + std::to_string(i) + " ");
    const auto listing = [everyFile](const std::string& out) -> std::string {
        const std::size_t stat = out.find("Space:");
        for (const std::string& f : everyFile)
            if (out.find(f) > stat) return f + "not listed before STAT ran";
        return stat == std::string::npos ? "STAT did not run" : "";
    };
    RunRows({
        {"DIR, then STAT", "", "", "DIR\rSTAT\r", 0, listing, 0, 0, false},
        {"TYPE of 3,000 lines, then STAT", "", "", "TYPE BIG.TXT\rSTAT\r", 0,
         InOrder({"line 2999 of the long text", "Space:"}), 0, 0, false},
        {"PIP of 90 KB, then TYPE of the copy", "", "", "PIP COPY.TXT=BIG.TXT\rTYPE COPY.TXT\r", 0,
         InOrder({"A>TYPE COPY.TXT", "line 0 of", "line 2999 of the long text"}), 0, 0, false},
        {"a key stops DIR", "", "", "DIR\rx", 0, Stopped("DIR", "F60 "), 0, 0, true, false},
        {"a key stops TYPE", "", "", "TYPE BIG.TXT\rx", 0, Stopped("TYPE BIG.TXT", "line 2999"), 0, 0, true, false},
        // Ports FEh and FFh are the machine's under a booted CP/M: a lamp at FFh ends nothing.
        {"a program that writes port FFh, then DIR", "", "", "FFLAMP\rDIR\r", 0,
         InOrder({"BEFORE", "AFTER", "A>DIR", "FFLAMP   COM"}), 0, 0, false},
        // A silent job that checks for a break key may take typed-ahead input as one, as from
        // a fast typist; the next key goes to the wait after it.
        {"typed ahead into a silent job", "work_then_key", "", "xy", 0, InOrder({"xBREAKy"})},
    });
}

// A piped command after a program that prints after silent work and ends by a warm boot
// arrives whole: the first look after the silence is the BDOS's break check (or the program's
// own before its first line), which a piped byte never reaches, nor one put in by interrupt
// while the guest works; typed at each prompt the same. A job that checks for a key once after
// each silent stretch runs to its end with its key piped (the key goes to the next wait) and
// stops at once with its key typed.
TEST(ConsoleGuests, APipedCommandAfterASilentProgramArrivesWhole) {
    const std::string rx0 = ReceiveInterrupt(0);
    // Typed, the job has 60,000 rounds (minutes): the key comes while it works.
    const std::string manyRounds = "--load-address 300 --load " + WriteProgram("rounds.bin", {0x60, 0xEA});
    RunRows({
        {"silent work, a line through BDOS 9, a warm boot, then DIR", "", "", "SILENT\rDIR\r", 0,
         InOrder({"A>SILENT", "SILENT DONE", "A>DIR", "SILENT   COM"}), 0, 0, true, true, -1, "A>"},
        {"a dump with a break check before each line after silent work, then DIR", "", "", "DUMP\rDIR\r", 0,
         InOrder({"A>DUMP", "0100 00 00 00 00", "0100 00 00 00 00", "A>DIR", "DUMP     COM"}), 0, 0, true, true, -1,
         "A>"},
        {"an interrupt-driven BIOS after silent work, then a command", "irq_stash", rx0, "DIR\r", 0,
         InOrder({"DONE", "A>DIR", "CMD [DIR]"}), 0, 0, true, true, -1, "A>"},
        {"one look after each silent stretch, its key piped", "silent_stretch", "", "x", 0,
         InOrder({"DONE", "NEXT x"}), 0, 0, false},
        {"one look after each silent stretch, its key typed", "silent_stretch", manyRounds, "x", 0,
         InOrder({"STOPPED BY x"}), 0, 0, true, false},
    });
}

// CP/M's printer (LST:) is device 8 on the shipped disk: what PIP copies to LST:, what Ctrl-P
// echoes of the console and LISTST's answer reach a printer attached there, and a device with
// nothing attached is never ready, nor waited for. Piped in one go and typed at each prompt,
// the copy prints whole and the command after it runs whole: the same screen, the same page.
TEST(ConsoleGuests, CpmsPrinterIsDevice8) {
    const CpmDisk disk;
    ASSERT_TRUE(disk.Ready()) << disk.Log();
    // README.TXT's lines, in order, as the page holds them.
    std::vector<std::string> readme;
    std::ifstream text(std::string(NAVO_SOURCE_DIR) + "/disks/readme.txt");
    for (std::string line; std::getline(text, line);)
        if (!line.empty()) readme.push_back(line);
    ASSERT_GT(readme.size(), 10u);

    const std::string input = "PIP LST:=README.TXT\rDIR\r";
    const auto ranWhole = InOrder({"A>PIP LST:=README.TXT", "A>DIR", "F60 ", "BIG ", "A>"});
    std::string screens[2], pages[2];
    for (const Way way : {Way::Piped, Way::Typed}) {
        const int w = static_cast<int>(way);
        SCOPED_TRACE(way == Way::Piped ? "piped" : "typed");
        const std::string page = TempPath(std::to_string(w) + "_page.txt");
        const Row row{"pip_lst", "", "", input, 0, ranWhole, 0, 0, true, true, -1, "A>"};
        const std::vector<std::string> args = {"--printer", "8=" + page, "--drive", "A=" + disk.Copy(row.Name + std::to_string(w)), "--boot"};
        const Ran ran = way == Way::Piped ? Pipe(args, row) : Type(args, row);
        EXPECT_EQ(ran.Code, way == Way::Piped ? 0 : 128 + SIGINT) << ran.Out;
        EXPECT_EQ(ranWhole(ran.Out), "") << ran.Out;
        EXPECT_EQ(ran.Out.find("ABORTED"), std::string::npos) << ran.Out;
        pages[w] = FileText(page);
        EXPECT_EQ(InOrder(readme)(pages[w]), "") << pages[w];
        const std::string shown = Replace(ran.Out, "\r", "");
        screens[w] = shown.substr(0, shown.rfind("A>") + 2);
    }
    EXPECT_EQ(screens[0], screens[1]);
    EXPECT_EQ(pages[0], pages[1]);

    // Ctrl-P at the prompt echoes what the console shows onto the page, until Ctrl-P again.
    const std::string echoPage = TempPath("echo_page.txt");
    const Row echo{"ctrl_p", "", "", "\x10" "DIR\r\x10" "STAT\r", 0, InOrder({"A>DIR", "Space:"})};
    const Ran echoed = Pipe({"--printer", "8=" + echoPage, "--drive", "A=" + disk.Copy("ctrl_p"), "--boot"}, echo);
    EXPECT_EQ(echo.Shows(echoed.Out), "") << echoed.Out;
    const std::string echoedPage = FileText(echoPage);
    EXPECT_EQ(InOrder({"DIR", "A: README   TXT : HELLO    COM", "BIG ", "A>"})(echoedPage), "") << echoedPage;
    EXPECT_EQ(echoedPage.find("Space:"), std::string::npos) << echoedPage;

    // LISTST: ready with a printer on device 8, never with nothing attached.
    const Row ask{"listst", "", "", "LISTST\r", 0, {}};
    for (const bool printer : {true, false}) {
        SCOPED_TRACE(printer ? "a printer on device 8" : "nothing on device 8");
        std::vector<std::string> args = {"--drive", "A=" + disk.Copy("listst"), "--boot"};
        if (printer) args.insert(args.begin(), {"--printer", "8=" + TempPath("listst_page.txt")});
        const Ran ran = Pipe(args, ask);
        EXPECT_EQ(InOrder({"A>LISTST", printer ? "LST READY" : "LST NOT READY", "A>"})(ran.Out), "") << ran.Out;
    }

    // With nothing on device 8, what goes to LST: goes nowhere: CP/M does not wait for it.
    const Row nowhere{"lst_nowhere", "", "", "PIP LST:=README.TXT\r\x10" "DIR\r", 0,
                      InOrder({"A>PIP LST:=README.TXT", "A>DIR", "README   TXT", "waits for a byte on device 0"})};
    const Ran printed = Pipe({"--drive", "A=" + disk.Copy(nowhere.Name), "--boot"}, nowhere);
    EXPECT_EQ(printed.Code, 0) << printed.Out;
    EXPECT_EQ(nowhere.Shows(printed.Out), "") << printed.Out;
}

// With nobody typing, a guest that works, keeps a count or a timer while it waits runs to its
// own end.
TEST(ConsoleGuests, AGuestThatGoesOnRunsToItsEnd) {
    RunRows({
        {"a memory test looking after every byte", "memtest", "", "", 0, InOrder({"MEMTEST PASSED"})},
        {"a 33 s job with a break check every 51 T-states", "break_job", "", "", 0, InOrder({"DONE"})},
        {"a wait a timer bounds", "timer_bound", "", "", 0, InOrder({"TIME OUT"})},
        {"a counted wait", "key_or_wait", "", "", 0, InOrder({"NO KEY"})},
        {"a clock the host's time drives", "d80_ticks", "--io-map 1", "", 0, InOrder({"TICKS"})},
        {"a loop that counts in memory", "count_loop", "--max-instructions 20000000", "", 0,
         InOrder({"instructions=20000000 "}), 3},
        {"the MIO status read once (two devices looked at in one read)", "mio_once",
         "--remap 03=6 --setting IO/MIOParONEinDev=0", "", 0, InOrder({"WENT ON"})},
        {"a poll that leaves once R reaches a value", "r_leaves", "", "", 0, InOrder({"R REACHED"})},
        {"a loop counting in memory the times R comes round to a value", "r_count", "", "", 0,
         InOrder({"R COUNTED"})},
        // Output through the call stub leads somewhere: a loop that prints never waits.
        {"the same character printed for ever through BDOS 2", "print_x", "--max-instructions 4000000", "", 0,
         InOrder({"xxxxxxxx", "instructions=4000000 "}), 3, 0, false},
        {"DI, then a delay loop of 16,386 instructions a pass, 2 more than a try follows", "di_pass_16386",
         "--max-instructions 4000000", "", 0, InOrder({"instructions=4000000 "}), 3},
    });
}

// Only a guest that can never go on is ended.
TEST(ConsoleGuests, OnlyAGuestThatCanNeverGoOnIsEnded) {
    RunRows({
        {"the CCP after its input", "", "", "DIR\r", 0, InOrder({"A>DIR", "waits for a byte on device 0"}), 0,
         5'000'000, false},
        {"two dead devices", "two_dead", "", "", 0, InOrder({"waits for a byte on devices 3 and 5"}), 0, 100'000},
        {"the console and a dead device", "console_or_dev3", "", "", 0,
         InOrder({"waits for a byte on devices 0 and 3"}), 0, 100'000, false},
        {"slow looks in the same state", "slow_looks", "", "", 0, InOrder({"waits for a byte on device 0"}), 0,
         100'000, false},
        {"a lamp between looks", "lamp_wait", "", "", 0, InOrder({"waits for a byte on device 0"}), 0, 100'000,
         false},
        {"a lamp and a read of a port nothing serves", "lamp_nowhere", "", "", 0,
         InOrder({"waits for a byte on device 0"}), 0, 100'000, false},
        {"a held input wait beside a timer", "d80_held_clock", "--io-map 1", "", 0,
         InOrder({"waits for a byte on device 0"}), 0, 100'000, false},
        {"a held input wait beside a timer, with a printer", "d80_held_clock", "--io-map 1 --printer 4=/dev/null", "",
         0, InOrder({"waits for a byte on device 0"}), 0, 100'000, false},
        {"HALT, interrupts enabled, no source", "ei_halt", "", "", 0, InOrder({"with interrupts enabled"}), 4,
         3'000'000},
        // Halted until the console's receive interrupt: a wait for a byte as any other.
        {"an interrupt-driven keyboard at its input's end", "irq_key", ReceiveInterrupt(0), "", 0,
         InOrder({"waits for a byte on device 0, which nothing can send (standard input has ended)"}), 0, 3'000'000,
         false},
        // Polling the buffer its handler fills, no look and no halt: ends as its halting form.
        {"an interrupt-driven keyboard polling memory at its input's end, IM 1", "irq_ring", ReceiveInterrupt(0), "",
         0, InOrder({"waits for a byte on device 0, which nothing can send (standard input has ended)"}), 0,
         3'000'000, false},
        {"an interrupt-driven keyboard polling memory at its input's end, IM 2", "irq_ring_im2",
         ReceiveInterrupt(0), "", 0,
         InOrder({"waits for a byte on device 0, which nothing can send (standard input has ended)"}), 0,
         3'000'000, false},
        {"DI, then JR $", "di_loop", "", "", 0, InOrder({"loops for ever at 0/0101 with interrupts disabled"}), 4,
         3'000'000},
        {"an interrupt-driven keyboard polling memory with a delay in the pass at its input's end",
         "irq_slow_poll", ReceiveInterrupt(0), "", 0,
         InOrder({"waits for a byte on device 0, which nothing can send (standard input has ended)"}), 0,
         3'000'000, false},
        {"DI, then a delay of 129 instructions a pass", "di_delay_129", "", "", 0,
         InOrder({"loops for ever at 0/01", "with interrupts disabled"}), 4, 3'000'000},
        {"DI, then a delay loop of 16,382 instructions a pass, 2 fewer than a try follows", "di_pass_16382", "",
         "", 0, InOrder({"loops for ever at 0/01", "with interrupts disabled"}), 4, 3'000'000},
        // R comes round in 32 passes: a loop that drops what it reads of it still comes back.
        {"DI, then LD A,R with its value dropped", "r_dropped", "", "", 0,
         InOrder({"loops for ever at 0/01", "with interrupts disabled"}), 4, 3'000'000},
    });
}

}  // namespace
}  // namespace navo::testing
