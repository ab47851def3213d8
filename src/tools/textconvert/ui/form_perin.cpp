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

QString Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr std::array<TextEncoding, 4> kTypeButtons{
    TextEncoding::UCS2, TextEncoding::UCS4, TextEncoding::UTF8, TextEncoding::ANSI};
constexpr std::array<const char*, 4> kTypeCaptions{"UCS2", "UCS4", "UTF8", "ANSI"};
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

FormPerin::FormPerin(PerinPrompter& prompter, QWidget* parent) : QMainWindow(parent), prompter_(prompter)
{
    setObjectName(QStringLiteral("formPerin"));
    setWindowTitle(QStringLiteral("Perin"));
    BuildControls();
    BuildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    LastInDir.clear();
    LastOutDir.clear();
    SelectInType(kUTF8);
    SelectOutType(kANSI);
    SelectCRLF(kNoChange);
}

QRect FormPerin::Twips(int left, int top, int width, int height) const
{
    const auto pixels = [this](int twips) { return qRound(twips * scale_ / kTwipsPerPixel); };
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

void FormPerin::BuildControls()
{
    scale_ = std::max(1.0, fontMetrics().averageCharWidth() / kDesignCharWidth);
    auto* client = new QWidget(this);
    client->setFixedSize(Twips(0, 0, 6345, 2745).size());
    setCentralWidget(client);

    MakeLabel(client, "Label1", QStringLiteral("In File"), Twips(120, 0, 495, 255))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtInFile = new QLineEdit(client);
    txtInFile->setObjectName(QStringLiteral("txtInFile"));
    txtInFile->setGeometry(Twips(720, 0, 5535, 285));
    txtInFile->installEventFilter(this);

    MakeLabel(client, "Label2", QStringLiteral("Out File"), Twips(0, 360, 615, 255))
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtOutFile = new QLineEdit(client);
    txtOutFile->setObjectName(QStringLiteral("txtOutFile"));
    txtOutFile->setGeometry(Twips(720, 360, 5535, 285));
    txtOutFile->installEventFilter(this);

    cmdConvert = new QPushButton(QStringLiteral("Convert"), client);
    cmdConvert->setObjectName(QStringLiteral("cmdConvert"));
    cmdConvert->setGeometry(Twips(120, 960, 735, 495));
    connect(cmdConvert, &QPushButton::clicked, this, &FormPerin::ConvertFile);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), client);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Twips(0, 1560, 975, 615));
    QFont bold = cmdCancel->font();
    bold.setBold(true);
    cmdCancel->setFont(bold);
    cmdCancel->hide();
    connect(cmdCancel, &QPushButton::clicked, this, [this] { CancelFlag = true; });

    fraInputType = new QGroupBox(QStringLiteral("Input Type"), client);
    fraInputType->setObjectName(QStringLiteral("fraInputType"));
    fraInputType->setGeometry(Twips(1080, 840, 1455, 1455));
    fraOutType = new QGroupBox(QStringLiteral("Output Type"), client);
    fraOutType->setObjectName(QStringLiteral("fraOutType"));
    fraOutType->setGeometry(Twips(2880, 840, 1335, 1455));
    for (int i = 0; i < 4; ++i) {
        optInType[i] = new QRadioButton(QLatin1String(kTypeCaptions[i]), fraInputType);
        optInType[i]->setObjectName(ArrayName("optInType", i));
        optInType[i]->setGeometry(Twips(240, kTypeTops[i], 855, 255));
        connect(optInType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                settings_.InType = kTypeButtons[i];
        });
        optOutType[i] = new QRadioButton(QLatin1String(kTypeCaptions[i]), fraOutType);
        optOutType[i]->setObjectName(ArrayName("optOutType", i));
        optOutType[i]->setGeometry(Twips(120, kTypeTops[i], 855, 255));
        connect(optOutType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                settings_.OutType = kTypeButtons[i];
        });
    }

    fraCRLF = new QGroupBox(QStringLiteral("CRLF"), client);
    fraCRLF->setObjectName(QStringLiteral("fraCRLF"));
    fraCRLF->setGeometry(Twips(4560, 840, 1575, 1095));
    for (int i = 0; i < 3; ++i) {
        optCRLF[i] = new QRadioButton(QLatin1String(kCRLFCaptions[i]), fraCRLF);
        optCRLF[i]->setObjectName(ArrayName("optCRLF", i));
        optCRLF[i]->setGeometry(Twips(120, kTypeTops[i], 1215, 255));
        connect(optCRLF[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                settings_.CRLFMode = kCRLFButtons[i];
        });
    }

    lblStatus = MakeLabel(client, "lblStatus", QString(), Twips(4320, 2040, 1935, 255));
    lblStatus->setAlignment(Qt::AlignCenter);
    QPalette red = lblStatus->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    lblStatus->setPalette(red);

    MakeLabel(client, "Label4", QStringLiteral("Characters In"), Twips(480, 2400, 975, 255));
    lblCharInCount = MakeLabel(client, "lblCharInCount", QString(), Twips(1560, 2400, 975, 255));
    MakeLabel(client, "Label5", QStringLiteral("Characters Out"), Twips(3600, 2400, 1095, 255));
    lblCharOutCount = MakeLabel(client, "lblCharOutCount", QString(), Twips(4800, 2400, 975, 255));
}

