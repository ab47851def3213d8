#include "iobus/ui/panel_frame_widget.h"

#include <QPainter>
#include <cmath>

#include "iobus/console_window_common.h"

namespace navo {

PanelFrameWidget::PanelFrameWidget(const QString& caption, QWidget* parent) : QWidget(parent), caption_(caption) {}

void PanelFrameWidget::SetCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    update();
}

void PanelFrameWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics metrics(font());
    const int line = metrics.height() / 2;
    const QRect box = rect().adjusted(0, line, -2, -2);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(box);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.translated(1, 1));
    if (caption_.isEmpty()) return;
    const QString text = metrics.elidedText(caption_, Qt::ElideRight, width() - 12);
    const QRect label(6, 0, metrics.horizontalAdvance(text) + 4, metrics.height());
    p.fillRect(label, palette().color(QPalette::Window));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(label, Qt::AlignCenter, text);
}

int PixelsOf(float twips) {
    if (!std::isfinite(twips)) return 0;
    constexpr float kLimit = 1.0e6f;
    const float pixels = std::round(twips / kTwipsPerPixel);
    return static_cast<int>(pixels < -kLimit ? -kLimit : pixels > kLimit ? kLimit : pixels);
}

}  // namespace navo
