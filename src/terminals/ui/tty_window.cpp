/*
 * Shows one TTY console in a read-only text control and passes keys and menu commands to it. Model
 * changes arrive through ModelChanged, which only starts a single-shot timer; its timeout runs
 * SyncNow, which brings the text and the check marks up to date in one go. Keys take the other
 * direction: the event filter on the page catches them and Key hands them to the console, whose
 * reply comes back as a model change. Menu items call the console and then sync at once. The
 * console holds a pointer to this view from the end of the constructor to the destructor.
 */
#include "terminals/ui/tty_window.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include "core/util/ui/typed_keys.h"
#include "iobus/ui/stored_font.h"
#include "terminals/char_table.h"
#include "terminals/ui/key_mapping.h"

namespace navo {

namespace {

// The length is passed explicitly, so a zero character in the text does not end the string early.
QString TextOf(const std::string& bytes) {
    const std::u16string text = TextOfBytes(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TtyWindow::TtyWindow(TtyConsole& console, Platform& host, QWidget* parent)
    : ConsoleWindow(host, parent), console_(console) {
    setObjectName(QStringLiteral("formTerminal") + QString::number(console.DeviceNumber));
    page_ = new QPlainTextEdit(this);
    page_->setObjectName(QStringLiteral("txtScreen"));
    page_->setReadOnly(true);
    // setReadOnly picks interaction flags of its own, so this call has to come after it or the
    // keyboard selection would be lost.
    page_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The desktop's input method composes characters (a dead key and a letter) for the guest.
    page_->setAttribute(Qt::WA_InputMethodEnabled, true);
    // SyncPage edits the document for all output; with undo on, the control would keep a record of
    // those edits.
    page_->setUndoRedoEnabled(false);
    page_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    // A teletype's text needs no shaping; laying it out without saves most of the cost.
    font.setStyleStrategy(QFont::PreferNoShaping);
    page_->setFont(font);
    page_->installEventFilter(this);
    setCentralWidget(page_);
    resize(640, 400);
    BuildMenus();
    frame_.setSingleShot(true);
    frame_.setInterval(kFrameMs);
    connect(&frame_, &QTimer::timeout, this, &TtyWindow::SyncNow);
    // Comes last because a sync uses the page, the menu actions and the timer made above.
    console_.SetView(this);
}

TtyWindow::~TtyWindow() { console_.SetView(nullptr); }

// The lambdas capture c by reference, which binds the console itself and not the local name, so
// they stay valid after this method returns.
void TtyWindow::BuildMenus() {
    TtyConsole& c = console_;
    QMenuBar* bar = menuBar();
    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("mnuTools"));
    AddItem(edit, "Clear", "mnuToolsClear", [&c] { c.Clear(); });
    edit->addSeparator();
    AddItem(edit, "Paste as Input", "mnuPasteInput", [&c] {
        const QString text = QGuiApplication::clipboard()->text();
        // The view does not own its characters; the local text keeps them alive during the call.
        c.PasteAsInput(BytesOfText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                        static_cast<std::size_t>(text.size()))));
    });

    QMenu* options = bar->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    AddItem(options, "Font ...", "mnuFont", [this] { ChooseFont(); });
    options->addSeparator();
    AddItem(options, "Set Tabs ...", "mnuSetTabs", [&c] { c.SetTabsCommand(); });
    options->addSeparator();
    showControls_ = AddItem(options, "Show Control Characters", "mnuShowCNTR", [&c] { c.ToggleShowControlCharacters(); }, true);
    inHex_ = AddItem(options, "In Hex", "mnuInHex", [&c] { c.ToggleInHex(); }, true);
    options->addSeparator();
    ripCRLFs_ = AddItem(options, "Remove Extra CRLFs", "mnuOptionsRipCRLFs", [&c] { c.ToggleRemoveExtraCRLFs(); }, true);

