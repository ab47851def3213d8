#include "mainwindow/ui/main_window_debugger.h"

#include <QApplication>
#include <QWidget>

namespace navo {

MainWindowDebugger::MainWindowDebugger(Machine& m, Disassembler& dis, FrontPanelModel& panel, FileNameService& files,
                                       DebuggerItems items)
    : m_(m), panel_(panel), files_(files) {
    windows_ = std::make_unique<DebuggerWindows>(m, dis, *this, items);
    m_.AttachDebugger(windows_.get());
}

MainWindowDebugger::~MainWindowDebugger() {
    if (m_.Debugger == windows_.get()) m_.AttachDebugger(nullptr);
}

std::vector<std::string> MainWindowDebugger::FormCaptions() {
    std::vector<std::string> captions;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Window || type == Qt::Dialog) captions.push_back(w->windowTitle().toStdString());
    }
    return captions;
}

}  // namespace navo
