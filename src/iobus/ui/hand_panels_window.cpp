/*
 * Shows the panels of a model and passes the user's mouse and menu actions back to it. Load
 * attaches the window as the model's view and opens the model, which then reports changes through
 * the view methods. Most reports only mark a panel or the address displays as dirty and start a
 * zero-length timer, so a burst of changes ends in one DrawChanges. Clicks and drags travel the
 * other way, converted from pixels to twips. Closing stores the placement and detaches the view
 * before the model itself is closed.
 */
#include "iobus/ui/hand_panels_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>

#include "core/util/ui/colour_widgets.h"
#include "core/util/ui/text_box_colours.h"
#include "core/util/ui/window_place.h"
#include "iobus/console_window_common.h"
#include "iobus/hand_panel_texts.h"
#include "iobus/ui/panel_frame_widget.h"
#include "iobus/ui/panel_props_dialog.h"

namespace navo {

namespace pl = panel_layout;

namespace {

constexpr int kLedPixels = kPanelLedPixels;
constexpr int kCaptionPixels = 10;

QString Text(const char* text) { return QString::fromLatin1(text); }

// The text is set only when it differs, which spares the label needless updates when a panel is
// redrawn often. Hidden labels are placed and filled too, so they are right once shown.
void PlaceText(QLabel* label, float left, bool shown, const std::string& text) {
    label->move(PixelsOf(left), PixelsOf(pl::kLabelTop));
    const QString t = QString::fromStdString(text);
    if (label->text() != t) label->setText(t);
    label->setVisible(shown);
}

}  // namespace

// The initialisers build on each other: area_ is the parent of the frames, and frmControlStatus_
// is the parent of the wait button and both lamps. Members are initialised in the order the class
// declares them, so that order has to keep parents before children.
HandPanelsWindow::HandPanelsWindow(HandPanels& model, Machine& m, std::function<std::string(bool)> askPath,
                                   QWidget* parent)
    : QMainWindow(parent),
      model_(model),
      m_(m),
      askPath_(std::move(askPath)),
      area_(BuildArea()),
      mnuLocked_(BuildMenus()),
      cmdDummy_(new QPushButton(area_)),
      frmControlStatus_(BuildStatusFrame()),
      cmdIOWaitCancel_(BuildWaitButton()),
      shpPortRead_(BuildStatusLamp("shpPortRead", pl::kReadLampLeft)),
      shpPortWrite_(BuildStatusLamp("shpPortWrite", pl::kWriteLampLeft)),
      inputAddress_(BuildAddressDisplay(texts::kInputAddressCaption, "Input", pl::kInputAddressLeft, kInputOffColour)),
      outputAddress_(
          BuildAddressDisplay(texts::kOutputAddressCaption, "Output", pl::kOutputAddressLeft, kOutputOffColour)) {
    setObjectName(QStringLiteral("formHandIO"));
    setWindowTitle(Text(texts::kHandIOCaption));
    // Closing deletes the window, so an owner should hold it through a guarded pointer such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    // The area is watched because it receives the mouse while a panel is dragged.
    area_->installEventFilter(this);
    setCentralWidget(area_);
    // The focus sink: a switch or the wait button hands the focus here, so none keeps it.
    cmdDummy_->setObjectName(QStringLiteral("cmdDummy"));
    // Flat and one pixel in size, the button is hardly seen, yet it stays visible to Qt and can
    // hold the focus.
    cmdDummy_->setFlat(true);
    cmdDummy_->setGeometry(0, 0, 1, 1);
    // With interval 0 the timer fires once when control returns to the event loop, after the
    // changes made in the current turn.
    drawTimer_.setSingleShot(true);
    drawTimer_.setInterval(0);
    connect(&drawTimer_, &QTimer::timeout, this, &HandPanelsWindow::DrawChanges);
    resize(PixelsOf(kFirstWindowWidth), PixelsOf(kFirstWindowHeight));
}

HandPanelsWindow::~HandPanelsWindow() {
    // Unloaded without a close (the program ends): the model still saves and unbinds.
    if (loaded_) {
        // The view is detached first, so closing the model cannot call back into a window that is
        // being destroyed.
        model_.AttachView(nullptr);
        model_.Close();
    }
}

// The area's font is set before its controls are made: their texts take it.
QWidget* HandPanelsWindow::BuildArea() {
    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("HandIOArea"));
    QFont f = font();
    f.setPixelSize(kCaptionPixels);
    area->setFont(f);
    return area;
}

