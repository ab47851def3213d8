#include "debugger/ui/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

#include "core/util/ui/display_breaks_copy.h"
#include "core/util/ui/text_box_colours.h"
#include "core/util/ui/typed_keys.h"
#include "core/util/windows1252.h"

namespace navo {

namespace {

// Each line end of a text (CR LF, a lone CR or a lone LF) one LF, as the view holds it:
// "\r\r\n" is two line ends, which a CR LF made of its last two would make one.
QString ShownLineEnds(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

}  // namespace

QString FromScreenText(std::string_view text) { return QString::fromStdString(Windows1252ToUtf8(text)); }

std::string ToScreenText(const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QChar(0x2029), QChar('\n'));
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return Utf8ToWindows1252(crlf.toStdString());
}

QString CopiedText(std::string_view text) { return ShownLineEnds(FromScreenText(text)); }

int CharacterCodeOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers held = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return held == Qt::ControlModifier ? 10 : 13;
    if (key == Qt::Key_Backspace) return held & Qt::ControlModifier ? -1 : 8;
    if (key == Qt::Key_Tab) return 9;
    if (key == Qt::Key_Escape) return 27;
    if (held == Qt::ControlModifier && key >= Qt::Key_A && key <= Qt::Key_Z) return key - Qt::Key_A + 1;
    const QString typed = TypedCharacter(event);
    if (typed.isEmpty()) return -1;
    const std::string code = ToScreenText(typed);
    return code.size() == 1 ? static_cast<unsigned char>(code[0]) : -1;
}

int WordDeletionEnd(std::string_view text, int caret, bool forward) {
    const int size = static_cast<int>(text.size());
    caret = std::clamp(caret, 0, size);
    const auto at = [&text](int i) { return text[static_cast<std::size_t>(i)]; };
    const auto lineEnd = [&at](int i) { return at(i) == '\r' || at(i) == '\n'; };
    int start = caret, end = caret;
    while (start > 0 && !lineEnd(start - 1)) --start;
    while (end < size && !lineEnd(end)) ++end;
    if (forward && caret == end) return caret == size ? caret : caret + (at(caret) == '\r' && caret + 1 < size && at(caret + 1) == '\n' ? 2 : 1);
    if (!forward && caret == start) return caret == 0 ? 0 : caret - (caret >= 2 && at(caret - 2) == '\r' && at(caret - 1) == '\n' ? 2 : 1);
    // The text control's own word steps, over the part of the line they reach: a piece around
    // the caret (with a little of the text behind it, for the character classes), grown while
    // the step ends at its far edge, so that a long line costs only as much as its word.
    constexpr int kContext = 64;
    for (int reach = 4096;; reach *= 2) {
        const int from = std::max(start, caret - (forward ? kContext : reach));
        const int to = std::min(end, caret + (forward ? reach : kContext));
        QTextLayout piece(FromScreenText(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))));
        const int at = from + (forward ? piece.nextCursorPosition(caret - from, QTextLayout::SkipWords)
                                       : piece.previousCursorPosition(caret - from, QTextLayout::SkipWords));
        if (forward ? at < to || to == end : at > from || from == start) return at;
    }
}

RichTextView::RichTextView(RichText& model, QWidget* parent)
    : QTextEdit(parent), model_(model), breaks_(*document()) {
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    model_.View = this;
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextView::UserMovedCursor);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextView::UserMovedCursor);
    Reload();
}

RichTextView::~RichTextView() {
    if (model_.View == this) model_.View = nullptr;
}

int RichTextView::ToView(int modelPosition) const {
    if (modelPosition <= 0) return 0;
    if (modelPosition >= model_.Length()) return document()->characterCount() - 1;
    return breaks_.Shown(SingleBreakPosition(model_.Text(), modelPosition));
}

int RichTextView::ToModel(int viewPosition) const {
    if (viewPosition <= 0) return 0;
    if (viewPosition >= document()->characterCount() - 1) return model_.Length();
    return CrLfPosition(model_.Text(), breaks_.Unshown(viewPosition));
}

void RichTextView::Reload() {
    syncing_ = true;
    clear();
    QTextCursor c(document());
    PutModel(c, 0, model_.Length());
    syncing_ = false;
    SyncCursor();
}

