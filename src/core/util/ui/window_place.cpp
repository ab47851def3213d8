#include "core/util/ui/window_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/util/ui/wm_frame.h"

namespace navo {

namespace {

// The frame the window manager has drawn around a window; null while it has drawn none.
QMargins DrawnFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || !window.isVisible()) return {};
    const QMargins m = handle->frameMargins();
    return m.left() < 0 || m.top() < 0 || m.right() < 0 || m.bottom() < 0 ? QMargins() : m;
}

QMargins Widest(const QMargins& a, const QMargins& b) {
    return {std::max(a.left(), b.left()), std::max(a.top(), b.top()), std::max(a.right(), b.right()),
            std::max(a.bottom(), b.bottom())};
}

int64_t Overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : int64_t{both.width()} * both.height();
}

int64_t DistanceSquared(const QRect& a, const QRect& b) {
    const int64_t dx = std::max({0, a.left() - b.right(), b.left() - a.right()});
    const int64_t dy = std::max({0, a.top() - b.bottom(), b.top() - a.bottom()});
    return dx * dx + dy * dy;
}

QList<QRect> AvailableAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
    return areas;
}

// On each side the widest frame the window manager has drawn around the program's windows
// shown now; null where it has drawn none.
QMargins WidestDrawnFrame() {
    QMargins frame;
    for (const QWidget* w : QApplication::topLevelWidgets()) frame = Widest(frame, DrawnFrame(*w));
    return frame;
}

// The size the window opens with: laid out as showing it would, where nothing set it.
QSize OpeningSize(QWidget& window) {
    if (!window.testAttribute(Qt::WA_Resized) && !window.isVisible()) {
        window.adjustSize();
        window.setAttribute(Qt::WA_Resized, false);
    }
    return window.size();
}

// The frame of a window of `size` and frame `m` at the stored place, by OnScreen.
QRect PlacedFrame(QPoint stored, PlaceCorner corner, QSize size, const QMargins& m) {
    const QPoint frameAt = corner == PlaceCorner::Frame ? stored : stored - QPoint(m.left(), m.top());
    return OnScreen(QRect(frameAt, size.grownBy(m)), AvailableAreas());
}

// The frame taken for a window the window manager has neither drawn nor told: none where no
// window manager runs (nothing frames the window), else the widest it has drawn around the
// program's windows shown now, and no less than kLeastFrame.
QMargins GuessedFrame() {
    return RunningWindowManager() == WindowManager::None ? QMargins() : Widest(kLeastFrame, WidestDrawnFrame());
}

// Places the window once more as it is first shown, before the window system maps it: whole
// by then (a status line added after its place was read), at the size showing gave it, and
// with its native window there to ask the window manager what frame it will draw. Then again
// whenever the window manager tells that frame, until it has taken the window in: an answer
// that comes late, or a window manager started after the window was shown, places it as one
// that answers at once does.
class PlaceWithTheFrame : public QObject {
public:
    static constexpr QLatin1StringView kName{"PlaceWithTheFrame"};

    // `guess`: the frame the window was placed with before it was shown.
    PlaceWithTheFrame(QWidget& window, QPoint stored, PlaceCorner corner, QMargins guess)
        : QObject(&window), window_(window), stored_(stored), corner_(corner), guess_(guess) {
        setObjectName(kName);
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            window_.removeEventFilter(this);
            PlaceShown();
        }
        return false;
    }