QAction* HandPanelsWindow::BuildMenus() {
    const auto item = [this](QMenu* menu, const char* caption, const char* name, auto handler) {
        QAction* a = menu->addAction(Text(caption));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    QMenu* file = menuBar()->addMenu(Text(texts::kMenuFile));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, texts::kMenuOpen, "mnuOpen", [this] { model_.LoadFromFile(askPath_(false)); });
    file->addSeparator();
    item(file, texts::kMenuSave, "mnuSave", [this] {
        // Measured now, whatever the window's state: resizeEvent skips a maximised window, so the
        // model may still hold the earlier normal size.
        model_.WindowWidth = static_cast<float>(width() * kTwipsPerPixel);
        model_.WindowHeight = static_cast<float>(height() * kTwipsPerPixel);
        model_.SaveToFile(askPath_(true));
    });
    QMenu* edit = menuBar()->addMenu(Text(texts::kMenuEdit));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    item(edit, texts::kMenuCreatePanel, "mnuCreatePanel", [this] { model_.CreateNewPanel(); });
    edit->addSeparator();
    item(edit, texts::kMenuDeleteAllPanels, "mnuDeleteAllPanels", [this] { model_.DeleteAllPanels(); });
    edit->addSeparator();
    // The handler reads the member mnuLocked_, which gets its value only when this method returns.
    // That holds because a click cannot arrive before the constructor is done.
    QAction* locked = item(edit, texts::kMenuLocked, "mnuLocked", [this] { model_.SetMovingLocked(mnuLocked_->isChecked()); });
    locked->setCheckable(true);
    // Setting the mark from code does not emit triggered, so the model is not told. Load later
    // replaces this start value with the model's own.
    locked->setChecked(true);
    return locked;
}

PanelFrameWidget* HandPanelsWindow::BuildStatusFrame() {
    auto* frame = new PanelFrameWidget(Text(texts::kStatusFrameCaption), area_);
    frame->setObjectName(QStringLiteral("frmControlStatus"));
    frame->setGeometry(PixelsOf(pl::kStatusFrameLeft), PixelsOf(pl::kStatusFrameTop), PixelsOf(pl::kStatusFrameWidth),
                       PixelsOf(pl::kStatusFrameHeight));
    return frame;
}

ColourButton* HandPanelsWindow::BuildWaitButton() {
    auto* button = new ColourButton(ColourFromBgr(kWaitLampOff), frmControlStatus_);
    button->setObjectName(QStringLiteral("cmdIOWaitCancel"));
    // A click leaves the focus where it was; the handler then moves it to the sink.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kLedPixels, kLedPixels);
    button->move(PixelsOf(pl::kWaitLampLeft), PixelsOf(pl::kLedTop));
    connect(button, &QPushButton::clicked, this, [this] {
        model_.CancelIOWait();
        FocusSink();
    });
    return button;
}

Lamp* HandPanelsWindow::BuildStatusLamp(const char* name, float left) {
    auto* l = new Lamp(ColourFromBgr(0), frmControlStatus_);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedSize(kLedPixels, kLedPixels);
    l->move(PixelsOf(left), PixelsOf(pl::kLedTop));
    return l;
}

// Builds one frame with eight lamps and two value texts. The stem goes into the object names, so
// "Input" and k = 3 give "shpInputPortAddressLEDs3". The frame gets only its position here;
// DrawAddress sets its size, which depends on the model's current width.
HandPanelsWindow::AddressWidgets HandPanelsWindow::BuildAddressDisplay(const char* caption, const char* name,
                                                                       float left, uint32_t offColour) {
    const QString stem = QString::fromLatin1(name);
    auto* frame = new PanelFrameWidget(Text(caption), area_);
    frame->setObjectName(QStringLiteral("frm") + stem + QStringLiteral("PortAddressPanel"));
    frame->move(PixelsOf(left), PixelsOf(pl::kAddressTop));
    std::array<Lamp*, 8> lamps{};
    for (int k = 0; k < 8; ++k) {
        auto* l = new Lamp(ColourFromBgr(offColour), frame);
        l->setObjectName(QStringLiteral("shp%1PortAddressLEDs%2").arg(stem).arg(k));
        l->setFixedSize(kLedPixels, kLedPixels);
        l->move(PixelsOf(pl::LedLeft(k)), PixelsOf(pl::kLedTop));
        lamps[static_cast<std::size_t>(k)] = l;
    }
    QLabel* hex = PanelValueText(frame, QStringLiteral("lbl") + stem + QStringLiteral("PortHex"));
    QLabel* decimal = PanelValueText(frame, QStringLiteral("lbl") + stem + QStringLiteral("PortDecimal"));
    return {frame, lamps, hex, decimal};
}

