/*
 * Runs the converter's window, with the conversion on the window's own thread. The radio buttons
 * hold the choices: their toggled handlers copy them into settings_, and the presets work by
 * checking buttons. ConvertFile copies names and settings into a request and passes two hooks, one
 * of which processes pending events so that Cancel clicks and close requests arrive while the
 * conversion runs. Both set CancelFlag, which the conversion polls; a close also sets
 * closeRequested_, and ConvertFile closes the window once the conversion has returned.
 */
#include "form_perin.h"

#include "convert_file.h"
#include "perin_messages.h"
#include "perin_prompter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace perin {

namespace {

// Places are given in twips, 15 to the pixel for a font whose characters
// are 4.5 pixels wide on average; wider fonts widen everything alike.
constexpr double kTwipsPerPixel = 15.0;
constexpr double kDesignCharWidth = 4.5;

// The length is passed along because a string_view need not end in a null character.
QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// This array, the captions and the tops share one index: entry i describes button i of both type
// frames. The numbered constants below must follow the same order.
constexpr std::array<TextEncoding, 4> kTypeButtons{
    TextEncoding::UCS2, TextEncoding::UCS4, TextEncoding::UTF8, TextEncoding::ANSI};
constexpr std::array<const char*, 4> kTypeCaptions{"UCS2", "UCS4", "UTF8", "ANSI"};
// The line-end buttons use the first three of these rows as well.
constexpr std::array<int, 4> kTypeTops{240, 480, 720, 960};

constexpr std::array<LineEndRule, 3> kCRLFButtons{
    LineEndRule::NONE, LineEndRule::LFtoCRLF, LineEndRule::CRLFtoLF};
constexpr std::array<const char*, 3> kCRLFCaptions{"No Change", "LF to CRLF", "CRLF to LF"};

// Button indexes of optInType, optOutType and optCRLF.
constexpr int kUTF8 = 2;
constexpr int kANSI = 3;
constexpr int kNoChange = 0;
constexpr int kLFtoCRLF = 1;
constexpr int kCRLFtoLF = 2;

// One entry of the Select menu; in, out and crlf are button indexes, not enumerator values.
struct Preset {
    const char* name;
    const char* caption;
    int in;
    int out;
    int crlf;
};
constexpr std::array<Preset, 4> kPresets{{
    {"mnuSelectDosToUNIX", "DOS to UNIX", kANSI, kANSI, kCRLFtoLF},
    {"mnuSelectUNIXtoDOS", "UNIX to DOS", kANSI, kANSI, kLFtoCRLF},
    {"mnuSelectDosToLinux", "DOS to Linux", kANSI, kUTF8, kCRLFtoLF},
    {"mnuSelectLinuxToDos", "Linux to DOS", kUTF8, kANSI, kLFtoCRLF},
}};

// Builds the object name of a button in a group: "optInType" and 2 give "optInType_2".
QString ArrayName(const char* name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect place)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

QAction* MakeSeparator(QMenu* menu, const char* name)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

}  // namespace

// The builders depend on members set before them: Twips needs scale_, the boxes and frames need
// client_, and the options need their frames. Members are initialized in the order of their
// declaration in the class, not of this list, so moving a declaration can hand a builder an unset
// pointer. The scale does not go below 1: an average character width of 9 gives 2, one of 4 still
// gives 1.
FormPerin::FormPerin(PerinPrompter& prompter, QWidget* parent)
    : QMainWindow(parent),
      prompter_(prompter),
      scale_(std::max(1.0, fontMetrics().averageCharWidth() / kDesignCharWidth)),
      client_(BuildClient()),
      txtInFile(BuildFileBox("Label1", "In File", Twips(120, 0, 495, 255), "txtInFile", Twips(720, 0, 5535, 285))),
      txtOutFile(
          BuildFileBox("Label2", "Out File", Twips(0, 360, 615, 255), "txtOutFile", Twips(720, 360, 5535, 285))),
      cmdConvert(BuildConvertButton()),
      cmdCancel(BuildCancelButton()),
      fraInputType(BuildFrame("fraInputType", "Input Type", Twips(1080, 840, 1455, 1455))),
      fraOutType(BuildFrame("fraOutType", "Output Type", Twips(2880, 840, 1335, 1455))),
      optType(BuildTypeOptions()),
      fraCRLF(BuildFrame("fraCRLF", "CRLF", Twips(4560, 840, 1575, 1095))),
      optCRLF(BuildCRLFOptions()),
      lblStatus(BuildStatus()),
      lblCharInCount(BuildCount("Label4", "Characters In", Twips(480, 2400, 975, 255), "lblCharInCount",
                                Twips(1560, 2400, 975, 255))),
      lblCharOutCount(BuildCount("Label5", "Characters Out", Twips(3600, 2400, 1095, 255), "lblCharOutCount",
                                 Twips(4800, 2400, 975, 255))),
      mnuFile(BuildFileMenu()),
      mnuSelect(BuildSelectMenu())
{
    setObjectName(QStringLiteral("formPerin"));
    setWindowTitle(QStringLiteral("Perin"));
    setCentralWidget(client_);
    // A double click on a file box asks for its file.
    txtInFile->installEventFilter(this);
    txtOutFile->installEventFilter(this);
    // Ties the window to its size hint, so the user cannot resize it; the places inside are fixed
    // and would not follow.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    LastInDir.clear();
    LastOutDir.clear();
    // Checking the buttons runs their handlers, which brings settings_ in line with what the
    // window shows.
    SelectInType(kUTF8);
    SelectOutType(kANSI);
    SelectCRLF(kNoChange);
}

