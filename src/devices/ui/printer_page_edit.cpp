#include "devices/ui/printer_page_edit.h"

#include <QBuffer>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QStringList>
#include <QTextDocumentWriter>
#include <utility>

namespace navo {

namespace {

constexpr QLatin1StringView kPlain("text/plain");
constexpr QLatin1StringView kHtml("text/html");
constexpr QLatin1StringView kOpenDocument("application/vnd.oasis.opendocument.text");

// A piece of the page as the clipboard or a drop takes it, each format made when a reader
// first asks for it: a selection changes many times as it is made, and the X selection
// takes each.
class PageMimeData : public QMimeData {
public:
    explicit PageMimeData(PrinterPageDocument::Piece piece) : piece_(std::move(piece)) {}

    QStringList formats() const override {
        if (piece_.Shown.isEmpty()) return {};
#if QT_CONFIG(textodfwriter)
        return {kPlain, kHtml, kOpenDocument};
#else
        return {kPlain, kHtml};
#endif
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (!piece_.Shown.isEmpty()) const_cast<PageMimeData*>(this)->Make(mimeType);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    void Make(const QString& mimeType) {
        if (mimeType == kPlain && !plainMade_) {
            plainMade_ = true;
            setText(piece_.PlainText());
        } else if ((mimeType == kHtml || mimeType == kOpenDocument) && !richMade_) {
            richMade_ = true;
            const QTextDocumentFragment joined = piece_.Joined();
            setData(kHtml, joined.toHtml().toUtf8());
#if QT_CONFIG(textodfwriter)
            QBuffer buffer;
            QTextDocumentWriter writer(&buffer, "ODF");
            writer.write(joined);
            setData(kOpenDocument, buffer.data());
#endif
        }
    }

    PrinterPageDocument::Piece piece_;
    bool plainMade_ = false;
    bool richMade_ = false;
};

}  // namespace

PrinterPageEdit::PrinterPageEdit(PrinterPageDocument& page, QWidget* parent) : PlainPasteTextEdit(parent), page_(page) {
    SetInsert([this](QTextCursor& at, const QString& text) { page_.Insert(at, text); });
    setDocument(&page_.Document());
}

void PrinterPageEdit::keyPressEvent(QKeyEvent* event) {
    const bool select = event->matches(QKeySequence::SelectNextChar) || event->matches(QKeySequence::SelectPreviousChar);
    const bool next = event->matches(QKeySequence::MoveToNextChar) || event->matches(QKeySequence::SelectNextChar);
    const bool previous = event->matches(QKeySequence::MoveToPreviousChar) || event->matches(QKeySequence::SelectPreviousChar);
    QTextCursor caret = textCursor();
    // Over the break first (a move without Shift from a selection only ends the selection).
    if ((next || previous) && (select || !caret.hasSelection()) &&
        page_.DisplayBreakAt(next ? caret.position() : caret.position() - 1)) {
        caret.setPosition(caret.position() + (next ? 1 : -1), select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        setTextCursor(caret);
    }
    PlainPasteTextEdit::keyPressEvent(event);
}

QMimeData* PrinterPageEdit::createMimeDataFromSelection() const {
    const QTextCursor selection = textCursor();
    return new PageMimeData(page_.PieceOf(selection.selectionStart(), selection.selectionEnd()));
}

}  // namespace navo
