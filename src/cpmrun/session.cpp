#include "cpmrun/session.h"

#include <QSettings>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "core/stop_status.h"
#include "core/util/binary_io.h"

namespace navo::cpmrun {

void ConsoleTable::Serve(int type, int device, ConsoleDevice* console) {
    for (Entry& e : entries_) {
        if (e.Type == type && e.Device == device) {
            e.Console = console;
            return;
        }
    }
    entries_.push_back({type, device, console});
}

ConsoleDevice* ConsoleTable::ConsoleWindow(int type, int device) {
    for (const Entry& e : entries_) {
        if (e.Type == type && e.Device == device) return e.Console;
    }
    return nullptr;
}

Session::Session(int output)
    : Out(output),
      System(Host),
      Runner(System.M, Host, [this](char ch) { Out.Put(ch); }),
      M(System.M),
      Io(System.Io),
      Stdio(Io.Devices, STDIN_FILENO, Out) {
    // Standard output is an output like any other: the first write that fails ends the run
    // through its end steps, told once with its cause.
    Out.OnFailed = [this](int error) {
        Host.DeviceFailed({FailedWay::Output, std::string("standard output (") + std::strerror(error) + ")", true});
    };
    Host.OnDeviceFailed = [this](const DeviceFailure& failure) { Outcome.DeviceFailed(failure); };
    Io.Devices.ConsoleWindows = &Consoles;
    // Nobody flips a panel's switches in a run without windows (--window says otherwise).
    System.Panels.WaitsForUser = false;
    Stdio.PaceBy(&Runner.OutCount(), &Runner.PortAccessCount());
    Host.OnWait = [this](int ms) { return Stdio.AwaitInput(ms); };
    // What the guest wrote reaches the files and standard output as it waits, not only at
    // the end.
    Host.OnSettle = [this] {
        System.FlushOutputs();
        Out.Flush();
    };
}

// What the options made goes newest first, before the machine.
Session::~Session() {
    while (!owned_.empty()) owned_.pop_back();
    Runner.AttachPortBus(nullptr);
}

std::string ClaimDevice(Session& session, int device, const std::string& option, bool again) {
    std::string& owner = session.DeviceOwners[static_cast<std::size_t>(device)];
    if (owner.empty() || (again && owner == option)) {
        owner = option;
        return {};
    }
    return "device " + std::to_string(device) + " is already given to " + owner +
           " (each device number takes one device option)";
}

std::string LoadSettingsFile(Session& session, const std::string& path) {
    std::vector<uint8_t> probe;
    std::string error;
    if (!ReadWholeFile(path, probe, error)) return error;
    QSettings ini(QString::fromStdString(path), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return "cannot read settings file " + path;
    for (const QString& key : ini.allKeys()) {
        const qsizetype slash = key.indexOf('/');
        const QString section = slash < 0 ? QStringLiteral("General") : key.left(slash);
        const QString name = slash < 0 ? key : key.mid(slash + 1);
        const QVariant value = ini.value(key);
        // A list written without quotes ("a, b") comes back as a list: join it as written.
        const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(", ")
                                                                       : value.toString();
        session.Host.WriteSetting(section.toStdString(), name.toStdString(), text.toStdString());
    }
    return {};
}

namespace {

// One option's work, or a file's load with its error text: a host file too large to hold
// ends that work, not the program. An option is then reported and the run goes on to end
// with exit code 1, as for a refused file; a load fails with "out of memory".
template <typename Work>
bool Guarded(Session& s, Work&& work, std::string* error = nullptr) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        const std::string message = "out of memory";
        if (error != nullptr) {
            *error = message;
            return false;
        }
        std::fprintf(stderr, "navo-cpmrun: %s\n", message.c_str());
        s.Outcome.StepFailed();
        return true;
    }
}

// Runs one step; false when it refused (a step that reported nothing refused with
// kExitStopped).
bool RunStep(Session& s, Session::Step& step) {
    s.Out.Flush();  // before a step that writes through standard output's descriptor itself
    const int reports = s.Outcome.Reports();
    if (Guarded(s, [&] { return step(s); })) return true;
    if (s.Outcome.Reports() == reports) s.Outcome.Refused(kExitStopped);
    return false;
}

// Runs the steps in order; false at the first that refuses.
bool RunSteps(Session& s, std::vector<Session::Step>& steps) {
    for (Session::Step& step : steps)
        if (!RunStep(s, step)) return false;
    return true;
}

// Runs every end step, also after one that failed.
void RunEndSteps(Session& s) {
    for (Session::Step& step : s.EndSteps) RunStep(s, step);
}

// Every way out of a run: standard output written out, the signal noted; the record ranks.
int Ending(Session& s) {
    s.Out.Flush();
    s.Outcome.Interrupted(s.Host.InterruptSignal());
    return s.Outcome.ExitCode();
}

// Runs the guest; its own ending's code. A device that takes no more and a signal are in the
// record already.
int Guest(Session& s) {
    const CpmRunResult result = s.Runner.Run(s.MaxInstructions);
    s.Out.Flush();
    const double mips = result.Seconds > 0 ? result.Instructions / result.Seconds / 1e6 : 0;
    std::fprintf(stderr, "instructions=%llu tstates=%llu seconds=%.3f mips=%.1f\n",
                 static_cast<unsigned long long>(result.Instructions),
                 static_cast<unsigned long long>(result.TStates), result.Seconds, mips);
    switch (result.End) {
        case CpmRunEnd::Finished: return kExitFinished;
        case CpmRunEnd::InstructionLimit: return kExitInstructionLimit;
        case CpmRunEnd::UnhandledCall:
            std::fprintf(stderr, "navo-cpmrun: %s\n", result.Message.c_str());
            return kExitUnhandledCall;
        case CpmRunEnd::Stopped: return kExitStopped;
        case CpmRunEnd::HaltedForGood:
            std::fprintf(stderr,
                         "navo-cpmrun: halted at %s with interrupts disabled and no source wired to the NMI: "
                         "nothing can wake the processor\n",
                         PCText(s.M).c_str());
            return kExitHaltedForGood;
        case CpmRunEnd::DeviceFailed: return kExitStopped;
        case CpmRunEnd::Interrupted:
            std::fprintf(stderr, "navo-cpmrun: interrupted by signal %d (%s): the run ended\n", result.Signal,
                         strsignal(result.Signal));
            return kExitSignalBase + result.Signal;
    }
    return kExitStopped;
}

}  // namespace

