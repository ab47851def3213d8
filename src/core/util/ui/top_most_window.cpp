#include "core/util/ui/top_most_window.h"

#include <QPointer>
#include <QWidget>

namespace navo {

void SetTopMost(QWidget* window) {
    static QPointer<QWidget> topMost;
    const auto setFlag = [](QWidget* w, bool on) {
        const bool shown = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) w->show();  // changing the flags hides a shown window
    };
    if (topMost != nullptr && topMost != window) setFlag(topMost, false);
    if (window != nullptr) setFlag(window, true);
    topMost = window;
}

}  // namespace navo
