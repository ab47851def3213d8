// The main window's drop area and transfer file items, off screen: drops of many files and
// of a folder, a drop while the guest has a file open, the double-click list and its
// Cancel, the upload item after an error, and the drop style from the settings.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include "mainwindow/ui/drop_zone_area.h"
#include "mainwindow/ui/qt_settings_store.h"
#include "testkit/wait_until.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
}

TEST(DropZoneWindow, DropsKeep255FilesSkipFoldersAndAreRefusedWhileInUse) {
    SettingsFolder folder;
    Program p("TEST");
    auto* area = p.Find<DropZoneArea>("picDropZone");
    ASSERT_NE(area, nullptr);
    DropZone& zone = p.window->DiskSide().Drops();

    QStringList paths;
    for (int i = 0; i < 300; ++i)
        paths << WriteFile(folder.Path() + QStringLiteral("/f%1.txt").arg(i), QByteArray(1, 'x'));
    area->DropFiles(paths);
    EXPECT_EQ(zone.Count(), 255);
    ASSERT_EQ(p.boxes.Messages.size(), 1u);
    EXPECT_EQ(p.boxes.Messages[0].Title, "Can NOT process any more files");

    // The files of a real drop event, with a folder among them; a text drop is ignored.
    p.boxes.Messages.clear();
    QDir(folder.Path()).mkdir(QStringLiteral("sub"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(folder.Path() + "/sub"),
                   QUrl::fromLocalFile(paths[1])});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_EQ(zone.Count(), 2);
    EXPECT_EQ(zone.Entry(2).HostPath, paths[1].toStdString());
    EXPECT_EQ(zone.Entry(1).GuestName, "00:F0      .TXT");
    ASSERT_EQ(p.boxes.Messages.size(), 1u);
    EXPECT_EQ(p.boxes.Messages[0].Title, "Can NOT process directories");
    QMimeData text;
    text.setText(QStringLiteral("just words"));
    QDropEvent textDrop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &textDrop);
    EXPECT_EQ(zone.Count(), 2);

    // The user number list names files without a typed user number.
    p.Find<QComboBox>("cmboUserNumber")->setCurrentIndex(7);
    area->DropFiles({paths[2]});
    EXPECT_EQ(zone.Entry(1).GuestName, "07:F2      .TXT");

    // The guest opens a file (OUT 80h,1): a new drop is refused.
    p.io.Router.OutPort(0x80, 1);
    area->DropFiles({paths[3]});
    EXPECT_EQ(p.boxes.Messages.back().Text, "Drop Zone is in USE");
    EXPECT_EQ(zone.Entry(1).HostPath, paths[2].toStdString());
}

// A file larger than the CP/M styles take, or a named pipe, is not dropped silently: a box
// names it. The pipe is never opened, so the window does not wait for a writer.
TEST(DropZoneWindow, FilesItCannotTakeAreNamedInABox) {
    SettingsFolder folder;
    Program p("TEST");
    auto* area = p.Find<DropZoneArea>("picDropZone");
    DropZone& zone = p.window->DiskSide().Drops();
    const QString big = WriteFile(folder.Path() + "/BIG.BIN", {});
    ASSERT_TRUE(QFile::resize(big, kMaxGuestDropSize + 1));
    const QString pipe = folder.Path() + "/PIPE.TXT";
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0644), 0);
    const QString ok = WriteFile(folder.Path() + "/OK.TXT", "z");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(big), QUrl::fromLocalFile(pipe), QUrl::fromLocalFile(ok)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    ::alarm(kPatience.count());  // a pipe opened for reading would wait for a writer: end that wait
    QApplication::sendEvent(area, &drop);
    ::alarm(0);
    EXPECT_EQ(zone.Count(), 1);
    EXPECT_EQ(zone.Entry(1).HostPath, ok.toStdString());
    ASSERT_EQ(p.boxes.Messages.size(), 2u);
    EXPECT_EQ(p.boxes.Messages[0].Title, "Can NOT process large files");
    EXPECT_NE(p.boxes.Messages[0].Text.find(big.toStdString() + " (8388608 bytes)"), std::string::npos)
        << p.boxes.Messages[0].Text;
    EXPECT_EQ(p.boxes.Messages[1].Title, "Can NOT process special files");
    EXPECT_NE(p.boxes.Messages[1].Text.find(pipe.toStdString()), std::string::npos) << p.boxes.Messages[1].Text;
}

