// Tolva, the disk parameter calculator: one window; closing it ends the program.
#include <QApplication>

#include "core/host/runtime_folder.h"
#include "core/host/standard_streams.h"
#include "core/util/ui/one_line_fields.h"
#include "tools/diskparams/ui/form_tolva.h"

int main(int argc, char* argv[]) {
    if (!navo::OpenClosedStandardStreams()) return 1;
    navo::ProvideRuntimeFolder("tolva");  // before Qt asks for it
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolva"));
    navo::KeepFieldsToOneLine();
    tolva::FormTolva form;
    form.show();
    return QApplication::exec();
}
