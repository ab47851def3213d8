// The Qt file dialog built from a request, the About box, help and the top-most window.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

#include "core/file_kinds.h"
#include "debugger/ui/trace_window.h"
#include "mainwindow/ui/about_box.h"
#include "core/util/ui/top_most_window.h"
#include "mainwindow/ui/help_menu.h"
#include "mainwindow/ui/qt_box_service.h"
#include "mainwindow/ui/qt_file_dialog.h"
#include "testkit/fake_platform.h"
#include "testkit/wait_until.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

// A disk image file dialog's request, as the Disks menu makes it, showing `dir`.
FileDialogRequest DiskImageRequest(FileDialogRequest::Mode mode, std::string title, const QTemporaryDir& dir) {
    FileDialogRequest request;
    request.DialogMode = mode;
    request.Title = std::move(title);
    request.NameFilters = QtNameFilters(ResolveFileKind("IMG").Filter);
    request.DefaultExt = "img";
    request.InitialDir = dir.path().toStdString() + "/";
    return request;
}

TEST(NavoFileDialog, OpenDialogOffersReadOnly) {
    QTemporaryDir dir;
    FileDialogRequest request = DiskImageRequest(FileDialogRequest::Mode::Open, "Open Disk Image File", dir);
    request.ShowReadOnlyBox = true;
    NavoFileDialog dialog(request);
    EXPECT_EQ(dialog.windowTitle(), "Open Disk Image File");
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.selectedNameFilter(), "All Disk Image Files (*.img;*.dsk;*.imd)");
    EXPECT_EQ(dialog.defaultSuffix(), "img");
    EXPECT_EQ(dialog.directory().absolutePath(), dir.path());
    auto* readOnly = dialog.findChild<QCheckBox*>(QStringLiteral("chkReadOnly"));
    ASSERT_NE(readOnly, nullptr);
    readOnly->setChecked(true);
    EXPECT_TRUE(dialog.Answer().ReadOnly);
}

// A path typed into an Open dialog: "Open" takes it as Enter does, also in a folder the
// dialog has not shown, a hidden one under ~ too, and greys for a path that does not exist.
TEST(NavoFileDialog, OpenTakesATypedPathAsEnterDoes) {
    QTemporaryDir shown, elsewhere;
    QFile(shown.path() + "/other.dsk").open(QIODevice::WriteOnly);
    const QString hidden = QDir::homePath() + "/.local/share/Navo";
    ASSERT_TRUE(QDir().mkpath(hidden));
    QFile(hidden + "/cpm22.dsk").open(QIODevice::WriteOnly);
    QFile(elsewhere.path() + "/disk.img").open(QIODevice::WriteOnly);
    const struct {
        QString Typed;
        QString Opened;  // empty: Open stays grey
    } cases[] = {
        {"~/.local/share/Navo/cpm22.dsk", hidden + "/cpm22.dsk"},
        {hidden + "/cpm22.dsk", hidden + "/cpm22.dsk"},
        {elsewhere.path() + "/disk.img", elsewhere.path() + "/disk.img"},
        {"other.dsk", shown.path() + "/other.dsk"},
        {elsewhere.path() + "/missing.img", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        FileDialogRequest request;
        request.Title = "Open Disk Image File";
        request.NameFilters = {"All Files (*)"};
        request.InitialDir = shown.path().toStdString() + "/";
        request.ShowReadOnlyBox = true;
        NavoFileDialog dialog(request);
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(buttons, nullptr);
        QPushButton* open = buttons->button(QDialogButtonBox::Open);
        ASSERT_NE(open, nullptr);
        // Key by key as a user types, the dialog's completer looking between the keys.
        QTest::keyClicks(name, c.Typed, Qt::NoModifier, 5);
        // Qt looks again once the shown folder is read: the button keeps what it said.
        QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kPatienceMs);
        EXPECT_EQ(open->isEnabled(), !c.Opened.isEmpty());
        if (c.Opened.isEmpty()) continue;
        QTest::mouseClick(open, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(QString::fromStdString(dialog.Answer().Path), c.Opened);
    }
}

// A path under ~ typed into a Save dialog that shows another folder (Create RAW's, as the
// README's blank disk for B: has it): Enter saves under the home folder, not in a folder
// named "~" in the one shown.
TEST(NavoFileDialog, SaveTakesATypedPathUnderHome) {
    QTemporaryDir shown;
    const QString data = QDir::homePath() + "/.local/share/Navo";
    ASSERT_TRUE(QDir().mkpath(data));
    NavoFileDialog dialog(DiskImageRequest(FileDialogRequest::Mode::Save, "Save Disk Image File As", shown));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "~/.local/share/Navo/blank.dsk", Qt::NoModifier, 5);
    QTest::keyClick(name, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.result(), int(QDialog::Accepted), kPatienceMs);
    EXPECT_EQ(dialog.Answer().Path, (data + "/blank.dsk").toStdString());
}

