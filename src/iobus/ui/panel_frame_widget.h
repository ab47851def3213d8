// A frame of the panel window: an etched border with its caption set into the top line,
// as the window's status, address and panel frames look. A panel's frame also holds its
// eight lamps, its eight switches and its two value texts.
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

    // The controls of a panel's frame; null in the fixed frames.
    std::array<Lamp*, 8> Lamps{};
    std::array<ColourButton*, 8> Switches{};
    QLabel* Hex = nullptr;
    QLabel* Decimal = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

// Pixels of a length in twips, rounded; lengths too large for a window are bounded.
int PixelsOf(float twips);

}  // namespace navo
