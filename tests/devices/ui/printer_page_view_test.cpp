// The printer window's page control: what is pasted or dropped onto it goes into the page as
// plain text, with nothing on the clipboard too; what leaves it is the page's text; a long
// paste ends at a Clear, Select All and Delete or a new paste; the window's copy of the page
// rests while the window is minimised or hidden and catches up as it shows again.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "device_windows_fixture.h"
#include "devices/ui/printer_page_edit.h"
#include "testkit/file_bytes.h"

namespace navo::testing {
namespace {

class PrinterPageViewTest : public DeviceWindowsTest {
protected:
    PrinterWindow& Open() {
        SetUpDevice(ConsolePrinter);
        return FindWindow<PrinterWindow>("formPrinter");
    }
    static QTextEdit* Page(PrinterWindow& w) { return Child<QTextEdit>(w, "txtPage"); }
    static QString PageOf(PrinterWindow& w) { return Page(w)->toPlainText(); }
    static void Drop(QWidget* surface, const QMimeData* data) {
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &enter);
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &drop);
    }
    // Lets the window's sync clock (every 40 ms) tick: a timer started now and due later
    // fires only after the ticks due before it.
    static void LetTheClockTick() {
        bool fired = false;
        QTimer::singleShot(200, [&fired] { fired = true; });
        ASSERT_TRUE(PumpUntil([&] { return fired; }));
    }
};

TEST_F(PrinterPageViewTest, PastesAndDropsReachThePageAndItsFile) {
    PrinterWindow& w = Open();
    QTextEdit* page = Page(w);
    Out("guest");
    ASSERT_TRUE(PumpUntil([&] { return PageOf(w) == "guest"; })) << PageOf(w).toStdString();

    // A clipboard that offers no formats, as an X clipboard nobody owns: nothing comes.
    QApplication::clipboard()->setMimeData(new QMimeData);
    page->moveCursor(QTextCursor::End);
    for (auto [key, modifiers] : {std::pair{Qt::Key_V, Qt::ControlModifier}, std::pair{Qt::Key_Insert, Qt::ShiftModifier}}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(page, &press);
    }
    Drop(page->viewport(), QApplication::clipboard()->mimeData());
    EXPECT_EQ(PageOf(w), "guest");

    QApplication::clipboard()->setText(QStringLiteral(" pasted"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(page, &press);
    auto* dropped = new QMimeData;  // rich text with its plain text: the plain text is taken
    dropped->setHtml(QStringLiteral("<b>dropped</b><br>"));
    dropped->setText(QStringLiteral("dropped\n"));
    QApplication::clipboard()->setMimeData(dropped);
    Drop(page->viewport(), dropped);
    QApplication::clipboard()->clear();
    Out("!");
    ASSERT_TRUE(PumpUntil([&] { return PageOf(w) == "dropped\nguest pasted!"; })) << PageOf(w).toStdString();

    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/page.txt";
    ASSERT_TRUE(w.Console().SaveText(file));
    EXPECT_EQ(FileText(file), "dropped\nguest pasted!");
    EXPECT_EQ(w.Console().Page().FormatAt(0).Bold, false);
}

// A long paste goes in a slice at a time; Edit > Clear, or Select All and Delete, made
// meanwhile ends it: nothing of it arrives afterwards, on the page or in the window's copy
// of it. A new paste meanwhile goes in after the whole of the first.
TEST_F(PrinterPageViewTest, AClearOrSelectAllAndDeleteEndsALongPasteAndANewPasteWaits) {
    PrinterWindow& w = Open();
    QString lines;
    while (lines.size() < 200000) lines += QString(79, u'L') + u'\n';
    struct End {
        const char* what;
        std::function<void()> act;
        QString added;  // to what the page held
    };
    const End ends[] = {
        {"Edit > Clear", [&] { Item(w, "mnuToolsClear")->trigger(); }, {}},
        {"Select All, Delete",
         [&] {
             Item(w, "mnuEditSelectAll")->trigger();
             Item(w, "mnuEditDelete")->trigger();
         },
         {}},
        {"a new paste",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("new"));
             Item(w, "mnuEditPaste")->trigger();
         },
         QStringLiteral("new")},
    };
    for (const End& e : ends) {
        SCOPED_TRACE(e.what);
        Item(w, "mnuToolsClear")->trigger();
        QApplication::clipboard()->setText(lines);
        Item(w, "mnuEditPaste")->trigger();
        const QString first = PageOf(w);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_LT(first.size(), lines.size()) << "the paste went in at once";
        e.act();
        const QString held = e.added.isEmpty() ? QString() : lines + e.added;
        if (held.isEmpty()) {
            EXPECT_EQ(PageOf(w).size(), 0) << "the paste ended at once";
        } else {
            ASSERT_TRUE(PumpUntil([&] { return !w.findChild<PrinterPageEdit*>()->Pasting(); }));
        }
        LetTheClockTick();
        LetTheClockTick();
        EXPECT_EQ(PageOf(w), held) << "the rest of the paste went in";
        EXPECT_EQ(w.Console().Page().Size(), static_cast<std::size_t>(held.size()));
    }
    QApplication::clipboard()->clear();
}

