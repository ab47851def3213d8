#include "devices/ui/printer_window.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <algorithm>
#include <vector>

#include "core/util/number_format.h"
#include "core/util/ui/font_dialog.h"
#include "devices/printer_font_choice.h"
#include "devices/ui/printer_page_edit.h"
#include "iobus/device_layer.h"

namespace navo {

namespace {

constexpr int kSyncMs = 40;

void Lamp(QLabel* lamp, bool on, QColor bright, QColor dark) {
    const QColor c = on ? bright : dark;
    lamp->setStyleSheet(QStringLiteral("background:%1; border-radius:5px; border:1px solid black;").arg(c.name()));
}

QFont FontOf(const PrinterFont& choice) {
    QFont font(QString::fromStdString(choice.Name));
    if (choice.Size > 0) font.setPointSizeF(choice.Size);
    font.setBold(choice.Bold);
    font.setItalic(choice.Italic);
    font.setUnderline(choice.Underline);
    font.setStrikeOut(choice.Strikeout);
    return font;
}

PrinterFont ChoiceOf(const QFont& font, const QColor& colour = QColor(Qt::black)) {
    return {font.family().toStdString(), font.pointSizeF(), font.bold(), font.italic(), font.underline(),
            font.strikeOut(),
            PrinterRgb{static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                       static_cast<uint8_t>(colour.blue())}};
}

// A stretch of the page in one format.
struct FormatPiece {
    int Start, End;
    QTextCharFormat Format;
};

// The selected characters in pieces of one format; line ends, which show no format, left
// out.
std::vector<FormatPiece> SelectedPieces(const QTextCursor& cursor) {
    std::vector<FormatPiece> pieces;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextDocument& doc = *cursor.document();
    for (QTextBlock block = doc.findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(fragment.position(), start);
            const int to = std::min(fragment.position() + fragment.length(), end);
            if (from < to) pieces.push_back({from, to, fragment.charFormat()});
        }
    }
    return pieces;
}

}  // namespace

PrinterWindow::PrinterWindow(PrinterConsole& console, Platform& host, ConsoleWindowServices& services, QWidget* parent)
    : ConsoleWindow(host, parent), console_(console), pageCopy_(console.Page()), services_(services) {
    setObjectName(QStringLiteral("formPrinter"));
    page_ = new PrinterPageEdit(pageCopy_, this);
    page_->setObjectName(QStringLiteral("txtPage"));
    page_->setContextMenuPolicy(Qt::CustomContextMenu);
    setCentralWidget(page_);

    status_ = new QFrame(this);
    status_->setObjectName(QStringLiteral("fraStatus"));
    status_->setFrameShape(QFrame::Box);
    status_->setFixedSize(90, 48);
    status_->setAutoFillBackground(true);
    auto* line = new QFrame(status_);
    line->setFrameShape(QFrame::VLine);
    line->setGeometry(14, 14, 4, 26);
    switch_ = new QPushButton(status_);
    switch_->setObjectName(QStringLiteral("cmdOnOffLineSwitch"));
    switch_->setFixedSize(10, 13);
    inputLamp_ = new QLabel(status_);
    inputLamp_->setObjectName(QStringLiteral("shpInput"));
    inputLamp_->setGeometry(38, 14, 10, 10);
    outputLamp_ = new QLabel(status_);
    outputLamp_->setObjectName(QStringLiteral("shpOutput"));
    outputLamp_->setGeometry(70, 14, 10, 10);
    auto* in = new QLabel(QStringLiteral("Input"), status_);
    in->setGeometry(26, 26, 34, 14);
    in->setAlignment(Qt::AlignCenter);
    auto* out = new QLabel(QStringLiteral("Output"), status_);
    out->setGeometry(56, 26, 34, 14);
    out->setAlignment(Qt::AlignCenter);
    QFont small = in->font();
    small.setPointSizeF(6.5);
    in->setFont(small);
    out->setFont(small);
    connect(switch_, &QPushButton::clicked, this, [this] { console_.SetOnLine(!console_.OnLine); });

    BuildMenus();
    syncClock_.setInterval(kSyncMs);
    connect(&syncClock_, &QTimer::timeout, this, &PrinterWindow::SyncPage);
    syncClock_.start();
    console_.SetView(this);
}

