// The debug console's window: the screen over the console model, the "Options" menu with
// "Font" and "Dump MOD 16", and the place and font kept in the "DebugConsole" section.
// Character keys go to the model; the other keys only move the caret. Ctrl+V types the
// clipboard's text through the model (its lines run as commands), a piece at a time
// between turns of the event loop, so a long paste leaves the window answering; any other
// character key typed meanwhile (but Ctrl+C) ends it. Closing the window while a command
// waits in a yield only asks the command to stop; the window closes when the command has
// returned.
#pragma once

#include <QTimer>
#include <memory>

#include "debugger/debug_console.h"
#include "debugger/ui/rich_text_view.h"
#include "iobus/ui/console_window.h"

namespace navo {

class DebugConsoleWindow : public ConsoleWindow {
    Q_OBJECT
public:
    DebugConsoleWindow(Machine& m, Disassembler& dis, MachineControl& control, QWidget* parent = nullptr);

    DebugConsole& Console() { return console_; }
    // Settings, caption, tab stops and the first prompt.
    void Load();
    // The character code a key event stands for, or -1 for a key without one.
    static int CharacterCode(const QKeyEvent* event);

signals:
    void closed();

protected:
    void UnloadWindow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool Key(QKeyEvent* event);
    void ChooseFont();
    // Types the paste on for a short while, then lets the event loop turn.
    void TypePasted();

    Machine& m_;
    DebugConsole console_;
    RichTextView* screen_;
    QAction* dumpMod16_ = nullptr;
    bool closePending_ = false;
    QTimer pasteClock_;   // the next piece of a paste
    bool typing_ = false;  // a piece is being typed (its command may yield)
};

}  // namespace navo