void RichTextView::PutModel(QTextCursor& at, int from, int to) {
    const std::string& text = model_.Text();
    const auto last = static_cast<std::size_t>(to);
    for (auto run = static_cast<std::size_t>(from); run < last;) {
        std::size_t end = run + 1;
        const uint32_t colour = model_.ColourAt(static_cast<int>(run));
        while (end < last && model_.ColourAt(static_cast<int>(end)) == colour) ++end;
        // A CR LF pair is one line end even when its halves differ in colour.
        if (end < last && text[end - 1] == '\r' && text[end] == '\n') ++end;
        QTextCharFormat f;
        f.setForeground(ColourFromBgr(colour));
        breaks_.Put(at, ShownLineEnds(FromScreenText(std::string_view(text).substr(run, end - run))), &f);
        run = end;
    }
}

void RichTextView::Detach() {
    attached_ = false;
    if (model_.View == this) model_.View = nullptr;
}

void RichTextView::Attach() {
    attached_ = true;
    model_.View = this;
    Reload();
}

void RichTextView::SetTabColumns(std::initializer_list<int> columns, const QFont& font) {
    const qreal w = QFontMetricsF(font).horizontalAdvance(QLatin1Char('W'));
    QList<QTextOption::Tab> tabs;
    for (int column : columns) tabs.append(QTextOption::Tab(column * w, QTextOption::LeftTab));
    QTextOption option = document()->defaultTextOption();
    option.setTabs(tabs);
    document()->setDefaultTextOption(option);
}

