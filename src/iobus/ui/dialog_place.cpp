#include "iobus/ui/dialog_place.h"

#include <QEvent>
#include <QWidget>
#include <optional>

#include "core/util/ui/window_place.h"
#include "iobus/console_window_common.h"

namespace navo {

namespace {

WindowPlacement PlaceOf(const QWidget& w) {
    const QPoint at = FrameCorner(w);
    const int state = w.isMinimized() ? 1 : w.isMaximized() ? 2 : 0;
    return {at.y() * kTwipsPerPixel, at.x() * kTwipsPerPixel, 0, 0, state};
}

// The stored top-left corner of the dialog's frame, in pixels; nothing when none is stored.
std::optional<QPoint> StoredPlace(Platform& host, std::string_view section) {
    if (!PlaceStored(host, section)) return std::nullopt;
    const WindowPlacement p = ReadWindowPlacement(host, section, {}, false);
    return QPoint(p.Left / kTwipsPerPixel, p.Top / kTwipsPerPixel);
}

// Places the dialog it watches again when it is first shown (laid out by then), and
// saves its place when it is hidden.
class PlaceKeeper : public QObject {
public:
    PlaceKeeper(QWidget& dialog, Platform& host, std::string section, std::optional<QPoint> stored)
        : QObject(&dialog), dialog_(dialog), host_(host), section_(std::move(section)), stored_(stored) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &dialog_ || event->spontaneous()) return false;
        if (event->type() == QEvent::Show && !placed_) {
            placed_ = true;
            PlaceTopLevelWindow(dialog_, stored_, PlaceCorner::Frame);
        }
        if (event->type() == QEvent::Hide) SaveDialogPlace(dialog_, host_, section_, false);
        return false;
    }

private:
    QWidget& dialog_;
    Platform& host_;
    std::string section_;
    std::optional<QPoint> stored_;
    bool placed_ = false;
};

}  // namespace

void RestoreDialogPlace(QWidget& dialog, Platform& host, std::string_view section) {
    PlaceTopLevelWindow(dialog, StoredPlace(host, section), PlaceCorner::Frame);
}

void SaveDialogPlace(const QWidget& dialog, Platform& host, std::string_view section, bool withState) {
    const WindowPlacement p = PlaceOf(dialog);
    if (withState) {
        SaveWindowPlacement(host, section, p, false);
    } else if (p.State == 0) {
        SaveWindowPosition(host, section, p);
    }
}

void KeepDialogPlace(QWidget& dialog, Platform& host, std::string section) {
    const std::optional<QPoint> stored = StoredPlace(host, section);
    // Put there at once; placed again with its laid-out size when it is shown.
    if (stored) PlaceTopLevelWindow(dialog, stored, PlaceCorner::Frame);
    new PlaceKeeper(dialog, host, std::move(section), stored);
}

}  // namespace navo
