// The printer window's page control: what is pasted or dropped onto it goes into the page as
// plain text, with nothing on the clipboard too; a long paste ends at a Clear, Select All
// and Delete or a new paste; the window's copy of the page rests while the window is
// minimised or hidden and catches up as it shows again.

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "device_windows_fixture.h"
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

// A long paste goes in a slice at a time; Edit > Clear, Select All and Delete, or a new
// paste made meanwhile ends it: nothing of it arrives afterwards, on the page or in the
// window's copy of it.
TEST_F(PrinterPageViewTest, AClearSelectAllAndDeleteOrANewPasteEndsALongPaste) {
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
        const QString held = e.added.isEmpty() ? QString() : first + e.added;
        EXPECT_EQ(PageOf(w).size(), held.size());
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

}  // namespace
}  // namespace navo::testing
