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
//
// A text control lays out what is put in it at once, about a microsecond a character, so a
// long text goes in a slice of whole lines at a time, the event loop turning between two:
// the program keeps answering (the window manager's pings, a signal, the guest's run) while
// megabytes are pasted. The caret follows the text as it goes in, unless the user moves it.
// A control may put the text in its own way (SetInsert): one that shows a long line as
// several paragraphs takes a long line in slices too.
#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>
#include <deque>
#include <functional>
#include <utility>

class QMimeData;

namespace navo {

// The plain text that pasting or dropping `source` inserts: empty for no mime data, none
// with text, or empty text.
QString PastedText(const QMimeData* source);

// The texts being put into one control, in the order they were pasted, each a slice at a
// time.
class PasteSlices : public QObject {
public:
    // The most characters a slice holds, unless one line is longer (it goes whole).
    static constexpr qsizetype kSliceChars = 32768;

    // `caret` and `setCaret` are the control's text cursor; `insert` puts a text at the caret
    // as the control's own insertPlainText does.
    PasteSlices(QObject* control, std::function<QTextCursor()> caret, std::function<void(const QTextCursor&)> setCaret,
                std::function<void(const QString&)> insert);

    // Puts a text at a cursor, moving it past the text.
    using Put = std::function<void(QTextCursor& at, const QString& text)>;
    // The later slices go in through `put` (else as the cursor's insertText puts them), and a
    // line longer than a slice is cut into slices.
    void SetPut(Put put) { put_ = std::move(put); }

    // Puts the first slice of `text` at the caret (replacing the selection) at once, the rest
    // later, after any texts still going in.
    void Paste(const QString& text);
    bool Busy() const { return !pending_.empty(); }

private:
    struct Pending {
        QTextCursor At;  // where the rest goes; it moves on as the document changes
        QString Text;
        qsizetype Done;
    };
    // The length of the slice of `text` from `from` on.
    qsizetype SliceLength(const QString& text, qsizetype from) const;
    void Next();
    void Schedule();

    std::function<QTextCursor()> caret_;
    std::function<void(const QTextCursor&)> setCaret_;
    std::function<void(const QString&)> insert_;
    Put put_;
    std::deque<Pending> pending_;
    bool scheduled_ = false;
};

// A QTextEdit or QPlainTextEdit whose paste and drop insert PastedText at the caret (a drop
// has put the caret where it came), as insertPlainText does, in slices (above), or nothing.
template <typename Edit>
class PlainPaste : public Edit {
public:
    using Edit::Edit;

    // Whether an earlier paste is still going in.
    bool Pasting() const { return slices_ != nullptr && slices_->Busy(); }
    // What is pasted goes in through `put` (see PasteSlices::SetPut).
    void SetInsert(PasteSlices::Put put) { put_ = std::move(put); }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override { return !PastedText(source).isEmpty(); }
    void insertFromMimeData(const QMimeData* source) override {
        const QString text = PastedText(source);
        if (text.isEmpty()) return;
        if (slices_ == nullptr) {
            slices_ = new PasteSlices(
                this, [this] { return this->textCursor(); },
                [this](const QTextCursor& caret) {
                    this->setTextCursor(caret);
                    this->ensureCursorVisible();
                },
                [this](const QString& slice) {
                    if (put_) {
                        QTextCursor caret = this->textCursor();
                        put_(caret, slice);
                        this->setTextCursor(caret);
                    } else {
                        this->insertPlainText(slice);
                    }
                    this->ensureCursorVisible();
                });
            slices_->SetPut(put_);
        }
        slices_->Paste(text);
    }

private:
    PasteSlices* slices_ = nullptr;  // a child of the control
    PasteSlices::Put put_;
};

using PlainPasteTextEdit = PlainPaste<QTextEdit>;
using PlainPastePlainTextEdit = PlainPaste<QPlainTextEdit>;

}  // namespace navo
