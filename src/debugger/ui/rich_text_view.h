// A QTextEdit that shows one RichText: it mirrors every edit of the model with its colour
// (an edit beside a CR or an LF, which may join a CR and an LF into one line end or part
// them, replaces the line ends beside it too), maps the model's positions (a CR LF counts
// two there, a lone CR or LF one) to its own (one each), follows the model's caret and
// selection, and hands the user's caret moves back to the model, whose caret rules may move
// it on. The user never edits the text directly: key presses go to KeyHandler, and keys it
// leaves alone only move the caret or select; a character the desktop composes (a dead key
// and a letter) goes to KeyHandler as the key press that types it, and nothing an input
// method sends goes into the text by itself. A line longer than a text control lays out
// quickly shows as several paragraphs (display_breaks.h); a copy, a drag or the X selection
// gives the text without them, and Left and Right step over them (display_breaks_copy.h);
// a caret on either side of one is at the same model position.
#pragma once

#include <QTextEdit>
#include <functional>
#include <initializer_list>

#include "core/util/ui/display_breaks.h"
#include "debugger/rich_text.h"

namespace navo {

class RichTextView : public QTextEdit, public RichText::Observer {
    Q_OBJECT
public:
    explicit RichTextView(RichText& model, QWidget* parent = nullptr);
    ~RichTextView() override;

    RichText& Model() { return model_; }
    // The whole document again from the model (after edits made while detached).
    void Reload();
    // Stops or resumes mirroring edits one by one; resuming reloads.
    void Detach();
    void Attach();
    // The caret and selection from the model.
    void SyncCursor();
    // Tab stops at these columns, counted in widths of "W" of `font`.
    void SetTabColumns(std::initializer_list<int> columns, const QFont& font);
    // The selection as the model counts it.
    void SelectionToModel();

    // A key press: true when it was handled (the view then does nothing with it).
    std::function<bool(QKeyEvent*)> KeyHandler;
    // A mouse press, before the view moves its caret.
    std::function<void(QMouseEvent*)> MousePressed;
    // After the user moved the caret or the selection and the model's rules ran.
    std::function<void()> CaretMoved;
    // A press puts the caret before the character under the pointer (the last one of the
    // row when the pointer is past it), as in a pane whose keys overwrite that character.
    bool PressOnCharacter = false;
    // Tab and Shift+Tab are keys for KeyHandler rather than moves of the focus (the view
    // takes no typing of its own, so the focus would leave it on them).
    bool TabIsAKey = false;

    void TextEdited(int position, std::string_view removed, std::string_view inserted, uint32_t colour) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool focusNextPrevChild(bool next) override;

private:
    // Puts the model's text from `from` to `to` at `at`, in its colours, with display breaks.
    void PutModel(QTextCursor& at, int from, int to);
    int ToView(int modelPosition) const;
    int ToModel(int viewPosition) const;
    void UserMovedCursor();
    // The point of the viewport where the text control finds what lies under `point`: the
    // middle of the line whose band holds it (the control's own hit test gives the top
    // pixel of a line to the end of the line above), with the x of the character under it
    // when `onCharacter`.
    QPointF OnLine(QPointF point, bool onCharacter) const;
    // The event again at OnLine of its point.
    QMouseEvent OnLine(const QMouseEvent& event, bool onCharacter) const;

    RichText& model_;
    DisplayBreaks breaks_;
    bool syncing_ = false;
    bool attached_ = true;
};

// Text of the screen code page as Qt shows it, and back.
QString FromScreenText(std::string_view text);
std::string ToScreenText(const QString& text);
// Text of the screen code page as a copy puts it on the clipboard: its line ends (CR LF, or
// a lone CR or LF) LF.
QString CopiedText(std::string_view text);
// The character code in the screen code page that a key press gives, as a text box's
// key-press event has it, or -1 for a key that produces no character: Enter CR (Ctrl+Enter
// LF), BackSpace 8 (not with Ctrl: Ctrl+BackSpace deletes a word), Tab 9, Escape 27, Ctrl
// and a letter 1 to 26, a typed character (typed_keys.h) its code; never Delete, Insert, the
// arrows, the function keys, a modifier alone, the keypad without Num Lock, Alt or Meta with
// a key.
int CharacterCodeOf(const QKeyEvent& event);
// Where Ctrl+Delete (`forward`) or Ctrl+BackSpace at `caret` deletes to in `text` (screen
// code page, line ends CR LF, a lone CR or a lone LF), as a plain text box does in the line
// shown whole: on to the next word's start, or back to the start of the word; over the line
// end (a CR LF as one) at the line's end or start.
int WordDeletionEnd(std::string_view text, int caret, bool forward);

}  // namespace navo