// Each value is scaled and rounded by itself. At scale 1, a box at (720, 0) of 5535 by 285 twips
// becomes 48, 0, 369, 19 pixels; at scale 2 it is twice that.
QRect FormPerin::Twips(int left, int top, int width, int height) const
{
    const auto pixels = [this](int twips) { return qRound(twips * scale_ / kTwipsPerPixel); };
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

QWidget* FormPerin::BuildClient()
{
    auto* client = new QWidget(this);
    client->setFixedSize(Twips(0, 0, 6345, 2745).size());
    return client;
}

// A file name box with its caption left of it.
QLineEdit* FormPerin::BuildFileBox(const char* captionName, const char* caption, QRect captionPlace, const char* name,
                                   QRect place)
{
    MakeLabel(client_, captionName, QLatin1String(caption), captionPlace)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* box = new QLineEdit(client_);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
}

QPushButton* FormPerin::BuildConvertButton()
{
    auto* button = new QPushButton(QStringLiteral("Convert"), client_);
    button->setObjectName(QStringLiteral("cmdConvert"));
    button->setGeometry(Twips(120, 960, 735, 495));
    connect(button, &QPushButton::clicked, this, &FormPerin::ConvertFile);
    return button;
}

// Shown only while a conversion runs.
QPushButton* FormPerin::BuildCancelButton()
{
    auto* button = new QPushButton(QStringLiteral("Cancel"), client_);
    button->setObjectName(QStringLiteral("cmdCancel"));
    button->setGeometry(Twips(0, 1560, 975, 615));
    QFont bold = button->font();
    bold.setBold(true);
    button->setFont(bold);
    button->hide();
    // Just sets the flag; the conversion sees it before its next character. The click gets through
    // because the Yield hook processes events.
    connect(button, &QPushButton::clicked, this, [this] { CancelFlag = true; });
    return button;
}

QGroupBox* FormPerin::BuildFrame(const char* name, const char* caption, QRect place)
{
    auto* frame = new QGroupBox(QLatin1String(caption), client_);
    frame->setObjectName(QLatin1String(name));
    frame->setGeometry(place);
    return frame;
}

// Radio buttons exclude each other within one parent, so the two frames keep the input choice and
// the output choice independent.
FormPerin::TypeOptions FormPerin::BuildTypeOptions()
{
    TypeOptions options{};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* in = options.In[i] = new QRadioButton(QLatin1String(kTypeCaptions[i]), fraInputType);
        in->setObjectName(ArrayName("optInType", i));
        in->setGeometry(Twips(240, kTypeTops[i], 855, 255));
        // A change of choice toggles two buttons, the old one off and the new one on; the handler
        // acts just on the one switched on. The index is captured by value, as the loop variable
        // is gone when the handler runs.
        connect(in, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                settings_.InType = kTypeButtons[i];
        });
        QRadioButton* out = options.Out[i] = new QRadioButton(QLatin1String(kTypeCaptions[i]), fraOutType);
        out->setObjectName(ArrayName("optOutType", i));
        out->setGeometry(Twips(120, kTypeTops[i], 855, 255));
        connect(out, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                settings_.OutType = kTypeButtons[i];
        });
    }
    return options;
}

