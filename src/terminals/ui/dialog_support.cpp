/*
 * Turns a Ctrl+Tab press into a step to the next tab, wrapping round: with four tabs, index 3
 * gives (3 + 1) % 4 = 0.
 */
#include "terminals/ui/dialog_support.h"

#include <QKeyEvent>
#include <QTabWidget>

namespace navo {

bool NextTabOnCtrlTab(QTabWidget& tabs, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must be Control alone, so Ctrl+Shift+Tab is left to the normal handling.
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::ControlModifier) return false;
    tabs.setCurrentIndex((tabs.currentIndex() + 1) % tabs.count());
    return true;
}

}  // namespace navo
