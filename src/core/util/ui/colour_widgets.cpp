#include "core/util/ui/colour_widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace navo {

ColourButton::ColourButton(const QColor& colour, QWidget* parent) : QPushButton(parent) {
    setFixedSize(20, 20);
    SetColour(colour);
}

void ColourButton::SetColour(const QColor& colour) {
    if (colour == colour_ && !styleSheet().isEmpty()) return;
    colour_ = colour;
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }")
                      .arg(colour.name()));
}

Lamp::Lamp(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    setFixedSize(16, 16);
}

void Lamp::SetColour(const QColor& colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::gray);
    painter.setBrush(colour_);
    painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace navo
