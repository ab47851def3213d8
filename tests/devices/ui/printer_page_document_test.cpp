// The window's rich-text copy of a printer page: it grows by what the page gained (the
// change it makes starts where the page last differed from it), shows the page's formats,
// and hands the user's edits back to the page, even one made just after the guest
// backspaced over text the copy still showed.

#include "devices/ui/printer_page_document.h"

#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace navo::testing {
namespace {

PrinterCharFormat Bold(bool bold) {
    PrinterCharFormat f;
    f.Font = "Courier New";
    f.Size = 12;
    f.Bold = bold;
    f.Colour = {0, 143, 0};
    f.RaiseTwips = bold ? 50 : 0;
    return f;
}

class PrinterPageDocumentTest : public ::testing::Test {
protected:
    PrinterPageDocumentTest() {
        QObject::connect(&doc(), &QTextDocument::contentsChange, &doc(),
                         [this](int at, int removed, int added) { changes.emplace_back(at, removed, added); });
    }
    QTextDocument& doc() { return copy.Document(); }
    void Print(std::u16string_view text, bool bold = false) { page.Append(text, Bold(bold)); }
    // The page's text, U+2029 as LF, as the copy's plain text gives it.
    QString PageText() const {
        QString s;
        for (std::size_t i = 0; i < page.Size(); ++i)
            s.append(page.At(i) == PrinterPage::kLineEnd ? QChar('\n') : QChar(page.At(i)));
        return s;
    }
    QTextCharFormat DocFormatAt(int n) {
        QTextCursor c(&doc());
        c.setPosition(n + 1);
        return c.charFormat();
    }

