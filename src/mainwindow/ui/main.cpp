// Navo, the S-100 microcomputer emulator. The first word of the command line may name
// a settings profile.
#include "core/host/end_signals.h"
#include "core/host/standard_streams.h"
#include "core/util/ui/qt_program.h"
#include "mainwindow/main_texts.h"
#include "mainwindow/ui/navo_application.h"
#include "mainwindow/ui/navo_program.h"

int main(int argc, char* argv[]) {
    if (!navo::OpenClosedStandardStreams()) return 1;
    navo::WriteStandardErrorThroughHostCalls("navo");  // each line named; waits for a reader as outputs do
    navo::IgnoreBrokenPipes();  // a device's host file on a pipe nobody reads fails as its device says
    const navo::QtProgram<navo::NavoApplication> program("navo", argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(navo::texts::kAppTitle));
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return navo::RunNavo(arguments);
}
