#include "core/util/ui/title_width.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QDialog>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

namespace navo {

namespace {

// Places of a title bar's height on each side of a centred title: the icon and the
// minimise, maximise and close buttons, with their gaps.
constexpr int kDecorationPlaces = 3;

}  // namespace

int TitleBarWidth(const QWidget& window, const QString& title) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int needed = metrics.horizontalAdvance(title) + 2 * kDecorationPlaces * bar;
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? std::min(needed, screen->availableGeometry().width()) : needed;
}

void WidenForTitle(QDialog& dialog) {
    // Message and input boxes keep their size to what their layout asks: a spacer as wide
    // as the title needs widens the layout (across the whole grid of a message box, whose
    // first column holds its icon).
    QLayout* layout = dialog.layout();
    if (layout == nullptr) return;
    const QMargins margins = layout->contentsMargins();
    auto* spacer = new QSpacerItem(std::max(0, TitleBarWidth(dialog, dialog.windowTitle()) - margins.left() -
                                                   margins.right()),
                                   0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) grid->addItem(spacer, grid->rowCount(), 0, 1, grid->columnCount());
    else layout->addItem(spacer);
}

}  // namespace navo
