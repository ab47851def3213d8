/*
 * Puts the HexDisplay model on screen and passes the user's input to it. The panes are views on
 * the model's own texts, while the address, bank, scroll bar and instruction controls are filled
 * from its fields by ShowState. A control's handler changes the model first and then calls
 * ShowState, so the model stays the one source of what is shown. Where the model may rewrite the
 * memory texts, the three memory panes are detached before the call and attached again after it.
 * Load must run after construction, as it fills the model, sizes the panes and restores the font
 * and place.
 */
#include "debugger/ui/display_window.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/util/ui/text_box_colours.h"
#include "core/util/ui/typed_keys.h"
#include "debugger/ui/window_font.h"
#include "iobus/ui/stored_font.h"

namespace navo {

namespace {

constexpr const char* kSection = "HexDisplay";
const QColor kModifyBackground(255, 230, 220);

// Changes only the Base role of a copy of the widget's palette, so the other colours, such as the
// instruction box's purple text, stay.
void SetBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

// The width of `columns` characters and the height of `rows` lines of a pane, frame included.
QSize PaneSize(const QTextEdit* pane, int columns, int rows) {
    // The margin counts the document's margin and the frame on both sides: with a document margin
    // of 4 and a frame of 1 it is 2 * 4 + 2 * 1 = 10, so 16 lines need 16 line spacings plus 10
    // pixels. The width is measured with W, a wide letter, and has 2 pixels to spare.
    const QFontMetrics fm(pane->font());
    const int margin = static_cast<int>(2 * pane->document()->documentMargin()) + 2 * pane->frameWidth();
    return {fm.horizontalAdvance(QString(columns, QLatin1Char('W'))) + margin + 2, fm.lineSpacing() * rows + margin};
}

// A disassembled line with its tabs out to the instruction box's stops at 10, 19 and 26
// characters: the one-line boxes have no tab stops of their own.
QString WithTabStops(const std::string& line) {
    // The stops are columns counted from 0. A tab after 4 characters goes to column 10 with 6
    // spaces; two characters later, at 12, the next tab goes to 19 with 7.
    static constexpr std::size_t kStops[] = {10, 19, 26};
    std::string out;
    for (char c : line) {
        if (c != '\t') {
            out += c;
            continue;
        }
        // Past the last stop a tab becomes a single space. The test below is strict, so a tab at
        // column 10 exactly goes on to 19, and each tab adds at least one space.
        std::size_t next = out.size() + 1;
        for (std::size_t stop : kStops) {
            if (stop > out.size()) {
                next = stop;
                break;
            }
        }
        out.append(next - out.size(), ' ');
    }
    // Converted only at the end, so the columns above are counted in the line's own bytes and not
    // in those of a converted text.
    return FromScreenText(out);
}

// The code of the character a key types into a pane, or -1 for none (CharacterCodeOf). A key
// with Ctrl, Alt or Meta types nothing: Ctrl+C and Ctrl+A are the pane's copy and select
// all, Ctrl+V, Ctrl+X and the rest do nothing there. A printable character of AltGr, which
// some platforms report as Ctrl+Alt, is typed. Delete types nothing either (Shift+Delete is
// cut).
int TypedCode(const QKeyEvent& event) {
    // Shift is left out of the mask, so a shifted letter goes straight to CharacterCodeOf, as does
    // a key with no modifier.
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::NoModifier && TypedCharacter(event).isEmpty()) return -1;
    return CharacterCodeOf(event);
}

}  // namespace

// Only builds the widgets and menus; the model's contents and the stored settings wait for Load.
// Closing deletes the window, so a holder needs a pointer that notices this, as the QPointer in
// DebuggerWindows does.
DisplayWindow::DisplayWindow(Machine& m, Disassembler& dis, QWidget* parent)
    : ConsoleWindow(m.Host, parent), model_(m, dis) {
    setObjectName(QStringLiteral("formNavoDisplay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Display"));
    Build();
    BuildMenus();
}

