#include "core/util/ui/display_breaks.h"

#include <QAbstractTextDocumentLayout>
#include <algorithm>
#include <iterator>

namespace navo {

namespace {

// The character format property that marks a paragraph separator as a display break.
constexpr int kBreakProperty = QTextFormat::UserProperty + 0x100;

bool IsLineEnd(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

QTextCharFormat Marked(QTextCharFormat format, bool isBreak) {
    if (isBreak) format.setProperty(kBreakProperty, true);
    else format.clearProperty(kBreakProperty);
    return format;
}

}  // namespace

DisplayBreaks::DisplayBreaks(QTextDocument& doc) : doc_(doc), length_(doc.characterCount() - 1) {
    // A document tells its changes only once it has a layout.
    doc_.documentLayout();
    watch_ = QObject::connect(&doc_, &QTextDocument::contentsChange, &doc_,
                              [this](int position, int removed, int added) { Edited(position, removed, added); });
    Edited(0, length_, length_);
}

DisplayBreaks::~DisplayBreaks() { QObject::disconnect(watch_); }

bool DisplayBreaks::Continues(const QTextBlock& block) {
    // A paragraph's character format is that of the separator before it.
    return block.isValid() && block.charFormat().boolProperty(kBreakProperty);
}

void DisplayBreaks::PutLineEnd(QTextCursor& at) {
    at.beginEditBlock();
    at.removeSelectedText();
    at.insertBlock(at.blockFormat(), Marked(at.charFormat(), false));
    at.endEditBlock();
}

void DisplayBreaks::Put(QTextCursor& at, QStringView text, const QTextCharFormat* format) {
    at.beginEditBlock();
    at.removeSelectedText();
    // The text itself never takes a break's mark (the cursor's format just after a break).
    const QTextCharFormat written = Marked(format != nullptr ? *format : at.charFormat(), false);
    const auto block = [&](bool isBreak) { at.insertBlock(at.blockFormat(), Marked(written, isBreak)); };
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype end = std::find_if(text.begin() + pos, text.end(), IsLineEnd) - text.begin();
        const int room = kShownLine - at.positionInBlock();
        if (end - pos > room) {
            const qsizetype take = room > 0 && text[pos + room - 1].isHighSurrogate() ? room - 1 : room;
            if (take <= 0) {
                block(true);
                continue;
            }
            at.insertText(text.sliced(pos, take).toString(), written);
            pos += take;
            continue;
        }
        if (end > pos) at.insertText(text.sliced(pos, end - pos).toString(), written);
        pos = end;
        if (pos < text.size()) {
            // The line end, CR LF as one.
            pos += text[pos] == u'\r' && pos + 1 < text.size() && text[pos + 1] == u'\n' ? 2 : 1;
            block(false);
        }
    }
    at.endEditBlock();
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
    // The breaks in what the edit told as removed go, those after it move, and those in what
    // it told as added are read from the marks: a paragraph separator there is a display
    // break when its own character format is marked.
    const auto first = std::lower_bound(breaks_.begin(), breaks_.end(), position);
    const auto last = std::lower_bound(first, breaks_.end(), position + removed);
    std::for_each(last, breaks_.end(), [shift = added - removed](int& b) { b += shift; });
    std::vector<int> found;
    for (QTextBlock b = doc_.findBlock(position + 1); b.isValid() && b.position() <= position + added; b = b.next())
        if (b.position() > position && Continues(b)) found.push_back(b.position() - 1);
    breaks_.insert(breaks_.erase(first, last), found.begin(), found.end());
    if (changed_) changed_(change);
}

}  // namespace navo
