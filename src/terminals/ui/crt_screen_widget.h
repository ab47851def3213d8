// The painted screen of a CRT window: an image of Columns x Lines cells into which the
// cells the model marks as changed are painted (background, character in the cell's
// font, cursor shape before or behind it), shown as a whole on each paint event. It also
// takes the keys and hands them to the console, and a character the desktop composes (a
// dead key and a letter) as the key that types it.
#pragma once

#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QWidget>
#include <array>

#include "terminals/crt_console.h"

namespace navo {

class CrtScreenWidget : public QWidget {
    Q_OBJECT
public:
    CrtScreenWidget(CrtConsole& console, QWidget* parent = nullptr);

    // The window's font; the cell size follows it (the width and height of "N").
    void SetScreenFont(const QFont& font);
    const QFont& ScreenFont() const { return font_; }
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }

    // The image fits Columns x Lines cells; everything is painted again.
    void FitToScreen();
    // Paints the changed cells into the image; returns whether any were.
    bool PaintChanges();
    const QImage& Image() const { return image_; }

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A font variant (underline, strike, bold, italic) and, for a fixed-pitch font, the glyph
    // of every byte code (0: not in the font).
    struct FontVariant {
        QFont Font;
        QRawFont Raw;
        std::array<quint32, 256> Glyphs{};
        int Ascent = 0;
        bool Ready = false;
    };

    void PaintCells(QPainter& p, int line, int first, int last);
    bool PaintRun(QPainter& p, int line, int first, int last);
    void PaintCell(QPainter& p, int column, int line);
    void DrawCursor(QPainter& p, int column, int line, const QColor& background);
    FontVariant& VariantFor(uint32_t attribute);
    QColor WindowBackground() const;

    CrtConsole& console_;
    QFont font_;
    std::array<FontVariant, 16> variants_;
    int cellWidth_ = 8;
    int cellHeight_ = 16;
    QImage image_;
};

// A window-system colour (red in the low byte) as a QColor.
QColor ColourOf(uint32_t value);

}  // namespace navo