void HandPanelsWindow::Load() {
    // Attached before Open, so that panels the model creates while opening reach PanelCreated. The
    // lock mark and the placement are read after Open, when the model has its settings.
    model_.AttachView(this);
    loaded_ = true;
    model_.Open();
    mnuLocked_->setChecked(model_.MovingLocked);
    const PanelWindowPlacement& p = model_.Placement;
    // A size counts only when both halves are stored and neither rounds down to zero pixels;
    // otherwise the constructor's size stays.
    if (p.HasWidth && p.HasHeight && PixelsOf(p.Width) > 0 && PixelsOf(p.Height) > 0)
        resize(PixelsOf(p.Width), PixelsOf(p.Height));
    // The stored place is the inner area's top left; with none the window manager places
    // the window.
    if (p.HasLeft && p.HasTop) PlaceAtStored(*this, QPoint(PixelsOf(p.Left), PixelsOf(p.Top)), PlaceCorner::Client);
    // Drawn directly instead of through the timer, so the window is filled in before it is first
    // shown.
    DrawChanges();
}

// ---- HandPanelsView ---------------------------------------------------------------------

void HandPanelsWindow::PanelCreated(int panel) {
    auto* frame = new OutputPanelFrame(panel, area_);
    frame->installEventFilter(this);
    for (int k = 0; k < 8; ++k) {
        // Switches are numbered through all panels, eight to each: switch 3 of panel 2 is 8 * 2 +
        // 3 = 19.
        const int led = 8 * panel + k;
        connect(frame->Switches[static_cast<std::size_t>(k)], &QPushButton::clicked, this, [this, led] {
            model_.ClickSwitch(led);
            FocusSink();
        });
    }
    // A slot holds at most one frame. An earlier frame in it is deleted with its connections;
    // deleting a null pointer does nothing.
    delete frames_[static_cast<std::size_t>(panel)];
    frames_[static_cast<std::size_t>(panel)] = frame;
    DrawPanel(panel);
}

void HandPanelsWindow::PanelChanged(int panel) {
    // A second change before the next draw sets the same bit again and costs no extra drawing.
    dirty_.set(static_cast<std::size_t>(panel));
    ScheduleDraw();
}

void HandPanelsWindow::PanelRaised(int panel) {
    if (PanelFrameWidget* f = frames_[static_cast<std::size_t>(panel)]) f->raise();
}

// Removes the numbered panels but keeps slot 0, the frame that stands in during a drag. A running
// drag is ended first, since the area would otherwise keep the mouse for a frame that is gone.
// Emptying the slot makes DrawPanel and PanelRaised skip it from now on.
void HandPanelsWindow::PanelsRemoved() {
    if (dragging_ >= 0) {
        area_->releaseMouse();
        dragging_ = -1;
    }
    for (int p = 1; p < kPanelSlots; ++p) {
        OutputPanelFrame*& f = frames_[static_cast<std::size_t>(p)];
        if (f == nullptr) continue;
        f->hide();
        f->deleteLater();  // its own event may be running
        f = nullptr;
        dirty_.reset(static_cast<std::size_t>(p));
    }
}

void HandPanelsWindow::AddressChanged() {
    addressDirty_ = true;
    ScheduleDraw();
}

void HandPanelsWindow::IOWaitChanged() {
    // At once: the lamp is red before the wait starts yielding.
    cmdIOWaitCancel_->SetColour(ColourFromBgr(m_.Run.IOWaitActive ? kWaitLampOn : kWaitLampOff));
}

void HandPanelsWindow::WindowSizeChanged() {
    const int w = PixelsOf(model_.WindowWidth), h = PixelsOf(model_.WindowHeight);
    // Accepts 1 to 0x4000 (16384) pixels each way, and a size outside that leaves the window
    // unchanged.
    if (w > 0 && h > 0 && w <= 0x4000 && h <= 0x4000) resize(w, h);
}

void HandPanelsWindow::CloseWindow() { close(); }

// ---- Drawing ------------------------------------------------------------------------------

void HandPanelsWindow::ScheduleDraw() {
    if (!drawTimer_.isActive()) drawTimer_.start();
}

void HandPanelsWindow::DrawChanges() {
    // Callers also come here directly to draw at once; a pending timer would then only repeat the
    // work.
    drawTimer_.stop();
    for (int p = 0; p < kPanelSlots; ++p) {
        if (!dirty_.test(static_cast<std::size_t>(p))) continue;
        // Cleared before drawing, so a change reported while the panel is drawn marks it again and
        // is not lost.
        dirty_.reset(static_cast<std::size_t>(p));
        DrawPanel(p);
    }
    if (addressDirty_ || !loaded_) {
        addressDirty_ = false;
        DrawAddress(inputAddress_, model_.InputAddress());
        DrawAddress(outputAddress_, model_.OutputAddress());
        shpPortRead_->SetColour(ColourFromBgr(model_.ReadLampColour()));
        shpPortWrite_->SetColour(ColourFromBgr(model_.WriteLampColour()));
    }
}