std::array<QRadioButton*, 3> FormPerin::BuildCRLFOptions()
{
    std::array<QRadioButton*, 3> options{};
    for (int i = 0; i < 3; ++i) {
        QRadioButton* option = options[i] = new QRadioButton(QLatin1String(kCRLFCaptions[i]), fraCRLF);
        option->setObjectName(ArrayName("optCRLF", i));
        option->setGeometry(Twips(120, kTypeTops[i], 1215, 255));
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                settings_.CRLFMode = kCRLFButtons[i];
        });
    }
    return options;
}

QLabel* FormPerin::BuildStatus()
{
    QLabel* status = MakeLabel(client_, "lblStatus", QString(), Twips(4320, 2040, 1935, 255));
    status->setAlignment(Qt::AlignCenter);
    // The label's text is red through its palette; it stays empty until a conversion reports an
    // encoding error.
    QPalette red = status->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    status->setPalette(red);
    return status;
}

// A counter with its caption before it.
QLabel* FormPerin::BuildCount(const char* captionName, const char* caption, QRect captionPlace, const char* name,
                              QRect place)
{
    MakeLabel(client_, captionName, QLatin1String(caption), captionPlace);
    return MakeLabel(client_, name, QString(), place);
}

QMenu* FormPerin::BuildFileMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("File"));
    menu->setObjectName(QStringLiteral("mnuFile"));
    QAction* input = menu->addAction(QStringLiteral("Select Input File"), this, &FormPerin::SelectInputFile);
    input->setObjectName(QStringLiteral("mnuInputFile"));
    QAction* output = menu->addAction(QStringLiteral("Select Output File"), this, &FormPerin::SelectOutputFile);
    output->setObjectName(QStringLiteral("mnuOutputFile"));
    MakeSeparator(menu, "mnuFileSep2");
    QAction* convert = menu->addAction(QStringLiteral("Convert"), this, &FormPerin::ConvertFile);
    convert->setObjectName(QStringLiteral("mnuFileConvert"));
    MakeSeparator(menu, "mnuFileSep1");
    QAction* exit = menu->addAction(QStringLiteral("Exit"), this, &FormPerin::close);
    exit->setObjectName(QStringLiteral("mnuExit"));
    return menu;
}

QMenu* FormPerin::BuildSelectMenu()
{
    QMenu* menu = menuBar()->addMenu(QStringLiteral("Select"));
    menu->setObjectName(QStringLiteral("mnuSelect"));
    for (int i = 0; i < static_cast<int>(kPresets.size()); ++i) {
        // Separates the two ANSI-to-ANSI presets from the two that also convert between ANSI and
        // UTF-8.
        if (i == 2)
            MakeSeparator(menu, "mnuConvertSep1");
        QAction* item = menu->addAction(QLatin1String(kPresets[i].caption), this, [this, i] { ApplyPreset(i); });
        item->setObjectName(QLatin1String(kPresets[i].name));
    }
    return menu;
}

// These three go through the buttons, so settings_ follows by way of the handlers. Checking a
// button that is already checked emits nothing, and the setting already matches. The index must be
// in range, as it is not tested.
void FormPerin::SelectInType(int index) { optType.In[index]->setChecked(true); }
void FormPerin::SelectOutType(int index) { optType.Out[index]->setChecked(true); }
void FormPerin::SelectCRLF(int index) { optCRLF[index]->setChecked(true); }

void FormPerin::ApplyPreset(int preset)
{
    SelectInType(kPresets[preset].in);
    SelectOutType(kPresets[preset].out);
    SelectCRLF(kPresets[preset].crlf);
}

// Asks for the input or the output file, puts the choice into its box and returns it. The kind is
// compared in upper case, so "out" works like "OUT"; any other word returns an empty string
// without a dialog. A cancelled dialog also returns an empty string and leaves box and folder as
// they were.
QString FormPerin::GetFileName(const QString& which)
{
    const QString kind = which.toUpper();
    const bool input = kind == QLatin1String("IN");
    if (!input && kind != QLatin1String("OUT"))
        return {};
    QLineEdit* box = input ? txtInFile : txtOutFile;
    // A reference, so that the assignment at the end updates the member that belongs to this
    // dialog.
    QString& lastDir = input ? LastInDir : LastOutDir;

    FileDialogRequest request;
    request.Title = input ? QStringLiteral("Open Input File") : QStringLiteral("Save Output File As");
    request.Folder = lastDir.isEmpty() ? QDir::currentPath() : lastDir;
    request.FileName = box->text();
    const QString chosen = input ? prompter_.AskOpenFileName(request) : prompter_.AskSaveFileName(request);
    if (chosen.isEmpty())
        return {};
    box->setText(chosen);
    // Choosing a file makes its folder the current one, so the other
    // dialog opens there until it has a folder of its own.
    QDir::setCurrent(QFileInfo(chosen).absolutePath());
    lastDir = QDir::currentPath();
    return chosen;
}

