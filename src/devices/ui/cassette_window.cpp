/*
 * Shows one cassette tape as a window: the buttons and menu items act on the tape directly, and
 * ModelChanged copies the tape's label, recording state and line settings back to the widgets. The
 * window is the tape's view from the end of its constructor to its destructor, while loaded_ marks
 * the shorter span between LoadWindow and UnloadWindow in which the tape's settings are loaded.
 * The tape is held by reference and must outlive the window.
 */
#include "devices/ui/cassette_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "devices/device_texts.h"
#include "iobus/cassette_ports.h"

namespace navo {

CassetteWindow::CassetteWindow(CassetteTape& tape, Platform& host, ConsoleWindowServices& services,
                               DevicePropsDialog* props, QWidget* parent)
    : ConsoleWindow(host, parent), tape_(tape), services_(services), props_(props) {
    setObjectName(QStringLiteral("formCassetteTape"));
    // The caption is passed with its length, so it need not end in a null character.
    setWindowTitle(QString::fromLatin1(kCassetteTapeCaption.data(), static_cast<int>(kCassetteTapeCaption.size())));
    auto* body = new QWidget(this);
    auto* grid = new QGridLayout(body);
    auto button = [&](const char* caption, const char* name, int row, int col, std::function<void()> f) {
        auto* b = new QPushButton(QString::fromLatin1(caption), body);
        b->setObjectName(QString::fromLatin1(name));
        grid->addWidget(b, row, col);
        connect(b, &QPushButton::clicked, this, [f = std::move(f)] { f(); });
        return b;
    };
    button("Load Tape", "cmdLoad", 0, 0, [this] { tape_.LoadTape(services_.GetFileName(tape_.TapeFileName, "open", "cas")); });
    button("New Tape", "cmdNew", 0, 1, [this] { tape_.NewTape(services_.GetFileName(tape_.TapeFileName, "save", "cas")); });
    record_ = button("Record", "cmdRecord", 1, 0, [this] { tape_.Record(); });
    button("Rewind", "cmdRewind", 1, 1, [this] { tape_.Rewind(); });
    button("Unload Tape", "cmdUnload", 2, 0, [this] { tape_.UnloadTape(); });
    label_ = new QLabel(body);
    label_->setObjectName(QStringLiteral("lblTape"));
    grid->addWidget(label_, 3, 0, 1, 2);
    setCentralWidget(body);

    QMenu* settings = menuBar()->addMenu(QStringLiteral("Settings"));
    line_ = AddLineMenus(settings, [this](bool f) { tape_.Line.SetASCII(f); ModelChanged(); },
                         [this](int p) { tape_.Line.SetParity(p); ModelChanged(); });
    settings->addSeparator();
    AddItem(settings, "I/O Properties", "mnuIOprops",
            [this] { tape_.IOPropertiesCommand(props_, windowTitle().toStdString()); });
    // Registered last, because ModelChanged uses label_, record_ and line_, which must exist
    // before the tape can call it.
    tape_.SetView(this);
}

CassetteWindow::~CassetteWindow() { tape_.SetView(nullptr); }

void CassetteWindow::ModelChanged() {
    label_->setText(QString::fromStdString(tape_.Label()));
    record_->setStyleSheet(tape_.Recording ? QStringLiteral("background:#ff0000;") : QStringLiteral("background:#ffc0c0;"));
    ShowLineChecks(line_, tape_.Line.Ascii, tape_.Line.Parity);
}

void CassetteWindow::LoadWindow() {
    // A tape already loaded keeps its current state instead of having its settings read again.
    if (loaded_) return;
    tape_.Load();
    loaded_ = true;
    RestorePlacement(texts::kCassetteSection, false);
    ModelChanged();
}

void CassetteWindow::ShowWindow() {
    LoadWindow();
    // Needed when the window was loaded earlier, since LoadWindow then returns without a refresh.
    ModelChanged();
    showNormal();
    raise();
}

void CassetteWindow::UnloadWindow() {
    // Without this check a second close would unload the tape and call OnUnload again.
    if (!loaded_) return;
    SavePlacement(texts::kCassetteSection, false);
    tape_.Unload();
    loaded_ = false;
    if (OnUnload) OnUnload();
}

}  // namespace navo