TEST(NavoFileDialog, SaveDialogHasNoReadOnlyBox) {
    FileDialogRequest request;
    request.DialogMode = FileDialogRequest::Mode::Save;
    request.Title = "Save Data Area Definition File";
    request.NameFilters = {"Data Definition File (*.dad)"};
    request.SuggestedName = "areas.dad";
    NavoFileDialog dialog(request);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("chkReadOnly")), nullptr);
    EXPECT_FALSE(dialog.Answer().ReadOnly);
}

// The names the dialog's detail view lists in its folder.
QStringList ListedNames(const QFileDialog& dialog) {
    QStringList names;
    const auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    for (int row = 0; view != nullptr && row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    return names;
}

// Every kind's type list reads as the kind words it, and under "All Files (*.*)" a file
// without a dot is listed, in the view and in the name field's completer, as every file is.
TEST(NavoFileDialog, AllFilesListsEveryFileForEveryKindThatHasIt) {
    QTemporaryDir dir;
    QFile(dir.path() + "/NODOTFILE").open(QIODevice::WriteOnly);
    QFile(dir.path() + "/notes.txt").open(QIODevice::WriteOnly);
    std::vector<std::string> kinds = {"DRV07", "xyz"};
    for (const FileKind& k : kFileKinds) kinds.emplace_back(k.Kind);
    std::vector<std::string> without;
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        const ResolvedFileKind resolved = ResolveFileKind(kind);
        FileDialogRequest request;
        request.DialogMode = FileDialogRequest::Mode::Save;
        request.Title = "Save File";
        request.NameFilters = QtNameFilters(resolved.Filter);
        request.InitialDir = dir.path().toStdString() + "/";
        NavoFileDialog dialog(request);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        const QStringList parts = QString::fromStdString(resolved.Filter).split('|');
        QStringList descriptions;
        for (int i = 0; i < parts.size(); i += 2) descriptions << parts[i];
        // As the kind words them, blanks in a row shown as one.
        EXPECT_EQ(shown.join('|').toStdString(), descriptions.join('|').simplified().toStdString());
        const int all = shown.indexOf("All Files (*.*)");
        if (all < 0) {
            without.push_back(resolved.Kind);
            continue;
        }
        dialog.selectNameFilter(dialog.nameFilters()[all]);
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        const QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
        // Once the folder is read, the model holds all it lists.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(loaded.begin(), loaded.end(),
                                             [&](const QList<QVariant>& s) { return s.value(0) == dir.path(); }),
                                 kPatienceMs);
        EXPECT_EQ(ListedNames(dialog).join(" ").toStdString(), "NODOTFILE notes.txt");
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, "NOD");
        EXPECT_EQ(name->completer()->currentCompletion().toStdString(), "NODOTFILE");
    }
    EXPECT_EQ(without, (std::vector<std::string>{"IOREMAPFILES", "IOPANELS"}));
}

// The text of the message box that opens while `act` runs, closed with OK; empty when none
// opens.
QString MessageDuring(const std::function<void()>& act) {
    QString text;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    act();
    return text;
}

