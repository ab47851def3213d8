#include "core/util/ui/window_place.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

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

int64_t AreaOf(const QRect& r) { return r.isEmpty() ? 0 : int64_t{r.width()} * r.height(); }

int64_t VisibleArea(const QRect& frame, const QList<QRect>& screens) {
    int64_t visible = 0;
    for (const QRect& s : screens) visible += AreaOf(frame.intersected(s));
    return visible;
}

// The title bar's rows, over the inner area's columns, lie on one screen for a grip's width.
bool TitleOnAScreen(const QRect& frame, const QMargins& m, const QList<QRect>& screens) {
    const QRect bar(frame.left() + m.left(), frame.top(), frame.width() - m.left() - m.right(), TitleRows(m));
    const int wanted = std::min(kTitleBarGripWidth, bar.width());
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& area) {
        const QRect onScreen = bar.intersected(area);
        return onScreen.height() == bar.height() && onScreen.width() >= wanted;
    });
}

int64_t DistanceSquared(const QPoint& p, const QRect& r) {
    const int64_t dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const int64_t dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

// The screen that holds most of `r`, or, when none holds any of it, the nearest.
QRect NearestScreen(const QRect& r, const QList<QRect>& screens) {
    QRect best = screens.front();
    int64_t bestArea = -1;
    int64_t bestDistance = INT64_MAX;
    for (const QRect& s : screens) {
        const int64_t area = AreaOf(r.intersected(s));
        const int64_t distance = DistanceSquared(r.center(), s);
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
            best = s;
            bestArea = area;
            bestDistance = distance;
        }
    }
    return best;
}

// `r` moved (and, if larger, shrunk) so that it lies wholly in `area`.
QRect FitInto(const QRect& r, const QRect& area) {
    const int w = std::min(r.width(), area.width());
    const int h = std::min(r.height(), area.height());
    const int x = std::clamp(r.left(), area.left(), area.left() + area.width() - w);
    const int y = std::clamp(r.top(), area.top(), area.top() + area.height() - h);
    return QRect(x, y, w, h);
}

bool Taken(const QPoint& at, const QList<QPoint>& taken) {
    return std::any_of(taken.begin(), taken.end(), [&](const QPoint& p) {
        return std::abs(p.x() - at.x()) < kCascadeStep / 2 && std::abs(p.y() - at.y()) < kCascadeStep / 2;
    });
}

// `r` moved down and right past the windows that already stand at its corner, as long as
// it stays acceptable; nothing when it runs out of room first.
template <typename Acceptable>
std::optional<QRect> Cascade(QRect r, const QList<QPoint>& taken, Acceptable acceptable) {
    for (int step = 0; step <= taken.size(); ++step) {
        if (!acceptable(r)) return std::nullopt;
        if (!Taken(r.topLeft(), taken)) return r;
        r.translate(kCascadeStep, kCascadeStep);
    }
    return std::nullopt;
}

QRect PlaceNewFrame(const QSize& wanted, const QRect& panel, const QList<QRect>& screens,
                    const QList<QPoint>& taken) {
    const QRect area = panel.isNull() ? screens.front() : NearestScreen(panel, screens);
    const QSize size = wanted.boundedTo(area.size());
    const auto onArea = [&](const QRect& r) { return area.contains(r); };
    if (panel.isNull()) {
        const QRect corner(area.topLeft(), size);
        return Cascade(corner, taken, onArea).value_or(corner);
    }
    // Beside the panel: right of it, below, left, above; slid along its edge onto the screen.
    const int w = size.width(), h = size.height();
    const auto alongX = [&](int x) { return std::clamp(x, area.left(), area.left() + area.width() - w); };
    const auto alongY = [&](int y) { return std::clamp(y, area.top(), area.top() + area.height() - h); };
    const std::array<QRect, 4> beside = {
        QRect(panel.right() + 1 + kBesideGap, alongY(panel.top()), w, h),
        QRect(alongX(panel.left()), panel.bottom() + 1 + kBesideGap, w, h),
        QRect(panel.left() - kBesideGap - w, alongY(panel.top()), w, h),
        QRect(alongX(panel.left()), panel.top() - kBesideGap - h, w, h),
    };
    const auto clear = [&](const QRect& r) { return area.contains(r) && !r.intersects(panel); };
    for (const QRect& r : beside)
        if (const auto placed = Cascade(r, taken, clear)) return *placed;
    // No room beside it: wholly on the screen, over as little of the panel as may be.
    QRect least = FitInto(beside[0], area);
    for (const QRect& r : beside) {
        const QRect fitted = FitInto(r, area);
        if (AreaOf(fitted.intersected(panel)) < AreaOf(least.intersected(panel))) least = fitted;
    }
    return Cascade(least, taken, onArea).value_or(least);
}

}  // namespace

