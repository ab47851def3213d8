#include "form_perin.h"
#include "qt_perin_prompter.h"

#include <QApplication>

#include "core/host/end_signals.h"
#include "core/host/standard_streams.h"
#include "core/util/ui/end_without_questions.h"
#include "core/util/ui/qt_program.h"

int main(int argc, char** argv)
{
    if (!navo::OpenClosedStandardStreams()) return 1;
    navo::IgnoreBrokenPipes();  // an output file that is a pipe nobody reads fails the conversion
    // An end signal closes the window as the user would, without questions: a conversion
    // under way ends, its output dropped, before the window closes.
    const navo::EndSignals endSignals;
    navo::EndWithoutQuestions end(1);
    const navo::QtProgram program("perin", argc, argv);
    perin::QtPerinPrompter prompter;
    perin::FormPerin window(prompter);
    prompter.SetParent(&window);
    const auto notice = navo::WatchEndSignals(end, [&window] { window.close(); });
    window.show();
    return QApplication::exec();
}