    PrinterPage page;
    PrinterPageDocument copy{page};
    std::vector<std::tuple<int, int, int>> changes;  // as the document told them
};

TEST_F(PrinterPageDocumentTest, TheCopyGrowsByWhatThePageGained) {
    Print(u"Hello\u2029Wor");
    Print(u"ld", true);
    copy.Sync();
    EXPECT_EQ(doc().toPlainText(), "Hello\nWorld");
    EXPECT_EQ(PrinterFormatOf(DocFormatAt(0)), Bold(false));
    EXPECT_EQ(PrinterFormatOf(DocFormatAt(9)), Bold(true));
    EXPECT_EQ(DocFormatAt(9).fontPointSize(), 12);

    changes.clear();
    Print(u"!\u2029");
    copy.Sync();
    copy.Sync();  // nothing new: no change
    EXPECT_EQ(changes, (std::vector<std::tuple<int, int, int>>{{11, 0, 2}}));

    changes.clear();
    page.RemoveLast();
    page.RemoveLast();
    page.RemoveLast();  // "d" of World
    Print(u"D.");
    copy.Sync();
    EXPECT_EQ(doc().toPlainText(), "Hello\nWorlD.");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(std::get<0>(changes[0]), 10);

    page.Clear();
    copy.Sync();
    EXPECT_TRUE(doc().isEmpty());
}

// Typing, deleting over a line end and a format on a selection reach the page, in the
// formats the copy shows; the copy then has nothing to catch up on.
TEST_F(PrinterPageDocumentTest, UserEditsGoBackIntoThePage) {
    Print(u"abc\u2029def\u2029ghi");
    copy.Sync();
    QTextCursor c(&doc());
    c.setPosition(1);
    c.insertText("XY", CharFormatOf(Bold(true)));
    c.setPosition(4);
    c.setPosition(7, QTextCursor::KeepAnchor);  // "c", the line end, "d"
    c.removeSelectedText();
    c.setPosition(5);
    c.setPosition(8, QTextCursor::KeepAnchor);  // "f", the line end, "g"
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    c.mergeCharFormat(underline);
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText("end");

    EXPECT_EQ(PageText(), doc().toPlainText());
    EXPECT_EQ(PageText(), "aXYbef\nghi\nend");
    EXPECT_TRUE(page.FormatAt(1).Bold);
    EXPECT_EQ(page.FormatAt(1).RaiseTwips, 50);
    EXPECT_FALSE(page.FormatAt(3).Bold);
    EXPECT_FALSE(page.FormatAt(4).Underline);
    EXPECT_TRUE(page.FormatAt(5).Underline && page.FormatAt(7).Underline);
    EXPECT_FALSE(page.FormatAt(8).Underline);
    EXPECT_EQ(page.FormatAt(8).Font, "Courier New");

    changes.clear();
    copy.Sync();
    EXPECT_TRUE(changes.empty());
}

// The guest backspaced over text the copy still shows, and printed on; the user types at
// the copy's end before it caught up. The typed text stays, and the copy becomes the page.
TEST_F(PrinterPageDocumentTest, AnEditBeforeTheCopyCaughtUpKeepsBoth) {
    Print(u"abc");
    copy.Sync();
    page.RemoveLast();
    Print(u"Z");
    QTextCursor c(&doc());
    c.movePosition(QTextCursor::End);
    c.insertText("typed");
    copy.Sync();
    EXPECT_EQ(doc().toPlainText(), PageText());
    EXPECT_EQ(PageText(), "abtypedZ");
}

// A line longer than the document shows in one paragraph: synced from the page or put in
// by Insert it shows as paragraphs of at most kShownLine characters, and edits across the
// display breaks (typing, a line end typed, a range deleted over one, backspace at one, a
// format put over one) leave the page as a plain document would. Each case starts from a
// page of one long line ("a" * n, "b" ...) and ends with the page equal to the expected.
TEST_F(PrinterPageDocumentTest, ALongLineShowsAsParagraphsAndEditsReachThePageAsText) {
    constexpr int kLine = DisplayBreaks::kShownLine;
    const QString shownLine(kLine, u'a');
    // The page, U+2029 as LF, without the display breaks.
    const auto pageText = [this] { return PageText(); };
    // The document position of the n-th page character of the first line (no line end before).
    const auto docAt = [](int n) { return n + n / kLine; };
    struct Case {
        const char* what;
        std::function<void(QTextCursor&)> edit;
        std::function<QString(QString)> expected;  // from the text before the edit
    };
    const int n = 3 * kLine + 100;  // three display breaks
    const Case cases[] = {
        {"typed after a break", [&](QTextCursor& c) { c.setPosition(docAt(kLine) + 1); c.insertText("T"); },
         [](QString t) { return t.insert(kLine + 1, u'T'); }},
        {"a line end typed before a break", [&](QTextCursor& c) { c.setPosition(docAt(kLine - 1) + 1); c.insertBlock(); },
         [](QString t) { return t.insert(kLine, u'\n'); }},
        {"a range over a break deleted", [&](QTextCursor& c) { c.setPosition(docAt(kLine - 3)); c.setPosition(docAt(kLine + 5), QTextCursor::KeepAnchor); c.removeSelectedText(); },
         [](QString t) { return t.remove(kLine - 3, 8); }},
        {"backspace at a break", [&](QTextCursor& c) { c.setPosition(docAt(2 * kLine)); c.deletePreviousChar(); },
         [](QString t) { return t; }},
        {"backspace twice at a break", [&](QTextCursor& c) { c.setPosition(docAt(2 * kLine)); c.deletePreviousChar(); c.deletePreviousChar(); },
         [](QString t) { return t.remove(2 * kLine - 1, 1); }},
        {"a format over two breaks", [&](QTextCursor& c) { c.setPosition(docAt(10)); c.setPosition(docAt(2 * kLine + 10), QTextCursor::KeepAnchor); QTextCharFormat u; u.setFontUnderline(true); c.mergeCharFormat(u);
            EXPECT_TRUE(page.FormatAt(10).Underline && page.FormatAt(2 * kLine + 9).Underline);
            EXPECT_FALSE(page.FormatAt(2 * kLine + 10).Underline); },
         [](QString t) { return t; }},
        {"a long text with lines inserted mid-line", [&](QTextCursor& c) { c.setPosition(docAt(kLine + 7)); copy.Insert(c, QString(2 * kLine, u'x') + "\nyz\r\n" + QString(kLine + 1, u'w')); },
         [](QString t) { return t.insert(kLine + 7, QString(2 * kLine, u'x') + "\nyz\n" + QString(kLine + 1, u'w')); }},
        {"Insert over a selection across a break", [&](QTextCursor& c) { c.setPosition(docAt(kLine - 1)); c.setPosition(docAt(kLine + 1), QTextCursor::KeepAnchor); copy.Insert(c, "12\n3"); },
         [](QString t) { return t.replace(kLine - 1, 2, "12\n3"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        page.Clear();
        copy.Sync();
        QString text;
        for (int i = 0; i < n; ++i) text += QChar(u'a' + i / kLine);
        Print(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), text.size()));
        copy.Sync();
        ASSERT_EQ(doc().blockCount(), 4);
        for (QTextBlock b = doc().begin(); b.isValid(); b = b.next()) EXPECT_LE(b.length() - 1, kLine);
        QTextCursor c(&doc());
        k.edit(c);
        EXPECT_EQ(pageText().toStdString(), k.expected(text).toStdString());
        EXPECT_FALSE(page.FormatAt(0).Underline);
        changes.clear();
        copy.Sync();
        EXPECT_TRUE(changes.empty());
    }
}

}  // namespace
}  // namespace navo::testing