// Makes a view on one of the model's texts, without scroll bars because ArrangePanes sizes each
// pane to its full content. Every caret move it reports runs ShowState, so the controls are read
// from the model again.
RichTextView* DisplayWindow::Pane(RichText& model, const char* name) {
    auto* view = new RichTextView(model, this);
    view->setObjectName(QString::fromLatin1(name));
    view->setFont(DesignedPaneFont(9));
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->CaretMoved = [this] { ShowState(); };
    return view;
}

void DisplayWindow::Build() {
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);

    auto* top = new QGridLayout;
    registers_ = Pane(model_.Registers, "txtRegDisp");
    // Replaces the size 9 font set by Pane. Load and ChooseFont set the stored font on the three
    // memory panes only, so the registers keep this one.
    registers_->setFont(DesignedPaneFont());
    registers_->KeyHandler = [this](QKeyEvent* e) { return PaneKey(e, registers_, &HexDisplay::RegisterKey); };
    registers_->MousePressed = [this](QMouseEvent* e) { PaneMouse(e, false); };
    instruction_ = new QLineEdit(central);
    instruction_->setObjectName(QStringLiteral("txtInstruction"));
    instruction_->setReadOnly(true);
    instruction_->setFont(DesignedPaneFont());
    QPalette purple = instruction_->palette();
    purple.setColor(QPalette::Text, QColor(128, 0, 128));
    instruction_->setPalette(purple);
    label_ = new QLabel(central);
    label_->setObjectName(QStringLiteral("lblAddress"));
    label_->setMinimumWidth(48);
    address_ = new QLineEdit(QStringLiteral("0000"), central);
    address_->setObjectName(QStringLiteral("txtAddress"));
    address_->setMaximumWidth(64);
    auto* refreshDisplay = new QPushButton(QStringLiteral("Refresh Display"), central);
    refreshDisplay->setObjectName(QStringLiteral("cmdRefreshDisp"));
    auto* refreshRegisters = new QPushButton(QStringLiteral("Refresh Registers"), central);
    refreshRegisters->setObjectName(QStringLiteral("cmdRefreshReg"));
    top->addWidget(registers_, 0, 0, 2, 1);
    top->addWidget(instruction_, 2, 0);
    auto* addressRow = new QHBoxLayout;
    addressRow->addWidget(label_);
    addressRow->addWidget(address_);
    top->addLayout(addressRow, 0, 1);
    top->addWidget(refreshDisplay, 1, 1);
    top->addWidget(refreshRegisters, 2, 1);
    outer->addLayout(top);

    auto* page = new QHBoxLayout;
    page->setSpacing(0);
    location_ = Pane(model_.Location, "txtLocation");
    hex_ = Pane(model_.Hex, "txtDisplay");
    ascii_ = Pane(model_.Ascii, "txtAscii");
    hex_->KeyHandler = [this](QKeyEvent* e) { return PaneKey(e, hex_, &HexDisplay::HexKey); };
    ascii_->KeyHandler = [this](QKeyEvent* e) { return PaneKey(e, ascii_, &HexDisplay::AsciiKey); };
    // False leaves the key to the view itself, so no key pressed in the location pane reaches the
    // model.
    location_->KeyHandler = [](QKeyEvent*) { return false; };
    hex_->PressOnCharacter = ascii_->PressOnCharacter = true;
    // Only the hex pane passes true, which lets a right click there offer the Disassemble item.
    hex_->MousePressed = [this](QMouseEvent* e) { PaneMouse(e, true); };
    ascii_->MousePressed = [this](QMouseEvent* e) { PaneMouse(e, false); };
    location_->MousePressed = [this](QMouseEvent* e) { PaneMouse(e, false); };
    scroll_ = new QScrollBar(Qt::Vertical, central);
    scroll_->setObjectName(QStringLiteral("VScrollDisplay"));
    // The highest value, 0xFF0, is 16 below 0x1000, and the page step of 16 equals the number of
    // lines ArrangePanes gives the memory panes.
    scroll_->setRange(0, 0xFF0);
    scroll_->setSingleStep(1);
    scroll_->setPageStep(16);
    page->addWidget(location_);
    page->addWidget(hex_);
    page->addWidget(ascii_);
    page->addWidget(scroll_);
    page->addSpacing(8);

    auto* frame = new QGroupBox(QStringLiteral("Bank Selection"), central);
    frame->setObjectName(QStringLiteral("fraBankSel"));
    auto* bankGrid = new QGridLayout(frame);
    bankGrid->setVerticalSpacing(0);
    for (int i = 0; i < 16; ++i) {
        auto* option = new QRadioButton(QStringLiteral("Bank %1").arg(i), frame);
        option->setObjectName(QStringLiteral("optBank%1").arg(i));
        bankOptions_[static_cast<std::size_t>(i)] = option;
        // The button's id is the bank number and also its index in bankOptions_. The grid fills
        // downwards, eight to a column: bank 11 lands in row 11 % 8 = 3, column 11 / 8 = 1.
        banks_.addButton(option, i);
        bankGrid->addWidget(option, i % 8, i / 8);
    }
    bankOptions_[0]->setChecked(true);
    page->addWidget(frame, 0, Qt::AlignTop);
    outer->addLayout(page);
    setCentralWidget(central);

    // Belongs to the central widget but to no layout, so the Disassemble item can place it freely
    // over the panes.
    floating_ = new QTextEdit(central);
    floating_->setObjectName(QStringLiteral("txtFloatingBox"));
    floating_->setReadOnly(true);
    floating_->setFont(DesignedPaneFont());
    floating_->setTextColor(QColor(128, 0, 128));
    floating_->setLineWrapMode(QTextEdit::NoWrap);
    floating_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    floating_->hide();

    connect(refreshDisplay, &QPushButton::clicked, this, [this] {
        model_.RefreshDisplayCommand();
        RefreshDisplay();
    });
    connect(refreshRegisters, &QPushButton::clicked, this, &DisplayWindow::RefreshRegDisplay);
    // textEdited reports only the user's typing, so the setText in ShowState does not come back
    // here as a new address.
    connect(address_, &QLineEdit::textEdited, this, [this](const QString& text) {
        model_.SetAddressText(text.toStdString());
        ShowState();
    });
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        // While the slider is held down the model gets the value with false and the panes stay
        // attached; the pass with true waits for sliderReleased. Arrow, page and wheel steps have
        // no release to wait for, so they take the full pass at once.
        const bool dragging = scroll_->isSliderDown();
        if (dragging) {
            model_.Scroll(value, false);
            ShowState();
        } else {
            hex_->Detach(), ascii_->Detach(), location_->Detach();
            model_.Scroll(value, true);
            hex_->Attach(), ascii_->Attach(), location_->Attach();
            ShowState();
        }
    });
    // The last valueChanged of a drag came while the slider was still down, and letting go changes
    // no value, so the final position has to be passed on here.
    connect(scroll_, &QScrollBar::sliderReleased, this, [this] {
        model_.Scroll(scroll_->value(), true);
        RefreshDisplay();
    });
    // idClicked comes from clicks only; the setChecked in ShowState does not select the bank a
    // second time.
    connect(&banks_, &QButtonGroup::idClicked, this, [this](int bank) {
        hex_->Detach(), ascii_->Detach(), location_->Detach();
        model_.SelectBank(bank);
        hex_->Attach(), ascii_->Attach(), location_->Attach();
        ShowState();
    });
}

void DisplayWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    AddItem(file, "Exit", "mnuExit", [this] { close(); });
    edit_ = menuBar()->addMenu(QStringLiteral("Edit"));
    edit_->setObjectName(QStringLiteral("mnuEdit"));
    // Each menu handler captures its own copy of this lambda, since the local one is gone when
    // BuildMenus returns.
    auto toClipboard = [](const std::string& text) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(FromScreenText(text));
    };
    AddItem(edit_, "Copy All", "mnuCopyAll", [this, toClipboard] { toClipboard(model_.CopyAll()); });
    AddItem(edit_, "CopyRegisters", "mnuCopyRegisters", [this, toClipboard] { toClipboard(model_.CopyRegisters()); });
    AddItem(edit_, "Copy Display", "mnuCopyDisplay", [this, toClipboard] { toClipboard(model_.CopyDisplay()); });
    disassembleSeparator_ = edit_->addSeparator();
    disassemble_ = AddItem(edit_, "Disassemble", "mnuDisassemble", [this] {
        floating_->setPlainText(WithTabStops(model_.DisassembleAtLabel()));
        floating_->setTextColor(QColor(128, 0, 128));
        const QSize size = PaneSize(floating_, 36, 1);
        // popupAt_ was stored by PaneMouse in the central widget's coordinates, which are also
        // those of the box's geometry.
        floating_->setGeometry(QRect(popupAt_, size));
        floating_->show();
        floating_->raise();
    });
    // Both stay hidden in the menu bar's Edit menu; PaneMouse shows them just for the time of a
    // right click in the hex pane.
    disassembleSeparator_->setVisible(false);
    disassemble_->setVisible(false);

    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    allowModify_ = AddItem(options, "Allow Modify", "mnuAllowModify", [this] {
        model_.ToggleAllowModify();
        // Reads AllowModify back from the model, so it has to follow the toggle.
        ShowBackgrounds();
    }, true);
    options->addSeparator();
    ignoreParity_ = AddItem(options, "Ingore Parity", "mnuIgnoreParity", [this] {
        hex_->Detach(), ascii_->Detach(), location_->Detach();
        model_.ToggleIgnoreParity();
        hex_->Attach(), ascii_->Attach(), location_->Attach();
        ShowState();
    }, true);
    extendedAscii_ = AddItem(options, "Extended Ascii", "mnuExtendedAscii", [this] {
        hex_->Detach(), ascii_->Detach(), location_->Detach();
        model_.ToggleExtendedAscii();
        hex_->Attach(), ascii_->Attach(), location_->Attach();
        ShowState();
    }, true);
    options->addSeparator();
    AddItem(options, "Font ...", "mnuFont", [this] { ChooseFont(); });
    QAction* refreshRegisters = menuBar()->addAction(QStringLiteral("Refresh Registers"));
    connect(refreshRegisters, &QAction::triggered, this, &DisplayWindow::RefreshRegDisplay);
    QAction* refreshDisplay = menuBar()->addAction(QStringLiteral("Refresh Display"));
    connect(refreshDisplay, &QAction::triggered, this, [this] {
        model_.RefreshDisplayCommand();
        RefreshDisplay();
    });
}