void HandPanelsWindow::DrawPanel(int panel) {
    OutputPanelFrame* w = frames_[static_cast<std::size_t>(panel)];
    // A slot can be empty, and a frame can have a number the model no longer counts; both are
    // skipped before the model is asked for the panel.
    if (w == nullptr || panel >= model_.PanelCount()) return;
    const PanelFrame& f = model_.Frame(panel);
    w->SetCaption(QString::fromStdString(f.Caption));
    w->setGeometry(PixelsOf(f.Left), PixelsOf(f.Top), PixelsOf(f.Width), PixelsOf(pl::kFrameHeight));
    // Only the shown half of each pair is painted; the other takes its colour when shown.
    for (std::size_t k = 0; k < 8; ++k) {
        w->Switches[k]->setVisible(f.ShowsSwitches);
        w->Lamps[k]->setVisible(!f.ShowsSwitches);
        if (f.ShowsSwitches) {
            w->Switches[k]->SetColour(ColourFromBgr(f.SwitchColour[k]));
        } else {
            w->Lamps[k]->SetColour(ColourFromBgr(f.LampColour[k]));
        }
    }
    PlaceText(w->Hex, f.HexLeft, f.HexShown, f.HexText);
    PlaceText(w->Decimal, f.DecimalLeft, f.DecimalShown, f.DecimalText);
    // Visibility is set last, so a frame that appears already has its place, colours and texts.
    w->setVisible(f.Visible);
}

void HandPanelsWindow::DrawAddress(const AddressWidgets& w, const AddressDisplay& d) {
    // The width comes from the model with each draw, while the height is fixed. Unlike on a panel,
    // both value texts are shown whatever the model holds.
    w.Frame->resize(PixelsOf(d.Width), PixelsOf(pl::kFrameHeight));
    for (std::size_t k = 0; k < 8; ++k) w.Lamps[k]->SetColour(ColourFromBgr(d.LampColour[k]));
    PlaceText(w.Hex, d.HexLeft, true, d.HexText);
    PlaceText(w.Decimal, d.DecimalLeft, true, d.DecimalText);
}

void HandPanelsWindow::FocusSink() { cmdDummy_->setFocus(); }

// ---- The mouse ------------------------------------------------------------------------

QMenu* HandPanelsWindow::PopupFor(int panel) {
    // The previous menu lives until the next one is wanted, so it is not destroyed under its own
    // running handler. A fresh menu for each press takes the caption and check mark from the panel
    // as it is now.
    delete popup_;
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mnuPopupOutputOptions"));
    QAction* title = popup_->addAction(QString::fromStdString(model_.Frame(panel).Caption));
    title->setObjectName(QStringLiteral("mnuPopupOutTitle"));
    // The title is a heading: it cannot be chosen, and being the default action makes most styles
    // show it in bold.
    title->setEnabled(false);
    popup_->setDefaultAction(title);
    popup_->addSeparator();
    QAction* properties = popup_->addAction(Text(texts::kMenuProperties));
    properties->setObjectName(QStringLiteral("mnuPopupOutputProperties"));
    properties->setVisible(model_.PropertiesOffered());
    connect(properties, &QAction::triggered, this, [this] { ShowProperties(model_.SelectedPanel); });
    QAction* allow = popup_->addAction(Text(texts::kMenuAllowModify));
    allow->setObjectName(QStringLiteral("mnuPopupOutputAllowModify"));
    allow->setCheckable(true);
    allow->setChecked(model_.IOPanels[static_cast<std::size_t>(panel)].AllowModify);
    connect(allow, &QAction::triggered, this, [this, panel](bool checked) { model_.SetAllowModify(panel, checked); });
    return popup_;
}

void HandPanelsWindow::ShowProperties(int panel) {
    PanelPropsDialog dialog(model_, model_.PropertiesOf(panel), m_.Host, this);
    dialog.ShowPanelProps();
    // No result of the dialog is looked at: its values are applied however it was ended, and the
    // panel is redrawn without waiting for the timer.
    model_.ApplyProperties(panel, dialog.Values());
    DrawChanges();
}

