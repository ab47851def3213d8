#include "core/util/ui/plain_paste.h"

#include <QMimeData>
#include <QTextDocument>
#include <QTimer>
#include <utility>

namespace navo {

QString PastedText(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return {};
    return source->text();
}

PasteSlices::PasteSlices(QObject* control, std::function<QTextCursor()> caret,
                         std::function<void(const QTextCursor&)> setCaret, Put put)
    : QObject(control), caret_(std::move(caret)), setCaret_(std::move(setCaret)), put_(std::move(put)) {}

qsizetype PasteSlices::SliceLength(const QString& text, qsizetype from) {
    const qsizetype left = text.size() - from;
    if (left <= kSliceChars) return left;
    // Up to the last line end within the slice, else (a long line cut) to the slice's end,
    // a surrogate pair kept whole.
    const qsizetype end = text.lastIndexOf(u'\n', from + kSliceChars - 1);
    if (end >= from) return end + 1 - from;
    return kSliceChars - (text.at(from + kSliceChars - 1).isHighSurrogate() ? 1 : 0);
}

void PasteSlices::Paste(const QString& text) {
    End();
    QTextCursor caret = caret_();
    QTextCursor start = caret;
    start.setPosition(caret.selectionStart());
    start.setKeepPositionOnInsert(true);
    const qsizetype first = SliceLength(text, 0);
    putting_ = true;
    put_(caret, text.left(first));
    putting_ = false;
    setCaret_(caret);
    if (first == text.size()) return;
    pending_ = Pending{start, caret, text, first};
    watch_ = connect(caret.document(), &QTextDocument::contentsChange, this, [this] {
        if (!putting_) Edited();
    });
    Schedule();
}

void PasteSlices::End() {
    pending_.reset();
    disconnect(watch_);
}

void PasteSlices::Edited() {
    if (pending_ && pending_->Start.position() >= pending_->At.position()) End();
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
    if (!pending_) return;
    Pending& p = *pending_;
    // The caret follows the text unless the user has put it elsewhere meanwhile.
    const bool follow = caret_().position() == p.At.position() && !caret_().hasSelection();
    const qsizetype n = SliceLength(p.Text, p.Done);
    p.At.clearSelection();
    putting_ = true;
    put_(p.At, p.Text.mid(p.Done, n));
    putting_ = false;
    p.Done += n;
    if (follow) setCaret_(p.At);
    if (p.Done == p.Text.size()) End();
    else Schedule();
}

}  // namespace navo
