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

Session::Session()
    : System(Host),
      Runner(System.M, Host, [](char ch) { std::fputc(ch, stdout); }),
      M(System.M),
      Io(System.Io),
      Stdio(Io.Devices, STDIN_FILENO, stdout) {
    Io.Devices.ConsoleWindows = &Consoles;
    // Nobody flips a panel's switches in a run without windows (--window says otherwise).
    System.Panels.WaitsForUser = false;
    Stdio.PaceBy(&Runner.OutCount(), &Runner.PortAccessCount());
    Host.OnWait = [this](int ms) { return Stdio.AwaitInput(ms); };
    // What the guest wrote reaches the files as it waits, not only at the end.
    Host.OnSettle = [this] { System.FlushOutputs(); };
}

void Session::OutputFailed(const std::string& what) { Host.DeviceFailed({FailedWay::Output, what}); }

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
        s.Failed = true;
        return true;
    }
}

// Runs the steps in order; false, with ExitCode set, at the first that fails.
bool RunSteps(Session& s, std::vector<Session::Step>& steps) {
    for (Session::Step& step : steps) {
        s.ExitCode = kExitStopped;
        if (!Guarded(s, [&] { return step(s); })) {
            if (s.ExitCode == kExitOutputFailed) s.OutputFailed("an output");
            return false;
        }
    }
    s.ExitCode = kExitFinished;
    return true;
}

// Runs every end step; the code of the first that fails, else kExitFinished.
int RunEndSteps(Session& s) {
    int code = kExitFinished;
    for (Session::Step& step : s.EndSteps) {
        s.ExitCode = kExitStopped;
        if (step(s)) continue;
        if (s.ExitCode == kExitOutputFailed) s.OutputFailed("an output");
        if (code == kExitFinished) code = s.ExitCode;
    }
    return code;
}

// Every way out of a run: standard output flushed and checked; a failed output outranks
// `code`, a device's failed input comes next, then an interrupting signal.
int Ending(Session& s, int code) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "navo-cpmrun: writing standard output failed\n");
        s.OutputFailed("standard output");
    }
    if (s.Host.OutputFailed()) return kExitOutputFailed;
    if (s.Host.InputFailed()) return kExitNoInput;
    if (const int signal = s.Host.InterruptSignal(); signal != 0) return kExitSignalBase + signal;
    return code;
}

int Guest(Session& s) {
    const CpmRunResult result = s.Runner.Run(s.MaxInstructions);
    std::fflush(stdout);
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
        case CpmRunEnd::DeviceFailed:
            std::fprintf(stderr, "navo-cpmrun: %s can %s: the run ended\n", result.Message.c_str(),
                         result.Way == FailedWay::Output ? "take no more output" : "give no more input");
            return result.Way == FailedWay::Output ? kExitOutputFailed : kExitNoInput;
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
        s.ExitCode = kExitNoInput;
        return false;
    }
    if (!s.Runner.Load(program, error)) {
        std::fprintf(stderr, "navo-cpmrun: %s\n", error.c_str());
        s.ExitCode = kExitBadProgram;
        return false;
    }
    return true;
}

int RunSession(Session& s) {
    for (const std::string& file : s.SettingsFiles) {
        std::string error;
        Guarded(s, [&] { return (error = LoadSettingsFile(s, file)).empty(); }, &error);
        if (!error.empty()) {
            std::fprintf(stderr, "navo-cpmrun: %s\n", error.c_str());
            return kExitNoInput;
        }
    }
    for (const auto& [section, key, value] : s.SettingValues) s.Host.WriteSetting(section, key, value);
    s.System.ApplyMainSettings();

    s.Consoles.Serve(ConsoleTTY, s.StdioDevice, &s.Stdio);
    s.Io.Devices.ConsoleTypes[s.StdioDevice] = ConsoleTTY;
    if (!RunSteps(s, s.AttachSteps)) return Ending(s, s.ExitCode);
    s.System.InitMachine();
    s.Runner.AttachPortBus(&s.Io.Router);
    if (!s.Cpu.empty()) s.Io.Router.SelectCPU(s.Cpu == "8080" ? InstructionSet8080 : InstructionSetZ80);
    if (!RunSteps(s, s.InitSteps)) return Ending(s, s.ExitCode);

    int code = kExitFinished;
    if (s.RunGuest) {
        if (s.Start ? !s.Start(s) : !LoadProgram(s)) return Ending(s, s.ExitCode);
        code = Guest(s);
    }
    if (const int end = RunEndSteps(s); end != kExitFinished) return Ending(s, end);
    return Ending(s, s.Failed && code == kExitFinished ? kExitStopped : code);
}

}  // namespace navo::cpmrun
