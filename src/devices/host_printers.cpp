#include "devices/host_printers.h"

#include <QByteArray>
#include <QList>

#include <chrono>

#include "core/host/child_process.h"

namespace navo {

namespace {

constexpr std::chrono::milliseconds kCommandLimit{15000};

// Runs a command with its arguments (in a process group of its own, child_process.h); its
// standard output, or nothing when it failed.
bool Run(const std::string& program, const std::vector<std::string>& arguments, std::string& output,
         std::string& error) {
    const CommandResult r = RunCommand(program, arguments, kCommandLimit);
    if (!r.Started) {
        error = program + ": " + r.Error;
        return false;
    }
    if (!r.Finished) {
        error = program + ": no answer";
        return false;
    }
    output = r.Out;
    if (r.ExitCode != 0) {
        const QByteArray why = QByteArray::fromStdString(r.Err).trimmed();
        error = program + ": " +
                (!why.isEmpty()    ? why.toStdString()
                 : r.Signal != 0 ? "ended by signal " + std::to_string(r.Signal)
                                 : "exit code " + std::to_string(r.ExitCode));
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> LpPrinters::Printers() {
    std::string out;
    std::string error;
    std::vector<std::string> names;
    if (!Run("lpstat", {"-e"}, out, error)) return names;
    for (const QByteArray& line : QByteArray::fromStdString(out).split('\n')) {
        const QByteArray name = line.trimmed();
        if (!name.isEmpty()) names.push_back(name.toStdString());
    }
    return names;
}

std::string LpPrinters::CurrentPrinter() {
    if (!currentAsked_) {
        currentAsked_ = true;
        std::string text;
        std::string error;
        // "system default destination: NAME"
        if (Run("lpstat", {"-d"}, text, error)) {
            const QByteArray out = QByteArray::fromStdString(text);
            const qsizetype colon = out.indexOf(':');
            if (colon >= 0 && current_.empty()) current_ = out.mid(colon + 1).trimmed().toStdString();
        }
    }
    return current_;
}

bool LpPrinters::PrintFile(const std::string& printer, const std::string& title, const std::string& path,
                           std::string& error) {
    std::string out;
    return Run("lp", {"-d", printer, "-o", "raw", "-t", title, "--", path}, out, error);
}

}  // namespace navo
