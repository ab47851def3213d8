// Editable text controls that take whatever is pasted or dropped on them as plain text,
// through one path: Ctrl+V, Shift+Insert, a context menu's Paste, the middle button's paste
// of the X selection, a drop and the control's paste() all end in insertFromMimeData, which
// these controls answer themselves.
//
// Qt 6.4's own QWidgetTextControl::insertFromMimeData reads the first of the offered
// formats without asking whether there is one: an X clipboard that nobody owns (nothing
// copied since the session began, or its owner ended) offers mime data with no formats,
// and Ctrl+V into a plain QTextEdit or QPlainTextEdit then ends the program with a
// segmentation fault. Every editable QTextEdit and QPlainTextEdit of the programs is one of
// these; read-only ones never reach that code (Qt asks first whether the control is
// editable), and QLineEdit asks the clipboard for its text, which is safe.
#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

namespace navo {

// The plain text that pasting or dropping `source` inserts: empty for no mime data, none
// with text, or empty text.
QString PastedText(const QMimeData* source);

// A QTextEdit or QPlainTextEdit whose paste and drop insert PastedText at the caret (a drop
// has put the caret where it came), as insertPlainText does, or nothing.
template <typename Edit>
class PlainPaste : public Edit {
public:
    using Edit::Edit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override { return !PastedText(source).isEmpty(); }
    void insertFromMimeData(const QMimeData* source) override {
        const QString text = PastedText(source);
        if (text.isEmpty()) return;
        this->insertPlainText(text);
        this->ensureCursorVisible();
    }
};

using PlainPasteTextEdit = PlainPaste<QTextEdit>;
using PlainPastePlainTextEdit = PlainPaste<QPlainTextEdit>;

}  // namespace navo