// The order matters: the font is set before ArrangePanes measures it, the model is loaded before
// the panes reload its texts, and the placement comes last because adjustSize in ArrangePanes
// changes the window's size.
void DisplayWindow::Load() {
    const QFont font = WithStoredFont(DesignedPaneFont(9), ReadStoredFont(host_, kSection));
    for (RichTextView* pane : {location_, hex_, ascii_}) pane->setFont(font);
    model_.Load();
    for (RichTextView* pane : {registers_, location_, hex_, ascii_}) pane->Reload();
    ArrangePanes();
    ShowBackgrounds();
    ShowState();
    RestorePlacement(kSection, false);
}

void DisplayWindow::RefreshDisplay() {
    hex_->Detach(), ascii_->Detach(), location_->Detach();
    model_.RefreshDisplay();
    hex_->Attach(), ascii_->Attach(), location_->Attach();
    ShowState();
}

// Only the register text is rewritten here, so the memory panes stay attached.
void DisplayWindow::RefreshRegDisplay() {
    registers_->Detach();
    model_.RefreshRegDisplay();
    registers_->Attach();
    ShowState();
}

void DisplayWindow::ShowState() {
    label_->setText(QString::fromStdString(model_.Label));
    const QString address = QString::fromStdString(model_.AddressText);
    // Setting a line edit's text moves its caret to the end, so equal text is left alone;
    // otherwise typing in the middle of the address would throw the caret to the end at each key.
    if (address_->text() != address) address_->setText(address);
    QPalette p = address_->palette();
    p.setColor(QPalette::Text, model_.AddressRed ? QColor(255, 0, 0) : QColor(0, 0, 0));
    address_->setPalette(p);
    {
        // Without the blocker setValue would emit valueChanged, whose handler scrolls the model
        // and calls ShowState again. The inner block ends the blocking right after the one call.
        const QSignalBlocker block(scroll_);
        scroll_->setValue(model_.ScrollValue());
    }
    for (int i = 0; i < 16; ++i) {
        QRadioButton* option = bankOptions_[static_cast<std::size_t>(i)];
        QPalette bp = option->palette();
        bp.setColor(QPalette::WindowText, model_.BankHoldsPC(i) ? QColor(0, 128, 0) : QColor(0, 0, 0));
        option->setPalette(bp);
        // The button group is exclusive, so checking the model's bank unchecks the former one.
        if (i == model_.DisplayBank && !option->isChecked()) option->setChecked(true);
    }
    instruction_->setText(WithTabStops(model_.Instruction));
}

