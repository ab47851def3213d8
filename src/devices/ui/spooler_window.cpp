/*
 * Shows a print spooler console and passes the user's choices back to it. Signal handlers write
 * into the console or run its commands, while Sync copies the console's state the other way, into
 * the widgets. Both directions meet in the printer box, where syncing_ keeps a change made by the
 * code from being taken for the user's. The constructor registers the window as the console's view
 * and the destructor withdraws it.
 */
#include "devices/ui/spooler_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include "core/util/number_format.h"
#include "devices/host_printers.h"

namespace navo {

SpoolerWindow::SpoolerWindow(SpoolerConsole& console, Platform& host, ConsoleWindowServices& services, QWidget* parent)
    : ConsoleWindow(host, parent), console_(console), services_(services) {
    setObjectName(QStringLiteral("formSpooler"));
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    static constexpr const char* kCaptions[3] = {"Use Printer", "Use File", "Use Bit Bucket"};
    static constexpr const char* kNames[3] = {"optUsePrinter", "optUseFile", "optUseBitBucket"};
    for (int d = 0; d < 3; ++d) {
        destinations_[d] = new QRadioButton(QString::fromLatin1(kCaptions[d]), body);
        destinations_[d]->setObjectName(QString::fromLatin1(kNames[d]));
        grid->addWidget(destinations_[d], d, 0);
        // The loop index doubles as the console's destination number: 0 printer, 1 file, 2 bit
        // bucket. clicked is not emitted by setChecked, so Sync can move the selection without
        // choosing a destination again.
        connect(destinations_[d], &QRadioButton::clicked, this, [this, d] { console_.SelectDestination(d); });
    }
    printers_ = new QComboBox(body);
    printers_->setObjectName(QStringLiteral("cmboPrinters"));
    printers_->setEditable(true);
    grid->addWidget(printers_, 0, 1);
    // This signal also fires when code changes the text. Without the guard, refilling the list in
    // ShowWindow would overwrite the console's printer name with an empty text or the first entry.
    connect(printers_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!syncing_) console_.SetPrinterName(t.toStdString());
    });
    file_ = new QLineEdit(body);
    file_->setObjectName(QStringLiteral("txtPrnFile"));
    grid->addWidget(file_, 1, 1);
    // textEdited reports typing but not setText, so Sync needs no guard here.
    connect(file_, &QLineEdit::textEdited, this, [this](const QString& t) { console_.SetFileName(t.toStdString()); });
    file_->installEventFilter(this);
    append_ = new QCheckBox(QStringLiteral("Append to file"), body);
    append_->setObjectName(QStringLiteral("chkAppend"));
    grid->addWidget(append_, 2, 1);
    connect(append_, &QCheckBox::toggled, this, [this](bool on) { console_.Append = on; });
    command_ = new QPushButton(body);
    command_->setObjectName(QStringLiteral("cmdCommand"));
    grid->addWidget(command_, 3, 0, 1, 2);
    connect(command_, &QPushButton::clicked, this, [this] {
        // The caption selects the action, so this literal must match the console's wording
        // exactly; otherwise the click goes to Command instead of the file dialog.
        if (console_.CommandCaption == "Select File") {
            SelectPrnFile();
            return;
        }
        console_.Command();
    });
    setCentralWidget(body);

    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    AddItem(file, "Select PRN file", "mnuFileOpen", [this] { SelectPrnFile(); });
    file->addSeparator();
    AddItem(file, "Close", "mnuFileClose", [this] { close(); });
    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    QMenu* onInput = options->addMenu(QStringLiteral("On Input"));
    // The SpoolInput constants index the array, and Sync compares the same indices with
    // InputOption, so they must stay within 0 to 2.
    inputOptions_[SpoolInputNotReady] =
        AddItem(onInput, "NOT READY", "mnuOptNotReady", [this] { console_.SelectInputOption(SpoolInputNotReady); }, true);
    inputOptions_[SpoolInputEOF] = AddItem(onInput, "EOF", "mnuOptEOF", [this] { console_.SelectInputOption(SpoolInputEOF); }, true);
    inputOptions_[SpoolInputValue] = AddItem(onInput, "RTN", "mnuOptRTN", [this] { console_.SelectInputOption(SpoolInputValue); }, true);
    // The return value can change between openings, so the entry's text is rebuilt just before the
    // menu appears.
    connect(onInput, &QMenu::aboutToShow, this, [this] {
        inputOptions_[SpoolInputValue]->setText(QString::fromStdString("Return Value=0x" + HexByte(console_.ReturnValue)));
    });
    AddItem(options, "Set Return Value ...", "mnuSetReturnValue", [this] { console_.AskReturnValue(); });
    QMenu* settings = menuBar()->addMenu(QStringLiteral("Settings"));
    line_ = AddLineMenus(settings, [this](bool f) { console_.Line.SetASCII(f); Sync(); },
                         [this](int p) { console_.Line.SetParity(p); Sync(); });
    settings->addSeparator();
    AddItem(settings, "I/O Properties ...", "mnuIOprops", [this] { console_.IOPropertiesCommand(); });
    // Registered last, once the widgets and actions that Sync uses exist.
    console_.SetView(this);
}

