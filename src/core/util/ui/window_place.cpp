#include "core/util/ui/window_place.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

namespace navo {

namespace {

// The title bar's rows above the inner area: the frame's, but never fewer than the grip.
int TitleRows(const QMargins& m) { return std::max(m.top(), kTitleBarGrip); }

QRect FrameOf(const QRect& client, const QMargins& m) {
    const int top = TitleRows(m);
    return QRect(client.left() - m.left(), client.top() - top, client.width() + m.left() + m.right(),
                 client.height() + top + m.bottom());
}

QRect ClientOf(const QRect& frame, const QMargins& m) {
    const int top = TitleRows(m);
    return QRect(frame.left() + m.left(), frame.top() + top, frame.width() - m.left() - m.right(),
                 frame.height() - top - m.bottom());
}

PlaceBox BoxOf(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

QRect RectOf(const PlaceBox& b) { return QRect(b.Left, b.Top, b.Width, b.Height); }

std::vector<PlaceBox> BoxesOf(const QList<QRect>& rects) {
    std::vector<PlaceBox> boxes;
    for (const QRect& r : rects) boxes.push_back(BoxOf(r));
    return boxes;
}

// The frame moved (and shrunk where larger) onto the screens where it is not wholly on them.
QRect OnScreens(const QRect& frame, const QList<QRect>& screens) {
    return RectOf(OnScreen(BoxOf(frame), BoxesOf(screens)));
}

ShownWindow ShownOf(const ShownFrame& f) {
    return {BoxOf(f.Frame), f.TitleRows, f.LastLine.isNull() ? PlaceBox{} : BoxOf(f.LastLine)};
}

QRect PlaceNewFrame(const QSize& wanted, const QSize& smallest, const PlaceRequest& r) {
    const QRect& panel = r.FrontPanel.Frame;
    FirstPlaceRequest request;
    request.Screen = panel.isNull() ? BoxOf(r.Screens.front()) : ScreenOf(BoxOf(panel), BoxesOf(r.Screens));
    if (!panel.isNull()) request.Main = ShownOf(r.FrontPanel);
    for (const ShownFrame& o : r.Others) request.Others.push_back(ShownOf(o));
    request.Width = wanted.width();
    request.Height = wanted.height();
    request.MinWidth = smallest.width();
    request.MinHeight = smallest.height();
    return RectOf(FirstPlace(request));
}

}  // namespace

QRect PlaceWindowRect(const PlaceRequest& r) {
    if (r.Screens.isEmpty()) return r.Client;
    QRect frame = FrameOf(r.Client, r.Frame);
    if (!r.Stored) {
        const QSize smallest = r.MinClient.isEmpty() ? frame.size() : frame.size() - r.Client.size() + r.MinClient;
        frame = PlaceNewFrame(frame.size(), smallest, r);
    }
    return ClientOf(OnScreens(frame, r.Screens), r.Frame);
}

// ---- Qt side --------------------------------------------------------------------------

namespace {

QPointer<QWidget>& FrontPanelWindow() {
    static QPointer<QWidget> window;
    return window;
}

// The last lines windows have named.
std::map<const QObject*, std::function<QRect()>>& LastLines() {
    static std::map<const QObject*, std::function<QRect()>> lines;
    return lines;
}

// The frame the window system has told around the window; null while it has told none,
// or one that does not hold the window (while it is still framing it, a window's frame
// may read as a pixel at its corner). Read from the window-system window, which asks the
// window system again once it has reframed the window: the widget keeps a copy that Qt
// renews only as the window moves or is resized, so on a busy machine it may still hold
// the frame of before the window manager took the window.
QMargins MarginsOf(const QWidget& w) {
    const QWindow* handle = w.windowHandle();
    if (handle == nullptr) return {};  // not made yet: nothing framed
    const QMargins m = handle->frameMargins();
    return m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 ? QMargins() : m;
}

// Has Qt renew the widget's copy of its frame (it renews it on a move of the window-system
// window), so that what Qt itself places by it (a message box over the middle of its
// window, its frame estimate for a dialog) goes by the frame the window system told.
void RenewWidgetFrame(QWidget& w, const QMargins& told) {
    QWindow* handle = w.windowHandle();
    if (handle == nullptr || w.frameGeometry() == w.geometry().marginsAdded(told)) return;
    QMoveEvent renew(handle->position(), handle->position());
    QCoreApplication::sendEvent(handle, &renew);
}

// The frames the window system has drawn around the program's windows and dialogs, by
// kind: a window or a dialog, one that may be resized or one of a fixed size. A window
// manager frames the windows of a kind alike; many draw a grip under those that may be
// resized only.
QMargins& FrameSeen(bool dialog, bool resizable) {
    static QMargins seen[2][2];
    return seen[dialog ? 1 : 0][resizable ? 1 : 0];
}

// The window's own frame once the window system has told it; before that (it does not
// before the window is first shown, and a busy window system may tell it late) the frame
// last seen around a window of its kind, else around one of the other size, else around
// one of the other kind, else the main window's.
QMargins FrameEstimate(const QWidget& window) {
    const bool dialog = window.windowType() == Qt::Dialog;
    const bool resizable = window.minimumSize() != window.maximumSize();
    const QMargins own = MarginsOf(window);
    if (!own.isNull()) return FrameSeen(dialog, resizable) = own;
    for (const bool otherKind : {false, true})
        for (const bool otherSize : {false, true})
            if (const QMargins& seen = FrameSeen(dialog != otherKind, resizable != otherSize); !seen.isNull())
                return seen;
    const QWidget* panel = FrontPanelWindow();
    if (panel != nullptr && panel->isVisible()) return MarginsOf(*panel);
    return {};
}

// Windows the program placed by a rule of their own (their first place, the middle of the
// screen): where, with which frame, the size the window asked for (the rule may have
// shrunk it), and how to place it again. Once the window system has told another frame
// than the one it was placed with, a window still where it was put is placed again with
// it, among the windows shown then: a frame guessed from other windows misses a grip that
// only some windows get, or one told late.
struct RulePlace {
    QPointer<QWidget> Window;
    QRect Client;
    QMargins Frame;
    QSize Asked;
    std::function<void()> Again;
};

std::vector<RulePlace>& RulePlaces() {
    static std::vector<RulePlace> places;
    return places;
}

void ForgetRulePlace(const QObject* window) {
    std::erase_if(RulePlaces(), [&](const RulePlace& p) { return p.Window == nullptr || p.Window == window; });
}

const RulePlace* RulePlaceOf(const QWidget& window) {
    for (const RulePlace& p : RulePlaces())
        if (p.Window == &window) return &p;
    return nullptr;
}

// The size the window asks for: where the rule gave it its size and nothing has resized it
// since, the size it asked for then.
QSize AskedSize(const QWidget& window) {
    const RulePlace* p = RulePlaceOf(window);
    return p != nullptr && p->Client.size() == window.size() ? p->Asked : window.size();
}

// Notes the place the rule has just given the window.
void NoteRulePlace(QWidget& window, const QMargins& frame, QSize asked, std::function<void()> again) {
    ForgetRulePlace(&window);
    RulePlaces().push_back({&window, window.geometry(), frame, asked, std::move(again)});
}

// Once the window's frame is told: places it again where the rule put it with another
// frame and it still stands there. False where it does not.
bool PlaceAgainFramed(QWidget& window) {
    const RulePlace* p = RulePlaceOf(window);
    if (p == nullptr || window.geometry() != p->Client || MarginsOf(window) == p->Frame) return false;
    const std::function<void()> again = p->Again;
    again();
    return true;
}

}  // namespace

namespace {

// Every top-level window and dialog of the program, as it is shown: moved onto the screen
// with the frame it is expected to have; again each time the window system tells another
// frame than the one it was kept with (a window shown before any frame was seen has a
// taller title bar than expected, a dialog may get another frame than the windows, a
// window manager may tell a frame in steps): placed again by its rule where the program
// placed it with another frame, else kept. It acts on the show of
// the window's window-system window, which comes after everything the widget's own show
// does and before the window system maps it: a dialog with no place yet is first placed
// by the program (beside its owner) or by Qt (over its parent), and only then kept.
// Kept at the widget's show instead, a dialog that still stood at the screen's corner
// was moved there by the frame's width and height, and so taken for placed.
// A window shown again (a dialog asked again is a new one) is placed again like a new one
// once its frame is told: until then its frame is asked for on a timer too, since the
// window system may tell it after the last event of the window's showing (a window
// manager that tells the frame as a property of the window, as openbox does), and a
// window placed with a guessed frame would stay where the guess put it.
class OnScreenKeeper : public QObject {
public:
    explicit OnScreenKeeper(QObject* parent) : QObject(parent) {
        untold_.setInterval(kUntoldPoll);
        connect(&untold_, &QTimer::timeout, this, &OnScreenKeeper::AskUntold);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
                if (event->spontaneous() || !watched->isWindowType()) break;
                if (QWidget* w = WidgetOf(watched); w != nullptr && Kept(*w)) {
                    KeepOnScreen(*w);
                    const QMargins told = MarginsOf(*w);
                    if (!told.isNull()) RenewWidgetFrame(*w, told);
                    std::erase_if(shown_, [&](const Shown& s) { return s.Window == nullptr || s.Window == w; });
                    shown_.push_back({w, told, QDeadlineTimer(kUntoldWait)});
                    if (told.isNull() && !untold_.isActive()) untold_.start();
                }
                break;
            case QEvent::Hide:
                Forget(watched);
                break;
            case QEvent::Expose:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowActivate:
                Framed(watched);
                break;
            default:
                break;
        }
        return false;
    }

private:
    static bool Kept(const QWidget& w) {
        const Qt::WindowType type = w.windowType();
        return w.isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
               (w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) == 0;
    }
    // The top-level widget whose window-system window this is.
    static QWidget* WidgetOf(const QObject* window) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == window) return w;
        return nullptr;
    }
    // An event of a window or of its window-system window: where the window system now
    // tells another frame, the window is placed again or kept on the screen with it.
    void Framed(QObject* watched) {
        for (Shown& s : shown_) {
            QWidget* w = s.Window;
            if (w == nullptr || (w != watched && w->windowHandle() != watched)) continue;
            const QMargins frame = MarginsOf(*w);
            if (frame.isNull() || frame == s.Frame) return;
            s.Frame = frame;
            RenewWidgetFrame(*w, frame);
            if (Kept(*w) && !PlaceAgainFramed(*w)) KeepOnScreen(*w);
            return;
        }
    }
    // Asks the frame of the windows shown whose frame is not told yet, while there are any
    // that have waited less than kUntoldWait (without a window manager none is ever told).
    void AskUntold() {
        std::vector<QPointer<QWidget>> untold;
        for (const Shown& s : shown_)
            if (s.Window != nullptr && s.Frame.isNull() && !s.Waits.hasExpired()) untold.push_back(s.Window);
        if (untold.empty()) untold_.stop();
        for (const QPointer<QWidget>& w : untold)
            if (w != nullptr) Framed(w);
    }
    void Forget(const QObject* watched) {
        std::erase_if(shown_, [&](const Shown& s) { return s.Window == nullptr || s.Window == watched; });
        ForgetRulePlace(watched);
    }

