// The frame the window manager will draw around a window it has not framed yet, as it
// tells it on the X window system (EWMH _NET_REQUEST_FRAME_EXTENTS): a window manager
// frames windows differently by their kind (a window that cannot be resized gets no grip,
// a dialog no maximise button), so only it knows.
#pragma once

#include <QMargins>
#include <optional>

class QWidget;

namespace navo {

// The frame the window manager answers for this top-level window, whose native window
// exists (created, not necessarily shown); none on a window system other than X, without
// a window manager that answers such a question, or when it does not answer within a
// short time.
std::optional<QMargins> WindowManagerFrame(const QWidget& window);

}  // namespace navo
