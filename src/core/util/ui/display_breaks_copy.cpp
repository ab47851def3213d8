#include "core/util/ui/display_breaks_copy.h"

#include <QBuffer>
#include <QMimeData>
#include <QStringList>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <utility>

namespace navo {

namespace {

constexpr QLatin1StringView kPlain("text/plain");
constexpr QLatin1StringView kHtml("text/html");
constexpr QLatin1StringView kOpenDocument("application/vnd.oasis.opendocument.text");

class PieceMimeData : public QMimeData {
public:
    explicit PieceMimeData(CopiedPiece piece) : piece_(std::move(piece)) {}

    QStringList formats() const override {
        if (piece_.Empty()) return {};
        if (piece_.Rich.isEmpty()) return {kPlain};
#if QT_CONFIG(textodfwriter)
        return {kPlain, kHtml, kOpenDocument};
#else
        return {kPlain, kHtml};
#endif
    }

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
        if (!piece_.Empty()) const_cast<PieceMimeData*>(this)->Make(mimeType);
        return QMimeData::retrieveData(mimeType, type);
    }

private:
    void Make(const QString& mimeType) {
        if (mimeType == kPlain && !plainMade_) {
            plainMade_ = true;
            setText(piece_.PlainText());
        } else if ((mimeType == kHtml || mimeType == kOpenDocument) && !richMade_ && !piece_.Rich.isEmpty()) {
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

    CopiedPiece piece_;
    bool plainMade_ = false;
    bool richMade_ = false;
};

}  // namespace

QString CopiedPiece::PlainText() const {
    // The raw text: the plain text would give a no-break space as a blank.
    const QString shown = Rich.isEmpty() ? Raw : Rich.toRawText();
    QString text;
    text.reserve(shown.size());
    qsizetype start = 0;
    for (int b : Breaks) {
        text.append(QStringView(shown).sliced(start, b - start));
        start = b + 1;
    }
    text.append(QStringView(shown).sliced(start));
    return text.replace(QChar::ParagraphSeparator, u'\n');
}

QTextDocumentFragment CopiedPiece::Joined() const {
    if (Breaks.empty()) return Rich;
    // The breaks taken out of a copy, the last first so that those before it stay where they
    // are. In one edit block: outside one a cursor lays its paragraph out after each edit,
    // which would cost the square of a long line's length.
    QTextDocument joined;
    joined.setUndoRedoEnabled(false);
    QTextCursor edit(&joined);
    edit.beginEditBlock();
    edit.insertFragment(Rich);
    for (auto b = Breaks.rbegin(); b != Breaks.rend(); ++b) {
        edit.setPosition(*b);
        edit.setPosition(*b + 1, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
    }
    edit.endEditBlock();
    return QTextDocumentFragment(&joined);
}

CopiedPiece PieceOf(const QTextCursor& selection, const DisplayBreaks* breaks, bool rich) {
    CopiedPiece piece;
    if (rich) piece.Rich = QTextDocumentFragment(selection);
    else piece.Raw = selection.selectedText();
    if (breaks != nullptr) piece.Breaks = breaks->Between(selection.selectionStart(), selection.selectionEnd());
    return piece;
}

QMimeData* SelectionMimeData(const QTextCursor& selection, const DisplayBreaks* breaks, bool rich) {
    return new PieceMimeData(PieceOf(selection, breaks, rich));
}

}  // namespace navo