    // A shown window, the frame it was last kept with (null: none told yet) and until when
    // its frame is asked for while none is told.
    struct Shown {
        QPointer<QWidget> Window;
        QMargins Frame;
        QDeadlineTimer Waits;
    };
    static constexpr int kUntoldPoll = 50;      // ms
    static constexpr int kUntoldWait = 10000;  // ms
    std::vector<Shown> shown_;
    QTimer untold_;
};

}  // namespace

void SetFrontPanelWindow(QWidget* window) {
    FrontPanelWindow() = window;
    static QPointer<OnScreenKeeper> keeper;
    if (keeper == nullptr && QCoreApplication::instance() != nullptr) {
        keeper = new OnScreenKeeper(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keeper);
    }
}

void KeepOnScreen(QWidget& window) {
    const QList<QRect> screens = AvailableScreenAreas();
    if (screens.isEmpty()) return;
    const QMargins frame = FrameEstimate(window);
    const QRect now = FrameOf(window.geometry(), frame);
    const QRect kept = OnScreens(now, screens);
    if (kept != now) window.setGeometry(ClientOf(kept, frame));
}

void KeepLastLineUncovered(QWidget& window, std::function<QRect()> lastLine) {
    if (LastLines().count(&window) == 0)
        QObject::connect(&window, &QObject::destroyed, [](QObject* gone) { LastLines().erase(gone); });
    LastLines()[&window] = std::move(lastLine);
}

