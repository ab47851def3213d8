/*
 * Keeps a dialog's place between openings. RestoreDialogPlace moves the dialog to its stored
 * corner and SaveDialogPlace writes the corner back; KeepDialogPlace joins the two by restoring at
 * once and leaving a filter object on the dialog that saves on each hide the program causes.
 */
#include "iobus/ui/dialog_place.h"

#include <QEvent>
#include <QWidget>

#include "core/util/ui/window_place.h"
#include "iobus/console_window_common.h"

namespace navo {

namespace {

WindowPlacement PlaceOf(const QWidget& w) {
    const QPoint at = FrameCorner(w);
    const int state = w.isMinimized() ? 1 : w.isMaximized() ? 2 : 0;
    // Width and height stay 0 because only the place is kept.
    return {at.y() * kTwipsPerPixel, at.x() * kTwipsPerPixel, 0, 0, state};
}

// Saves the place of the dialog it watches when the dialog hides itself.
class PlaceSaver : public QObject {
public:
    PlaceSaver(QWidget& dialog, Platform& host, std::string section)
        : QObject(&dialog), dialog_(dialog), host_(host), section_(std::move(section)) {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &dialog_ && !event->spontaneous() && event->type() == QEvent::Hide)
            SaveDialogPlace(dialog_, host_, section_, false);
        // The filter only watches; the dialog still gets the event.
        return false;
    }

private:
    QWidget& dialog_;
    Platform& host_;
    std::string section_;
};

}  // namespace

void RestoreDialogPlace(QWidget& dialog, Platform& host, std::string_view section) {
    if (!PlaceStored(host, section)) return;
    const WindowPlacement p = ReadWindowPlacement(host, section, {}, false);
    PlaceAtStored(dialog, QPoint(p.Left / kTwipsPerPixel, p.Top / kTwipsPerPixel), PlaceCorner::Frame);
}

void SaveDialogPlace(const QWidget& dialog, Platform& host, std::string_view section, bool withState) {
    const WindowPlacement p = PlaceOf(dialog);
    if (withState) {
        SaveWindowPlacement(host, section, p, false);
    } else if (p.State == 0) {
        // A minimised or maximised dialog writes nothing here, so its last normal place survives.
        SaveWindowPosition(host, section, p);
    }
}

void KeepDialogPlace(QWidget& dialog, Platform& host, std::string section) {
    RestoreDialogPlace(dialog, host, section);
    // The dialog is the saver's parent and deletes it, so nothing here has to hold the pointer.
    new PlaceSaver(dialog, host, std::move(section));
}

}  // namespace navo
