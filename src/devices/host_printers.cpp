#include "devices/host_printers.h"

#include <QProcess>

namespace navo {

namespace {

constexpr int kCommandTimeoutMs = 15000;

// Runs a command with its arguments; its standard output, or nothing when it failed.
bool Run(const QString& program, const QStringList& arguments, const QByteArray& input, QByteArray& output,
         std::string& error) {
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForStarted(kCommandTimeoutMs)) {
        error = program.toStdString() + ": " + p.errorString().toStdString();
        return false;
    }
    if (!input.isEmpty()) p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(kCommandTimeoutMs)) {
        p.kill();
        p.waitForFinished();
        error = program.toStdString() + ": no answer";
        return false;
    }
    output = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QByteArray why = p.readAllStandardError().trimmed();
        error = program.toStdString() + ": " +
                (why.isEmpty() ? "exit code " + std::to_string(p.exitCode()) : why.toStdString());
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> LpPrinters::Printers() {
    QByteArray out;
    std::string error;
    std::vector<std::string> names;
    if (!Run("lpstat", {"-e"}, {}, out, error)) return names;
    for (const QByteArray& line : out.split('\n')) {
        const QByteArray name = line.trimmed();
        if (!name.isEmpty()) names.push_back(name.toStdString());
    }
    return names;
}

std::string LpPrinters::CurrentPrinter() {
    if (!currentAsked_) {
        currentAsked_ = true;
        QByteArray out;
        std::string error;
        // "system default destination: NAME"
        if (Run("lpstat", {"-d"}, {}, out, error)) {
            const int colon = out.indexOf(':');
            if (colon >= 0 && current_.empty()) current_ = out.mid(colon + 1).trimmed().toStdString();
        }
    }
    return current_;
}

bool LpPrinters::PrintFile(const std::string& printer, const std::string& title, const std::string& path,
                           std::string& error) {
    QByteArray out;
    return Run("lp",
               {"-d", QString::fromStdString(printer), "-o", "raw", "-t", QString::fromStdString(title), "--",
                QString::fromStdString(path)},
               {}, out, error);
}

}  // namespace navo
