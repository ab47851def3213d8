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
// goes in, unless the user moves it. A paste is still one edit, as in a text editor: the
// keys typed, the edits chosen from a menu, the drops and the further pastes made while one
// goes in wait, in order, with the caret and selection the user gave them, and are made once
// it is whole, so the text is what they give had the paste gone in at once (undo takes the
// whole paste back). Only an edit that replaces a selection holding the place where the rest
// goes in (Select All and a key, from the keyboard or a menu; a press of a modifier alone is
// no edit and never waits) is made at once, taking the rest with it: where the control
// keeps undo the rest goes in at once just before it, so that undoing the edit gives back
// the whole paste. A Clear of the control ends the paste and drops the edits waiting. What
// is put in elsewhere meanwhile (a printer's page growing at its end) goes in after the
// rest. The text goes in with display breaks (a long line shown as several paragraphs,
// display_breaks.h), or in the control's own way (SetInsert); either way what leaves the
// control and its keys treat it as one line (display_breaks_copy.h, display_breaks_keys.h).
#pragma once

#include <QObject>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextEdit>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/util/ui/display_breaks.h"
#include "core/util/ui/display_breaks_copy.h"
#include "core/util/ui/display_breaks_keys.h"
#include "core/util/ui/typed_keys.h"

class QMimeData;

namespace navo {

// The plain text that pasting or dropping `source` inserts: empty for no mime data, none
// with text, or empty text.
QString PastedText(const QMimeData* source);
// Whether `event` replaces the selection with what it types or removes it, copying nothing:
// a character, Tab, Enter, Delete or BackSpace.
bool ReplacesSelection(const QKeyEvent* event);

// The names of a text control's context menu's edits.
inline constexpr const char* kMenuUndo = "edit-undo";
inline constexpr const char* kMenuRedo = "edit-redo";
inline constexpr const char* kMenuCut = "edit-cut";
inline constexpr const char* kMenuPaste = "edit-paste";
inline constexpr const char* kMenuDelete = "edit-delete";
// Takes the edits of `menu`, a text control's own context menu, from the control: each calls
// `edit` with its name instead.
void RouteEditActions(QMenu* menu, std::function<void(const QString&)> edit);

// The text being put into one control, a slice at a time, and the edits waiting for it.
class PasteSlices : public QObject {
public:
    // The most characters a slice holds.
    static constexpr qsizetype kSliceChars = 32768;

    // Puts a text at a cursor, moving it past the text.
    using Put = std::function<void(QTextCursor& at, const QString& text)>;
    // `caret` and `setCaret` are the control's text cursor; `put` puts each slice.
    PasteSlices(QObject* control, std::function<QTextCursor()> caret, std::function<void(const QTextCursor&)> setCaret,
                Put put);

    // Puts `text` (its line ends CR LF, LF or CR) at the caret in place of the selection: the
    // first slice at once and the rest later, or the whole once the text still going in and
    // the edits before it are done.
    void Paste(const QString& text);
    // Makes `edit` now, or once the text still going in and the edits before it are done.
    void Edit(std::function<void()> edit);
    // Whether a text is going in (and edits may be waiting for it).
    bool Busy() const { return pending_.has_value(); }
    // Whether edits are waiting.
    bool Waiting() const { return !waiting_.empty(); }
    // Whether the selection from `from` to `to` holds the place where the rest of the text
    // goes in, so that replacing the selection would take the rest with it.
    bool Holds(int from, int to) const;
    // Ends the text still going in (none of the rest arrives) and drops the edits waiting.
    void End();
    // Ends the text still going in for an edit that replaces all of it, no edit waiting: a
    // document that keeps undo takes the rest at once first, so that undoing the edit gives
    // back the whole paste, as it would had the paste gone in at once.
    void Finish();

private:
    struct Pending {
        QTextCursor Start;  // where the text went in; the document's edits move both
        QTextCursor At;     // where the rest goes, kept before what others put there
        QString Text;
        qsizetype Done;
    };
    // The length of the slice of `text` from `from` on.
    static qsizetype SliceLength(const QString& text, qsizetype from);
    void Begin(QString text);
    // Puts the next `n` characters of the text where the rest goes, giving the cursor after them.
    QTextCursor PutNext(qsizetype n);
    void Next();
    void Schedule();
    // Makes the edits waiting, up to one that starts another text going in.
    void Drain();
    // After an edit of the document: ends the text going in when all it has put in is gone.
    void Edited();