QPoint FrameCorner(const QWidget& window) {
    const QMargins frame = FrameEstimate(window);
    return window.geometry().topLeft() - QPoint(frame.left(), frame.top());
}

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
    return areas;
}

namespace {

// A shown window: its frame as far as the window system has told it, its title bar (where
// no frame is known, its first rows), its last line.
ShownFrame ShownFrameOf(const QWidget& w) {
    const QMargins m = FrameEstimate(w);
    const auto line = LastLines().find(&w);
    return {w.geometry().marginsAdded(m), m.top() > 0 ? m.top() : kTitleRows,
            line != LastLines().end() ? line->second() : QRect()};
}

// The smallest inner area the window may be resized to; empty when it keeps its size.
QSize SmallestSize(const QWidget& w) {
    const QSize smallest = w.minimumSizeHint().expandedTo(w.minimumSize()).boundedTo(w.size());
    return w.maximumSize() == w.minimumSize() ? QSize() : smallest;
}

// The size the window opens with, laid out as showing it would.
void LayOutUnshown(QWidget& window) {
    if (window.testAttribute(Qt::WA_Resized) || window.isVisible()) return;
    window.adjustSize();
    window.setAttribute(Qt::WA_Resized, false);
}

// The window a new window opens beside: its owner (the window of its parent) when that is
// shown, else the main window.
const QWidget* AnchorOf(const QWidget& window) {
    const QWidget* owner = window.parentWidget() != nullptr ? window.parentWidget()->window() : nullptr;
    if (owner != nullptr && owner != &window && owner->isVisible()) return owner;
    const QWidget* panel = FrontPanelWindow();
    return panel != nullptr && panel != &window && panel->isVisible() ? panel : nullptr;
}

// The other windows shown now, which a window with no stored place opens among.
std::vector<QPointer<QWidget>> OthersShown(const QWidget& window) {
    std::vector<QPointer<QWidget>> others;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &window && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
            others.emplace_back(w);
    }
    return others;
}