TEST(DropZoneWindow, DoubleClickListsTheFilesAndCancelEmptiesTheZone) {
    SettingsFolder folder;
    Program p("TEST");
    auto* area = p.Find<DropZoneArea>("picDropZone");
    DropZone& zone = p.window->DiskSide().Drops();
    QTest::mouseDClick(area, Qt::LeftButton);
    ASSERT_EQ(p.boxes.Messages.size(), 1u);
    EXPECT_EQ(p.boxes.Messages[0].Text, "Dropzone CPM 2 is Empty");

    const QString one = WriteFile(folder.Path() + "/one.com", "abc");
    area->DropFiles({one});
    p.boxes.MessageAnswers = {MsgResult::Ok, MsgResult::Cancel};
    QTest::mouseDClick(area, Qt::LeftButton);
    EXPECT_EQ(p.boxes.Messages.back().Title, "Dropzone CPM 2 - CANCEL to EMPTY");
    EXPECT_EQ(p.boxes.Messages.back().Text, one.toStdString() + " (3) = 00:ONE     .COM");
    EXPECT_EQ(zone.Count(), 1);  // OK keeps the list
    QTest::mouseDClick(area, Qt::LeftButton);
    EXPECT_EQ(zone.Count(), 0);  // Cancel empties it
}

TEST(DropZoneWindow, TransferItemsOpenCloseAndOfferTheDialogAgainAfterAnError) {
    SettingsFolder folder;
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    EXPECT_EQ(mm.mnuDiskINP->text(), "Dload to Emulator");
    EXPECT_EQ(mm.mnuDiskOUT->text(), "Uload to Host");

    p.files.Paths = {(folder.Path() + "/no/such/folder/up.bin").toStdString()};
    mm.mnuDiskOUT->trigger();
    EXPECT_EQ(p.files.Requests.back().Title, "Save \"Upload to Host System\" File");
    ASSERT_FALSE(p.boxes.Messages.empty());
    EXPECT_EQ(p.boxes.Messages.back().Title, "Error");
    EXPECT_EQ(mm.mnuDiskOUT->text(), "Uload to Host");

    const QString up = folder.Path() + "/up.bin";
    p.files.Paths = {up.toStdString()};
    mm.mnuDiskOUT->trigger();
    EXPECT_EQ(p.files.Requests.size(), 2u);
    EXPECT_EQ(mm.mnuDiskOUT->text(), "Close Uload=up.bin");
    p.io.Router.OutPort(0xA2, 0x41);

    const QString down = WriteFile(folder.Path() + "/down.bin", "Z");
    p.files.Paths = {down.toStdString()};
    mm.mnuDiskINP->trigger();
    EXPECT_EQ(mm.mnuDiskINP->text(), "Close Dload=down.bin");
    mm.mnuDispPath->trigger();  // full paths
    EXPECT_EQ(mm.mnuDiskINP->text(), "Close Dload=" + down);
    EXPECT_EQ(p.io.Router.InPort(0xA0), 'Z');

    mm.mnuDiskINP->trigger();
    mm.mnuDiskOUT->trigger();
    EXPECT_EQ(mm.mnuDiskINP->text(), "Dload to Emulator");
    EXPECT_EQ(mm.mnuDiskOUT->text(), "Uload to Host");
    EXPECT_EQ(QFile(up).size(), 1);  // the guest's byte is in the closed file
    EXPECT_EQ(p.files.Requests.size(), 3u);  // closing asks nothing
}

TEST(DropZoneWindow, StoredDropForOutsideTheStylesSelectsCpm2) {
    SettingsFolder folder;
    {
        QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                      QtSettingsStore::ApplicationName("TEST"));
        ini.setValue(QStringLiteral("DropZone/DropFor"), QStringLiteral("9"));
    }
    Program p("TEST");
    const MainMenus& mm = p.window->Menus();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mm.mnuDropFor[static_cast<std::size_t>(i)]->isChecked(), i == 2) << i;
    EXPECT_EQ(p.window->DiskSide().Drops().Naming.DropFor, 2);

    mm.mnuDropFor[4]->trigger();
    EXPECT_TRUE(mm.mnuDropFor[4]->isChecked());
    EXPECT_FALSE(mm.mnuDropFor[2]->isChecked());
    EXPECT_EQ(p.window->DiskSide().Drops().Naming.DropStyleName(), "ISIS");
    // The style chosen is written when the window closes.
    p.window->close();
    QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Navo"),
                  QtSettingsStore::ApplicationName("TEST"));
    EXPECT_EQ(ini.value(QStringLiteral("DropZone/DropFor")).toString(), "4");
}

}  // namespace
}  // namespace navo::testing
