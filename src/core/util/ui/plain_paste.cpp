#include "core/util/ui/plain_paste.h"

#include <QAction>
#include <QKeySequence>
#include <QMimeData>
#include <QTextDocument>
#include <QTimer>
#include <utility>

namespace navo {

QString PastedText(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return {};
    return source->text();
}

bool ReplacesSelection(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->matches(QKeySequence::Delete) ||
        event->matches(QKeySequence::InsertParagraphSeparator) || event->matches(QKeySequence::InsertLineSeparator))
        return true;
    const QString text = event->text();
    return !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t') &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

void RouteEditActions(QMenu* menu, std::function<void(const QString&)> edit) {
    QObject* control = nullptr;
    for (QObject* child : menu->parent() != nullptr ? menu->parent()->children() : QObjectList{})
        if (child->inherits("QWidgetTextControl")) control = child;
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name != QLatin1String(kMenuUndo) && name != QLatin1String(kMenuRedo) && name != QLatin1String(kMenuCut) &&
            name != QLatin1String(kMenuPaste) && name != QLatin1String(kMenuDelete))
            continue;
        QObject::disconnect(action, &QAction::triggered, control, nullptr);
        QObject::connect(action, &QAction::triggered, menu, [edit, name] { edit(name); });
    }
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
    Edit([this, text] { Begin(text); });
}

void PasteSlices::Edit(std::function<void()> edit) {
    if (Busy() && !draining_) waiting_.push_back(std::move(edit));
    else edit();
}

bool PasteSlices::Holds(int from, int to) const {
    return pending_ && from < to && from < pending_->At.position() && pending_->At.position() <= to;
}

void PasteSlices::Begin(QString text) {
    // Every line end one LF, so that no slice ends between the CR and the LF of a pair.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QTextCursor caret = caret_();
    QTextCursor start = caret;
    start.setPosition(caret.selectionStart());
    start.setKeepPositionOnInsert(true);
    const qsizetype first = SliceLength(text, 0);
    const QTextDocument* doc = caret.document();
    const int revision = doc->revision();
    putting_ = true;
    put_(caret, text.left(first));
    putting_ = false;
    // The document's revision stays while an edit block is open around the put (Qt makes
    // a drop's insert in one of its own). The control's layout is told of the text only
    // once that block closes, and placing the caret reads the layout: the control's caret,
    // which went past the text with it as every cursor at the place does, is left as it is,
    // for the control to show once its block closes.
    if (doc->revision() != revision) setCaret_(caret);
    if (first == text.size()) return;
    caret.setKeepPositionOnInsert(true);
    pending_ = Pending{start, caret, std::move(text), first};
    watch_ = connect(caret.document(), &QTextDocument::contentsChange, this, [this] {
        if (!putting_) Edited();
    });
    Schedule();
}

void PasteSlices::End() {
    pending_.reset();
    waiting_.clear();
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

QTextCursor PasteSlices::PutNext(qsizetype n) {
    Pending& p = *pending_;
    // As a part of the paste's first edit, so that undo takes back the whole paste.
    QTextCursor at = p.At;
    at.setKeepPositionOnInsert(false);
    at.clearSelection();
    putting_ = true;
    at.joinPreviousEditBlock();
    put_(at, p.Text.mid(p.Done, n));
    at.endEditBlock();
    putting_ = false;
    // A cursor of its own: the caret, a copy of `at`, moves past what is typed at it.
    p.At = QTextCursor(at);
    p.At.setKeepPositionOnInsert(true);
    p.Done += n;
    return at;
}

void PasteSlices::Next() {
    if (!pending_) return;
    Pending& p = *pending_;
    // The caret follows the text unless the user has put it elsewhere meanwhile.
    const bool follow = caret_().position() == p.At.position() && !caret_().hasSelection();
    const QTextCursor at = PutNext(SliceLength(p.Text, p.Done));
    if (follow) setCaret_(at);
    if (p.Done < p.Text.size()) return Schedule();
    pending_.reset();
    disconnect(watch_);
    Drain();
}

void PasteSlices::Finish() {
    if (pending_ && pending_->At.document()->isUndoRedoEnabled()) PutNext(pending_->Text.size() - pending_->Done);
    End();
}

void PasteSlices::Drain() {
    draining_ = true;
    while (!pending_ && !waiting_.empty()) {
        const std::function<void()> edit = std::move(waiting_.front());
        waiting_.pop_front();
        edit();
    }
    draining_ = false;
}

}  // namespace navo
