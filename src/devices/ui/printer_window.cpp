#include "devices/ui/printer_window.h"

#include <QApplication>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

#include "core/util/number_format.h"
#include "core/util/ui/plain_paste.h"
#include "iobus/device_layer.h"

namespace navo {

namespace {

constexpr int kSyncMs = 40;

void Lamp(QLabel* lamp, bool on, QColor bright, QColor dark) {
    const QColor c = on ? bright : dark;
    lamp->setStyleSheet(QStringLiteral("background:%1; border-radius:5px; border:1px solid black;").arg(c.name()));
}

}  // namespace

PrinterWindow::PrinterWindow(PrinterConsole& console, Platform& host, ConsoleWindowServices& services, QWidget* parent)
    : ConsoleWindow(host, parent), console_(console), pageCopy_(console.Page()), services_(services) {
    setObjectName(QStringLiteral("formPrinter"));
    page_ = new PlainPasteTextEdit(this);  // what is pasted or dropped comes as plain text
    page_->setObjectName(QStringLiteral("txtPage"));
    page_->setDocument(&pageCopy_.Document());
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
        console_.ClearPage();
        pageCopy_.Sync();
    });
    edit->addSeparator();
    QAction* cut = AddItem(edit, "Cut", "mnuEditCut", [this] { page_->cut(); });
    QAction* copy = AddItem(edit, "Copy", "mnuEditCopy", [this] { page_->copy(); });
    QAction* paste = AddItem(edit, "Paste", "mnuEditPaste", [this] { page_->paste(); });
    QAction* del = AddItem(edit, "Delete", "mnuEditDelete", [this] { page_->textCursor().removeSelectedText(); });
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
                         [this](int p) { console_.Line.SetParity(p); SyncMenus(); });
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

void PrinterWindow::PickFont(int target) {
    QFontDialog::FontDialogOptions opts;
    if (console_.FixedFontsOnly) opts |= QFontDialog::MonospacedFonts;
    QFont preset;
    if (target == 0) {
        preset = QFont(QString::fromStdString(console_.WindowFont.Name));
        preset.setPointSizeF(console_.WindowFont.Size);
        preset.setBold(console_.WindowFont.Bold);
        preset.setItalic(console_.WindowFont.Italic);
        preset.setUnderline(console_.WindowFont.Underline);
        preset.setStrikeOut(console_.WindowFont.Strikeout);
    } else if (target == 3) {
        preset = QFont(QString::fromStdString(console_.JobFontName));
    } else {
        preset = page_->currentFont();
    }
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, preset, this, QString(), opts);
    if (!ok) return;
    if (target == 0) {
        PrinterFont f = console_.WindowFont;
        f.Name = chosen.family().toStdString();
        f.Size = chosen.pointSizeF();
        f.Bold = chosen.bold();
        f.Italic = chosen.italic();
        f.Underline = chosen.underline();
        f.Strikeout = chosen.strikeOut();
        console_.SetWindowFont(f);
    } else if (target == 1) {
        QTextCharFormat fmt;
        fmt.setFont(chosen);
        page_->textCursor().mergeCharFormat(fmt);
    } else if (target == 2) {
        QTextCharFormat fmt;
        fmt.setFontFamilies(QStringList{chosen.family()});
        page_->textCursor().mergeCharFormat(fmt);
    } else {
        console_.JobFontName = chosen.family().toStdString();
    }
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
