// The display window "Display": the register panel and the instruction at PC across the
// top, the address label and box with the refresh buttons, the address, hex and character
// panes of one page with their scroll bar, and the sixteen bank options, over the display
// model. Its place and the panes' font are kept in the "HexDisplay" section.
#pragma once

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <array>

#include "debugger/hex_display.h"
#include "debugger/ui/rich_text_view.h"
#include "iobus/ui/console_window.h"

class QRadioButton;

namespace navo {

class DisplayWindow : public ConsoleWindow {
    Q_OBJECT
public:
    DisplayWindow(Machine& m, Disassembler& dis, QWidget* parent = nullptr);

    HexDisplay& Model() { return model_; }
    void Load();
    // What the run loop, the main window and the console call while the window is open.
    void RefreshDisplay();
    void RefreshRegDisplay();

signals:
    void closed();

protected:
    void UnloadWindow() override;

private:
    void Build();
    void BuildMenus();
    RichTextView* Pane(RichText& model, const char* name);
    // Key-down and key-press of an editable pane.
    bool PaneKey(QKeyEvent* event, RichTextView* view, bool (HexDisplay::*key)(int));
    void PaneMouse(QMouseEvent* event, bool hexPane);
    // Label, address box, scroll bar, bank colours and instruction box from the model.
    void ShowState();
    void ShowBackgrounds();
    void ArrangePanes();
    void ChooseFont();

    HexDisplay model_;
    RichTextView* registers_;
    QLineEdit* instruction_;
    RichTextView* location_;
    RichTextView* hex_;
    RichTextView* ascii_;
    QTextEdit* floating_;
    QLabel* label_;
    QLineEdit* address_;
    QScrollBar* scroll_;
    QButtonGroup banks_;
    std::array<QRadioButton*, 16> bankOptions_{};
    QMenu* edit_ = nullptr;
    QAction* disassembleSeparator_ = nullptr;
    QAction* disassemble_ = nullptr;
    QAction* allowModify_ = nullptr;
    QAction* ignoreParity_ = nullptr;
    QAction* extendedAscii_ = nullptr;
    QPoint popupAt_;
};

}  // namespace navo
