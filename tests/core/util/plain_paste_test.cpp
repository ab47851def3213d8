// Pasting and dropping into the editable text controls: every way in (Ctrl+V, Shift+Insert,
// paste(), a drop) with a clipboard that offers no formats at all (what an X clipboard
// nobody owns gives, on which Qt's own controls crash), nothing, plain text, or rich text
// beside its plain text. The line edit the dialogs use takes the same cases without a
// control of ours.
#include "core/util/ui/plain_paste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextBlock>
#include <QTextFragment>
#include <algorithm>
#include <functional>
#include <vector>
#include <memory>
#include <tuple>
#include <type_traits>

#include "testkit/wait_until.h"

namespace navo {
namespace {

QString TextOf(QWidget* w) {
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return qobject_cast<QLineEdit*>(w)->text();
}

QTextDocument* DocumentOf(QWidget* w) {
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->document();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->document();
    return nullptr;
}

bool AnyBold(QTextDocument* doc) {
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().fontWeight() > QFont::Normal) return true;
    return false;
}

// The widget that takes the control's mouse and drop events.
QWidget* Surface(QWidget* w) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    return area != nullptr ? area->viewport() : w;
}

void Key(QWidget* w, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
}

void Paste(QWidget* w) {
    if (auto* t = qobject_cast<QTextEdit*>(w)) t->paste();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->paste();
    else qobject_cast<QLineEdit*>(w)->paste();
}

// A drop at the control's top left corner, as a drag from another program ends: what the
// clipboard holds now is what is dragged. True when the control took the drag.
bool Drop(QWidget* w) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QWidget* surface = Surface(w);
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(surface, &drop);
    return true;
}