TEST_F(PrinterPageViewTest, TheCopyRestsWhileTheWindowIsNotShownAndCatchesUpAsItShows) {
    PrinterWindow& w = Open();
    const QTextDocument* copy = Page(w)->document();
    Out("one ");
    ASSERT_TRUE(PumpUntil([&] { return PageOf(w) == "one "; })) << PageOf(w).toStdString();
    struct Away {
        const char* what;
        std::function<void()> leave, back;
    };
    const Away aways[] = {
        {"minimised, then restored", [&] { w.showMinimized(); }, [&] { w.showNormal(); }},
        {"hidden, then shown", [&] { w.hide(); }, [&] { w.ShowWindow(); }},
    };
    QString expected = QStringLiteral("one ");
    for (const Away& a : aways) {
        SCOPED_TRACE(a.what);
        a.leave();
        const int before = copy->characterCount();
        const std::string more(5000, 'x');
        Out(more);
        expected += QString::fromStdString(more);
        LetTheClockTick();
        EXPECT_EQ(copy->characterCount(), before);
        a.back();
        // At once, not at the next tick; the long line shown as several paragraphs.
        EXPECT_EQ(PageOf(w).remove(u'\n'), expected);
    }
}

// A page line longer than a paragraph of the window leaves the window as the page holds it.
// Across one display break, across two, and across a line end and a break: the drag's data,
// Copy and Cut give the page's characters (its line ends as LF, a no-break space as itself)
// and never a display break; the Cut takes exactly those characters from the page, and a
// Paste at the same place gives back the page and its TXT and RTF files byte for byte.
TEST_F(PrinterPageViewTest, WhatLeavesThePageIsThePageTextAcrossDisplayBreaks) {
    constexpr int kShown = DisplayBreaks::kShownLine;
    PrinterWindow& w = Open();
    auto* page = static_cast<PrinterPageEdit*>(Page(w));
    std::string line;
    for (int i = 0; i < 10000; ++i) line += static_cast<char>('a' + i % 26);
    line[4500] = '\xA0';
    const std::string printed = "first\r\n" + line + "\r\nlast";
    const QString text = "first\n" + QString::fromLatin1(line) + "\nlast";
    constexpr int kLineStart = 6;
    // The page as the files are written from it, U+2029 as LF.
    const auto pageText = [&w] {
        const PrinterPage& p = w.Console().Page();
        QString t;
        for (std::size_t i = 0; i < p.Size(); ++i) t += p.At(i) == PrinterPage::kLineEnd ? QChar(u'\n') : QChar(p.At(i));
        return t;
    };
    // The document position of a page position: the long line shows as three paragraphs.
    const auto docAt = [](int n) { return n <= kLineStart ? n : n + (n - kLineStart) / kShown; };
    const auto print = [&] {
        Item(w, "mnuToolsClear")->trigger();
        Out(printed);
        return PumpUntil([&] { return PageOf(w).size() == text.size() + 2; });
    };
    QTemporaryDir dir;
    const std::string txt = dir.path().toStdString() + "/page.txt";
    const std::string rtf = dir.path().toStdString() + "/page.rtf";
    const auto files = [&] {
        EXPECT_TRUE(w.Console().SaveText(txt));
        EXPECT_TRUE(w.Console().SaveRtf(rtf));
        return std::pair{FileText(txt), FileText(rtf)};
    };
    ASSERT_TRUE(print()) << PageOf(w).size();
    ASSERT_EQ(pageText(), text);
    ASSERT_EQ(page->document()->blockCount(), 5);
    const auto saved = files();

    struct Case {
        const char* what;
        int from, to;  // page positions
    };
    const Case cases[] = {
        {"across one break", kLineStart + 100, kLineStart + 5100},
        {"across two breaks", kLineStart + 3000, kLineStart + 9000},
        {"across a line end and a break", 2, kLineStart + 4200},
        {"from a paragraph's start after a break across the next", kLineStart + kShown, kLineStart + 9000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(print());
        QTextCursor c = page->textCursor();
        c.setPosition(docAt(k.from));
        c.setPosition(docAt(k.to), QTextCursor::KeepAnchor);
        page->setTextCursor(c);
        const QString selected = text.mid(k.from, k.to - k.from);

        const std::unique_ptr<QMimeData> drag(page->createMimeDataFromSelection());
        EXPECT_EQ(drag->text(), selected);
        // One HTML paragraph for each line of the page's text.
        EXPECT_EQ(drag->html().count(QStringLiteral("<p ")), selected.count(u'\n') + 1);
        Item(w, "mnuEditCopy")->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), selected);
        QApplication::clipboard()->clear();
        Item(w, "mnuEditCut")->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), selected);
        EXPECT_EQ(pageText(), QString(text).remove(k.from, k.to - k.from));
        Item(w, "mnuEditPaste")->trigger();
        ASSERT_TRUE(PumpUntil([&] { return pageText() == text; })) << pageText().size();
        EXPECT_TRUE(files() == saved) << "the saved files differ";
    }

    // Ten presses of Shift+Right, or of Shift+Left, over a break select ten characters of
    // the page; Right and Left step over one character each.
    ASSERT_TRUE(print());
    const int before = kLineStart + kShown - 5;
    const int after = kLineStart + kShown + 5;
    for (auto [key, from, to] : {std::tuple{Qt::Key_Right, before, after}, std::tuple{Qt::Key_Left, after, before}}) {
        SCOPED_TRACE(key == Qt::Key_Right ? "Shift+Right" : "Shift+Left");
        QTextCursor c = page->textCursor();
        c.setPosition(docAt(from));
        page->setTextCursor(c);
        for (int i = 0; i < 10; ++i) QTest::keyClick(page, key, Qt::ShiftModifier);
        const std::unique_ptr<QMimeData> drag(page->createMimeDataFromSelection());
        EXPECT_EQ(drag->text(), text.mid(before, 10));
        EXPECT_EQ(page->textCursor().position(), docAt(to));
        c = page->textCursor();
        c.clearSelection();
        page->setTextCursor(c);
        for (int i = 0; i < 10; ++i) QTest::keyClick(page, key == Qt::Key_Right ? Qt::Key_Left : Qt::Key_Right);
        EXPECT_EQ(page->textCursor().position(), docAt(from));
    }
}

