// The breakpoint editor's window "Breakpoints": a fixed grid of the four breakpoints, four
// data points and four I/O points with their text boxes and check boxes, the all-ports
// boxes and "Disable All", over the editor model, which writes the machine's stop tables.
// Its place is kept in the "BreakPoints" section.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <array>

#include "debugger/breakpoint_editor.h"
#include "iobus/ui/console_window.h"

namespace navo {

class BreakpointWindow : public ConsoleWindow {
    Q_OBJECT
public:
    explicit BreakpointWindow(Machine& m, QWidget* parent = nullptr);

    void Load();
    QCheckBox* Box(BreakBox box, int row) const { return checks_[static_cast<std::size_t>(box)][static_cast<std::size_t>(row)]; }
    QLineEdit* Text(BreakText box, int row) const { return texts_[static_cast<std::size_t>(box)][static_cast<std::size_t>(row)]; }

signals:
    void closed();

protected:
    void UnloadWindow() override;

private:
    void Build();
    // Every control again from the model.
    void Show();

    BreakpointEditor editor_;
    std::array<std::array<QCheckBox*, 4>, kBreakBoxCount> checks_{};
    std::array<std::array<QLineEdit*, 4>, kBreakTextCount> texts_{};
    QCheckBox* inAll_ = nullptr;
    QCheckBox* outAll_ = nullptr;
};

}  // namespace navo