// A Save dialog stays open, with a message box, for a path whose folder does not exist and
// for a read-only file or folder; then it takes a path it may write.
TEST(NavoFileDialog, SaveRefusesAMissingFolderOrAReadOnlyFileAndStaysOpen) {
    QTemporaryDir dir;
    QFile locked(dir.path() + "/locked.txt");
    ASSERT_TRUE(locked.open(QIODevice::WriteOnly));
    locked.close();
    locked.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    ASSERT_TRUE(QDir(dir.path()).mkdir("shut"));
    QFile::setPermissions(dir.path() + "/shut", QFile::ReadOwner | QFile::ExeOwner);
    FileDialogRequest request;
    request.DialogMode = FileDialogRequest::Mode::Save;
    request.Title = "Save Text File";
    request.NameFilters = QtNameFilters(ResolveFileKind("TXT").Filter);
    request.DefaultExt = "txt";
    request.InitialDir = dir.path().toStdString() + "/";
    NavoFileDialog dialog(request);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Typed as a user types, into the focused field (a file Qt picked in the list for
    // earlier typing is let go).
    const auto type = [&](const char* text) {
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, kPatienceMs));
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, text);
    };
    const struct {
        const char* Typed;
        const char* Refused;  // the file named, then why
    } cases[] = {
        {"missing/page", "/missing/page.txt\nPath does not exist.\nCheck the path and try again."},
        {"locked.txt", "/locked.txt\nThis file is set to read-only.\nTry again with a different file name."},
        {"shut/page.txt", "/shut/page.txt\nThis file's folder is read-only.\nTry again in a different folder."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        type(c.Typed);
        EXPECT_EQ(MessageDuring([&] { QTest::keyClick(name, Qt::Key_Return); }).toStdString(),
                  (dir.path() + c.Refused).toStdString());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), int(QDialog::Accepted));
    }
    type("page");
    EXPECT_EQ(MessageDuring([&] { QTest::keyClick(name, Qt::Key_Return); }).toStdString(), "");
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.Answer().Path, (dir.path() + "/page.txt").toStdString());
    QFile::setPermissions(dir.path() + "/shut", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(NavoFileDialog, AtItsFirstSizeTheSizeTypeAndDateColumnsReadInFull) {
    // Qt's dialog keeps its column widths between runs: a fresh place for them.
    QTemporaryDir config;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QTemporaryDir dir;
    for (const auto& [name, bytes] : {std::pair{"cpm22.dsk", 559}, std::pair{"notes.txt", 1474560}}) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
    }
    FileDialogRequest request;
    request.Title = "Open Disk Image File";
    request.NameFilters = {"All Files (*)"};
    request.InitialDir = dir.path().toStdString() + "/";
    NavoFileDialog dialog(request);
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    ASSERT_NE(model, nullptr);
    // The dialog fits its columns to the first folder the model has read.
    const QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, kPatienceMs));
    const QModelIndex folder = model->index(dir.path());
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty() && model->rowCount(folder) == 2, kPatienceMs);
    // A cell's text is cut short ("559...tes") when it is wider than its column less the
    // cell's margins.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QFontMetrics metrics(view->font());
    for (int row = 0; row < 2; ++row) {
        for (int column = 1; column <= 3; ++column) {
            const QString text = model->index(row, column, folder).data().toString();
            EXPECT_LE(metrics.horizontalAdvance(text) + margins, view->header()->sectionSize(column))
                << text.toStdString() << " in column " << column;
        }
    }
    EXPECT_LE(view->header()->length(), view->viewport()->width()) << "every column in sight";

}