bool LoadProgram(Session& s) {
    std::vector<uint8_t> program;
    std::string error;
    // One byte past the largest program is enough to refuse it: a file that never ends
    // (/dev/zero, a pipe that keeps writing) is refused as soon.
    if (!Guarded(s, [&] { return ReadFileStart(s.Program, CpmRunner::kMaxProgramSize + 1, program, error); },
                 &error)) {
        std::fprintf(stderr, "navo-cpmrun: %s\n", error.c_str());
        return s.Refuse(kExitNoInput);
    }
    if (!s.Runner.Load(program, error)) {
        std::fprintf(stderr, "navo-cpmrun: %s\n", error.c_str());
        return s.Refuse(kExitBadProgram);
    }
    return true;
}

int RunSession(Session& s) {
    // Before anything is read or written: no output is a file the run reads or another
    // output writes, and every output's folder is there.
    s.Files.AddDescriptor(FileRole::Input, "standard input", STDIN_FILENO);
    s.Files.AddDescriptor(FileRole::Output, "standard output", s.Out.Descriptor());
    s.Files.AddDescriptor(FileRole::Output, "standard error", STDERR_FILENO);
    if (const int refused = s.Files.Check(); refused != 0) {
        s.Outcome.Refused(refused);
        return Ending(s);
    }
    for (const std::string& file : s.SettingsFiles) {
        std::string error;
        Guarded(s, [&] { return (error = LoadSettingsFile(s, file)).empty(); }, &error);
        if (!error.empty()) {
            std::fprintf(stderr, "navo-cpmrun: %s\n", error.c_str());
            s.Outcome.Refused(kExitNoInput);
            return Ending(s);
        }
    }
    for (const auto& [section, key, value] : s.SettingValues) s.Host.WriteSetting(section, key, value);
    s.System.ApplyMainSettings();

    s.Consoles.Serve(ConsoleTTY, s.StdioDevice, &s.Stdio);
    s.Io.Devices.ConsoleTypes[s.StdioDevice] = ConsoleTTY;
    // A step that refuses ends the run at once, before its end steps; an output that takes
    // no more (standard output under a --dump) keeps the guest from running, and the run
    // ends through its end steps.
    if (!RunSteps(s, s.AttachSteps)) return Ending(s);
    s.System.InitMachine();
    s.Runner.AttachPortBus(&s.Io.Router);
    if (!s.Cpu.empty()) s.Io.Router.SelectCPU(s.Cpu == "8080" ? InstructionSet8080 : InstructionSetZ80);
    if (!RunSteps(s, s.InitSteps)) return Ending(s);
    if (s.RunGuest && !s.Outcome.RunEnds()) {
        Session::Step start = s.Start ? s.Start : Session::Step(LoadProgram);
        if (!RunStep(s, start)) return Ending(s);
        s.Outcome.GuestEnded(Guest(s));
    }
    RunEndSteps(s);
    return Ending(s);
}

}  // namespace navo::cpmrun
