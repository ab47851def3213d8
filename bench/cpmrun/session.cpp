/*
 * Carries one headless machine run from its settings to a process exit code. Options queue their
 * work in three step lists, and RunSession works through them in order: attach steps before the
 * machine is initialised, init steps after it, end steps once the guest has ended. A step that
 * fails returns false and ends the run, with the reason left in the session's ExitCode.
 */
#include "session.h"

#include <QSettings>
#include <QStringList>
#include <cstdio>

#include "core/util/binary_io.h"
#include "iobus/machine_init.h"

namespace navo::cpmrun {

// Keeps at most one entry per pair of type and device: serving a pair again swaps its console in
// place, so the later call wins.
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

// M and Host come from Runner, and Io is built on M, so the class must declare Runner first;
// members are initialised in declaration order, not in the order of this list.
Session::Session()
    : Runner([](char ch) { std::fputc(ch, stdout); }),
      M(Runner.machine()),
      Host(Runner.platform()),
      Io(M),
      Stdio(Io.Devices, stdin, stdout) {
    Io.Devices.ConsoleWindows = &Consoles;
    Stdio.PaceBy(&Runner.OutCount());
    Stdio.OnInputEnd = [this] { Runner.Finish(); };
}

// The subsystems go newest first: a later one (the floppy controllers) detaches itself
// from an earlier one (the boards' real-hardware map) as it goes.
Session::~Session() {
    while (!owned_.empty()) owned_.pop_back();
    // The runner must let go of the router before Io is destroyed with the other members.
    Runner.AttachPortBus(nullptr);
}

std::string LoadSettingsFile(Session& session, const std::string& path) {
    std::vector<uint8_t> probe;
    std::string error;
    // QSettings treats a missing file as an empty one without an error, so this read is what
    // reports it.
    if (!ReadWholeFile(path, probe, error)) return error;
    QSettings ini(QString::fromStdString(path), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) return "cannot read settings file " + path;
    for (const QString& key : ini.allKeys()) {
        // Only the first slash splits: "A/B/C" gives section "A" and name "B/C". Qt lists the keys
        // of [General] without a prefix.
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

bool LoadProgram(Session& s) {
    std::vector<uint8_t> program;
    std::string error;
    if (!ReadWholeFile(s.Program, program, error)) {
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

bool RunSteps(Session& s, std::vector<Session::Step>& steps) {
    for (Session::Step& step : steps) {
        // Set anew before each step, so one that returns false without choosing a code still ends
        // the run as kExitStopped.
        s.ExitCode = kExitStopped;
        if (!step(s)) return false;
    }
    s.ExitCode = kExitFinished;
    return true;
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
    }
    return kExitStopped;
}

}  // namespace

int RunSession(Session& s) {
    for (const std::string& file : s.SettingsFiles) {
        const std::string error = LoadSettingsFile(s, file);
        if (!error.empty()) {
            std::fprintf(stderr, "navo-cpmrun: %s\n", error.c_str());
            return kExitNoInput;
        }
    }
    // Written after the files, so a single value overrides the same key from a file.
    for (const auto& [section, key, value] : s.SettingValues) s.Host.WriteSetting(section, key, value);

    s.Consoles.Serve(ConsoleTTY, s.StdioDevice, &s.Stdio);
    s.Io.Devices.ConsoleTypes[s.StdioDevice] = ConsoleTTY;
    if (!RunSteps(s, s.AttachSteps)) return s.ExitCode;
    InitMachine(s.M, s.Io);
    s.Runner.AttachPortBus(&s.Io.Router);
    s.Io.Router.SelectCPU(s.Cpu == "8080" ? InstructionSet8080 : InstructionSetZ80);
    if (!RunSteps(s, s.InitSteps)) return s.ExitCode;

    int code = kExitFinished;
    if (s.RunGuest) {
        // Start replaces loading a program file. It has to set ExitCode before returning false,
        // since RunSteps has just left kExitFinished there.
        if (s.Start ? !s.Start(s) : !LoadProgram(s)) return s.ExitCode;
        code = Guest(s);
    }
    // Runs after an instruction limit or unhandled call too; a failing end step's code then
    // replaces the guest's.
    if (!RunSteps(s, s.EndSteps)) return s.ExitCode;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "navo-cpmrun: writing standard output failed\n");
        return kExitOutputFailed;
    }
    // Failed only turns a finished run into kExitStopped; a more specific code such as
    // kExitInstructionLimit is kept.
    return s.Failed && code == kExitFinished ? kExitStopped : code;
}

}  // namespace navo::cpmrun