TEST(QtFileDialogRunner, TheSizeAUserGivesAFileDialogIsKept) {
    SettingsFolder settings;
    FakePlatform host;
    QtFileDialogRunner runner(host);
    FileDialogRequest request;
    request.Title = "Open Disk Image File";
    request.NameFilters = {"All Files (*)"};
    QSize first, second, third;
    const auto whenShown = [](QSize& size, QSize resizeTo) {
        QTimer::singleShot(0, [&size, resizeTo] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (d == nullptr) return ADD_FAILURE() << "no file dialog";
            size = d->size();
            if (resizeTo.isValid()) d->resize(resizeTo);
            d->reject();
        });
    };
    whenShown(first, {});
    EXPECT_FALSE(runner.Run(request));
    EXPECT_EQ(host.ReadSetting("FileDialog", "Width", "(none)"), "(none)") << "the first size is not the user's";
    const QSize given = first - QSize(60, 40);  // the test screen is small: a size that fits it
    whenShown(second, given);
    runner.Run(request);
    EXPECT_EQ(second, first);
    EXPECT_EQ(host.ReadSetting("FileDialog", "Width", ""), std::to_string(given.width() * 15));
    EXPECT_EQ(host.ReadSetting("FileDialog", "Height", ""), std::to_string(given.height() * 15));
    whenShown(third, {});
    runner.Run(request);
    EXPECT_EQ(third, given);
}

TEST(MainWindowFiles, GetFileNameUsesTheWindowsDialogAndSettings) {
    SettingsFolder settings;
    Program p("TEST");
    p.host.WriteSetting("Paths", "DAD", "/data/areas/");
    EXPECT_EQ(p.window->GetFileName("", "open", "dad"), "");
    ASSERT_EQ(p.files.Requests.size(), 1u);
    EXPECT_EQ(p.files.Requests[0].InitialDir, "/data/areas/");
    EXPECT_EQ(p.files.Requests[0].Title, "Open Data Area Definition File");
}

// Save as TXT or RTF remembers the folder of the name the dialog returned, whether or not
// the page could be written there: the next dialog of the kind, and of a kind with no
// folder of its own, starts there. A cancel remembers nothing.
TEST(MainWindowFiles, SaveAsRemembersTheFolderTheDialogReturned) {
    SettingsFolder settings;
    Program p("TEST");
    p.window->Menus().mnuToolsTrace->trigger();
    TraceWindow* trace = p.window->DebuggerSide().Windows().Trace();
    ASSERT_NE(trace, nullptr);
    const std::string written = settings.Path().toStdString() + "/pages/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(written)));
    struct Case {
        const char* item;
        const char* key;
        std::string chosen;       // empty: cancelled
        const char* errorTitle;   // of the box; none when written or cancelled
        std::string remembered;   // the kind's folder afterwards
    };
    const Case cases[] = {
        {"mnuFileSaveAsTXT", "TXT", "/nonexistent-folder/trace.txt", "Save As TXT Error", "/nonexistent-folder/"},
        {"mnuSaveAsRTF", "RTF", written + "trace.rtf", nullptr, written},
        {"mnuSaveAsRTF", "RTF", "", nullptr, written},
        {"mnuSaveAsRTF", "RTF", "/nonexistent-folder/b/trace.rtf", "Save As RTF Error", "/nonexistent-folder/b/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + c.chosen);
        p.boxes.Messages.clear();
        if (!c.chosen.empty()) p.files.Paths = {c.chosen};
        trace->findChild<QAction*>(QString::fromLatin1(c.item))->trigger();
        ASSERT_EQ(p.boxes.Messages.size(), c.errorTitle != nullptr ? 1u : 0u);
        if (c.errorTitle != nullptr) {
            EXPECT_EQ(p.boxes.Messages[0].Title, c.errorTitle);
        }
        EXPECT_EQ(p.host.ReadSetting("Paths", c.key, ""), c.remembered);
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(written + "trace.rtf")));
    // The next dialogs start in the folder last returned.
    trace->findChild<QAction*>(QStringLiteral("mnuFileSaveAsTXT"))->trigger();
    EXPECT_EQ(p.files.Requests.back().InitialDir, "/nonexistent-folder/");
    p.window->GetFileName("", "open", "xyz");
    EXPECT_EQ(p.files.Requests.back().InitialDir, "/nonexistent-folder/b/");
}

