// The debug console's window: the screen over the console model, the "Options" menu with
// "Font" and "Dump MOD 16", and the place and font kept in the "DebugConsole" section.
// Character keys go to the model, those the desktop composes (a dead key and a letter) too. A
// key that produces no character is the screen's, as in a text box: Delete (the keypad's
// too) removes the selection or the character after the caret, Shift+Delete cuts the
// selection, Ctrl+Delete deletes on to the next word's start and Ctrl+BackSpace back to the
// word's start, where the user put the caret (never a character typed at the end); the other
// keys only move the caret or select. Ctrl+V, and Shift+Insert, the desktop's other paste
// key, type the clipboard's text through the model (its lines run as commands) at the end of the screen,
// a piece at a time between turns of the event loop, so a long paste leaves the window
// answering. A paste is still one edit: the character keys typed while it goes in (Enter,
// BackSpace, Ctrl+X and a further Ctrl+V among them) and the screen's edits wait, in
// order, and are made once it is whole, so the screen holds what they give had the paste
// gone in at once; Ctrl+C, and the copy of Ctrl+X and Shift+Delete, copy what is shown
// selected at once. A selection the user makes meanwhile stays on its text as
// the paste goes on, and a Ctrl+X waiting cuts the text it was pressed on. A key typed
// while a command of the paste waits in a yield asks the command to stop, and ends the
// paste and drops the keys waiting. Closing the window while a command waits in a yield
// only asks the command to stop; the window closes when the command has returned.
#pragma once

#include <QTimer>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "debugger/debug_console.h"
#include "debugger/ui/rich_text_view.h"
#include "iobus/ui/console_window.h"

namespace navo {

class DebugConsoleWindow : public ConsoleWindow {
    Q_OBJECT
public:
    DebugConsoleWindow(Machine& m, Disassembler& dis, MachineControl& control, QWidget* parent = nullptr);

    DebugConsole& Console() { return console_; }
    // Whether a paste goes in, or keys typed during one wait to be made.
    bool Pasting() const { return Busy(); }
    // How long a paste is typed before the event loop turns; a piece at least each time.
    void SetPasteSlice(qint64 milliseconds) { pasteSliceMs_ = milliseconds; }
    // Settings, caption, tab stops and the first prompt.
    void Load();

signals:
    void closed();

protected:
    void UnloadWindow() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A place in the screen's text the user gave, kept on the same characters as the text
    // is edited.
    struct Range {
        int Start = 0, End = 0;
        unsigned Order = 0;  // when the user gave it, among the keys waiting
        void Edited(int position, int removed, int inserted);
    };
    // The screen's own edits, of keys that produce no character.
    enum class ScreenEdit { None, Delete, Cut, DeleteWordForward, DeleteWordBack };
    // A key typed while a paste goes in, made once the paste is whole.
    struct Held {
        int Code = 0;        // the character key's, unless it is the screen's edit
        std::string Pasted;  // Ctrl+V: the clipboard's text when it was pressed
        Range Selection;     // the selection then, which a Ctrl+X cuts
        ScreenEdit Edit = ScreenEdit::None;
    };

    bool Key(QKeyEvent* event);
    // A key that produces no character: Delete, Shift+Delete, Ctrl+Delete and Ctrl+BackSpace
    // are the screen's edits (true), the other keys the view's.
    bool ScreenKey(const QKeyEvent* event);
    // Delete, delete a word or cut the model's selection (its copy made already).
    void Edit(ScreenEdit edit);
    // The model's clipboard keys: Ctrl+C and Ctrl+X copy its selection (unless `copied`
    // already), Ctrl+X cuts it, Ctrl+V starts typing `pasted`.
    void Clipboard(int code, const std::string& pasted, bool copied);
    // A key that waited for a paste.
    void Make(const Held& key);
    // Whether a paste goes in or keys wait for one.
    bool Busy() const { return console_.Pasting() || !held_.empty(); }
    // The selection the user made while a paste goes in, on the model and the view again.
    void Keep();
    // No more of the paste, and no key waiting for it.
    void EndPaste();
    void ChooseFont();
    // Types the paste on for a short while, then lets the event loop turn; once it is whole
    // the keys waiting are made.
    void TypePasted();

    Machine& m_;
    DebugConsole console_;
    RichTextView* screen_;
    QAction* dumpMod16_ = nullptr;
    bool closePending_ = false;
    QTimer pasteClock_;   // the next piece of a paste
    qint64 pasteSliceMs_ = 20;
    bool typing_ = false;  // a piece is being typed (its command may yield)
    std::deque<Held> held_;        // the keys waiting for the paste, oldest first
    std::optional<Range> kept_;    // the selection the user made while the paste goes in
    unsigned order_ = 0;           // counts the user's keys and selections while a paste goes in
};

}  // namespace navo
