#include "mainwindow/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace navo {

bool TitleBarOnAScreen(const QRect& client, const QList<QRect>& screenAreas) {
    const QRect grip(client.left(), client.top() - kTitleBarGrip, client.width(), kTitleBarGrip);
    const int wanted = std::min(kTitleBarGripWidth, client.width());
    return std::any_of(screenAreas.begin(), screenAreas.end(), [&](const QRect& area) {
        const QRect onScreen = grip.intersected(area);
        return onScreen.height() == kTitleBarGrip && onScreen.width() >= wanted;
    });
}

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas.append(screen->availableGeometry());
    return areas;
}

bool PlaceWindow(QWidget& window, const QPoint& topLeft) {
    window.adjustSize();
    const QRect client(topLeft, window.size());
    if (!TitleBarOnAScreen(client, AvailableScreenAreas())) return false;
    window.setGeometry(client);
    return true;
}

}  // namespace navo