// What the rule needs to place the window: at `stored`, or with nothing stored among the
// windows shown now. No screens: nothing to place it on.
PlaceRequest RequestFor(QWidget& window, std::optional<QPoint> stored, PlaceCorner corner) {
    PlaceRequest r;
    r.Screens = AvailableScreenAreas();
    if (r.Screens.isEmpty()) return r;
    LayOutUnshown(window);
    r.Frame = FrameEstimate(window);
    const QPoint toClient(r.Frame.left(), r.Frame.top());
    r.Stored = stored.has_value();
    const QPoint clientAt = !stored ? QPoint() : corner == PlaceCorner::Client ? *stored : *stored + toClient;
    r.Client = QRect(clientAt, window.size());
    r.MinClient = SmallestSize(window);
    const QWidget* anchor = AnchorOf(window);
    if (anchor != nullptr) r.FrontPanel = ShownFrameOf(*anchor);
    for (const QWidget* w : OthersShown(window)) {
        if (w != anchor) r.Others.append(ShownFrameOf(*w));
    }
    return r;
}

// Places the window: at `stored` by the rule, or with nothing stored beside its owner and
// the windows shown now, at the size it asks for.
void Place(QWidget& window, std::optional<QPoint> stored, PlaceCorner corner) {
    PlaceRequest r = RequestFor(window, stored, corner);
    if (r.Screens.isEmpty()) return;
    if (!stored) r.Client.setSize(AskedSize(window));
    // The inner area is set, also where the frame's corner was stored: until the window
    // system has framed the window, a frame's corner given to it would be taken for the
    // inner area's, and the window would open a title bar higher each time.
    window.setGeometry(PlaceWindowRect(r));
    // Placed again once framed among every window shown then: one opened since stands
    // where this one was put, and this one moving there with no regard to it would hide it.
    if (!stored)
        NoteRulePlace(window, r.Frame, r.Client.size(), [&window, corner] { Place(window, std::nullopt, corner); });
}

