#include "core/util/ui/display_breaks.h"

#include <QAbstractTextDocumentLayout>
#include <algorithm>
#include <iterator>

namespace navo {

namespace {

bool IsLineEnd(QChar c) { return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator; }

}  // namespace

DisplayBreaks::DisplayBreaks(QTextDocument& doc) : doc_(doc), length_(doc.characterCount() - 1) {
    // A document tells its changes only once it has a layout.
    doc_.documentLayout();
    watch_ = QObject::connect(&doc_, &QTextDocument::contentsChange, &doc_,
                              [this](int position, int removed, int added) { Edited(position, removed, added); });
}

DisplayBreaks::~DisplayBreaks() { QObject::disconnect(watch_); }

DisplayBreaks::Batch::Batch(DisplayBreaks& breaks, QTextCursor& at) : breaks_(breaks), at_(at) {
    ++breaks_.putting_;
    at_.beginEditBlock();
}

DisplayBreaks::Batch::~Batch() {
    // The document tells the whole edit as its outermost block ends.
    at_.endEditBlock();
    if (--breaks_.putting_ == 0) breaks_.put_.clear();
}

void DisplayBreaks::Put(QTextCursor& at, QStringView text, const QTextCharFormat* format) {
    const Batch batch(*this, at);
    at.removeSelectedText();
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype end = std::find_if(text.begin() + pos, text.end(), IsLineEnd) - text.begin();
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

bool DisplayBreaks::At(int position) const { return std::binary_search(breaks_.begin(), breaks_.end(), position); }

std::vector<int> DisplayBreaks::Between(int from, int to) const {
    const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), from);
    std::vector<int> between;
    std::transform(first, std::lower_bound(first, breaks_.end(), to), std::back_inserter(between),
                   [from](int b) { return b - from; });
    return between;
}

int DisplayBreaks::Shown(int position) const {
    // The breaks before it: those with fewer characters of the text before them.
    std::size_t lo = 0;
    std::size_t hi = breaks_.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (breaks_[mid] - static_cast<int>(mid) < position) lo = mid + 1;
        else hi = mid;
    }
    return position + static_cast<int>(lo);
}

int DisplayBreaks::Unshown(int documentPosition) const {
    return documentPosition -
           static_cast<int>(std::lower_bound(breaks_.begin(), breaks_.end(), documentPosition) - breaks_.begin());
}

void DisplayBreaks::Edited(int position, int removed, int added) {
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
    Change change{position, removed, added, Unshown(position), 0, before - static_cast<int>(breaks_.size())};
    change.ShownRemoved = Unshown(position + removed) - change.ShownPosition;
    // The display breaks in what was removed go, but where a format alone changed (the
    // document tells it as the text removed and put back) and the paragraphs still part
    // there; those after it move; the ones Put made in this edit join them.
    const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), position);
    const auto last = std::lower_bound(first, breaks_.end(), position + removed);
    std::vector<int> kept;
    if (putting_ == 0 && removed == added)
        std::copy_if(first, last, std::back_inserter(kept),
                     [this](int b) { return doc_.characterAt(b) == QChar::ParagraphSeparator; });
    std::for_each(last, breaks_.end(), [shift = added - removed](int& b) { b += shift; });
    kept.insert(kept.end(), put_.begin(), put_.end());
    put_.clear();
    std::sort(kept.begin(), kept.end());
    breaks_.insert(breaks_.erase(first, last), kept.begin(), kept.end());
    if (changed_) changed_(change);
}

}  // namespace navo