PrinterWindow::~PrinterWindow() {
    console_.SetView(nullptr);
    page_->setDocument(nullptr);
}

void PrinterWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("Printer"));
    AddItem(file, "Reset", "mnuReset", [this] { console_.ResetPrinter(); });
    file->addSeparator();
    AddItem(file, "Save as TXT ...", "mnuFileSaveTXT", [this] { SavePage(false); });
    AddItem(file, "Save as RTF ...", "mnuFileSaveRTF", [this] { SavePage(true); });
    file->addSeparator();
    AddItem(file, "Save Font", "mnuSaveFont", [this] { console_.SaveFont(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    AddItem(edit, "Clear", "mnuToolsClear", [this] {
        // Nothing of a paste still going in arrives after the Clear.
        page_->EndPaste();
        console_.ClearPage();
        pageCopy_.Sync();
    });
    edit->addSeparator();
    QAction* cut = AddItem(edit, "Cut", "mnuEditCut", [this] { page_->Cut(); });
    QAction* copy = AddItem(edit, "Copy", "mnuEditCopy", [this] { page_->copy(); });
    QAction* paste = AddItem(edit, "Paste", "mnuEditPaste", [this] { page_->paste(); });
    QAction* del = AddItem(edit, "Delete", "mnuEditDelete", [this] { page_->DeleteSelection(); });
    edit->addSeparator();
    QAction* all = AddItem(edit, "Select All", "mnuEditSelectAll", [this] { page_->selectAll(); });
    connect(edit, &QMenu::aboutToShow, this, [=, this] {
        const bool selected = page_->textCursor().hasSelection();
        cut->setEnabled(selected);
        copy->setEnabled(selected);
        del->setEnabled(selected);
        pageCopy_.Sync();
        all->setEnabled(!pageCopy_.Document().isEmpty());
        paste->setEnabled(page_->canPaste());
    });
    connect(page_, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& p) {
        edit->popup(page_->mapToGlobal(p));
    });

    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    QMenu* font = options->addMenu(QStringLiteral("Select Font"));
    AddItem(font, "All Atributes (NON-JOBS)...", "mnuFontNonJob", [this] { PickFont(0); });
    AddItem(font, "All Atributes (Selection) ...", "mnuFontForEdit", [this] { PickFont(1); });
    AddItem(font, "Name Only (selection)...", "mnuFontForSelection", [this] { PickFont(2); });
    AddItem(font, "Name Only (JOBS)", "mnuFontNameOnlyJob", [this] { PickFont(3); });
    fixedOnly_ = AddItem(options, "Fixed Fonts Only", "mnuFixedFontsOnly",
                         [this] { console_.FixedFontsOnly = fixedOnly_->isChecked(); }, true);
    options->addSeparator();
    showControls_ = AddItem(options, "Show Control Characters", "mnuToolsShowCNTR",
                            [this] { console_.ShowControlCharacters = showControls_->isChecked(); }, true);
    inHex_ = AddItem(options, "In Hex", "mnuInHex", [this] { console_.InHex = inHex_->isChecked(); }, true);
    options->addSeparator();
    showLeds_ = AddItem(options, "Show LEDs", "mnuShowLEDs", [this] {
        console_.ShowLEDs = showLeds_->isChecked();
        LampsChanged();
    }, true);
    options->addSeparator();
    QMenu* onInput = options->addMenu(QStringLiteral("On Input"));
    // The model sets the status (which refreshes the lamps and checks) before it takes the
    // new mode, so the checks and lamps are refreshed once more after it.
    auto inputMode = [this](int mode) {
        console_.SetInputMode(mode);
        LampsChanged();
    };
    inputModes_[PrinterInputNotReady] =
        AddItem(onInput, "NOT READY", "mnuOptNotReady", [inputMode] { inputMode(PrinterInputNotReady); }, true);
    inputModes_[PrinterInputEOF] = AddItem(onInput, "EOF", "mnuOptEOF", [inputMode] { inputMode(PrinterInputEOF); }, true);
    inputModes_[PrinterInputValue] =
        AddItem(onInput, "Return a value", "mnuOptRTN", [inputMode] { inputMode(PrinterInputValue); }, true);
    setOnLineValue_ = AddItem(options, "Set On Line Return value ...", "mnuSetOnLineReturnValue",
                              [this] { console_.AskOnLineReturnValue(); });
    setOffLineValue_ = AddItem(options, "Set Off Line Return Value ...", "mnuSetOffLineReturnValue",
                               [this] { console_.AskOffLineReturnValue(); });
    connect(options, &QMenu::aboutToShow, this, [this] {
        setOnLineValue_->setText(QString::fromStdString("Set On Line Return Value=0x" +
                                                        HexByte(console_.OnLineReturnValue) + " ..."));
        setOffLineValue_->setText(QString::fromStdString("Set Off Line Return Value=0x" +
                                                         HexByte(console_.OffLineReturnValue) + " ..."));
    });

    QMenu* settings = menuBar()->addMenu(QStringLiteral("Settings"));
    QMenu* newline = settings->addMenu(QStringLiteral("Newline"));
    crNewline_ = AddItem(newline, "CR", "mnuCRisNewline", [this] { console_.SetNewline(0); SyncMenus(); }, true);
    lfNewline_ = AddItem(newline, "LF", "mnuLFisNewline", [this] { console_.SetNewline(1); SyncMenus(); }, true);
    settings->addSeparator();
    line_ = AddLineMenus(settings, [this](bool f) { console_.Line.SetASCII(f); SyncMenus(); },
                         [this](int p) { console_.Line.SetParity(p); SyncMenus(); }, "ByteSize");
    settings->addSeparator();
    AddItem(settings, "I/O Proprties ...", "mnuIOProps", [this] {
        console_.IOPropertiesCommand();
        LampsChanged();
    });

    onLine_ = menuBar()->addAction(QStringLiteral("On Line"));
    onLine_->setObjectName(QStringLiteral("mnuOnLine"));
    connect(onLine_, &QAction::triggered, this, [this] { console_.SetOnLine(onLine_->text() != QStringLiteral("On Line")); });
}

void PrinterWindow::SyncMenus() {
    ShowLineChecks(line_, console_.Line.Ascii, console_.Line.Parity);
    crNewline_->setChecked(console_.NewlineIs == 0);
    lfNewline_->setChecked(console_.NewlineIs == 1);
    showControls_->setChecked(console_.ShowControlCharacters);
    inHex_->setChecked(console_.InHex);
    showLeds_->setChecked(console_.ShowLEDs);
    fixedOnly_->setChecked(console_.FixedFontsOnly);
    for (int i = 0; i < 3; ++i) inputModes_[i]->setChecked(console_.OnInput == i);
    onLine_->setText(console_.OnLine ? QStringLiteral("On Line") : QStringLiteral("Off Line"));
}

void PrinterWindow::LampsChanged() {
    if (!loadedView_) return;
    status_->setVisible(console_.ShowLEDs);
    Lamp(inputLamp_, console_.IsInputReady(), QColor(0, 255, 0), QColor(0, 128, 0));
    Lamp(outputLamp_, console_.IsOutputReady(), QColor(255, 0, 0), QColor(128, 0, 0));
    switch_->move(10, console_.OnLine ? 8 : 32);
    SyncMenus();
}

void PrinterWindow::Beep() { QApplication::beep(); }

void PrinterWindow::SyncPage() {
    // A minimised window stays visible to Qt.
    if (!isVisible() || isMinimized()) return;
    QScrollBar* bar = page_->verticalScrollBar();
    const bool atEnd = bar->value() >= bar->maximum() - 4;
    pageCopy_.Sync();
    if (atEnd) bar->setValue(bar->maximum());
}

// The font dialog (with the effects and colour for the two "All Atributes" items) preset
// and applied as the font choice model says.
void PrinterWindow::PickFont(int target) {
    const auto item = static_cast<PrinterFontTarget>(target);
    pageCopy_.Sync();
    std::vector<PrinterCharFormat> selection;
    for (const FormatPiece& piece : SelectedPieces(page_->textCursor())) selection.push_back(PrinterFormatOf(piece.Format));
    // With nothing selected: the format the caret types in.
    if (!page_->textCursor().hasSelection()) selection.push_back(PrinterFormatOf(page_->currentCharFormat()));
    const PrinterFontSetup setup = PrinterFontSetupFor(item, console_, selection, ChoiceOf(page_->font()));
    const PrinterRgb preset = setup.Preset.Color;
    FontDialog dialog(FontOf(setup.Preset), QColor(preset.R, preset.G, preset.B),
                      {.FixedPitchOnly = setup.FixedPitchOnly, .ScalableOnly = true, .Effects = setup.Effects}, this);
    if (dialog.exec() != QDialog::Accepted) return;
    const PrinterFont chosen = ChoiceOf(dialog.ChosenFont(), dialog.ChosenColour());
    ApplyFontChoice(console_, item, chosen);
    if (item != PrinterFontTarget::Selection && item != PrinterFontTarget::SelectionName) return;
    // The selection as it is now: the page may have grown while the dialog was open.
    const QTextCursor cursor = page_->textCursor();
    if (!cursor.hasSelection()) {
        page_->setCurrentCharFormat(CharFormatOf(ChosenFormat(PrinterFormatOf(page_->currentCharFormat()), chosen, item)));
        return;
    }
    // One edit: the page takes the new formats at once.
    QTextCursor edit(&pageCopy_.Document());
    edit.beginEditBlock();
    for (const FormatPiece& piece : SelectedPieces(cursor)) {
        edit.setPosition(piece.Start);
        edit.setPosition(piece.End, QTextCursor::KeepAnchor);
        edit.setCharFormat(CharFormatOf(ChosenFormat(PrinterFormatOf(piece.Format), chosen, item)));
    }
    edit.endEditBlock();
}

void PrinterWindow::SavePage(bool rtf) {
    const std::string path = services_.GetFileName("", "save", rtf ? "rtf" : "txt");
    if (path.empty()) return;
    if (rtf) console_.SaveRtf(path);
    else console_.SaveText(path);
}

void PrinterWindow::ShowWindow() {
    if (!isVisible()) {
        setWindowTitle(QString::fromStdString(console_.Caption()));
        QFont f(QString::fromStdString(console_.WindowFont.Name));
        f.setPointSizeF(console_.WindowFont.Size);
        page_->setFont(f);
        if (width() < 200) resize(560, 400);
        RestorePlacement(console_.SettingsSection, true);
        loadedView_ = true;
        LampsChanged();
    }
    show();
    raise();
    PlaceStatus();
    SyncPage();
}

void PrinterWindow::PlaceStatus() {
    status_->move(width() - status_->width() - 28, menuBar()->height() + 4);
    status_->raise();
}

void PrinterWindow::resizeEvent(QResizeEvent* event) {
    ConsoleWindow::resizeEvent(event);
    PlaceStatus();
}

void PrinterWindow::changeEvent(QEvent* event) {
    ConsoleWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) SyncPage();
}

void PrinterWindow::UnloadWindow() {
    if (!console_.Loaded()) return;
    SavePlacement(console_.SettingsSection, true);
    console_.Unload();
    loadedView_ = false;
}

}  // namespace navo