SpoolerWindow::~SpoolerWindow() { console_.SetView(nullptr); }

void SpoolerWindow::SelectPrnFile() {
    console_.SetFileName(services_.GetFileName(console_.FileName, "save", "prn"));
}

// Sees the events of file_, on which the constructor installed it. Returning true consumes the
// double click, so the line edit does not also select a word.
bool SpoolerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == file_ && event->type() == QEvent::MouseButtonDblClick) {
        SelectPrnFile();
        return true;
    }
    return ConsoleWindow::eventFilter(watched, event);
}

void SpoolerWindow::Sync() {
    syncing_ = true;
    // An open file or printer locks the destination, but the append box is locked by an open file
    // alone.
    const bool open = console_.FileOpen || console_.PrinterOpen;
    for (int d = 0; d < 3; ++d) {
        // Qt refuses to uncheck the checked button of an exclusive set. Going from 0 to 2, the
        // first pass leaves button 0 checked, and checking button 2 then clears it.
        destinations_[d]->setChecked(console_.Destination == d);
        destinations_[d]->setEnabled(!open);
    }
    append_->setChecked(console_.Append);
    append_->setEnabled(!console_.FileOpen);
    // setText moves the cursor to the end, so an unchanged name is left alone; otherwise a refresh
    // during typing would disturb the edit.
    if (file_->text().toStdString() != console_.FileName) file_->setText(QString::fromStdString(console_.FileName));
    if (printers_->currentText().toStdString() != console_.PrinterName)
        printers_->setCurrentText(QString::fromStdString(console_.PrinterName));
    command_->setText(QString::fromStdString(console_.CommandCaption));
    ShowLineChecks(line_, console_.Line.Ascii, console_.Line.Parity);
    for (int i = 0; i < 3; ++i) inputOptions_[i]->setChecked(console_.InputOption == i);
    syncing_ = false;
}

// Changes made while the window is hidden are skipped here, and ShowWindow catches up with its own
// Sync.
void SpoolerWindow::ModelChanged() {
    if (isVisible()) Sync();
}

void SpoolerWindow::ShowWindow() {
    if (!isVisible()) {
        setWindowTitle(QString::fromStdString(console_.Caption()));
        // clear and addItem both change the current text. The console's name survives the refill
        // and Sync puts it back into the box, even when no listed printer has it.
        syncing_ = true;
        printers_->clear();
        for (const std::string& name : console_.Printers().Printers()) printers_->addItem(QString::fromStdString(name));
        syncing_ = false;
        if (width() > 480) resize(420, 200);
        RestorePlacement(console_.SettingsSection, false);
    }
    show();
    Sync();
    raise();
}

void SpoolerWindow::UnloadWindow() {
    // Does nothing when the console is already unloaded. The placement is saved before Unload,
    // while the console still counts as loaded.
    if (!console_.Loaded()) return;
    SavePlacement(console_.SettingsSection, false);
    console_.Unload();
}

}  // namespace navo