    QMenu* settings = bar->addMenu(QStringLiteral("Settings"));
    settings->setObjectName(QStringLiteral("mnuSettings"));
    QMenu* newline = settings->addMenu(QStringLiteral("Newline"));
    crNewline_ = AddItem(newline, "CR", "mnuCRisNewline", [&c] { c.SetNewlineIs(0); }, true);
    lfNewline_ = AddItem(newline, "LF", "mnuLFisNewline", [&c] { c.SetNewlineIs(1); }, true);
    settings->addSeparator();
    noWrap_ = AddItem(settings, "No Wrap", "mnuNoWrap", [&c] { c.ToggleNoWrap(); }, true);
    settings->addSeparator();
    AddItem(settings, "80 Columns", "mnu80Columns", [&c] { c.SetLineLength(80); });
    AddItem(settings, "132 Columns", "mnu132Columns", [&c] { c.SetLineLength(132); });
    AddItem(settings, "Custom Line Length ...", "mnuCustomLineLength", [&c] { c.CustomLineLengthCommand(); });
    settings->addSeparator();
    line_ = AddLineMenus(settings, [&c](bool a) { c.SetAscii(a); }, [&c](int p) { c.SetParity(p); });
    settings->addSeparator();
    AddItem(settings, "I/O Properties ...", "mnuIOProps", [&c] { c.IOPropertiesCommand(); });

