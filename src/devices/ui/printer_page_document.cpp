#include "devices/ui/printer_page_document.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <algorithm>

#include "devices/device_texts.h"

namespace navo {

namespace {

// The size a format without one is shown in, as the page control's own font has it.
constexpr double kDefaultPoints = 8.25;

std::u16string_view Units(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

QTextCharFormat CharFormatOf(const PrinterCharFormat& format) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{QString::fromStdString(format.Font)});
    if (format.Size > 0) f.setFontPointSize(format.Size);
    f.setFontWeight(format.Bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.Italic);
    f.setFontUnderline(format.Underline);
    f.setFontStrikeOut(format.Strikeout);
    f.setForeground(QColor(format.Colour.R, format.Colour.G, format.Colour.B));
    f.setProperty(kCharOffsetTwipsProperty, format.RaiseTwips);
    // Twips to a percentage of the font's height.
    f.setBaselineOffset(format.RaiseTwips / 20.0 / (format.Size > 0 ? format.Size : kDefaultPoints) * 100.0);
    return f;
}

PrinterCharFormat PrinterFormatOf(const QTextCharFormat& format) {
    PrinterCharFormat f;
    const QStringList families = format.fontFamilies().toStringList();
    f.Font = families.isEmpty() ? std::string() : families.front().toStdString();
    f.Size = format.fontPointSize();
    f.Bold = format.fontWeight() >= QFont::Bold;
    f.Italic = format.fontItalic();
    f.Underline = format.fontUnderline();
    f.Strikeout = format.fontStrikeOut();
    const QColor colour = format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
    f.Colour = {static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                static_cast<uint8_t>(colour.blue())};
    f.RaiseTwips = format.property(kCharOffsetTwipsProperty).toInt();
    return f;
}

PrinterPageDocument::PrinterPageDocument(PrinterPage& page) : page_(page) {
    doc_.setUndoRedoEnabled(false);
    QFont base(QString::fromLatin1(texts::kDefaultPrinterFont));
    base.setPointSizeF(kDefaultPoints);
    doc_.setDefaultFont(base);
    breaks_.OnChange([this](const DisplayBreaks::Change& change) {
        if (!syncing_) TakeEdit(change);
    });
    page_.SetCopied(0);
    Sync();
}

void PrinterPageDocument::Sync() {
    const std::size_t shown = static_cast<std::size_t>(breaks_.ShownLength());
    const std::size_t kept = std::min(page_.Copied(), shown);
    if (kept == page_.Size() && kept == shown) return;
    syncing_ = true;
    QTextCursor cursor(&doc_);
    {
        // One edit of the document, told once.
        cursor.beginEditBlock();
        if (kept < shown) {
            cursor.setPosition(breaks_.Shown(static_cast<int>(kept)));
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.movePosition(QTextCursor::End);
        const PrinterCharFormat* shownFormat = nullptr;
        QTextCharFormat format;
        page_.ForEachPiece(kept, [&](std::u16string_view text, const PrinterCharFormat& pieceFormat) {
            if (&pieceFormat != shownFormat) {
                format = CharFormatOf(pieceFormat);
                shownFormat = &pieceFormat;
            }
            DisplayBreaks::Put(cursor, QStringView(text.data(), static_cast<qsizetype>(text.size())), &format);
        });
        cursor.endEditBlock();
    }
    page_.SetCopied(page_.Size());
    syncing_ = false;
}

void PrinterPageDocument::Insert(QTextCursor& at, const QString& text) { DisplayBreaks::Put(at, text); }

void PrinterPageDocument::TakeEdit(const DisplayBreaks::Change& change) {
    const std::size_t copied = std::min(page_.Copied(), static_cast<std::size_t>(change.ShownLength));
    const auto at = static_cast<std::size_t>(change.ShownPosition);
    const auto pageRemoved = static_cast<std::size_t>(change.ShownRemoved);
    PrinterPage edit;
    AppendFromDocument(edit, change.Position, change.Added);
    if (at + pageRemoved <= copied) {
        page_.Replace(at, pageRemoved, edit);
        page_.SetCopied(copied - pageRemoved + edit.Size());
    } else {
        // The page changed there since the document last caught up (the guest backspaced
        // meanwhile): the edit goes in where both still agree, and the next Sync shows the
        // page from there.
        const std::size_t keptPage = std::min(at, copied);
        page_.Replace(keptPage, std::min(at + pageRemoved, copied) - keptPage, edit);
        page_.SetCopied(keptPage);
    }
}

void PrinterPageDocument::AppendFromDocument(PrinterPage& to, int from, int count) const {
    const int end = from + count;
    for (QTextBlock block = doc_.findBlock(from); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = std::max(fragment.position(), from);
            const int stop = std::min(fragment.position() + fragment.length(), end);
            if (start < stop)
                to.Append(Units(fragment.text().mid(start - fragment.position(), stop - start)),
                          PrinterFormatOf(fragment.charFormat()));
        }
        // The line end takes the format of the line it opens, as a copy of the page gives it.
        const QTextBlock next = block.next();
        const int lineEnd = block.position() + block.length() - 1;
        if (next.isValid() && lineEnd >= from && lineEnd < end && !breaks_.At(lineEnd))
            to.Append(PrinterPage::kLineEnd, PrinterFormatOf(next.charFormat()));
    }
}

}  // namespace navo
