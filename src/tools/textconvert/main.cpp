#include "form_perin.h"
#include "qt_perin_prompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    perin::QtPerinPrompter prompter;
    perin::FormPerin window(prompter);
    prompter.SetParent(&window);
    window.show();
    return app.exec();
}