void FormPerin::BuildMenus()
{
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* input = mnuFile->addAction(QStringLiteral("Select Input File"), this, &FormPerin::SelectInputFile);
    input->setObjectName(QStringLiteral("mnuInputFile"));
    QAction* output = mnuFile->addAction(QStringLiteral("Select Output File"), this, &FormPerin::SelectOutputFile);
    output->setObjectName(QStringLiteral("mnuOutputFile"));
    MakeSeparator(mnuFile, "mnuFileSep2");
    QAction* convert = mnuFile->addAction(QStringLiteral("Convert"), this, &FormPerin::ConvertFile);
    convert->setObjectName(QStringLiteral("mnuFileConvert"));
    MakeSeparator(mnuFile, "mnuFileSep1");
    QAction* exit = mnuFile->addAction(QStringLiteral("Exit"), this, &FormPerin::close);
    exit->setObjectName(QStringLiteral("mnuExit"));

    mnuSelect = menuBar()->addMenu(QStringLiteral("Select"));
    mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
    for (int i = 0; i < static_cast<int>(kPresets.size()); ++i) {
        if (i == 2)
            MakeSeparator(mnuSelect, "mnuConvertSep1");
        QAction* item = mnuSelect->addAction(QLatin1String(kPresets[i].caption), this, [this, i] { ApplyPreset(i); });
        item->setObjectName(QLatin1String(kPresets[i].name));
    }
}

void FormPerin::SelectInType(int index) { optInType[index]->setChecked(true); }
void FormPerin::SelectOutType(int index) { optOutType[index]->setChecked(true); }
void FormPerin::SelectCRLF(int index) { optCRLF[index]->setChecked(true); }

void FormPerin::ApplyPreset(int preset)
{
    SelectInType(kPresets[preset].in);
    SelectOutType(kPresets[preset].out);
    SelectCRLF(kPresets[preset].crlf);
}

QString FormPerin::GetFileName(const QString& which)
{
    const QString kind = which.toUpper();
    const bool input = kind == QLatin1String("IN");
    if (!input && kind != QLatin1String("OUT"))
        return {};
    QLineEdit* box = input ? txtInFile : txtOutFile;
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

void FormPerin::SelectInputFile() { GetFileName(QStringLiteral("IN")); }
void FormPerin::SelectOutputFile() { GetFileName(QStringLiteral("out")); }

void FormPerin::SetBusy(bool busy)
{
    if (busy)
        cmdCancel->show();
    for (QRadioButton* button : optInType)
        button->setEnabled(!busy);
    for (QRadioButton* button : optOutType)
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
    if (converting_)
        return;
    converting_ = true;
    QCoreApplication::processEvents();
    if (closeRequested_) {
        converting_ = false;
        close();
        return;
    }
    lblStatus->setText(QString());
    SetBusy(true);
    CancelFlag = false;

    ConversionRequest request;
    request.InFile = QFile::encodeName(txtInFile->text()).toStdString();
    request.OutFile = QFile::encodeName(txtOutFile->text()).toStdString();
    request.Settings = settings_;
    ConversionHooks hooks;
    hooks.Yield = [this](const ConversionProgress& progress) {
        if (progress.EncodingError)
            lblStatus->setText(Text(messages::kEncodingError));
        QCoreApplication::processEvents();
    };
    hooks.CancelRequested = [this] { return CancelFlag; };
    const ConversionResult result = perin::ConvertFile(request, hooks);

    if (result.EncodingError)
        lblStatus->setText(Text(messages::kEncodingError));
    if (!result.MessageText.empty())
        prompter_.ShowMessage(Text(result.MessageTitle), Text(result.MessageText));
    if (result.HasCounts()) {
        lblCharInCount->setText(QString::number(result.CharsIn));
        lblCharOutCount->setText(QString::number(result.CharsOut));
    }
    SetBusy(false);
    converting_ = false;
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
        event->ignore();
        return;
    }
    event->accept();
}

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
