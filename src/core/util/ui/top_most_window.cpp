#include "core/util/ui/top_most_window.h"

namespace navo {

namespace {

QPointer<QWidget>& TopMost() {
    static QPointer<QWidget> window;
    return window;
}

}  // namespace

void SetTopMost(QWidget* window) {
    QPointer<QWidget>& topMost = TopMost();
    const auto setFlag = [](QWidget* w, bool on) {
        const bool shown = w->isVisible();
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) w->show();  // changing the flags hides a shown window
    };
    if (topMost != nullptr && topMost != window) setFlag(topMost, false);
    if (window != nullptr) setFlag(window, true);
    topMost = window;
}

QWidget* DialogOwner(QWidget* owner) {
    QWidget* topMost = TopMost();
    if (topMost == nullptr || !topMost->isVisible()) return owner;
    // A window opened from the top-most one (or from one of its dialogs) stays its owner.
    for (const QWidget* w = owner; w != nullptr; w = w->parentWidget())
        if (w == topMost) return owner;
    return topMost;
}

}  // namespace navo
