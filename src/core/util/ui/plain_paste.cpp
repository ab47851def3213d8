#include "core/util/ui/plain_paste.h"

#include <QMimeData>
#include <QTimer>
#include <utility>

namespace navo {

QString PastedText(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return {};
    return source->text();
}

PasteSlices::PasteSlices(QObject* control, std::function<QTextCursor()> caret,
                         std::function<void(const QTextCursor&)> setCaret, std::function<void(const QString&)> insert)
    : QObject(control), caret_(std::move(caret)), setCaret_(std::move(setCaret)), insert_(std::move(insert)) {}

qsizetype PasteSlices::SliceLength(const QString& text, qsizetype from) const {
    const qsizetype left = text.size() - from;
    if (left <= kSliceChars) return left;
    // Up to the last line end within the slice, else to the end of the line it is in, or
    // (a long line cut) the slice's end, a surrogate pair kept whole.
    const qsizetype end = text.lastIndexOf(u'\n', from + kSliceChars - 1);
    if (end >= from) return end + 1 - from;
    if (put_) return kSliceChars - (text.at(from + kSliceChars - 1).isHighSurrogate() ? 1 : 0);
    const qsizetype next = text.indexOf(u'\n', from + kSliceChars);
    return next < 0 ? left : next + 1 - from;
}

void PasteSlices::Paste(const QString& text) {
    if (!pending_.empty()) {
        // After the texts still going in, at the caret as it is now.
        pending_.push_back({caret_(), text, 0});
        return;
    }
    const qsizetype first = SliceLength(text, 0);
    insert_(text.left(first));
    if (first == text.size()) return;
    pending_.push_back({caret_(), text, first});
    Schedule();
}

void PasteSlices::Schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        Next();
    });
}

void PasteSlices::Next() {
    if (pending_.empty()) return;
    Pending& p = pending_.front();
    // The caret follows the text unless the user has put it elsewhere meanwhile.
    const bool follow = caret_().position() == p.At.position() && !caret_().hasSelection();
    const qsizetype n = SliceLength(p.Text, p.Done);
    p.At.clearSelection();
    if (put_) put_(p.At, p.Text.mid(p.Done, n));
    else p.At.insertText(p.Text.mid(p.Done, n));
    p.Done += n;
    if (follow) setCaret_(p.At);
    if (p.Done == p.Text.size()) pending_.pop_front();
    if (!pending_.empty()) Schedule();
}

}  // namespace navo