// Shift+Enter typed on the page is a line end as Enter is: in the page, its copy and the TXT
// and RTF files saved from it, never a line separator inside a line.
TEST_F(PrinterPageViewTest, ShiftEnterIsALineEndAsEnterIs) {
    PrinterWindow& w = Open();
    QTextEdit* page = Page(w);
    page->setFocus();
    QTemporaryDir dir;
    const std::string txt = dir.path().toStdString() + "/page.txt";
    const std::string rtf = dir.path().toStdString() + "/page.rtf";
    std::string rtfs[2];  // after Enter, after Shift+Enter
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        SCOPED_TRACE(modifiers == Qt::NoModifier ? "Enter" : "Shift+Enter");
        Item(w, "mnuToolsClear")->trigger();
        QTest::keyClicks(page, QStringLiteral("ab"));
        QTest::keyClick(page, Qt::Key_Return, modifiers);
        QTest::keyClicks(page, QStringLiteral("cd"));
        EXPECT_FALSE(page->document()->toRawText().contains(QChar::LineSeparator));
        Item(w, "mnuEditSelectAll")->trigger();
        Item(w, "mnuEditCopy")->trigger();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab\ncd"));
        ASSERT_TRUE(w.Console().SaveText(txt));
        ASSERT_TRUE(w.Console().SaveRtf(rtf));
        EXPECT_EQ(FileText(txt), "ab\ncd");
        rtfs[modifiers == Qt::ShiftModifier] = FileText(rtf);
    }
    EXPECT_EQ(rtfs[1], rtfs[0]) << "the RTF files differ";
    QApplication::clipboard()->clear();
}

}  // namespace
}  // namespace navo::testing
