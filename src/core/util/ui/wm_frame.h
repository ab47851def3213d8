// What the window manager tells of the frame it draws around a window, on the X window
// system (EWMH): whether one runs at all, the frame it will draw around a window it has not
// framed yet (_NET_REQUEST_FRAME_EXTENTS; a window manager frames windows differently by
// their kind: a window that cannot be resized gets no grip, a dialog no maximise button, so
// only it knows), and a watch that hears its answer whenever it comes.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace navo {

// Whether a window manager runs: known on X, where a running one says so (the root window's
// _NET_SUPPORTING_WM_CHECK names a window of the manager's that names itself, so a name
// left behind by one that ended counts for none); unknown on other window systems.
enum class WindowManager { Unknown, None, Running };
WindowManager RunningWindowManager();

// Asks the window manager for the frame it will draw around this top-level window, whose
// native window exists (created, not necessarily shown), after forgetting any answer from
// before (the window shown once already, or framed by a window manager that has ended).
// Does not wait for the answer: ToldFrame reads it once it has come, and a FrameWatch
// hears it come.
void AskFrame(const QWidget& window);

// The frame the window manager has told for the window (_NET_FRAME_EXTENTS): its answer to
// AskFrame, or the frame it drew once it framed the window; none before either, on a window
// system other than X, and without a native window.
std::optional<QMargins> ToldFrame(const QWidget& window);

// AskFrame, and the answer where it comes within a short time: a window manager answers at
// once unless the machine is very busy. None where no window manager that answers runs.
std::optional<QMargins> WindowManagerFrame(const QWidget& window);

// Whether the window's native window is mapped: with a window manager running, once the
// manager has taken the window in and framed it.
bool Mapped(const QWidget& window);

// Calls `heard` (from the event loop, after Qt has taken the events in) whenever the window
// manager may have told or drawn the window's frame: the window's _NET_FRAME_EXTENTS set, the
// window mapped or put into a frame. Nothing is heard on a window system other than X.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
public:
    FrameWatch(QWidget& window, std::function<void()> heard);
    ~FrameWatch() override;
    FrameWatch(const FrameWatch&) = delete;
    FrameWatch& operator=(const FrameWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& window_;
    std::function<void()> heard_;
    uint32_t extents_ = 0;  // the atom _NET_FRAME_EXTENTS
    bool pending_ = false;  // a call to `heard` is queued
};

}  // namespace navo