void RichTextView::TextEdited(int position, std::string_view removed, std::string_view inserted, uint32_t colour) {
    if (!attached_) return;
    syncing_ = true;
    // The model's text is already edited: positions before `position` are as they were,
    // and so is the view. The view shows a CR LF pair as one line end and a lone CR or LF
    // as one too, so an edit beside a line end may join a CR and an LF into one (a CR
    // before it, an LF after it) or part a pair it falls inside of. The line end on either
    // side of the edit is taken into it: the view then replaces whole line ends, and the
    // piece it replaces starts where no pair is parted.
    const std::string& text = model_.Text();
    const std::size_t after = static_cast<std::size_t>(position) + inserted.size();
    const bool crBefore = position > 0 && text[static_cast<std::size_t>(position) - 1] == '\r';
    const bool lfAfter = after < text.size() && text[after] == '\n';
    const std::string_view cr = crBefore ? "\r" : "", lf = lfAfter ? "\n" : "";
    const std::string was = std::string(cr).append(removed).append(lf);
    const std::string now = std::string(cr).append(inserted).append(lf);
    const int from = position - static_cast<int>(cr.size());
    const bool append = was.empty() && after == text.size();
    const int single = from == 0 ? 0 : append ? -1 : SingleBreakPosition(text, from);
    // The characters the view shows for it: it parts no pair.
    const int removedLength = SingleBreakPosition(was, static_cast<int>(was.size()));
    const int start = append ? document()->characterCount() - 1 : breaks_.Shown(single);
    QTextCursor c(document());
    c.setPosition(start);
    if (removedLength > 0) c.setPosition(breaks_.Shown(single + removedLength), QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setForeground(ColourFromBgr(colour));
    const QString shown = ShownLineEnds(FromScreenText(now));
    if (shown.isEmpty()) {
        c.removeSelectedText();
    } else {
        breaks_.Put(c, shown, &f);
    }
    // A removal joins the paragraphs either side of it, which may then be longer than display
    // breaks allow: the rest of the paragraph goes in again (a character of the model each,
    // as it holds no line end), broken where it grows too long.
    if (const QTextBlock block = c.block(); block.length() - 1 > DisplayBreaks::kShownLine) {
        const int rest = block.position() + block.length() - 1 - c.position();
        const int after = from + static_cast<int>(now.size());
        c.setPosition(c.position() + rest, QTextCursor::KeepAnchor);
        PutModel(c, after, after + rest);
    }
    syncing_ = false;
    SyncCursor();
}

void RichTextView::SyncCursor() {
    syncing_ = true;
    QTextCursor c = textCursor();
    const int start = ToView(model_.SelStart());
    const int end = model_.SelLength() > 0 ? ToView(model_.SelStart() + model_.SelLength()) : start;
    // A selection the model kept as it is stays as the user made it: one dragged backwards
    // keeps its anchor at its end, where the drag goes on from; an end after a display
    // break, where Left and Right put it, stays there.
    const auto same = [this](int view, int wanted, int model) { return view == wanted || ToModel(view) == model; };
    if (!same(c.selectionStart(), start, model_.SelStart()) ||
        !same(c.selectionEnd(), end, model_.SelStart() + model_.SelLength())) {
        c.setPosition(start);
        if (end != start) c.setPosition(end, QTextCursor::KeepAnchor);
        setTextCursor(c);
    }
    ensureCursorVisible();
    syncing_ = false;
}

void RichTextView::SelectionToModel() {
    const QTextCursor c = textCursor();
    const int a = ToModel(c.selectionStart());
    const int b = ToModel(c.selectionEnd());
    syncing_ = true;
    model_.Select(a, b - a);
    syncing_ = false;
}

void RichTextView::UserMovedCursor() {
    if (syncing_) return;
    SelectionToModel();
    SyncCursor();  // the model's rules may have moved it
    if (CaretMoved) CaretMoved();
}

void RichTextView::keyPressEvent(QKeyEvent* event) {
    if (KeyHandler && KeyHandler(event)) return;
    QTextCursor caret = textCursor();
    if (StepOverDisplayBreak(event, breaks_, caret)) setTextCursor(caret);
    QTextEdit::keyPressEvent(event);
}

void RichTextView::inputMethodEvent(QInputMethodEvent* event) {
    // Qt's text control would put the text in the document (it does so in a selectable
    // text), behind the model's back; a preedit is shown nowhere.
    TypeComposedText(*event, [this](QKeyEvent* key) { keyPressEvent(key); });
    event->accept();
}

bool RichTextView::focusNextPrevChild(bool next) { return !TabIsAKey && QTextEdit::focusNextPrevChild(next); }

QMimeData* RichTextView::createMimeDataFromSelection() const {
    return SelectionMimeData(textCursor(), &breaks_, false);
}

QPointF RichTextView::OnLine(QPointF point, bool onCharacter) const {
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QPointF at = point + scroll;
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    QTextBlock block = document()->findBlock(std::max(layout->hitTest(at, Qt::FuzzyHit), 0));
    // The control's hit test takes a block's lower edge as inside it: step to the block
    // whose band [top, bottom) holds the point.
    while (block.next().isValid() && at.y() >= layout->blockBoundingRect(block).bottom()) block = block.next();
    while (block.previous().isValid() && at.y() < layout->blockBoundingRect(block).top()) block = block.previous();
    const QTextLayout* lines = block.layout();
    if (lines == nullptr || lines->lineCount() == 0) return point;
    const QPointF origin = layout->blockBoundingRect(block).topLeft();
    QTextLine line = lines->lineAt(0);
    for (int i = 1; i < lines->lineCount() && at.y() - origin.y() >= lines->lineAt(i).y(); ++i) line = lines->lineAt(i);
    QPointF target(at.x(), origin.y() + line.y() + line.height() / 2);
    if (onCharacter && line.textLength() > 0) {
        const int last = line.textStart() + line.textLength() - 1;
        const int on = std::min(line.xToCursor(at.x() - origin.x(), QTextLine::CursorOnCharacter), last);
        // A quarter into the character: the control's nearest boundary is before it.
        target.setX(origin.x() + (3 * line.cursorToX(on) + line.cursorToX(on + 1)) / 4);
    }
    return target - scroll;
}

QMouseEvent RichTextView::OnLine(const QMouseEvent& event, bool onCharacter) const {
    return {event.type(),    OnLine(event.position(), onCharacter), event.scenePosition(), event.globalPosition(),
            event.button(),  event.buttons(), event.modifiers(), event.pointingDevice()};
}

void RichTextView::mousePressEvent(QMouseEvent* event) {
    if (MousePressed) MousePressed(event);
    QMouseEvent onLine = OnLine(*event, PressOnCharacter && event->button() == Qt::LeftButton);
    QTextEdit::mousePressEvent(&onLine);
    event->setAccepted(onLine.isAccepted());
}

void RichTextView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) {
        QTextEdit::mouseMoveEvent(event);
        return;
    }
    QMouseEvent onLine = OnLine(*event, false);
    QTextEdit::mouseMoveEvent(&onLine);
    event->setAccepted(onLine.isAccepted());
}

void RichTextView::mouseDoubleClickEvent(QMouseEvent* event) {
    QMouseEvent onLine = OnLine(*event, false);
    QTextEdit::mouseDoubleClickEvent(&onLine);
    event->setAccepted(onLine.isAccepted());
}

}  // namespace navo