TEST(PlainPasteTest, EveryWayInTakesPlainTextAndNothingFromAnEmptyClipboard) {
    struct Control {
        const char* name;
        std::function<QWidget*()> make;
    };
    const Control controls[] = {
        {"PlainPasteTextEdit", [] { return new PlainPasteTextEdit; }},
        {"PlainPastePlainTextEdit", [] { return new PlainPastePlainTextEdit; }},
        {"QLineEdit", [] { return new QLineEdit; }},
    };
    struct Offer {
        const char* name;
        std::function<QMimeData*()> make;
        QString pasted;
    };
    const Offer offers[] = {
        {"no formats", [] { return new QMimeData; }, ""},
        {"empty text", [] {
             auto* m = new QMimeData;
             m->setText(QString());
             return m;
         }, ""},
        {"text", [] {
             auto* m = new QMimeData;
             m->setText(QStringLiteral("pasted"));
             return m;
         }, "pasted"},
        {"rich text beside plain", [] {
             auto* m = new QMimeData;
             m->setHtml(QStringLiteral("<b>bold</b>"));
             m->setText(QStringLiteral("bold"));
             return m;
         }, "bold"},
    };
    struct Way {
        const char* name;
        std::function<void(QWidget*)> act;
        bool atStart;  // the text goes where it was dropped, before the old text
    };
    const Way ways[] = {
        {"Ctrl+V", [](QWidget* w) { Key(w, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); }, false},
        {"Shift+Insert", [](QWidget* w) { Key(w, Qt::Key_Insert, Qt::ShiftModifier); }, false},
        {"paste()", Paste, false},
        {"drop", [](QWidget* w) { Drop(w); }, true},
    };
    for (const Control& c : controls) {
        for (const Offer& o : offers) {
            for (const Way& way : ways) {
                SCOPED_TRACE(std::string(c.name) + ", " + way.name + ", clipboard with " + o.name);
                std::unique_ptr<QWidget> w(c.make());
                w->resize(200, 100);
                w->show();
                w->setFocus();
                Key(w.get(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                Key(w.get(), Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
                QApplication::clipboard()->setMimeData(o.make());
                way.act(w.get());
                EXPECT_EQ(TextOf(w.get()).toStdString(),
                          (way.atStart ? o.pasted + QStringLiteral("ab") : QStringLiteral("ab") + o.pasted).toStdString());
                if (QTextDocument* doc = DocumentOf(w.get())) {
                    EXPECT_FALSE(AnyBold(doc));
                }
            }
        }
    }
    QApplication::clipboard()->clear();
}

TEST(PlainPasteTest, ADropWithNoTextIsRefusedAndLineEndsComeAsLines) {
    auto* offered = new QMimeData;
    offered->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
    QApplication::clipboard()->setMimeData(offered);
    PlainPasteTextEdit edit;
    edit.show();
    EXPECT_FALSE(Drop(&edit));
    EXPECT_FALSE(edit.canPaste());

    // Each kind of line end ends a line, U+2028 and U+2029 (which a text from a word
    // processor or a web page brings) as CR LF, LF and CR do: none is left a character of
    // the line, nor is the next line, as long as a paragraph may be, shown broken; a copy
    // gives each as LF.
    const QString line(DisplayBreaks::kShownLine, u'x');
    const QString ends[] = {QStringLiteral("\r\n"), QStringLiteral("\n"), QStringLiteral("\r"),
                            QString(QChar::LineSeparator), QString(QChar::ParagraphSeparator)};
    for (const QString& end : ends) {
        SCOPED_TRACE("line end U+" + QString::number(end.back().unicode(), 16).toStdString());
        edit.clear();
        QApplication::clipboard()->setText(QStringLiteral("one") + end + line + end + QStringLiteral("three"));
        EXPECT_TRUE(edit.canPaste());
        edit.paste();
        EXPECT_TRUE(edit.document()->toRawText() == QStringLiteral("one\u2029") + line + QStringLiteral("\u2029three"));
        EXPECT_EQ(edit.document()->blockCount(), 3);
        edit.selectAll();
        edit.copy();
        EXPECT_TRUE(QApplication::clipboard()->text() == QStringLiteral("one\n") + line + QStringLiteral("\nthree"));
    }
    QApplication::clipboard()->clear();
}

bool WaitPasted(const PlainPasteTextEdit& edit) {
    return testing::WaitUntil([&] {
        QCoreApplication::processEvents();
        return !edit.Pasting();
    });
}

// Lines of eight characters, more than `slices` slices of them.
QString Lines(int slices) {
    QString lines;
    for (int i = 0; lines.size() < slices * PasteSlices::kSliceChars; ++i) lines += QString::number(i).repeated(7) + u'\n';
    return lines;
}

// Where the line ends of a text are, and its length, to compare long texts readably.
std::vector<qsizetype> LineEnds(const QString& text) {
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\n') ends.push_back(i);
    ends.push_back(text.size());
    return ends;
}

int LongestParagraph(const QTextDocument& doc) {
    int longest = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) longest = std::max(longest, b.length() - 1);
    return longest;
}

// A long text goes in a slice of whole lines at a time, the event loop turning between two:
// the first slice at once, the rest in order after the control's own edits, the caret
// following it; a second paste meanwhile goes in after the whole of the first.
TEST(PlainPasteTest, ALongTextGoesInASliceOfLinesAtATimeAndANewPasteWaitsForIt) {
    const QString lines = Lines(3);
    PlainPasteTextEdit edit;
    edit.show();
    QApplication::clipboard()->setText(lines);
    edit.paste();
    const QString first = edit.toPlainText();
    EXPECT_TRUE(edit.Pasting());
    EXPECT_LE(first.size(), PasteSlices::kSliceChars);
    EXPECT_TRUE(lines.startsWith(first)) << "the first slice is a beginning of the text";
    EXPECT_TRUE(first.endsWith(u'\n')) << "the first slice ends at a line end";
    QCoreApplication::processEvents();
    const QString two = edit.toPlainText();
    EXPECT_GT(two.size(), first.size());
    EXPECT_TRUE(lines.startsWith(two));
    QApplication::clipboard()->setText(QStringLiteral("second"));
    edit.paste();
    ASSERT_TRUE(WaitPasted(edit));
    EXPECT_EQ(edit.toPlainText(), lines + QStringLiteral("second"));
    EXPECT_EQ(edit.textCursor().position(), edit.toPlainText().size());
    QApplication::clipboard()->clear();
}

// A line far longer than a slice goes in slices too, shown as paragraphs no longer than
// DisplayBreaks::kShownLine; copied, dragged or selected, it comes whole, the lines around it as they were.
TEST(PlainPasteTest, ALongLineGoesInSlicesShownAsParagraphsAndIsCopiedWhole) {
    const QString text = QStringLiteral("before\r\n") + QString(3 * PasteSlices::kSliceChars + 5, u'x') +
                         QStringLiteral("\nafter");
    PlainPastePlainTextEdit edit;
    edit.show();
    QApplication::clipboard()->setText(text);
    edit.paste();
    EXPECT_TRUE(edit.Pasting()) << "the line goes in slices";
    ASSERT_TRUE(testing::WaitUntil([&] {
        QCoreApplication::processEvents();
        return !edit.Pasting();
    }));
    EXPECT_LE(LongestParagraph(*edit.document()), DisplayBreaks::kShownLine);
    EXPECT_GT(edit.document()->blockCount(), 3);
    const QString whole = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit.selectAll();
    edit.copy();
    EXPECT_EQ(LineEnds(QApplication::clipboard()->text()), LineEnds(whole));
    EXPECT_EQ(QApplication::clipboard()->text(), whole);
    // A part of the line, from inside it across a display break.
    QTextCursor part(edit.document());
    part.setPosition(10);
    part.setPosition(10 + DisplayBreaks::kShownLine + 100, QTextCursor::KeepAnchor);
    edit.setTextCursor(part);
    edit.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString(DisplayBreaks::kShownLine + 99, u'x'));
    // An Enter typed in the middle of a shown paragraph is a line end of the text; a display
    // break taken away joins the paragraphs.
    QTextCursor c(edit.document());
    c.setPosition(7 + 100);
    c.insertText(QStringLiteral("\n"));
    c.setPosition(7 + DisplayBreaks::kShownLine + 1);  // the display break after the first paragraph
    c.deleteChar();
    edit.selectAll();
    edit.copy();
    EXPECT_EQ(LineEnds(QApplication::clipboard()->text()), LineEnds(QString(whole).insert(7 + 100, u'\n')));
    QApplication::clipboard()->clear();
}

// Left and Right, with Shift too, step over a display break with the character beyond it,
// in a plain control and in a rich one; what leaves either is the text without the breaks,
// its line ends LF, a no-break space still one, and the rich control's HTML one paragraph a
// line; a selection of the break alone is none.
template <typename Edit>
void StepOverABreakAndCopy() {
    // The break falls between "01234" and "56789".
    const QString line = QString(DisplayBreaks::kShownLine - 5, u'a') + QStringLiteral("0123456789") + QChar(0xA0) +
                         QString(20, u'b');
    const QString text = QStringLiteral("x\n") + line;
    Edit edit;
    edit.show();
    QApplication::clipboard()->setText(text);
    edit.paste();
    ASSERT_TRUE(testing::WaitUntil([&] {
        QCoreApplication::processEvents();
        return !edit.Pasting();
    }));
    ASSERT_EQ(edit.document()->blockCount(), 3);
    const int before = 2 + DisplayBreaks::kShownLine - 5;  // the "0"; the same in the document
    const int after = before + 10;                          // after the "9"
    const auto docAt = [](int shown) { return shown <= 2 + DisplayBreaks::kShownLine ? shown : shown + 1; };
    for (auto [key, from, to] : {std::tuple{Qt::Key_Right, before, after}, std::tuple{Qt::Key_Left, after, before}}) {
        SCOPED_TRACE(key == Qt::Key_Right ? "Right" : "Left");
        QTextCursor c = edit.textCursor();
        c.setPosition(docAt(from));
        edit.setTextCursor(c);
        for (int i = 0; i < 10; ++i) Key(&edit, key, Qt::ShiftModifier);
        EXPECT_EQ(edit.textCursor().position(), docAt(to));
        edit.copy();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0123456789"));
        c = edit.textCursor();
        c.clearSelection();
        edit.setTextCursor(c);
        for (int i = 0; i < 10; ++i) Key(&edit, key == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        EXPECT_EQ(edit.textCursor().position(), docAt(from));
    }
    edit.selectAll();
    edit.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    EXPECT_EQ(copied->hasHtml(), (std::is_same_v<Edit, PlainPasteTextEdit>));
    if (copied->hasHtml()) {
        EXPECT_EQ(copied->html().count(QStringLiteral("<p ")), 2);
    }
    // Shift+Left from just after the break and Shift+Right back select the break alone,
    // nothing of the text: no selection then, so a copy leaves the clipboard as it was and
    // Delete removes the "5".
    QTextCursor c = edit.textCursor();
    c.setPosition(2 + DisplayBreaks::kShownLine + 1);
    edit.setTextCursor(c);
    Key(&edit, Qt::Key_Left, Qt::ShiftModifier);
    Key(&edit, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    edit.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    Key(&edit, Qt::Key_Delete, Qt::NoModifier);
    edit.selectAll();
    edit.copy();
    EXPECT_EQ(QApplication::clipboard()->text(), QString(text).remove(before + 5, 1));
    QApplication::clipboard()->clear();
}

TEST(PlainPasteTest, LeftAndRightStepOverADisplayBreakAndACopyLeavesItOut) {
    {
        SCOPED_TRACE("plain control");
        StepOverABreakAndCopy<PlainPastePlainTextEdit>();
    }
    {
        SCOPED_TRACE("rich control");
        StepOverABreakAndCopy<PlainPasteTextEdit>();
    }
}

// A Clear (the control emptied), Select All and Delete, or the control's own end takes the
// rest of a paste with it; an edit elsewhere leaves the paste going on. Undo after Select All
// and Delete gives back the whole paste, as had it gone in at once.
TEST(PlainPasteTest, AClearOrSelectAllAndDeleteEndsAPaste) {
    const QString lines = Lines(4);
    const struct {
        const char* what;
        std::function<void(PlainPasteTextEdit&)> end;
        bool undone;  // an undo then gives back the whole paste
    } ends[] = {
        {"clear", [](PlainPasteTextEdit& e) { e.clear(); }, false},
        {"Select All, Delete",
         [](PlainPasteTextEdit& e) {
             e.selectAll();
             QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
             QApplication::sendEvent(&e, &del);
         },
         true},
        {"the control's own end", [](PlainPasteTextEdit& e) { e.EndPaste(); }, false},
    };
    QApplication::clipboard()->setText(lines);
    for (const auto& e : ends) {
        SCOPED_TRACE(e.what);
        PlainPasteTextEdit edit;
        edit.show();
        edit.paste();
        QCoreApplication::processEvents();
        ASSERT_TRUE(edit.Pasting());
        const QString before = edit.toPlainText();
        e.end(edit);
        const QString after = edit.toPlainText();
        EXPECT_TRUE(after.isEmpty() || after == before);
        EXPECT_FALSE(edit.Pasting());
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        EXPECT_EQ(edit.toPlainText(), after) << "the rest of the paste went in";
        if (e.undone) {
            edit.undo();
            EXPECT_EQ(edit.toPlainText(), lines);
            edit.redo();
            EXPECT_EQ(edit.toPlainText(), after);
        }
    }
    PlainPasteTextEdit edit;
    edit.show();
    edit.setPlainText(QStringLiteral("kept"));
    edit.moveCursor(QTextCursor::End);
    edit.paste();
    QTextCursor start(edit.document());
    start.insertText(QStringLiteral(">"));
    start.deleteChar();  // the "k" before the paste
    ASSERT_TRUE(WaitPasted(edit));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral(">ept") + lines);
    QApplication::clipboard()->clear();
}

// A control that puts the text in its own way gets every slice through it, a line longer
// than a slice cut into slices (a surrogate pair kept whole), the caret after each.
TEST(PlainPasteTest, AControlsOwnInsertTakesALongLineInSlices) {
    QString longLine(PasteSlices::kSliceChars - 1, u'x');
    longLine += QString::fromUtf16(u"\U0001F600") + QString(PasteSlices::kSliceChars, u'y') + QStringLiteral("\nz");
    PlainPasteTextEdit edit;
    const DisplayBreaks none(*edit.document());  // it puts in no display break
    std::vector<QString> slices;
    edit.SetInsert(
        [&](QTextCursor& at, const QString& text) {
            slices.push_back(text);
            at.insertText(text);
        },
        none);
    QApplication::clipboard()->setText(longLine);
    edit.paste();
    ASSERT_TRUE(WaitPasted(edit));
    EXPECT_EQ(edit.toPlainText(), longLine);
    EXPECT_EQ(edit.textCursor().position(), longLine.size());
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_EQ(slices[0].size(), PasteSlices::kSliceChars - 1) << "the pair goes in the next slice";
    EXPECT_EQ(slices[1].size(), PasteSlices::kSliceChars);
    QApplication::clipboard()->clear();
}

}  // namespace
}  // namespace navo
