#include "devices/ui/printer_page_document.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <algorithm>
#include <iterator>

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
    // A document tells its changes only once it has a layout.
    doc_.documentLayout();
    QObject::connect(&doc_, &QTextDocument::contentsChange, &doc_,
                     [this](int position, int removed, int added) { TakeEdit(position, removed, added); });
    page_.SetCopied(0);
    Sync();
}

void PrinterPageDocument::Sync() {
    const std::size_t shown = static_cast<std::size_t>(length_) - breaks_.size();
    const std::size_t kept = std::min(page_.Copied(), shown);
    if (kept == page_.Size() && kept == shown) return;
    syncing_ = true;
    QTextCursor cursor(&doc_);
    cursor.beginEditBlock();
    if (kept < shown) {
        const int from = DocumentPosition(kept);
        cursor.setPosition(from);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        breaks_.erase(std::lower_bound(breaks_.begin(), breaks_.end(), from), breaks_.end());
    }
    cursor.movePosition(QTextCursor::End);
    const PrinterCharFormat* shownFormat = nullptr;
    QTextCharFormat format;
    page_.ForEachPiece(kept, [&](std::u16string_view text, const PrinterCharFormat& pieceFormat) {
        if (&pieceFormat != shownFormat) {
            format = CharFormatOf(pieceFormat);
            shownFormat = &pieceFormat;
        }
        Put(cursor, QStringView(text.data(), static_cast<qsizetype>(text.size())), &format);
    });
    cursor.endEditBlock();
    breaks_.insert(breaks_.end(), put_.begin(), put_.end());
    put_.clear();
    length_ = doc_.characterCount() - 1;
    page_.SetCopied(page_.Size());
    syncing_ = false;
}

void PrinterPageDocument::Insert(QTextCursor& at, const QString& text) {
    inserting_ = true;
    at.beginEditBlock();
    at.removeSelectedText();
    Put(at, text, nullptr);
    at.endEditBlock();
    inserting_ = false;
    put_.clear();
}

void PrinterPageDocument::Put(QTextCursor& at, QStringView text, const QTextCharFormat* format) {
    const auto lineEnd = [](QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; };
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype end = std::find_if(text.begin() + pos, text.end(), lineEnd) - text.begin();
        const int room = kShownLine - at.positionInBlock();
        qsizetype take = end - pos;
        if (take > room) {
            take = room > 0 && text[pos + room - 1].isHighSurrogate() ? room - 1 : room;
            if (take <= 0) {
                put_.push_back(at.position());
                at.insertBlock(at.blockFormat(), format != nullptr ? *format : at.charFormat());
                continue;
            }
        } else if (end < text.size()) {
            // With its line end, CR LF as one.
            take += text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1;
        }
        const QString piece = text.sliced(pos, take).toString();
        if (format != nullptr) at.insertText(piece, *format);
        else at.insertText(piece);
        pos += take;
    }
}

PrinterPageDocument::Piece PrinterPageDocument::PieceOf(int from, int to) {
    QTextCursor part(&doc_);
    part.setPosition(from);
    part.setPosition(to, QTextCursor::KeepAnchor);
    Piece piece{QTextDocumentFragment(part), {}};
    const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), from);
    const auto last = std::lower_bound(first, breaks_.end(), to);
    std::transform(first, last, std::back_inserter(piece.Breaks), [from](int b) { return b - from; });
    return piece;
}

QString PrinterPageDocument::Piece::PlainText() const {
    // The raw text: the plain text would give a no-break space as a blank.
    const QString shown = Shown.toRawText();
    QString text;
    text.reserve(shown.size());
    qsizetype start = 0;
    for (int b : Breaks) {
        text.append(QStringView(shown).sliced(start, b - start));
        start = b + 1;
    }
    text.append(QStringView(shown).sliced(start));
    return text.replace(QChar::ParagraphSeparator, u'\n');
}

QTextDocumentFragment PrinterPageDocument::Piece::Joined() const {
    if (Breaks.empty()) return Shown;
    // The breaks taken out of a copy, the last first so that those before it stay where they
    // are. In one edit block: outside one a cursor lays its paragraph out after each edit,
    // which would cost the square of a long line's length.
    QTextDocument joined;
    joined.setUndoRedoEnabled(false);
    QTextCursor edit(&joined);
    edit.beginEditBlock();
    edit.insertFragment(Shown);
    for (auto b = Breaks.rbegin(); b != Breaks.rend(); ++b) {
        edit.setPosition(*b);
        edit.setPosition(*b + 1, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    edit.endEditBlock();
    return QTextDocumentFragment(&joined);
}

int PrinterPageDocument::DocumentPosition(std::size_t page) const {
    // The breaks before it: those with fewer page characters before them.
    std::size_t lo = 0;
    std::size_t hi = breaks_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (static_cast<std::size_t>(breaks_[mid]) - mid < page) lo = mid + 1;
        else hi = mid;
    }
    return static_cast<int>(page + lo);
}

std::size_t PrinterPageDocument::PagePosition(int position) const {
    return static_cast<std::size_t>(position - (std::lower_bound(breaks_.begin(), breaks_.end(), position) - breaks_.begin()));
}

void PrinterPageDocument::TakeEdit(int position, int removed, int added) {
    if (syncing_) return;
    // The document may tell a change a character longer than it is (its last line end).
    const int before = length_;
    const int after = doc_.characterCount() - 1;
    position = std::clamp(position, 0, std::min(before, after));
    removed = std::clamp(removed, 0, before - position);
    added = std::clamp(added, 0, after - position);
    if (before - removed + added != after) {
        removed = before - position;
        added = after - position;
    }
    length_ = after;
    const std::size_t pageBefore = static_cast<std::size_t>(before) - breaks_.size();
    const std::size_t copied = std::min(page_.Copied(), pageBefore);
    const std::size_t at = PagePosition(position);
    const std::size_t pageRemoved = PagePosition(position + removed) - at;
    // The display breaks in what was removed go, but where a format alone changed (the
    // document tells it as the text removed and put back) and the paragraphs still part
    // there; those after it move; the ones this edit put in join them.
    const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), position);
    const auto last = std::lower_bound(first, breaks_.end(), position + removed);
    std::vector<int> kept;
    if (!inserting_ && removed == added)
        std::copy_if(first, last, std::back_inserter(kept), [this](int b) { return doc_.characterAt(b) == QChar::ParagraphSeparator; });
    std::for_each(last, breaks_.end(), [shift = added - removed](int& b) { b += shift; });
    kept.insert(kept.end(), put_.begin(), put_.end());
    put_.clear();
    std::sort(kept.begin(), kept.end());
    breaks_.insert(breaks_.erase(first, last), kept.begin(), kept.end());

    PrinterPage edit;
    AppendFromDocument(edit, position, added);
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
        if (next.isValid() && lineEnd >= from && lineEnd < end && !std::binary_search(breaks_.begin(), breaks_.end(), lineEnd))
            to.Append(PrinterPage::kLineEnd, PrinterFormatOf(next.charFormat()));
    }
}

}  // namespace navo
