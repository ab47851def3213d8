#include "devices/ui/net_port_window.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace navo {

namespace {

constexpr int kSyncMs = 50;
constexpr const char* kSendTypeCaptions[8] = {
    "One Byte at a Time", "First Byte is Length", "First Byte is Length (no Transmit)", "First Word is Length",
    "First Word is Length (no Transmit)", "D80IDE mode", "Last byte is Terminator",
    "Last byte is Terminator (no Transmit)"};
constexpr const char* kSendTypeNames[8] = {
    "mnuOneByte", "mnuFirstByteLength", "mnuFirstByteLengthNoTx", "mnuFirstWordLength", "mnuFirstWordLengthNoTx",
    "mnuD80IDEmode", "mnuLastByteTerminates", "mnuLastByteTerminatesNoTX"};

}  // namespace

NetPortWindow::NetPortWindow(NetPortConsole& console, Platform& host, QWidget* parent)
    : ConsoleWindow(host, parent), console_(console) {
    setObjectName(QStringLiteral("formNetPort"));
    log_ = new QPlainTextEdit(this);
    log_->setObjectName(QStringLiteral("rtfLog"));
    log_->setReadOnly(true);
    setCentralWidget(log_);
    BuildMenus();
    sync_.setSingleShot(true);
    sync_.setInterval(kSyncMs);
    connect(&sync_, &QTimer::timeout, this, &NetPortWindow::Sync);
    console_.SetView(this);
}

NetPortWindow::~NetPortWindow() { console_.SetView(nullptr); }

void NetPortWindow::Restart(int mode) {
    console_.StopNetServer(console_.ServerMode);
    console_.StartNetServer(mode);
}

void NetPortWindow::BuildMenus() {
    QMenu* server = menuBar()->addMenu(QStringLiteral("Server"));
    AddItem(server, "Start Child", "mnuStartChild", [this] { Restart(NetChild); });
    AddItem(server, "Start Standalone", "mnuStartStandalone", [this] { Restart(NetStandalone); });
    server->addSeparator();
    AddItem(server, "Restart", "mnuReStart", [this] { Restart(console_.ServerMode); });
    AddItem(server, "Stop", "mnuStop", [this] { console_.StopNetServer(console_.ServerMode); });
    server->addSeparator();
    AddItem(server, "Listening Port ...", "mnuListenPort", [this] { console_.AskListenPort(); });

    QMenu* client = menuBar()->addMenu(QStringLiteral("Client"));
    AddItem(client, "Connect", "mnuConnect", [this] { Restart(NetClient); });
    AddItem(client, "Close", "mnuClose", [this] { console_.StopNetServer(console_.ServerMode); });
    client->addSeparator();
    AddItem(client, "Remote Host ...", "mnuHost", [this] { console_.AskRemoteHost(); });
    AddItem(client, "Remote Port ...", "mnuConnectPort", [this] { console_.AskRemotePort(); });
    client->addSeparator();
    AddItem(client, "Timeout ...", "mnuTimeout", [this] { console_.AskTimeOut(); });

    QMenu* settings = menuBar()->addMenu(QStringLiteral("Settings"));
    line_ = AddLineMenus(settings, [this](bool f) { console_.Line.SetASCII(f); Sync(); },
                         [this](int p) { console_.Line.SetParity(p); Sync(); });
    settings->addSeparator();
    QMenu* sendType = settings->addMenu(QStringLiteral("Send Type"));
    sendType->setObjectName(QStringLiteral("mnuSendType"));
    for (int t = 0; t < 8; ++t) {
        if (t == 1 || t == 6) sendType->addSeparator();
        sendTypes_[t] = AddItem(sendType, kSendTypeCaptions[t], kSendTypeNames[t], [this, t] { console_.SetSendType(t); }, true);
    }
    sendType->addSeparator();
    AddItem(sendType, "Set Terminator ...", "mnuSetTerminator", [this] { console_.AskTerminator(); });
    settings->addSeparator();
    crlf_ = AddItem(settings, "CRLF=CR", "mnuCRLFeqLF", [this] { console_.CRLFeqLF = crlf_->isChecked(); }, true);
    issue_ = AddItem(settings, "Issue", "mnuIssue", [this] { console_.Issue = issue_->isChecked(); }, true);
    settings->addSeparator();
    AddItem(settings, "IO Properties ...", "mnuIOprops", [this] { console_.IOPropertiesCommand(); });

    QAction* reset = menuBar()->addAction(QStringLiteral("Reset Net I/O"));
    reset->setObjectName(QStringLiteral("mnuResetNetIO"));
    connect(reset, &QAction::triggered, this, [this] { console_.ResetSendState(); });
}

void NetPortWindow::Sync() {
    setWindowTitle(QString::fromStdString(console_.Caption()));
    const QString text = QString::fromStdString(console_.Log());
    if (log_->toPlainText() != text) {
        log_->setPlainText(text);
        log_->verticalScrollBar()->setValue(log_->verticalScrollBar()->maximum());
    }
    ShowLineChecks(line_, console_.Line.Ascii, console_.Line.Parity);
    for (int t = 0; t < 8; ++t) sendTypes_[t]->setChecked(console_.SendType == t);
    crlf_->setChecked(console_.CRLFeqLF);
    issue_->setChecked(console_.Issue);
}

void NetPortWindow::ModelChanged() {
    if (!sync_.isActive()) sync_.start();
}

void NetPortWindow::ShowWindow() {
    if (!isVisible()) {
        if (width() < 200) resize(480, 300);
        RestorePlacement(console_.SettingsSection, true);
        Sync();
    }
    show();
    raise();
}

void NetPortWindow::UnloadWindow() {
    if (!console_.Loaded()) return;
    SavePlacement(console_.SettingsSection, true);
    console_.Unload();
}

}  // namespace navo
