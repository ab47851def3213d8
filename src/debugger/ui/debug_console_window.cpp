#include "debugger/ui/debug_console_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>

#include "core/util/windows1252.h"
#include "debugger/console_texts.h"
#include "debugger/ui/window_font.h"
#include "iobus/ui/stored_font.h"

namespace navo {

namespace {

constexpr const char* kSection = "DebugConsole";
constexpr int kCopyKey = 3, kPasteKey = 22, kCutKey = 24;
// A paste is typed this long at a time, in pieces of at most this many characters.
constexpr qint64 kPasteSliceMs = 20;
constexpr std::size_t kPasteChars = 16384;

}  // namespace

DebugConsoleWindow::DebugConsoleWindow(Machine& m, Disassembler& dis, MachineControl& control, QWidget* parent)
    : ConsoleWindow(m.Host, parent), m_(m), console_(m, dis, control) {
    setObjectName(QStringLiteral("formDebugConsole"));
    setAttribute(Qt::WA_DeleteOnClose);
    screen_ = new RichTextView(console_.Screen, this);
    screen_->setObjectName(QStringLiteral("txtScreen"));
    screen_->KeyHandler = [this](QKeyEvent* e) { return Key(e); };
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

int DebugConsoleWindow::CharacterCode(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return mods == Qt::ControlModifier ? 10 : 13;
    if (key == Qt::Key_Backspace) return 8;
    if (key == Qt::Key_Tab) return 9;
    if (key == Qt::Key_Escape) return 27;
    if (mods == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
    const QString text = event->text();
    if (text.isEmpty() || mods != Qt::NoModifier) return -1;
    const std::string code = ToScreenText(text.left(1));
    if (code.size() != 1 || static_cast<unsigned char>(code[0]) < 32) return -1;
    return static_cast<unsigned char>(code[0]);
}

bool DebugConsoleWindow::Key(QKeyEvent* event) {
    const int code = CharacterCode(event);
    if (code < 0) return false;
    if (code != kCopyKey) console_.EndPaste();
    // Copy and cut act where the user put the caret; everything else at the end.
    screen_->SelectionToModel();
    if (console_.KeyPress(code) == DebugConsole::KeyResult::Clipboard) {
        RichText& screen = console_.Screen;
        if (code == kPasteKey) {
            screen.SelColour = kBlack;
            QString text = QApplication::clipboard()->text();
            text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
            console_.Paste(Utf8ToWindows1252(text.toStdString()));
            TypePasted();
        } else {
            if (screen.SelLength() > 0) QApplication::clipboard()->setText(CopiedText(screen.SelText()));
            if (code == kCutKey) screen.ReplaceSelection("");
        }
    }
    screen_->SyncCursor();
    if (closePending_ && !console_.CommandRunning) close();
    return true;
}

void DebugConsoleWindow::TypePasted() {
    if (typing_) return;  // a command of the paste waits in a yield
    typing_ = true;
    QElapsedTimer slice;
    slice.start();
    while (!closePending_ && console_.TypePasted(kPasteChars) && slice.elapsed() < kPasteSliceMs) {
    }
    typing_ = false;
    if (closePending_) {
        console_.EndPaste();
        if (!console_.CommandRunning) close();
    } else if (console_.Pasting()) {
        pasteClock_.start();
    }
}

void DebugConsoleWindow::closeEvent(QCloseEvent* event) {
    if (console_.CommandRunning) {
        // The command waits in a yield: it is asked to stop, and the window closes after it.
        closePending_ = true;
        console_.RequestAbort();
        event->ignore();
        return;
    }
    console_.EndPaste();
    ConsoleWindow::closeEvent(event);
}

void DebugConsoleWindow::UnloadWindow() {
    SavePlacement(kSection, true);
    emit closed();
}

}  // namespace navo