void DisplayWindow::ShowBackgrounds() {
    const QColor colour = model_.AllowModify ? kModifyBackground : QColor(255, 255, 255);
    for (QWidget* w : std::initializer_list<QWidget*>{hex_, ascii_, location_, registers_, instruction_})
        SetBackground(w, colour);
}

// Must run again after each font change of the memory panes: their sizes are fixed and they have
// no scroll bars, so a larger font would cut off text. The scroll bar takes its height from the
// hex pane and so comes after it.
void DisplayWindow::ArrangePanes() {
    location_->setFixedSize(PaneSize(location_, 6, 16));
    hex_->setFixedSize(PaneSize(hex_, 47, 16));
    ascii_->setFixedSize(PaneSize(ascii_, 16, 16));
    scroll_->setFixedHeight(hex_->height());
    registers_->setFixedSize(PaneSize(registers_, 58, 3));
    adjustSize();
}

void DisplayWindow::ChooseFont() {
    // The three memory panes are given the same font together, so the hex pane's stands for all of
    // them. If ChooseStoredFont returns false, nothing here changes.
    QFont font = hex_->font();
    if (!ChooseStoredFont(host_, kSection, font, this)) return;
    for (RichTextView* pane : {location_, hex_, ascii_}) pane->setFont(font);
    ArrangePanes();
    RefreshDisplay();
}

bool DisplayWindow::PaneKey(QKeyEvent* event, RichTextView* view, bool (HexDisplay::*key)(int)) {
    // The model hears of the key before it is known whether it types anything, since Left produces
    // no character and would otherwise leave at the return below. Any other key is passed as 0.
    model_.KeyDown(event->key() == Qt::Key_Left ? kKeyLeft : 0);
    const int code = TypedCode(*event);
    // A key without a character goes to the pane, which only moves the caret, selects or copies.
    if (code < 0) return false;
    // The user's caret and selection go to the model before the key acts on them, and SyncCursor
    // brings the model's caret back afterwards. A key the model turns down beeps but still counts
    // as handled, so the pane does not act on it as well.
    view->SelectionToModel();
    if (!(model_.*key)(code)) QApplication::beep();
    view->SyncCursor();
    ShowState();
    return true;
}

void DisplayWindow::PaneMouse(QMouseEvent* event, bool hexPane) {
    // Any press in a pane puts away the disassembled line, whichever the button; only the right
    // one goes on to the menu.
    floating_->hide();
    if (event->button() != Qt::RightButton) return;
    if (hexPane) {
        popupAt_ = hex_->mapTo(centralWidget(), event->position().toPoint());
        const std::string caption = model_.DisassembleCaption();
        // With an empty caption the item stays hidden and the menu offers just the copy commands.
        if (!caption.empty()) {
            disassemble_->setText(QString::fromStdString(caption));
            disassembleSeparator_->setVisible(true);
            disassemble_->setVisible(true);
        }
    }
    // exec returns only when the menu has closed, so a chosen Disassemble has run by then and the
    // item can be hidden again for the menu bar's use of this same menu.
    edit_->exec(event->globalPosition().toPoint());
    disassembleSeparator_->setVisible(false);
    disassemble_->setVisible(false);
}

void DisplayWindow::UnloadWindow() {
    // Saved before closed is emitted, so the settings are already written when the owner reacts to
    // the signal.
    SavePlacement(kSection, false);
    emit closed();
}

}  // namespace navo
