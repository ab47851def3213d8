#include "debugger/ui/debug_console_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>

#include <algorithm>
#include <cstdlib>

#include "core/util/windows1252.h"
#include "debugger/console_texts.h"
#include "debugger/ui/window_font.h"
#include "iobus/ui/stored_font.h"

namespace navo {

namespace {

constexpr const char* kSection = "DebugConsole";
constexpr int kCopyKey = 3, kPasteKey = 22, kCutKey = 24;
// A paste is typed in pieces of at most this many characters.
constexpr std::size_t kPasteChars = 16384;

// The clipboard's text in the screen code page, its line ends as pasted.
std::string ClipboardText() {
    QString text = QApplication::clipboard()->text();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return Utf8ToWindows1252(text.toStdString());
}

}  // namespace

DebugConsoleWindow::DebugConsoleWindow(Machine& m, Disassembler& dis, MachineControl& control, QWidget* parent)
    : ConsoleWindow(m.Host, parent), m_(m), console_(m, dis, control) {
    setObjectName(QStringLiteral("formDebugConsole"));
    setAttribute(Qt::WA_DeleteOnClose);
    screen_ = new RichTextView(console_.Screen, this);
    screen_->setObjectName(QStringLiteral("txtScreen"));
    screen_->KeyHandler = [this](QKeyEvent* e) { return Key(e); };
    screen_->TabIsAKey = true;
    setCentralWidget(screen_);
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    AddItem(options, "Font", "mnuFont", [this] { ChooseFont(); });
    dumpMod16_ = AddItem(options, "Dump MOD 16", "mnuDumpMOD16", [this] {
        console_.ToggleDumpMod16();
        dumpMod16_->setChecked(console_.DumpMod16);
    }, true);
    // About 418 by 259 pixels of screen.
    resize(418, 259 + menuBar()->sizeHint().height());
    pasteClock_.setSingleShot(true);
    pasteClock_.setInterval(0);
    connect(&pasteClock_, &QTimer::timeout, this, &DebugConsoleWindow::TypePasted);
    console_.Screen.Edited = [this](int position, int removed, int inserted) {
        if (kept_) kept_->Edited(position, removed, inserted);
        for (Held& key : held_) key.Selection.Edited(position, removed, inserted);
    };
    screen_->CaretMoved = [this] {
        if (!Busy()) return;
        const RichText& screen = console_.Screen;
        kept_ = Range{screen.SelStart(), screen.SelStart() + screen.SelLength(), ++order_};
    };
}

void DebugConsoleWindow::Range::Edited(int position, int removed, int inserted) {
    // A start in removed text moves to the first character after it, an end to the last one
    // before it; text put in where the range starts goes before it, where it ends after it.
    const int changed = inserted - removed;
    if (Start >= position + removed) Start += changed;
    else if (Start >= position) Start = position + inserted;
    if (End > position + removed) End += changed;
    else if (End > position) End = position;
    End = std::max(End, Start);
}

void DebugConsoleWindow::Load() {
    setWindowTitle(QString::fromStdString(m_.ProfileName + console_texts::kCaptionSuffix));
    const QFont designed = DesignedPaneFont();
    screen_->setFont(WithStoredFont(designed, ReadStoredFont(host_, kSection)));
    RestorePlacement(kSection, true);
    // The tab stops stay at the designed font's columns whatever font the screen gets.
    screen_->SetTabColumns({17, 26, 33, 43, 53, 63}, designed);
    console_.Load();
    dumpMod16_->setChecked(console_.DumpMod16);
    screen_->SyncCursor();
}

void DebugConsoleWindow::ChooseFont() {
    QFont font = screen_->font();
    if (ChooseStoredFont(host_, kSection, font, this)) screen_->setFont(font);
}

bool DebugConsoleWindow::Key(QKeyEvent* event) {
    int code = CharacterCodeOf(*event);
    // Shift+Insert is the desktop's other paste key.
    if (code < 0 && event->matches(QKeySequence::Paste)) code = kPasteKey;
    if (code < 0) return ScreenKey(event);
    // Copy and cut act where the user put the caret; everything else at the end.
    screen_->SelectionToModel();
    RichText& screen = console_.Screen;
    if (console_.CommandRunning) {
        // A command waits in a yield: the key asks it to stop, and stops a paste with it.
        console_.KeyPress(code);
        EndPaste();
    } else if (Busy()) {
        Held key{code, {}, {screen.SelStart(), screen.SelStart() + screen.SelLength(), ++order_}};
        // What is shown selected leaves at once, and the clipboard is read when the key is
        // pressed, so that the clipboard's keys take turns as the user pressed them.
        if ((code == kCopyKey || code == kCutKey) && screen.SelLength() > 0)
            QApplication::clipboard()->setText(CopiedText(screen.SelText()));
        if (code == kPasteKey) key.Pasted = ClipboardText();
        held_.push_back(std::move(key));
    } else if (console_.KeyPress(code) == DebugConsole::KeyResult::Clipboard) {
        Clipboard(code, code == kPasteKey ? ClipboardText() : std::string(), false);
        if (console_.Pasting()) TypePasted();
    }
    Keep();
    screen_->SyncCursor();
    if (closePending_ && !console_.CommandRunning) close();
    return true;
}

bool DebugConsoleWindow::ScreenKey(const QKeyEvent* event) {
    // As in a text box, where the user put the caret (Ctrl+X is a character key, the console's
    // cut; Shift+Delete is the box's).
    const ScreenEdit edit = event->matches(QKeySequence::Delete)              ? ScreenEdit::Delete
                            : event->matches(QKeySequence::Cut)               ? ScreenEdit::Cut
                            : event->matches(QKeySequence::DeleteEndOfWord)   ? ScreenEdit::DeleteWordForward
                            : event->matches(QKeySequence::DeleteStartOfWord) ? ScreenEdit::DeleteWordBack
                                                                              : ScreenEdit::None;
    if (edit == ScreenEdit::None) return false;
    screen_->SelectionToModel();
    RichText& screen = console_.Screen;
    // What is shown selected leaves at once, as with Ctrl+X.
    if (edit == ScreenEdit::Cut && screen.SelLength() > 0)
        QApplication::clipboard()->setText(CopiedText(screen.SelText()));
    if (Busy()) held_.push_back(Held{-1, {}, {screen.SelStart(), screen.SelStart() + screen.SelLength(), ++order_}, edit});
    else Edit(edit);
    Keep();
    screen_->SyncCursor();
    return true;
}

void DebugConsoleWindow::Edit(ScreenEdit edit) {
    RichText& screen = console_.Screen;
    if (edit == ScreenEdit::Delete) return screen.DeleteNext();
    if (screen.SelLength() == 0 && edit != ScreenEdit::Cut) {
        // A word key removes the selection, else what it reaches from the caret.
        const int caret = screen.SelStart();
        const int to = WordDeletionEnd(screen.Text(), caret, edit == ScreenEdit::DeleteWordForward);
        screen.Select(std::min(caret, to), std::abs(to - caret));
    }
    if (screen.SelLength() > 0) screen.ReplaceSelection("");
}

void DebugConsoleWindow::Clipboard(int code, const std::string& pasted, bool copied) {
    RichText& screen = console_.Screen;
    if (code == kPasteKey) {
        screen.SelColour = kBlack;
        console_.Paste(pasted);
        return;
    }
    if (!copied && screen.SelLength() > 0) QApplication::clipboard()->setText(CopiedText(screen.SelText()));
    if (code == kCutKey) screen.ReplaceSelection("");
}

void DebugConsoleWindow::Make(const Held& key) {
    RichText& screen = console_.Screen;
    // The key comes after the selection kept: the selection was the key's, and the key ends it.
    if (kept_ && kept_->Order < key.Selection.Order) kept_.reset();
    screen.Select(key.Selection.Start, key.Selection.End - key.Selection.Start);
    if (key.Edit != ScreenEdit::None) return Edit(key.Edit);
    if (console_.KeyPress(key.Code) == DebugConsole::KeyResult::Clipboard) Clipboard(key.Code, key.Pasted, true);
}

void DebugConsoleWindow::Keep() {
    if (!kept_) return;
    console_.Screen.Select(kept_->Start, kept_->End - kept_->Start);
    if (!Busy()) kept_.reset();
}

void DebugConsoleWindow::EndPaste() {
    console_.EndPaste();
    held_.clear();
    kept_.reset();
}

void DebugConsoleWindow::TypePasted() {
    if (typing_) return;  // a command of the paste waits in a yield
    typing_ = true;
    QElapsedTimer slice;
    slice.start();
    while (!closePending_) {
        if (!console_.TypePasted(kPasteChars)) {
            if (console_.Pasting() || held_.empty()) break;
            // The paste is whole: the keys that waited for it, in turn; a Ctrl+V among them
            // starts the next paste, and those after it wait on.
            const Held key = std::move(held_.front());
            held_.pop_front();
            Make(key);
        }
        if (slice.elapsed() >= pasteSliceMs_) break;
    }
    typing_ = false;
    if (closePending_) {
        EndPaste();
        if (!console_.CommandRunning) close();
        return;
    }
    Keep();
    screen_->SyncCursor();
    if (Busy()) pasteClock_.start();
}

void DebugConsoleWindow::closeEvent(QCloseEvent* event) {
    if (console_.CommandRunning) {
        // The command waits in a yield: it is asked to stop, and the window closes after it.
        closePending_ = true;
        console_.RequestAbort();
        event->ignore();
        return;
    }
    EndPaste();
    ConsoleWindow::closeEvent(event);
}

void DebugConsoleWindow::UnloadWindow() {
    SavePlacement(kSection, true);
    emit closed();
}

}  // namespace navo
