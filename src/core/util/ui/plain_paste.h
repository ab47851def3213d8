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
// editable), and QLineEdit asks the clipboard for its text, which is safe (and takes one
// line of it, one_line_fields.h).
//
// A text control lays out what is put in it at once, about a microsecond a character, so a
// long text goes in a slice at a time (whole lines, a line longer than a slice cut), the
// event loop turning between two: the program keeps answering (the window manager's pings,
// a signal, the guest's run) while megabytes are pasted. The caret follows the text as it
// goes in, unless the user moves it. A new paste ends one still going in, and so does an
// edit that takes away all it has put in so far (a Clear, Select All and Delete): nothing
// of the earlier paste arrives after it. The text goes in with display breaks (a long line
// shown as several paragraphs, display_breaks.h), or in the control's own way (SetInsert);
// either way what leaves the control and Left and Right treat it as one line
// (display_breaks_copy.h).
#pragma once

#include <QObject>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/util/ui/display_breaks.h"
#include "core/util/ui/display_breaks_copy.h"

class QMimeData;

namespace navo {

// The plain text that pasting or dropping `source` inserts: empty for no mime data, none
// with text, or empty text.
QString PastedText(const QMimeData* source);

// The text being put into one control, a slice at a time.
class PasteSlices : public QObject {
public:
    // The most characters a slice holds.
    static constexpr qsizetype kSliceChars = 32768;

    // Puts a text at a cursor, moving it past the text.
    using Put = std::function<void(QTextCursor& at, const QString& text)>;
    // `caret` and `setCaret` are the control's text cursor; `put` puts each slice.
    PasteSlices(QObject* control, std::function<QTextCursor()> caret, std::function<void(const QTextCursor&)> setCaret,
                Put put);

    // Ends the text still going in, then puts the first slice of `text` at the caret
    // (replacing the selection) at once, the rest later.
    void Paste(const QString& text);
    // Ends the text still going in: none of the rest arrives.
    void End();
    bool Busy() const { return pending_.has_value(); }

private:
    struct Pending {
        QTextCursor Start;  // where the text went in; the document's edits move both
        QTextCursor At;     // where the rest goes
        QString Text;
        qsizetype Done;
    };
    // The length of the slice of `text` from `from` on.
    static qsizetype SliceLength(const QString& text, qsizetype from);
    void Next();
    void Schedule();
    // After an edit of the document: ends the text going in when all it has put in is gone.
    void Edited();

    std::function<QTextCursor()> caret_;
    std::function<void(const QTextCursor&)> setCaret_;
    Put put_;
    std::optional<Pending> pending_;
    QMetaObject::Connection watch_;  // the document's edits, while a text goes in
    bool scheduled_ = false;
    bool putting_ = false;
};

// A QTextEdit or QPlainTextEdit whose paste and drop insert PastedText at the caret (a drop
// has put the caret where it came), as insertPlainText does, in slices (above), or nothing.
template <typename Edit>
class PlainPaste : public Edit {
public:
    using Edit::Edit;

    // Whether an earlier paste is still going in.
    bool Pasting() const { return slices_ != nullptr && slices_->Busy(); }
    // Ends a paste still going in (for a command that clears the control).
    void EndPaste() {
        if (slices_ != nullptr) slices_->End();
    }
    // What is pasted goes in through `put` (else with display breaks, see above), which
    // keeps the display breaks `breaks` of the control's document.
    void SetInsert(PasteSlices::Put put, const DisplayBreaks& breaks) {
        put_ = std::move(put);
        kept_ = &breaks;
    }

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
                [this](QTextCursor& at, const QString& slice) {
                    if (put_) put_(at, slice);
                    else Breaks().Put(at, slice);
                });
        }
        slices_->Paste(text);
    }
    // A line shown as several paragraphs is copied, dragged and selected whole, as the
    // plain text alone from a plain control.
    QMimeData* createMimeDataFromSelection() const override {
        return SelectionMimeData(this->textCursor(), Shown(), !std::is_base_of_v<QPlainTextEdit, Edit>);
    }
    void keyPressEvent(QKeyEvent* event) override {
        QTextCursor caret = this->textCursor();
        if (const DisplayBreaks* breaks = Shown(); breaks != nullptr && StepOverDisplayBreak(event, *breaks, caret))
            this->setTextCursor(caret);
        Edit::keyPressEvent(event);
    }

private:
    // The display breaks of the control's document, followed from its first paste on.
    DisplayBreaks& Breaks() {
        if (!breaks_ || &breaks_->Document() != this->document())
            breaks_ = std::make_unique<DisplayBreaks>(*this->document());
        return *breaks_;
    }

    // The display breaks of the control's document as it is now, if any are followed.
    const DisplayBreaks* Shown() const {
        if (kept_ != nullptr && &kept_->Document() == this->document()) return kept_;
        if (breaks_ && &breaks_->Document() == this->document()) return breaks_.get();
        return nullptr;
    }

    std::unique_ptr<DisplayBreaks> breaks_;
    const DisplayBreaks* kept_ = nullptr;  // those kept by the control's own insert
    PasteSlices* slices_ = nullptr;  // a child of the control
    PasteSlices::Put put_;
};

using PlainPasteTextEdit = PlainPaste<QTextEdit>;
using PlainPastePlainTextEdit = PlainPaste<QPlainTextEdit>;

}  // namespace navo
