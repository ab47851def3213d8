#include "terminals/ui/crt_screen_widget.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "core/util/ui/typed_keys.h"
#include "terminals/char_table.h"
#include "terminals/ui/key_mapping.h"

namespace navo {

QColor ColourOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

CrtScreenWidget::CrtScreenWidget(CrtConsole& console, QWidget* parent) : QWidget(parent), console_(console) {
    setObjectName(QStringLiteral("crtScreen"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The desktop's input method composes characters (a dead key and a letter) for the screen.
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

void CrtScreenWidget::SetScreenFont(const QFont& font) {
    font_ = font;
    font_.setStyleStrategy(QFont::PreferNoShaping);  // one character a cell: nothing to shape
    font_.setBold(false);
    font_.setItalic(false);
    font_.setUnderline(false);
    font_.setStrikeOut(false);
    for (FontVariant& v : variants_) v.Ready = false;
    const QFontMetrics metrics(font_);
    cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('N')));
    cellHeight_ = std::max(1, metrics.height());
}

CrtScreenWidget::FontVariant& CrtScreenWidget::VariantFor(uint32_t attribute) {
    const int i = ((attribute & kAttrUnderline) ? 1 : 0) | ((attribute & kAttrStrike) ? 2 : 0) |
                  ((attribute & kAttrBold) ? 4 : 0) | ((attribute & kAttrItalic) ? 8 : 0);
    FontVariant& v = variants_[i];
    if (v.Ready) return v;
    v.Ready = true;
    v.Font = font_;
    v.Font.setUnderline(i & 1);
    v.Font.setStrikeOut(i & 2);
    v.Font.setBold(i & 4);
    v.Font.setItalic(i & 8);
    v.Glyphs.fill(0);
    v.Ascent = QFontMetrics(v.Font).ascent();
    // Glyphs of a fixed-pitch font are placed a cell apart, each where printing it alone
    // would put it; a character the font lacks is printed on its own (with a fallback font).
    v.Raw = QRawFont::fromFont(v.Font);
    if (!v.Raw.isValid() || !QFontInfo(v.Font).fixedPitch()) return v;
    QChar chars[256];
    for (int b = 0; b < 256; ++b) chars[b] = QChar(CharOfByte(static_cast<uint8_t>(b)));
    int count = 256;
    if (!v.Raw.glyphIndexesForChars(chars, 256, v.Glyphs.data(), &count) || count != 256) v.Glyphs.fill(0);
    return v;
}

QColor CrtScreenWidget::WindowBackground() const { return ColourOf(console_.WindowBackColor); }

QSize CrtScreenWidget::sizeHint() const {
    const CrtDefinition& d = console_.Definition();
    return QSize(std::max<int>(d.Columns, 1) * cellWidth_, std::max<int>(d.Lines, 1) * cellHeight_);
}

void CrtScreenWidget::FitToScreen() {
    const QSize size = sizeHint();
    setFixedSize(size);
    image_ = QImage(size, QImage::Format_RGB32);
    // The lines between cells show the window's background colour.
    image_.fill(WindowBackground());
    console_.Screen().RepaintRegion(-1, -1, -1, -1);
    PaintChanges();
    update();
}

bool CrtScreenWidget::PaintChanges() {
    CrtScreen& screen = console_.Screen();
    if (!screen.AnyDirty()) return false;
    if (image_.isNull()) FitToScreen();
    QPainter p(&image_);
    QRegion changed;
    const int lastLine = screen.LastLine(), lastColumn = screen.LastColumn();
    screen.TakeDirty([&](int line, int first, int last) {
        if (line > lastLine) return;
        last = std::min(last, lastColumn);
        PaintCells(p, line, first, last);
        changed += QRect(first * cellWidth_, line * cellHeight_, (last - first + 1) * cellWidth_, cellHeight_);
    });
    p.end();
    update(changed);
    return true;
}

void CrtScreenWidget::PaintCells(QPainter& p, int line, int first, int last) {
    const CrtScreen& screen = console_.Screen();
    for (int c = first; c <= last;) {
        const uint32_t a = screen.Cell(c, line).Attribute;
        int end = c;
        if ((a & kAttrCursor) == 0)
            while (end < last && screen.Cell(end + 1, line).Attribute == a) ++end;
        if ((a & kAttrCursor) != 0 || !PaintRun(p, line, c, end))
            for (int k = c; k <= end; ++k) PaintCell(p, k, line);
        c = end + 1;
    }
}

// Cells of one attribute without the cursor, as one glyph run placed a cell apart: the
// same picture as painting them one by one, without laying out each character.
bool CrtScreenWidget::PaintRun(QPainter& p, int line, int first, int last) {
    const CrtScreen& screen = console_.Screen();
    const uint32_t a = screen.Cell(first, line).Attribute;
    FontVariant& v = VariantFor(a);
    const int n = last - first + 1;
    QList<quint32> glyphs(n);
    QList<QPointF> positions(n);
    for (int i = 0; i < n; ++i) {
        glyphs[i] = v.Glyphs[screen.Cell(first + i, line).Char];
        if (glyphs[i] == 0) return false;
        positions[i] = QPointF(i * cellWidth_, 0);
    }
    const CrtPalette& palette = console_.Palette;
    QColor text = ColourOf(palette[a & 15]);
    QColor back = ColourOf(palette[(a >> 4) & 15]);
    if (a & kAttrInverse) std::swap(text, back);
    const int left = first * cellWidth_, top = line * cellHeight_;
    p.fillRect(left, top, n * cellWidth_, cellHeight_, WindowBackground());
    for (int i = 0; i < n; ++i) p.fillRect(left + i * cellWidth_, top, cellWidth_ - 1, cellHeight_ - 1, back);
    QGlyphRun run;
    run.setRawFont(v.Raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(v.Font.underline());
    run.setStrikeOut(v.Font.strikeOut());
    p.setPen(text);
    p.drawGlyphRun(QPointF(left, top + v.Ascent), run);
    return true;
}

void CrtScreenWidget::PaintCell(QPainter& p, int column, int line) {
    const ScreenCell& cell = console_.Screen().Cell(column, line);
    const uint32_t a = cell.Attribute;
    const CrtPalette& palette = console_.Palette;
    QColor text = ColourOf(palette[a & 15]);
    QColor back = ColourOf(palette[(a >> 4) & 15]);
    if (a & kAttrInverse) std::swap(text, back);
    const int left = column * cellWidth_, top = line * cellHeight_;
    // The pixel row and column between cells show the window's background; painting them
    // again takes away what a cursor shape drew there.
    p.fillRect(left, top, cellWidth_, cellHeight_, WindowBackground());
    p.fillRect(left, top, cellWidth_ - 1, cellHeight_ - 1, back);
    const bool cursor = (a & kAttrCursor) != 0;
    const bool front = console_.Definition().CursorFront;
    if (cursor && !front) DrawCursor(p, column, line, back);
    const QFont& font = VariantFor(a).Font;
    p.setFont(font);
    p.setPen(text);
    const QChar ch(CharOfByte(cell.Char));
    int offset = 0;
    if (!console_.FixedFontsOnly) offset = std::max(0, (cellWidth_ - QFontMetrics(font).horizontalAdvance(ch)) / 2);
    p.drawText(QRect(left + offset, top, cellWidth_ * 2, cellHeight_), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               QString(ch));
    if (cursor && front) DrawCursor(p, column, line, back);
}

void CrtScreenWidget::DrawCursor(QPainter& p, int column, int line, const QColor& background) {
    const QColor colour = ColourOf(console_.CursorColor);
    const double w = cellWidth_, h = cellHeight_;
    const double left = column * w, top = line * h;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (console_.Definition().CursorType) {
        case 1:  // vertical line at the cell's left edge
            p.fillRect(QRectF(left, top, 1, h - 1), colour);
            break;
        case 2:  // horizontal line along the bottom
            p.fillRect(QRectF(left, top + h - 1, w - 1, 1), colour);
            break;
        case 3:  // box
            p.setPen(colour);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(left, top, w - 2, h - 2));
            break;
        case 4:    // caret: the upper half of an ellipse filled with the cell's background
        case 5: {  // filled caret, a little to the left
            const bool filled = console_.Definition().CursorType == 5;
            const double cx = left + (filled ? 0.45 : 0.5) * w, cy = top + h - 1;
            const double rv = 0.5 * w, rh = rv / 1.5;
            p.setPen(colour);
            p.setBrush(filled ? colour : background);
            QPainterPath pie;
            pie.moveTo(cx, cy);
            pie.arcTo(QRectF(cx - rh, cy - rv, 2 * rh, 2 * rv), 0, 180);
            pie.closeSubpath();
            p.drawPath(pie);
            break;
        }
        default: break;  // none
    }
    p.restore();
}

void CrtScreenWidget::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (image_.isNull()) {
        p.fillRect(rect(), Qt::black);
        return;
    }
    p.drawImage(event->rect(), image_, event->rect());
}

bool CrtScreenWidget::event(QEvent* event) {
    // Tab and Backtab go to the guest, not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_F10) {
            keyPressEvent(key);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Keys the window's own shortcuts would take go to the guest too.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CrtScreenWidget::keyPressEvent(QKeyEvent* event) {
    int keyCode = VirtualKeyOf(*event);
    const int shift = ModifierIndexOf(*event);
    console_.KeyDown(keyCode, shift);
    int ch = CharacterOf(*event);
    // Ctrl with a letter sends its control code even where the window system gives no text.
    if (ch < 0 && console_.Keyboard().CtrlLetter != -1) ch = 0;
    if (ch >= 0) console_.KeyPress(ch);
    event->accept();
}

void CrtScreenWidget::inputMethodEvent(QInputMethodEvent* event) {
    TypeComposedText(*event, [this](QKeyEvent* key) { keyPressEvent(key); });
    event->accept();
}

QVariant CrtScreenWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImHints: return static_cast<int>(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    case Qt::ImCursorRectangle: {
        // The cursor's cell, where an input method shows what it composes.
        const CrtScreen& screen = console_.Screen();
        return QRect(std::max(0, static_cast<int>(screen.CursorColumn)) * cellWidth_,
                     std::max(0, static_cast<int>(screen.CursorLine)) * cellHeight_, cellWidth_, cellHeight_);
    }
    default: return QWidget::inputMethodQuery(query);
    }
}

}  // namespace navo