    std::function<QTextCursor()> caret_;
    std::function<void(const QTextCursor&)> setCaret_;
    Put put_;
    std::optional<Pending> pending_;
    std::deque<std::function<void()>> waiting_;
    QMetaObject::Connection watch_;  // the document's edits, while a text goes in
    bool scheduled_ = false;
    bool putting_ = false;
    bool draining_ = false;
};

// A QTextEdit or QPlainTextEdit whose paste and drop insert PastedText at the caret (a drop
// has put the caret where it came), as insertPlainText does, in slices (above), or nothing;
// whose keys and selections treat a line shown as several paragraphs as one line; and whose
// edits wait while a paste goes in.
template <typename Edit>
class PlainPaste : public Edit {
public:
    template <typename... Args>
    explicit PlainPaste(Args&&... args) : Edit(std::forward<Args>(args)...) {
        // However the caret comes to select display breaks alone (a Shift+Right up to a
        // break from a selection begun after it, a drag over one), it selects nothing of the
        // text, and no key or copy takes it for a selection.
        const auto drop = [this] { DropEmptySelection(); };
        QObject::connect(this, &Edit::selectionChanged, this, drop);
        QObject::connect(this, &Edit::cursorPositionChanged, this, drop);
    }

    // Whether an earlier paste is still going in.
    bool Pasting() const { return slices_ != nullptr && slices_->Busy(); }
    // Ends a paste still going in and drops the edits waiting for it (for a command that
    // clears the control).
    void EndPaste() {
        if (slices_ != nullptr) slices_->End();
    }
    // What is pasted goes in through `put` (else with display breaks, see above), which
    // keeps the display breaks `breaks` of the control's document.
    void SetInsert(PasteSlices::Put put, const DisplayBreaks& breaks) {
        put_ = std::move(put);
        kept_ = &breaks;
    }
    // Writes the control's text anew (the program's own, not the user's edit): a paste still
    // going in ends and the edits waiting for it are dropped. The control would give the
    // new text the character format at the caret, a display break's just after one, so it
    // takes the plain format.
    void SetText(const QString& text) {
        EndPaste();
        QTextCursor caret = this->textCursor();
        caret.clearSelection();
        caret.setCharFormat(QTextCharFormat());
        this->setTextCursor(caret);
        this->setPlainText(text);
    }
    // An Edit menu's Cut and Delete, made in turn after a paste still going in.
    void Cut() {
        Slices().Edit([this] { this->cut(); });
    }
    void DeleteSelection() {
        if (TakesPaste(this->textCursor())) slices_->Finish();
        Slices().Edit([this] { RemoveSelection(); });
    }
    // The control's context menu, its edits made in turn after a paste still going in.
    QMenu* CreateEditMenu(const QPoint& at) {
        QMenu* menu = this->createStandardContextMenu(at);
        RouteEditActions(menu, [this](const QString& name) {
            Slices().Edit([this, name] { MenuEdit(name); });
        });
        return menu;
    }

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override { return !PastedText(source).isEmpty(); }
    void insertFromMimeData(const QMimeData* source) override {
        const QString text = PastedText(source);
        if (text.isEmpty()) return;
        // The middle button's paste comes with the caret it put at the pointer.
        if (Pasting()) QueueCaret();
        Slices().Paste(text);
    }
    // A line shown as several paragraphs is copied, dragged and selected whole, as the
    // plain text alone from a plain control.
    QMimeData* createMimeDataFromSelection() const override {
        return SelectionMimeData(this->textCursor(), Shown(), !std::is_base_of_v<QPlainTextEdit, Edit>);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // A modifier pressed alone (X sends Ctrl's press before Ctrl+A) is no edit: it never
        // waits, so that Select All and a key after it are still made at once.
        if (Pasting() && !IsModifierKey(event->key())) {
            const bool alone = !slices_->Waiting();
            if (alone && event->matches(QKeySequence::SelectAll)) return Key(event);
            if (ReplacesSelection(event) && TakesPaste(this->textCursor())) {
                slices_->Finish();
                return Key(event);
            }
            if (alone) QueueCaret();
            std::shared_ptr<QKeyEvent> copy(static_cast<QKeyEvent*>(event->clone()));
            slices_->Edit([this, copy] { Key(copy.get()); });
            event->accept();
            return;
        }
        Key(event);
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        if (event->replacementLength() == 0) {
            // A character the desktop composes is typed as the key that types it: an edit
            // like any typed key, waiting for a paste as one does. A preedit alone changes no
            // text and is shown nowhere (Qt's control would remove the selection for it).
            TypeComposedText(*event, [this](QKeyEvent* key) { keyPressEvent(key); });
            event->accept();
            return;
        }
        if (Pasting()) {
            if (!slices_->Waiting()) QueueCaret();
            std::shared_ptr<QInputMethodEvent> copy(static_cast<QInputMethodEvent*>(event->clone()));
            slices_->Edit([this, copy] { Edit::inputMethodEvent(copy.get()); });
            event->accept();
            return;
        }
        Edit::inputMethodEvent(event);
    }
    void dropEvent(QDropEvent* event) override {
        if (!Pasting()) return Edit::dropEvent(event);
        // The drop waits too: its text, where it goes and, for a move inside the control,
        // the selection it leaves.
        const QString text = PastedText(event->mimeData());
        if (text.isEmpty()) return event->ignore();
        const bool move = event->source() == this->viewport() && event->dropAction() == Qt::MoveAction;
        QTextCursor from = this->textCursor();
        QTextCursor to = this->cursorForPosition(event->position().toPoint());
        event->acceptProposedAction();
        slices_->Edit([this, text, move, from, to]() mutable {
            if (move) from.removeSelectedText();
            this->setTextCursor(to);
            slices_->Paste(text);
        });
    }
    void mousePressEvent(QMouseEvent* event) override {
        Edit::mousePressEvent(event);
        CaretMoved();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        Edit::mouseMoveEvent(event);
        CaretMoved();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        Edit::mouseReleaseEvent(event);
        CaretMoved();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        Edit::mouseDoubleClickEvent(event);
        CaretMoved();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu* menu = CreateEditMenu(event->pos());
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    PasteSlices& Slices() {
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
        return *slices_;
    }

    // A key the control takes now: over a display break, or as the control's own.
    void Key(QKeyEvent* event) {
        QTextCursor caret = this->textCursor();
        if (const DisplayBreaks* breaks = Shown(); breaks != nullptr && StepOverDisplayBreak(event, *breaks, caret)) {
            this->setTextCursor(caret);
        } else if (!this->isReadOnly() && EditByKey(event, caret, run_)) {
            this->setTextCursor(caret);
            this->ensureCursorVisible();
            event->accept();
            return;
        }
        Edit::keyPressEvent(event);
    }

    // Whether replacing `selection` now takes the rest of the paste going in with it: it holds
    // the place where the rest goes, and no edit waits before it.
    bool TakesPaste(const QTextCursor& selection) const {
        return Pasting() && !slices_->Waiting() && slices_->Holds(selection.selectionStart(), selection.selectionEnd());
    }
    // The caret and selection as the user has them now, for the edits that wait after it.
    void QueueCaret() {
        const QTextCursor caret = this->textCursor();
        queued_ = {caret.anchor(), caret.position()};
        Slices().Edit([this, caret] { this->setTextCursor(caret); });
    }
    // After a mouse event: with edits waiting, those after it take the caret it left.
    void CaretMoved() {
        const QTextCursor caret = this->textCursor();
        if (Pasting() && slices_->Waiting() && queued_ != std::pair(caret.anchor(), caret.position())) QueueCaret();
    }
    // A selection of display breaks alone becomes the caret where it ends.
    void DropEmptySelection() {
        const DisplayBreaks* breaks = Shown();
        QTextCursor caret = this->textCursor();
        if (breaks == nullptr || !caret.hasSelection() ||
            breaks->Unshown(caret.selectionStart()) != breaks->Unshown(caret.selectionEnd()))
            return;
        caret.clearSelection();
        this->setTextCursor(caret);
    }

    void MenuEdit(const QString& name) {
        if (name == QLatin1String(kMenuUndo)) this->undo();
        else if (name == QLatin1String(kMenuRedo)) this->redo();
        else if (name == QLatin1String(kMenuCut)) this->cut();
        else if (name == QLatin1String(kMenuPaste)) this->paste();
        else if (name == QLatin1String(kMenuDelete)) RemoveSelection();
    }
    void RemoveSelection() {
        QTextCursor c = this->textCursor();
        c.removeSelectedText();
        this->setTextCursor(c);
    }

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
    std::pair<int, int> queued_{-1, -1};  // the caret last queued for the edits waiting
    DeletionRun run_;                     // the run of Delete and BackSpace presses, for undo
};

using PlainPasteTextEdit = PlainPaste<QTextEdit>;
using PlainPastePlainTextEdit = PlainPaste<QPlainTextEdit>;

}  // namespace navo
