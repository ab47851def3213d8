#include "mainwindow/ui/about_box.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/host/child_process.h"
#include "mainwindow/main_texts.h"

namespace navo {

QString VersionText() {
    return QStringLiteral("%1.%2.%3").arg(NAVO_VERSION_MAJOR).arg(NAVO_VERSION_MINOR).arg(NAVO_VERSION_PATCH);
}

QString ConfiguredSysInfoProgram() { return qEnvironmentVariable("NAVO_SYSINFO"); }

FormAbout::FormAbout(Platform& host, QString sysInfoProgram, QWidget* parent)
    : QDialog(parent), host_(host), sysInfoProgram_(std::move(sysInfoProgram)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QString::fromLatin1(texts::kAboutCaption));

    auto* picIcon = new QLabel;
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    auto* lblTitle = new QLabel(QString::fromLatin1(texts::kAppTitle));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(titleFont.pointSize() * 2);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    auto* lblVersion = new QLabel(QStringLiteral("Version ") + VersionText());
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto* lblCopyright = new QLabel(QStringLiteral(
        "An emulator of S-100 bus microcomputers with Z80 and 8080/8085 processors.\n"
        "Provided as is, without warranty of any kind."));
    lblCopyright->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright->setWordWrap(true);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."));
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Enter always means OK, also while System Info has the focus after a click.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &FormAbout::StartSysInfo);

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(8);
    texts->addWidget(lblCopyright);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
}

void FormAbout::StartSysInfo() {
    // The System Info program is the user's own window: it outlives navo, in a session of
    // its own.
    std::string error;
    if (sysInfoProgram_.isEmpty() || !StartDetached(QFile::encodeName(sysInfoProgram_).toStdString(), error))
        host_.MessageBox(texts::kSysInfoUnavailable, texts::kAppTitle, MsgButtons::Ok);
}

}  // namespace navo