    // Runs after the menus are built, since findChildren sees only actions that already exist. Qt
    // flips a checkable item by itself on a click, so clicking the newline choice already in force
    // would clear its mark; the sync sets it again from the console's state.
    for (QAction* a : findChildren<QAction*>()) connect(a, &QAction::triggered, this, &TtyWindow::SyncNow);
}

void TtyWindow::SyncMenus() {
    ShowLineChecks(line_, console_.Line.Ascii, console_.Line.Parity);
    // setChecked does not emit triggered, so setting the marks does not lead back into SyncNow.
    showControls_->setChecked(console_.ShowControlCharacters);
    inHex_->setChecked(console_.InHex);
    ripCRLFs_->setChecked(console_.RemoveExtraCRLFs);
    // A value other than 0 or 1 leaves the items as they were.
    if (console_.NewlineIs == 0 || console_.NewlineIs == 1) {
        crNewline_->setChecked(console_.NewlineIs == 0);
        lfNewline_->setChecked(console_.NewlineIs == 1);
    }
    noWrap_->setChecked(console_.NoWrap);
}

// shownFront_ and shownEnd_ count from the start of the page's output, so a position in the
// control is the count minus shownFront_; this relies on one document position per page character.
// Example: the control holds 100 to 180, the front moves to 120, the low water is 170 and the end
// 200. Twenty characters go from the front, keep is 170, the text from position 50 on is removed,
// and the tail from 170 is appended.
void TtyWindow::SyncPage() {
    TtyPage& p = console_.Page();
    QTextDocument* doc = page_->document();
    QTextCursor cursor(doc);
    // What was cut from the page's front.
    if (p.ShownFront() > shownFront_) {
        // The cut may reach past what the control holds. With 0 to 50 held and a new front of 80,
        // only 50 characters are removed, and both counts then become 80 for an empty control.
        const uint64_t drop = std::min<uint64_t>(p.ShownFront() - shownFront_, shownEnd_ - shownFront_);
        if (drop > 0) {
            cursor.setPosition(0);
            cursor.setPosition(static_cast<int>(drop), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        shownFront_ = p.ShownFront();
        shownEnd_ = std::max(shownEnd_, shownFront_);
    }
    // What a backspace took from the end.
    const uint64_t keep = std::max(std::min(shownEnd_, p.ShownLowWater()), shownFront_);
    // Text past the low water is replaced even when the page's end is back where it was, as after
    // a backspace and a new character.
    if (keep < shownEnd_) {
        cursor.setPosition(static_cast<int>(keep - shownFront_));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    const std::string tail = p.ShownTail(keep);
    if (!tail.empty()) {
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(TextOf(tail));
    }
    shownEnd_ = p.ShownEnd();
    // Must follow the reads of the low water and the tail above, which describe the change since
    // the last sync.
    p.MarkShown();
    // The caret goes to the end of the page, which scrolls to it.
    QTextCursor end = page_->textCursor();
    // textCursor returns a copy, so the moved cursor has to be set back. The move does not keep
    // the anchor, so a selection ends here.
    end.movePosition(QTextCursor::End);
    page_->setTextCursor(end);
    page_->ensureCursorVisible();
}

void TtyWindow::SyncNow() {
    // A direct call from a menu or ShowWindow also covers the frame that was pending, so that one
    // is cancelled.
    frame_.stop();
    console_.ViewSynced();
    SyncPage();
    SyncMenus();
}

void TtyWindow::ModelChanged() {
    // Starting an active timer would begin its 16 ms again, and steady output could then put off
    // the update without end. Left running, it shows a burst of changes together.
    if (!frame_.isActive()) frame_.start();
}

void TtyWindow::Beep() { QApplication::beep(); }

void TtyWindow::ShowWindow() {
    // Title, font and placement are loaded only when the window was hidden; a visible one stays
    // where the user put it and just comes to the front. The sync comes before show, so the window
    // opens with current text.
    if (!isVisible()) {
        setWindowTitle(QString::fromStdString(console_.Caption()));
        page_->setFont(WithStoredFont(page_->font(), console_.Font()));
        RestorePlacement(console_.SettingsSection, true);
        SyncNow();
    }
    show();
    raise();
    activateWindow();
    page_->setFocus();
}

void TtyWindow::ChooseFont() {
    QFont font = page_->font();
    if (ChooseStoredFont(host_, console_.SettingsSection, font, this)) page_->setFont(font);
}

bool TtyWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_ && event->type() == QEvent::InputMethod) {
        // What the desktop composes is typed as the keys that type it; a selectable page
        // would otherwise put it in its text, which the guest never got.
        TypeComposedText(*static_cast<QInputMethodEvent*>(event), [this](QKeyEvent* key) { Key(*key); });
        event->accept();
        return true;
    }
    // Only key presses and shortcut queries on the page are handled below; the base class gets the
    // rest.
    if (watched != page_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return ConsoleWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Index 2 is Ctrl alone, so Ctrl with Shift or Alt does not count here.
    const bool ctrlLetter = ModifierIndexOf(*key) == 2 && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z;
    // Qt sends this query before it tries shortcuts. When it is accepted, the key arrives as an
    // ordinary KeyPress and so reaches Key below.
    if (event->type() == QEvent::ShortcutOverride) {
        // Ctrl+C and the like are the guest's, not the page's.
        if (ctrlLetter || key->key() == Qt::Key_Delete || CharacterOf(*key) >= 0) event->accept();
        return false;
    }
    return Key(*key);
}

bool TtyWindow::Key(const QKeyEvent& key) {
    int keyCode = VirtualKeyOf(key);
    const bool isDelete = key.key() == Qt::Key_Delete;
    console_.KeyDown(keyCode, ModifierIndexOf(key));
    // CharacterOf gives -1 for Delete, so without this return it would be treated like a
    // navigation key below.
    if (isDelete) return true;
    int ch = CharacterOf(key);
    // Read after KeyDown, so a CtrlLetter set there counts. Such a key may have no character of
    // its own, and 0 lets KeyPress run all the same.
    if (ch < 0 && console_.CtrlLetter != -1) ch = 0;
    if (ch < 0) return false;  // navigation keys move about the page
    console_.KeyPress(ch);
    return true;  // a character never reaches the page
}

void TtyWindow::Activated() { console_.Activate(); }

void TtyWindow::UnloadWindow() {
    // Makes a second call harmless to the stored placement, which is saved before the console
    // unloads.
    if (!console_.Loaded()) return;
    SavePlacement(console_.SettingsSection, true);
    console_.Unload();
}

}  // namespace navo
