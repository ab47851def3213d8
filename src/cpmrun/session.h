#pragma once
// Everything one navo-cpmrun run holds: the assembled machine (the program's own
// NavoSystem) with the CP/M call stub in front of its port bus, the console on standard
// input and output, and the steps the options recorded. A run goes in this order:
//
//   settings       --settings files, then --setting values: the store the machine reads;
//                  the system applies the main settings from it, as navo's main window
//                  loads (NavoSystem::ApplyMainSettings)
//   attach steps   the options configure the parts of the machine they use
//   InitMachine    as at start-up; then the processor --cpu names, if any
//   init steps     the options' actions, in command-line order (mounts, loads, maps...)
//   start          default: the .COM at 0100h under the call stub; an option may replace it
//   start outputs  the files the guest writes from its start (the upload file, spool
//                  files): every one claimed, then every one emptied
//   the run        until the guest ends, stops, halts with nothing that could wake it,
//                  or --max-instructions
//   end steps      saves and dumps after the run, in command-line order
//
// A run refused before its guest starts writes nothing: the files the steps up to the
// start outputs write, and what they print to standard output (--dump, --list, a --save
// through /dev/stdout), are held back (ReplacementHold) until all of them have succeeded,
// a start output is emptied only once every one is claimed, and the end steps run only
// once every step before the guest has succeeded (--no-run too).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "cpmrun/cpm_runner.h"
#include "cpmrun/run_files.h"
#include "cpmrun/run_outcome.h"
#include "cpmrun/standard_output.h"
#include "cpmrun/stdio_console.h"
#include "iobus/io_system.h"
#include "system/navo_system.h"

namespace navo::cpmrun {

// The console windows of the run: each (type, device) pair an option asked for.
class ConsoleTable : public ConsoleWindowFactory {
public:
    void Serve(int type, int device, ConsoleDevice* console);
    ConsoleDevice* ConsoleWindow(int type, int device) override;

private:
    struct Entry {
        int Type;
        int Device;
        ConsoleDevice* Console;
    };
    std::vector<Entry> entries_;
};

// The exit codes as --help and the README list them.
struct ExitCodeText {
    int Code;
    const char* Meaning;
    const char* Suffix = "";  // written after the code: "+N"
};
inline constexpr ExitCodeText kExitCodeTexts[] = {
    {kExitFinished, "the program ended"},
    {kExitStopped, "the machine stopped, or a file option or the program's load failed (the run ends at it)"},
    {kExitUnhandledCall, "a CP/M call the stub does not serve"},
    {kExitInstructionLimit, "the instruction limit (--max-instructions)"},
    {kExitHaltedForGood,
     "the processor halted, or loops for ever in a loop that changes nothing, and nothing can move it on (no NMI, or no "
     "interrupt with interrupts enabled)"},
    {kExitUsage, "a wrong command line, or an output that is the same file as an input or another output"},
    {kExitBadProgram, "a program that does not fit"},
    {kExitNoInput,
     "a file that cannot be read (also a host file while the guest reads it: a disk image, the download file, a "
     "dropped file, standard input), or a --drive image in use by another program"},
    {kExitOutputFailed,
     "an output could not be written, or its folder does not exist or its name lacks its ending (standard output, "
     "any file, an output device, a disk image; outranks every other code)"},
    {kExitSignalBase, "ended by signal N (SIGHUP 129, SIGINT 130, SIGTERM 143), after the end steps; 74 and 66 outrank it",
     "+N"},
};

struct Session {
    // `output`: the descriptor of standard output.
    explicit Session(int output = STDOUT_FILENO);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A step fails by returning false or by reporting a failure into Outcome (Refuse,
    // StepFailed, OutputFailed), after writing its own message to standard error; one that
    // returned false and reported nothing failed with kExitStopped. The first step that
    // fails ends the run: no later step runs, nor the guest, nor the end steps, and no file
    // is written. An end step that fails does not keep the end steps after it from running.
    using Step = std::function<bool(Session&)>;

    // An output the guest writes from its start (the upload file, a spool file). Claim
    // opens and locks it with nothing of it emptied; once every one is claimed, Start
    // empties it and hands it to its device. Where a claim or anything after it fails,
    // GiveBack leaves the file as it was (a file the claim made is removed).
    struct StartOutput {
        Step Claim;
        Step Start;
        std::function<void(Session&)> GiveBack;
    };

    RunOutcome Outcome;    // what failed, ranked into the exit code
    StandardOutput Out;    // the one writer of standard output
    CpmRunnerPlatform Host;
    NavoSystem System;  // the machine with its bus, disks, controllers, disassembler and panels
    CpmRunner Runner;
    Machine& M;
    IoSystem& Io;
    ConsoleTable Consoles;
    StdioConsole Stdio;    // standard input and output as a console
    int StdioDevice = 0;   // the device number it serves (as a TTY)
    // The devices whose console window (--window) the user can type into.
    std::array<bool, kDeviceCount> TypedInto{};

    RunFiles Files;             // every file the command line names, checked before the run
    std::string Program;        // the .COM file
    bool ProgramNeeded = true;  // false once an option starts the guest another way
    bool RunGuest = true;       // false: --no-run
    bool HelpAsked = false;
    std::string Cpu;  // --cpu: "z80" or "8080"; empty: the stored processor
    uint64_t MaxInstructions = UINT64_MAX;

    std::vector<std::string> SettingsFiles;                   // --settings, in order
    std::vector<std::array<std::string, 3>> SettingValues;    // --setting: section, key, value
    std::vector<Step> AttachSteps, InitSteps, EndSteps;
    std::vector<StartOutput> StartOutputs;
    // The device option that took each device number ("--net", ...); empty: none.
    std::array<std::string, kDeviceCount> DeviceOwners;
    Step Start;  // null: load Program under the call stub
    // The guest's run driven its own way (the debug console's script), after every step
    // before it; null: the guest runs from the start to its end.
    Step Drive;

    // Records the refusal of a step with `code` (Outcome.Refused); gives false, for
    // "return s.Refuse(kExitNoInput);".
    bool Refuse(int code) {
        Outcome.Refused(code);
        return false;
    }
    // An output of the run (`what`: a file) could not be written: the step that wrote it
    // failed, and the run ends with kExitOutputFailed.
    void OutputFailed(const std::string& what) { Outcome.DeviceFailed({FailedWay::Output, what}); }

    // Keeps an object of a subsystem alive for the whole run; they are destroyed newest first.
    template <class T, class... Args>
    T& Own(Args&&... args) {
        auto object = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *object;
        owned_.push_back(std::move(object));
        return ref;
    }

private:
    std::vector<std::shared_ptr<void>> owned_;
};

// Gives device `device` to `option` while the command line is read. Each device number
// takes one device option; the same `option` may name it again when `again` allows it
// (--crt 3 ... --crt 3 selects the same console). Returns the refusal, empty when taken.
std::string ClaimDevice(Session& session, int device, const std::string& option, bool again = false);

// Loads the program file under the call stub. False, with the message on standard error
// and the refusal reported, when it cannot be read (kExitNoInput) or does not fit
// (kExitBadProgram).
bool LoadProgram(Session& session);

// Runs the session through the order above; returns the exit code.
int RunSession(Session& session);

// Reads an INI file as the program's settings store writes it into the session's store.
// Returns an error text, empty on success.
std::string LoadSettingsFile(Session& session, const std::string& path);

}  // namespace navo::cpmrun
