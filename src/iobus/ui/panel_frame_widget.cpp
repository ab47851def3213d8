/*
 * Paints the captioned etched frame and fills a panel's frame with its lamps, switches and value
 * labels. Lamps and switches get their places once, at construction, from twips turned into pixels
 * by PixelsOf; the labels get only a size here. All of them are Qt children of the frame, which
 * therefore deletes them. Later caption changes go through SetCaption, whose queued repaint ends
 * in paintEvent.
 */
#include "iobus/ui/panel_frame_widget.h"

#include <QPainter>
#include <cmath>

#include "iobus/console_window_common.h"
#include "iobus/hand_panel_record.h"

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
    // The top edge lies half a text line down, so the caption sits across it. A one-pixel pen
    // draws one pixel beyond the rectangle's width, so 2 is taken off to fit the shifted light
    // copy: in a frame 100 pixels wide the dark box spans pixels 0 to 98 and the light one 1 to
    // 99.
    const QRect box = rect().adjusted(0, line, -2, -2);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(box);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.translated(1, 1));
    if (caption_.isEmpty()) return;
    const QString text = metrics.elidedText(caption_, Qt::ElideRight, width() - 12);
    const QRect label(6, 0, metrics.horizontalAdvance(text) + 4, metrics.height());
    // Blanks the border behind the caption, which would otherwise run through the text.
    p.fillRect(label, palette().color(QPalette::Window));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(label, Qt::AlignCenter, text);
}

namespace {

constexpr int kTextPixels = 9;

std::array<Lamp*, 8> PanelLamps(int panel, QWidget* frame) {
    std::array<Lamp*, 8> lamps{};
    for (int k = 0; k < 8; ++k) {
        auto* lamp = new Lamp(QColor(), frame);
        lamp->setObjectName(QStringLiteral("shpOutputLEDs%1").arg(8 * panel + k));
        lamp->setFixedSize(kPanelLedPixels, kPanelLedPixels);
        lamp->move(PixelsOf(panel_layout::LedLeft(k)), PixelsOf(panel_layout::kLedTop));
        // A click on a lamp falls through to the frame beneath it.
        lamp->setAttribute(Qt::WA_TransparentForMouseEvents);
        lamps[static_cast<std::size_t>(k)] = lamp;
    }
    return lamps;
}

// Each over its lamp, above it.
std::array<ColourButton*, 8> PanelSwitches(int panel, QWidget* frame, const std::array<Lamp*, 8>& lamps) {
    std::array<ColourButton*, 8> switches{};
    for (int k = 0; k < 8; ++k) {
        auto* button = new ColourButton(QColor(), frame);
        button->setObjectName(QStringLiteral("cmdOutputLEDs%1").arg(8 * panel + k));
        button->setFixedSize(kPanelLedPixels, kPanelLedPixels);
        button->move(lamps[static_cast<std::size_t>(k)]->pos());
        button->setFocusPolicy(Qt::NoFocus);
        switches[static_cast<std::size_t>(k)] = button;
    }
    return switches;
}

}  // namespace

// Switches copies its positions from Lamps, so Lamps must stay declared first in the class:
// members are initialised in declaration order, whatever the order of this list.
OutputPanelFrame::OutputPanelFrame(int panel, QWidget* parent)
    : PanelFrameWidget(QString(), parent),
      Lamps(PanelLamps(panel, this)),
      Switches(PanelSwitches(panel, this, Lamps)),
      Hex(PanelValueText(this, QStringLiteral("lblHex%1").arg(panel))),
      Decimal(PanelValueText(this, QStringLiteral("lblDecimal%1").arg(panel))) {
    setObjectName(QStringLiteral("frmOutputPanel%1").arg(panel));
}

QLabel* PanelValueText(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(kTextPixels);
    label->setFont(f);
    label->resize(PixelsOf(panel_layout::kLabelWidth), PixelsOf(panel_layout::kLabelHeight));
    return label;
}

int PixelsOf(float twips) {
    if (!std::isfinite(twips)) return 0;
    constexpr float kLimit = 1.0e6f;
    const float pixels = std::round(twips / kTwipsPerPixel);
    // Bounded before the cast, since converting a float outside int's range is undefined. NaN
    // would slip through both comparisons, hence the earlier test. 135 twips give 9 pixels.
    return static_cast<int>(pixels < -kLimit ? -kLimit : pixels > kLimit ? kLimit : pixels);
}

}  // namespace navo