void HandPanelsWindow::PanelPressed(int panel, QMouseEvent* event) {
    // The position is relative to the pressed frame, not to the area.
    const QPointF at = event->position() * kTwipsPerPixel;
    if (event->button() == Qt::RightButton) {
        // The model hears of the press before the menu is built, and exec then holds this call
        // until the menu closes.
        model_.PressPanel(panel, PanelButton::Right, static_cast<float>(at.x()), static_cast<float>(at.y()));
        PopupFor(panel)->exec(event->globalPosition().toPoint());
        return;
    }
    // buttons() includes the button just pressed. A left press while the right one is held
    // therefore gives both and is passed on as Other.
    const bool leftOnly = event->button() == Qt::LeftButton && event->buttons() == Qt::LeftButton;
    model_.PressPanel(panel, leftOnly ? PanelButton::Left : PanelButton::Other, static_cast<float>(at.x()),
                      static_cast<float>(at.y()));
    // The model decides whether the press starts a move; only then does the window take the mouse.
    if (model_.MovingPanel == panel) {
        // The frame hides while frame 0 stands in for it; the area takes the mouse, and
        // positions stay relative to the hidden frame, which does not move.
        DrawChanges();
        dragging_ = panel;
        area_->grabMouse();
    }
}

// Serves two cases. During a drag it takes the moves and releases the area receives for the
// grabbed mouse; otherwise it looks for a press on a panel frame. What neither case handles goes
// to the base class.
bool HandPanelsWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == area_ && dragging_ >= 0 &&
        (type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)) {
        auto* e = static_cast<QMouseEvent*>(event);
        const int panel = dragging_;
        PanelFrameWidget* frame = frames_[static_cast<std::size_t>(panel)];
        // Brings an area position back to the dragged frame: with the mouse at (150, 90) and the
        // frame at (100, 60) it is (50, 30) pixels, then scaled to twips. If the frame is gone,
        // the area's own origin is used.
        const QPointF at = (e->position() - QPointF(frame != nullptr ? frame->pos() : QPoint())) * kTwipsPerPixel;
        if (type == QEvent::MouseMove) {
            // With another button held as well the move is swallowed without moving the panel.
            if (e->buttons() == Qt::LeftButton)
                model_.MovePanel(panel, static_cast<float>(at.x()), static_cast<float>(at.y()));
        } else if (e->button() == Qt::LeftButton) {
            // The drag is over for the window before the model is told, so view calls made from
            // ReleasePanel find no grab to undo.
            area_->releaseMouse();
            dragging_ = -1;
            // The model gets the area's size in twips, the unit it uses for frame positions.
            model_.ReleasePanel(panel, static_cast<float>(area_->width() * kTwipsPerPixel),
                                static_cast<float>(area_->height() * kTwipsPerPixel));
        }
        DrawChanges();
        return true;
    }
    if (type == QEvent::MouseButtonPress && watched != area_) {
        for (int p = 1; p < model_.PanelCount(); ++p) {
            if (frames_[static_cast<std::size_t>(p)] != watched) continue;
            PanelPressed(p, static_cast<QMouseEvent*>(event));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Life cycle -------------------------------------------------------------------------

void HandPanelsWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The model keeps the last normal size, which a minimised or maximised window must not
    // overwrite.
    if (isMinimized() || isMaximized()) return;
    model_.WindowWidth = static_cast<float>(width() * kTwipsPerPixel);
    model_.WindowHeight = static_cast<float>(height() * kTwipsPerPixel);
}

void HandPanelsWindow::closeEvent(QCloseEvent* event) {
    // The grab has to go before the window does, or the mouse would stay tied to the area.
    if (dragging_ >= 0) area_->releaseMouse();
    dragging_ = -1;
    // Runs once for each Load: a second close event, or the destructor after this close, finds
    // loaded_ false and does not close the model again.
    if (loaded_) {
        PanelWindowPlacement& p = model_.Placement;
        // The state is 0 for normal, 1 for minimised and 2 for maximised.
        p.State = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        const QRect inner = geometry();
        p.Left = static_cast<float>(inner.x() * kTwipsPerPixel);
        p.Top = static_cast<float>(inner.y() * kTwipsPerPixel);
        p.Width = static_cast<float>(inner.width() * kTwipsPerPixel);
        p.Height = static_cast<float>(inner.height() * kTwipsPerPixel);
        loaded_ = false;
        model_.AttachView(nullptr);
        // The placement must be filled in by now, as the model saves while closing.
        model_.Close();
    }
    QMainWindow::closeEvent(event);
    // Sent last, when the model is closed and detached, so a listener sees the finished state. It
    // is also sent when the window was never loaded.
    emit closed();
}

}  // namespace navo