// The middle of the owner's screen (its frame's), whatever windows lie there.
void PlaceCentred(QWidget& dialog) {
    const PlaceRequest r = RequestFor(dialog, std::nullopt, PlaceCorner::Client);
    if (r.Screens.isEmpty()) return;
    const QRect& anchor = r.FrontPanel.Frame;
    const QRect screen =
        anchor.isNull() ? r.Screens.front() : RectOf(ScreenOf(BoxOf(anchor), BoxesOf(r.Screens)));
    const QSize size = FrameOf(r.Client, r.Frame).size();
    const QPoint corner(screen.left() + (screen.width() - size.width()) / 2,
                        screen.top() + (screen.height() - size.height()) / 2);
    dialog.setGeometry(ClientOf(OnScreens(QRect(corner, size), {screen}), r.Frame));
    NoteRulePlace(dialog, r.Frame, r.Client.size(), [&dialog] { PlaceCentred(dialog); });
}

// Places a window with no stored place again as it is first shown: its size is laid out
// by then, and other windows may have opened since it was made. Not when something else
// has moved it in between, nor when it opens minimised or maximised.
class FirstShowPlacer : public QObject {
public:
    FirstShowPlacer(QWidget& window, std::function<void()> place)
        : QObject(&window), window_(window), place_(std::move(place)), placedAt_(window.pos()) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_ || event->type() != QEvent::Show || event->spontaneous()) return false;
        window_.removeEventFilter(this);
        const bool normal = (window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized |
                                                      Qt::WindowFullScreen)) == 0;
        if (normal && window_.pos() == placedAt_) place_();
        deleteLater();
        return false;
    }

private:
    QWidget& window_;
    std::function<void()> place_;
    QPoint placedAt_;
};

void PlaceMainFirst(QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    LayOutUnshown(window);
    // No frame is known before the window is shown: the title bar's grip stands for it.
    const QMargins frame(0, kTitleBarGrip, 0, 0);
    const QRect wanted = window.geometry().marginsAdded(frame);
    const PlaceBox placed = MainWindowFirstPlace(BoxOf(screen->availableGeometry()), wanted.width(), wanted.height());
    window.setGeometry(RectOf(placed).marginsRemoved(frame));
}

}  // namespace

void PlaceTopLevelWindow(QWidget& window, std::optional<QPoint> stored, PlaceCorner corner) {
    // Placed before and shown again: its place stands as a stored one.
    if (!stored && window.testAttribute(Qt::WA_Moved))
        stored = corner == PlaceCorner::Client ? window.geometry().topLeft() : FrameCorner(window);
    Place(window, stored, corner);
    if (!stored && !window.isVisible())
        new FirstShowPlacer(window, [&window, corner] { Place(window, std::nullopt, corner); });
}

void PlaceMainWindowFirst(QWidget& window) {
    PlaceMainFirst(window);
    if (!window.isVisible()) new FirstShowPlacer(window, [&window] { PlaceMainFirst(window); });
}

void PlaceCentredOnScreen(QWidget& dialog) {
    PlaceCentred(dialog);
    if (!dialog.isVisible()) new FirstShowPlacer(dialog, [&dialog] { PlaceCentred(dialog); });
}

DialogFirstPlaces::DialogFirstPlaces() { QCoreApplication::instance()->installEventFilter(this); }

DialogFirstPlaces::~DialogFirstPlaces() { QCoreApplication::instance()->removeEventFilter(this); }

bool DialogFirstPlaces::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || event->spontaneous()) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (dialog == nullptr || !dialog->isWindow() || dialog->testAttribute(Qt::WA_Moved)) return false;
    if (qobject_cast<QMessageBox*>(dialog) != nullptr || qobject_cast<QFileDialog*>(dialog) != nullptr) return false;
    if ((dialog->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) != 0) return false;
    Place(*dialog, std::nullopt, PlaceCorner::Client);
    return false;
}

}  // namespace navo
