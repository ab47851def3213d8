#include "cpmrun/session.h"

#include <QSettings>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

#include "core/stop_status.h"
#include "core/host/binary_io.h"
#include "core/host/replacement_hold.h"
#include "cpmrun/console_wiring.h"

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
      Runner(System.M, Host, [this](char ch) { Stdio.Print(ch); }),
      M(System.M),
      Io(System.Io),
      Stdio(System.M, Io.Devices, Io.Wait, STDIN_FILENO, Out) {
    // Standard output is an output like any other: the first write that fails ends the run
    // through its end steps, told once with its cause.
    Out.OnFailed = [this](int) {
        Host.DeviceFailed({FailedWay::Output, "standard output (" + Out.Cause() + ")", true});
    };
    // Standard input is an input like any other: a read that fails (EIO, a folder) ends the
    // run, told once with its cause, where its end would only end the guest's waits.
    Stdio.OnFailed = [this](int error) {
        Host.DeviceFailed({FailedWay::Input, std::string("standard input (") + std::strerror(error) + ")", true});
    };
    // A run that ends (an end signal came, an output that takes no more) reads standard
    // input no more: no byte of it could reach the guest.
    Stdio.RunEnded = [this] { return Outcome.RunEnds(); };
    // A failure goes from its device to the record, which alone says when the run ends.
    Host.OnDeviceFailed = [this](const DeviceFailure& failure) { Outcome.DeviceFailed(failure); };
    Host.RunEnds = [this] { return Outcome.RunEnds(); };
    Io.Devices.ConsoleWindows = &Consoles;
    // Nobody flips a panel's switches in a run without windows (--window says otherwise).
    System.Panels.WaitsForUser = false;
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
// ends that work, not the program. An option then fails with exit code 1; a load fails with
// "out of memory".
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
        std::fprintf(stderr, "%s\n", message.c_str());
        s.Outcome.StepFailed();
        return true;
    }
}

// Runs one step; false when it failed. The one rule of every step: a step fails when it
// returns false (with no failure reported: kExitStopped) or when it reports a failure into
// the record (a file not loaded, an output not written, a device that failed meanwhile); a
// warning alone lets the run go on.
bool RunStep(Session& s, Session::Step& step) {
    s.Out.Flush();  // before a step that writes through standard output's descriptor itself
    const int reports = s.Outcome.Reports();
    const bool done = Guarded(s, [&] { return step(s); });
    if (!done && s.Outcome.Reports() == reports) s.Outcome.Refused(kExitStopped);
    return done && s.Outcome.Reports() == reports;
}

// Runs the steps in order; false at the first that fails, or once the run ends (a device
// that takes no more, an end signal): no step after it runs.
bool RunSteps(Session& s, std::vector<Session::Step>& steps) {
    for (Session::Step& step : steps) {
        s.Out.Flush();  // a standard output that failed since ends the run before the step
        if (s.Outcome.RunEnds() || !RunStep(s, step)) return false;
    }
    s.Out.Flush();
    return !s.Outcome.RunEnds();
}

// Every step before the guest's run: the options' steps, the start, the outputs the guest
// writes from its start. True when all succeeded; only then is what they printed to
// standard output written and the files they wrote replaced, and the start outputs emptied,
// so that a run refused here writes nothing.
bool ReadyToRun(Session& s) {
    ReplacementHold held;
    std::vector<Session::Step> last;
    if (s.RunGuest) last.push_back(s.Start ? s.Start : Session::Step(LoadProgram));
    for (const Session::StartOutput& o : s.StartOutputs) last.push_back(o.Claim);
    last.push_back([&held](Session& s) {
        std::string error;
        if (held.Commit(error)) return true;
        // Standard output's failure is told as it always is (Out.OnFailed).
        if (error.empty()) return false;
        std::fprintf(stderr, "%s\n", error.c_str());
        return s.Refuse(kExitOutputFailed);
    });
    for (const Session::StartOutput& o : s.StartOutputs) last.push_back(o.Start);
    if (RunSteps(s, s.InitSteps) && RunSteps(s, last)) return true;
    s.Out.Flush();  // what the failing step printed: into the hold, dropped with it
    for (const Session::StartOutput& o : s.StartOutputs) o.GiveBack(s);
    // The files made ready and not written (a --save tells "saved" only once written).
    for (const std::string& path : held.HeldPaths())
        std::fprintf(stderr, "%s not written: the run ended before its guest started\n", path.c_str());
    return false;
}

