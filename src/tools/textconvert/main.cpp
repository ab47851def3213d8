#include "form_perin.h"
#include "qt_perin_prompter.h"

#include <QApplication>

#include "core/host/runtime_folder.h"
#include "core/host/standard_streams.h"

int main(int argc, char** argv)
{
    if (!navo::OpenClosedStandardStreams()) return 1;
    navo::ProvideRuntimeFolder("perin");  // before Qt asks for it
    QApplication app(argc, argv);
    perin::QtPerinPrompter prompter;
    perin::FormPerin window(prompter);
    prompter.SetParent(&window);
    window.show();
    return app.exec();
}