// Every box of the box service is wide enough for its title bar to show the title whole
// (a window system elides it, "Click Canc... to ignore."): the title in the title-bar font
// in bold, with room for three title-bar buttons on each side of a centred title.
TEST(BoxService, BoxesAreWideEnoughForTheirTitle) {
    QtBoxService boxes;
    const auto needs = [](const QWidget& w, const QString& title) {
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        return QFontMetrics(bold).horizontalAdvance(title) +
               6 * w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w);
    };
    const QString eventTitle = QStringLiteral("Click Cancel to quit, OK to ignore.");
    int width = 0, needed = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), eventTitle);
        width = box->width();
        needed = needs(*box, eventTitle);
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(boxes.MessageBox("Framing Error", eventTitle.toStdString(), MsgButtons::OkCancel, MsgIcon::None),
              MsgResult::Cancel);
    EXPECT_GE(width, needed);

    // A long text keeps the width it needs itself.
    const std::string line(120, 'W');
    int textWidth = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        textWidth = box->fontMetrics().horizontalAdvance(QString::fromStdString(line.substr(0, 40)));
        box->button(QMessageBox::Ok)->click();
    });
    boxes.MessageBox(line, "Navo", MsgButtons::Ok, MsgIcon::None);
    EXPECT_GE(width, textWidth);

    const QString promptTitle = QStringLiteral("A title far longer than the prompt of its input box");
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        width = dialog->width();
        needed = needs(*dialog, promptTitle);
        dialog->setTextValue(QStringLiteral("42"));
        dialog->accept();
    });
    EXPECT_EQ(boxes.InputBox("Value", promptTitle.toStdString(), "1"), "42");
    EXPECT_GE(width, needed);
}

TEST(AboutBox, ShowsNameAndVersionAndReportsMissingSysInfo) {
    FakePlatform host;
    FormAbout about(host, QString());
    EXPECT_EQ(about.windowTitle(), "About Navo");
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), "Navo");
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), "Version " + VersionText());
    EXPECT_TRUE(VersionText().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"))));
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(), "&System Info...");

    about.show();
    about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "System Information Is Unavailable At This Time");
    EXPECT_TRUE(about.isVisible()) << "the About box stays open";

    // Enter after that click means OK, not System Info again.
    QTest::keyClick(about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo")), Qt::Key_Return);
    EXPECT_EQ(host.Boxes.size(), 1u);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);

    FormAbout missing(host, QStringLiteral("/nonexistent/sysinfo-program"));
    missing.StartSysInfo();
    EXPECT_EQ(host.Boxes.size(), 2u);
}

TEST(Help, SaysWhenHelpIsNotInstalled) {
    FakePlatform host;
    EXPECT_FALSE(ShowHelp(host, HelpTopic::Contents, QStringLiteral("/nonexistent/navo-help.html")));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Help is not installed.");
    EXPECT_EQ(host.Boxes[0].Title, "Help");
    EXPECT_TRUE(HelpPagePath().endsWith(QStringLiteral("/navo-help.html")));
}

TEST(TopMost, OnlyTheLastWindowStaysOnTop) {
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    SetTopMost(&first);
    EXPECT_TRUE(first.windowFlags() & Qt::WindowStaysOnTopHint);
    SetTopMost(&second);
    EXPECT_FALSE(first.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(second.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(first.isVisible());
    SetTopMost(nullptr);
    EXPECT_FALSE(second.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(TopMost, DialogsOpenedWhileItIsShownBelongToIt) {
    QWidget main;
    QWidget topMost;
    main.show();
    topMost.show();
    SetTopMost(&topMost);
    EXPECT_EQ(DialogOwner(&main), &topMost);
    EXPECT_EQ(DialogOwner(nullptr), &topMost);
    QDialog own(&topMost);
    EXPECT_EQ(DialogOwner(&own), &own) << "a dialog of the top-most window keeps its own";
    topMost.hide();
    EXPECT_EQ(DialogOwner(&main), &main);
    SetTopMost(nullptr);
}

}  // namespace
}  // namespace navo::testing
