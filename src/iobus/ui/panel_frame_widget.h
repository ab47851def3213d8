// A frame of the panel window: an etched border with its caption set into the top line,
// as the window's status, address and panel frames look. A panel's frame also holds its
// eight lamps, its eight switches and its two value texts (OutputPanelFrame).
#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

#include "core/util/ui/colour_widgets.h"

namespace navo {

class PanelFrameWidget : public QWidget {
    Q_OBJECT
public:
    PanelFrameWidget(const QString& caption, QWidget* parent);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// The frame of panel `panel`, made with its controls in the places the panel layout
// gives: lamp k of the frame is LED 8 * panel + k and has its switch over it (one of the
// two is shown); the value texts are placed when drawn. Objects are named by the panel
// and LED numbers.
class OutputPanelFrame : public PanelFrameWidget {
public:
    OutputPanelFrame(int panel, QWidget* parent);

    const std::array<Lamp*, 8> Lamps;
    const std::array<ColourButton*, 8> Switches;
    QLabel* const Hex;
    QLabel* const Decimal;
};

inline constexpr int kPanelLedPixels = 9;  // 135 twips

// A value text of a frame (hexadecimal or decimal), sized for the panel layout.
QLabel* PanelValueText(QWidget* parent, const QString& name);

// Pixels of a length in twips, rounded; lengths too large for a window are bounded.
int PixelsOf(float twips);

}  // namespace navo