private:
    void PlaceShown() {
        switch (RunningWindowManager()) {
        case WindowManager::Unknown:
            // Nothing more will be told: the frame stays the one guessed, and a frame's
            // corner where it was moved to, which the window manager puts the frame's
            // corner on (right whatever the frame).
            if (corner_ == PlaceCorner::Client) Place(guess_);
            deleteLater();
            return;
        case WindowManager::None:
            // Nothing frames the window; one that starts later tells the frame it draws.
            AskFrame(window_);
            Place(QMargins());
            break;
        case WindowManager::Running:
            if (const std::optional<QMargins> told = WindowManagerFrame(window_)) {
                Place(*told);
            } else if (corner_ == PlaceCorner::Client) {
                Place(guess_);
            }
            break;
        }
        watch_ = std::make_unique<FrameWatch>(window_, [this] { FrameHeard(); });
    }

    // Placed again with the frame told, where it is not the one placed with; for the last
    // time once the window manager has taken the window in (it has mapped it, telling the
    // frame it drew), whose place is the user's to change from then on.
    void FrameHeard() {
        const std::optional<QMargins> told = ToldFrame(window_);
        if (taken_ || !told) return;
        taken_ = Mapped(window_);
        if (taken_ || told != placedWith_) Place(*told);
        if (taken_) deleteLater();
    }

    void Place(const QMargins& m) {
        // The inner area: the native window exists, so Qt no longer takes a corner moved to
        // for the frame's.
        window_.setGeometry(PlacedFrame(stored_, corner_, window_.size(), m).marginsRemoved(m));
        placedWith_ = m;
    }

    QWidget& window_;
    QPoint stored_;
    PlaceCorner corner_;
    QMargins guess_;
    std::optional<QMargins> placedWith_;  // the frame the window was last placed with here
    std::unique_ptr<FrameWatch> watch_;
    bool taken_ = false;  // the window manager has taken the window in: placed for the last time
};

}  // namespace

QMargins ExpectedFrame(const QWidget& window) {
    const QMargins drawn = DrawnFrame(window);
    if (!drawn.isNull()) return drawn;
    if (const std::optional<QMargins> told = WindowManagerFrame(window)) return *told;
    return GuessedFrame();
}

QRect OnScreen(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty()) return frame;
    const QRect* best = &screens.front();
    int64_t bestArea = -1, bestDistance = INT64_MAX;
    for (const QRect& s : screens) {
        if (s.contains(frame)) return frame;
        const int64_t area = Overlap(frame, s), distance = DistanceSquared(frame, s);
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
            best = &s;
            bestArea = area;
            bestDistance = distance;
        }
    }
    const QRect& s = *best;
    const int w = std::min(frame.width(), s.width()), h = std::min(frame.height(), s.height());
    return {std::clamp(frame.left(), s.left(), s.left() + s.width() - w),
            std::clamp(frame.top(), s.top(), s.top() + s.height() - h), w, h};
}

void PlaceAtStored(QWidget& window, QPoint stored, PlaceCorner corner) {
    const QMargins m = ExpectedFrame(window);
    const QRect frame = PlacedFrame(stored, corner, OpeningSize(window), m);
    // The corner the place names: Qt has the window manager put the frame's corner, once
    // drawn, where it is moved to before it is shown.
    if (corner == PlaceCorner::Client) {
        window.setGeometry(frame.marginsRemoved(m));
    } else {
        window.resize(frame.size().shrunkBy(m));
        window.move(frame.topLeft());
    }
    delete window.findChild<QObject*>(PlaceWithTheFrame::kName, Qt::FindDirectChildrenOnly);
    if (!window.isVisible()) new PlaceWithTheFrame(window, stored, corner, m);
}

QPoint FrameCorner(const QWidget& window) {
    // Once shown, where the window manager drew the frame (no frame where none runs); Qt's
    // copy of it where the window system no longer tells it (some forget it on hiding).
    if (const QWindow* handle = window.windowHandle(); handle != nullptr)
        return handle->frameMargins().isNull() ? window.pos() : handle->framePosition();
    const QMargins m = ExpectedFrame(window);
    return window.geometry().topLeft() - QPoint(m.left(), m.top());
}

void CentreOnScreen(QWidget& dialog) {
    const QWidget* owner = dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->geometry();
    QMargins drawn = WidestDrawnFrame();
    if (drawn.isNull() && RunningWindowManager() != WindowManager::None) drawn = kLeastFrame;
    const QSize frame = OpeningSize(dialog).grownBy(drawn);
    dialog.move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

}  // namespace navo