// Runs every end step, also after one that failed.
void RunEndSteps(Session& s) {
    for (Session::Step& step : s.EndSteps) RunStep(s, step);
}

// Every way out of a run: standard output written out; the record ranks.
int Ending(Session& s) {
    s.Out.Flush();
    return s.Outcome.ExitCode();
}

// The line that tells a wait that can never end, naming its devices ("device 3", "devices
// 0 and 3"), and standard input's end when it is one of them.
std::string WaitEndLine(Session& s, uint16_t devices) {
    std::vector<int> named;
    bool input = false;
    for (int d = 0; d < kDeviceCount; ++d) {
        if ((devices & (1u << d)) == 0) continue;
        named.push_back(d);
        if (s.Io.Devices.ConsoleWindowOf(d) == &s.Stdio) input = true;
    }
    std::string list;
    for (std::size_t i = 0; i < named.size(); ++i) {
        if (i > 0) list += i + 1 == named.size() ? " and " : ", ";
        list += std::to_string(named[i]);
    }
    return std::string("the guest waits for a byte on ") + (named.size() == 1 ? "device " : "devices ") + list +
           ", which nothing can send" + (input ? " (standard input has ended)" : "") + ": the run ended";
}

// Runs the guest; its own ending's code, each ending told here. A device that takes no more
// and an end signal are in the record already (which told them), and outrank it.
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
            std::fprintf(stderr, "%s\n", result.Message.c_str());
            return kExitUnhandledCall;
        case CpmRunEnd::Stopped: return kExitStopped;
        case CpmRunEnd::HaltedForGood:
            std::fprintf(stderr, "%s at %s with %s: nothing can %s\n", result.Looped ? "loops for ever" : "halted",
                         PCText(s.M).c_str(),
                         s.M.Ints.IFF1 != 0 ? "interrupts enabled and no source that can raise one"
                                            : "interrupts disabled and no source that can raise an NMI",
                         result.Looped ? "move the processor on" : "wake the processor");
            return kExitHaltedForGood;
        case CpmRunEnd::HostEnded: return kExitStopped;
        case CpmRunEnd::WaitNeverEnds:
            std::fprintf(stderr, "%s\n", WaitEndLine(s, result.Devices).c_str());
            return kExitFinished;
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
        std::fprintf(stderr, "%s\n", error.c_str());
        return s.Refuse(kExitNoInput);
    }
    CpmRunner::LoadRefusal refusal{};
    if (!s.Runner.Load(program, error, &refusal)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return s.Refuse(refusal == CpmRunner::LoadRefusal::TooLarge ? kExitBadProgram : kExitStopped);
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
            std::fprintf(stderr, "%s\n", error.c_str());
            s.Outcome.Refused(kExitNoInput);
            return Ending(s);
        }
    }
    for (const auto& [section, key, value] : s.SettingValues) s.Host.WriteSetting(section, key, value);
    s.System.ApplyMainSettings();

    s.Consoles.Serve(ConsoleTTY, s.StdioDevice, &s.Stdio);
    s.Io.Devices.ConsoleTypes[s.StdioDevice] = ConsoleTTY;
    WireConsole(s);
    // The first step that fails, or an output that takes no more (standard output under a
    // --dump), ends the run there: no later step runs, nor the guest. Before the guest's run
    // that leaves every file of the run as it was; after it the end steps write out what the
    // devices hold.
    if (!RunSteps(s, s.AttachSteps)) return Ending(s);
    s.System.InitMachine();
    s.Runner.AttachPortBus(&s.Io.Router);
    if (!s.Cpu.empty()) s.Io.Router.SelectCPU(s.Cpu == "8080" ? InstructionSet8080 : InstructionSetZ80);
    if (!ReadyToRun(s)) return Ending(s);
    if (s.Drive) {
        RunStep(s, s.Drive);
    } else if (s.RunGuest) {
        s.Outcome.GuestEnded(Guest(s));
    }
    RunEndSteps(s);
    return Ending(s);
}

}  // namespace navo::cpmrun
