// Small widgets that windows share: a button painted in one colour (the front panel's
// NMI, SID and wait lamps, the switches of the hand-operated panels), a round lamp (SOD,
// the panels' lamps) and a label that can be clicked (Fast/Slow).
#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace navo {

class ColourButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColourButton(const QColor& colour, QWidget* parent = nullptr);
    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }

private:
    QColor colour_;
};

class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(const QColor& colour, QWidget* parent = nullptr);
    void SetColour(const QColor& colour);
    QColor Colour() const { return colour_; }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace navo