bool TitleBarOnAScreen(const QRect& client, const QList<QRect>& screenAreas) {
    return TitleOnAScreen(FrameOf(client, {}), {}, screenAreas);
}

QRect PlaceWindowRect(const PlaceRequest& r) {
    if (r.Screens.isEmpty()) return r.Client;
    const QRect frame = FrameOf(r.Client, r.Frame);
    if (r.Stored) {
        if (TitleOnAScreen(frame, r.Frame, r.Screens) && 2 * VisibleArea(frame, r.Screens) >= AreaOf(frame))
            return r.Client;
        return ClientOf(FitInto(frame, NearestScreen(frame, r.Screens)), r.Frame);
    }
    return ClientOf(PlaceNewFrame(frame.size(), r.FrontPanel, r.Screens, r.Taken), r.Frame);
}

// ---- Qt side --------------------------------------------------------------------------

namespace {

QPointer<QWidget>& FrontPanelWindow() {
    static QPointer<QWidget> window;
    return window;
}

QMargins MarginsOf(const QWidget& w) {
    const QRect f = w.frameGeometry(), g = w.geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

// The window's own frame once it has been shown; before that the main window's, whose
// frame the same window manager drew.
QMargins FrameEstimate(const QWidget& window) {
    const QMargins own = MarginsOf(window);
    if (!own.isNull()) return own;
    const QWidget* panel = FrontPanelWindow();
    if (panel != nullptr && panel->isVisible()) return MarginsOf(*panel);
    return {};
}

}  // namespace

void SetFrontPanelWindow(QWidget* window) { FrontPanelWindow() = window; }

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
    return areas;
}

void PlaceTopLevelWindow(QWidget& window, std::optional<QPoint> stored, PlaceCorner corner) {
    PlaceRequest r;
    r.Screens = AvailableScreenAreas();
    if (r.Screens.isEmpty()) return;
    // The size the window opens with, laid out as showing it would.
    if (!window.testAttribute(Qt::WA_Resized) && !window.isVisible()) {
        window.adjustSize();
        window.setAttribute(Qt::WA_Resized, false);
    }
    r.Frame = FrameEstimate(window);
    const QPoint toClient(r.Frame.left(), r.Frame.top());
    // Placed before and shown again: its place stands as a stored one.
    if (!stored && window.testAttribute(Qt::WA_Moved))
        stored = corner == PlaceCorner::Client ? window.geometry().topLeft() : window.pos();
    r.Stored = stored.has_value();
    const QPoint clientAt = !stored ? QPoint() : corner == PlaceCorner::Client ? *stored : *stored + toClient;
    r.Client = QRect(clientAt, window.size());
    const QWidget* panel = FrontPanelWindow();
    if (panel != nullptr && panel != &window && panel->isVisible()) r.FrontPanel = panel->frameGeometry();
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &window || w == panel || !w->isVisible()) continue;
        if (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) r.Taken.append(w->frameGeometry().topLeft());
    }
    const QRect placed = PlaceWindowRect(r);
    if (corner == PlaceCorner::Client) {
        window.setGeometry(placed);
        return;
    }
    if (placed.size() != window.size()) window.resize(placed.size());
    window.move(placed.topLeft() - toClient);
}

}  // namespace navo
