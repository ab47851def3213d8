#include "core/util/ui/plain_paste.h"

#include <QMimeData>

namespace navo {

QString PastedText(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return {};
    return source->text();
}

namespace {

// Inserts what `source` offers as text at the control's caret (a drop has put the caret
// where the drop came), as the control's insertPlainText does.
template <typename Edit>
void InsertPasted(Edit& edit, const QMimeData* source) {
    const QString text = PastedText(source);
    if (text.isEmpty()) return;
    edit.insertPlainText(text);
    edit.ensureCursorVisible();
}

}  // namespace

PlainPasteTextEdit::PlainPasteTextEdit(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(false); }

bool PlainPasteTextEdit::canInsertFromMimeData(const QMimeData* source) const { return !PastedText(source).isEmpty(); }

void PlainPasteTextEdit::insertFromMimeData(const QMimeData* source) { InsertPasted(*this, source); }

PlainPastePlainTextEdit::PlainPastePlainTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

bool PlainPastePlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return !PastedText(source).isEmpty();
}

void PlainPastePlainTextEdit::insertFromMimeData(const QMimeData* source) { InsertPasted(*this, source); }

}  // namespace navo
