// Tolva, the disk parameter calculator: one window; closing it ends the program.
#include <QApplication>

#include "core/host/standard_streams.h"
#include "core/util/ui/qt_program.h"
#include "tools/diskparams/ui/form_tolva.h"

int main(int argc, char* argv[]) {
    if (!navo::OpenClosedStandardStreams()) return 1;
    const navo::QtProgram program("tolva", argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolva"));
    tolva::FormTolva form;
    form.show();
    return QApplication::exec();
}