// The returned name can be dropped here, because GetFileName has already set the box.
void FormPerin::SelectInputFile() { GetFileName(QStringLiteral("IN")); }
void FormPerin::SelectOutputFile() { GetFileName(QStringLiteral("out")); }

// Switches the window between idle and converting. The two file boxes stay enabled; editing them
// does not disturb a running conversion, which works on copies of the names.
void FormPerin::SetBusy(bool busy)
{
    if (busy)
        cmdCancel->show();
    for (QRadioButton* button : optType.In)
        button->setEnabled(!busy);
    for (QRadioButton* button : optType.Out)
        button->setEnabled(!busy);
    for (QRadioButton* button : optCRLF)
        button->setEnabled(!busy);
    fraInputType->setEnabled(!busy);
    fraOutType->setEnabled(!busy);
    fraCRLF->setEnabled(!busy);
    cmdConvert->setEnabled(!busy);
    mnuSelect->setEnabled(!busy);
    mnuSelect->menuAction()->setEnabled(!busy);
    mnuFile->setEnabled(!busy);
    mnuFile->menuAction()->setEnabled(!busy);
    if (!busy)
        cmdCancel->hide();
}

void FormPerin::ConvertFile()
{
    // Events are processed while a conversion runs, so this method can be called again from inside
    // itself; the second call must do nothing.
    if (converting_)
        return;
    converting_ = true;
    // A close that arrives in here finds converting_ set and is merely noted, then carried out
    // below before any file is opened.
    QCoreApplication::processEvents();
    if (closeRequested_) {
        // Must be cleared before close(), or closeEvent would refuse the close again.
        converting_ = false;
        close();
        return;
    }
    lblStatus->setText(QString());
    SetBusy(true);
    // Cleared after the pending events are handled, so a cancel left over from earlier cannot stop
    // the new conversion at its first character.
    CancelFlag = false;

    ConversionRequest request;
    // Names go to the converter as bytes in the encoding Qt uses for file names.
    request.InFile = QFile::encodeName(txtInFile->text()).toStdString();
    request.OutFile = QFile::encodeName(txtOutFile->text()).toStdString();
    request.Settings = settings_;
    ConversionHooks hooks;
    // Shows an encoding error as soon as it is known, then lets the window repaint and take
    // clicks.
    hooks.Yield = [this](const ConversionProgress& progress) {
        if (progress.EncodingError)
            lblStatus->setText(Text(messages::kEncodingError));
        QCoreApplication::processEvents();
    };
    hooks.CancelRequested = [this] { return CancelFlag; };
    const ConversionResult result = perin::ConvertFile(request, hooks);

    // An input of fewer than 16384 characters ends before the first yield, so the flag is looked
    // at once more here.
    if (result.EncodingError)
        lblStatus->setText(Text(messages::kEncodingError));
    // converting_ is still set while the message is shown, so a close during that time is put off
    // until the end of this method.
    if (!result.MessageText.empty())
        prompter_.ShowMessage(Text(result.MessageTitle), Text(result.MessageText));
    // Cancelled and failed conversions show how far they got; a missing input leaves the old
    // counts standing.
    if (result.HasCounts()) {
        lblCharInCount->setText(QString::number(result.CharsIn));
        lblCharOutCount->setText(QString::number(result.CharsOut));
    }
    SetBusy(false);
    converting_ = false;
    // This close is accepted, since converting_ is now false.
    if (closeRequested_)
        close();
}

void FormPerin::closeEvent(QCloseEvent* event)
{
    // A running conversion is cancelled first; the window closes when it
    // has closed its files.
    if (converting_) {
        closeRequested_ = true;
        CancelFlag = true;
        // Keeps the window, and with it the hooks that point to it, alive until ConvertFile has
        // returned from the conversion.
        event->ignore();
        return;
    }
    event->accept();
}

// Returning true ends the event here, so the box does not also select a word on the double click.
// Other events take their normal way.
bool FormPerin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == txtInFile) {
            SelectInputFile();
            return true;
        }
        if (watched == txtOutFile) {
            SelectOutputFile();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace perin
