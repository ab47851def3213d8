// The drive properties and new disk image windows over their models: what they show,
// and that clicks and typing reach the model, on the off-screen platform.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "disks/imd_file.h"
#include "diskformats/ui/disk_format_windows.h"
#include "diskformats/ui/drive_props_dialog.h"
#include "diskformats/ui/new_disk_dialog.h"
#include "format_fixture.h"
#include "imd_builder.h"
#include "testkit/wait_until.h"

namespace navo::testing {
namespace {

// Runs `act` on the window that is modal once the event loop runs.
void WhenModal(std::function<void(QWidget*)> act) {
    // Showing a dialog blocks until it closes, so the action has to be queued beforehand. The
    // timer fires in the dialog's own event loop, and the lambda keeps its own copy of the action
    // because WhenModal has returned by then.
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

// Looks a child up by its object name. A missing child is recorded as a failure with that name,
// and null is returned.
template <typename T>
T* Find(QWidget* w, const char* name) {
    T* child = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Asks whether the control would show when the window does, so the answer does not depend on the
// state of the window itself.
bool Shown(QWidget* w, const char* name) { return Find<QWidget>(w, name)->isVisibleTo(w); }
// Returns the text of a line edit, a label or a list, whichever bears the name. ADD_FAILURE is
// used because the fatal assertions cannot stand in a function that returns a value.
QString Shows(QWidget* w, const char* name) {
    if (auto* box = w->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
    if (auto* label = w->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
    if (auto* combo = w->findChild<QComboBox*>(QString::fromLatin1(name))) return combo->currentText();
    ADD_FAILURE() << name;
    return {};
}
// Selecting everything first makes the typed text replace the old. An empty text needs a
// Backspace, since typing no characters would leave the selection in place.
void Type(QWidget* w, const char* name, const QString& text) {
    auto* box = Find<QLineEdit>(w, name);
    box->selectAll();
    if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
    else QTest::keyClicks(box, text);
}

using DialogsTest = FormatTest;

TEST_F(DialogsTest, CaptionsAndVisibleControlsByDrive) {
    struct Case {
        int Drive;
        const char* Caption;
        bool Boot, Order, Note, Save;
    };
    // Index 0 is the template for new images. It has no boot frame, no order list or BIOS options
    // and nothing to save as a default, but shows a note instead.
    for (const Case& c : {Case{1, "Drives Properties - A:", true, true, false, true},
                          Case{2, "Drives Properties - B:", false, true, false, true},
                          Case{0, "Drives Properties - New Disk Image", false, false, true, false}}) {
        SCOPED_TRACE(c.Caption);
        props.DriveIndex = static_cast<int16_t>(c.Drive);
        // Capturing by reference is fine here, because ShowDrivePropsDialog does not return before
        // the action has run and the window has closed.
        WhenModal([&](QWidget* w) {
            EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.Caption));
            EXPECT_EQ(Shown(w, "frmBoot"), c.Boot);
            EXPECT_EQ(Shown(w, "comboOrder"), c.Order);
            EXPECT_EQ(Shown(w, "chkOverRideBios"), c.Order);
            EXPECT_EQ(Shown(w, "chkDSIDMflag"), c.Order);
            EXPECT_EQ(Shown(w, "lblNewImage"), c.Note);
            EXPECT_EQ(Shown(w, "cmdSaveDefault"), c.Save);
            EXPECT_FALSE(Shown(w, "frameIMD"));
            EXPECT_EQ(Shows(w, "txtCylinders"), "80");
            EXPECT_EQ(Shows(w, "lblDiskSize"), "1474560");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // A cancelled dialog returns -1, and the model must be unloaded however the window was
        // closed.
        EXPECT_EQ(ShowDrivePropsDialog(props, nullptr), -1);
        EXPECT_FALSE(props.Loaded());
    }
}

TEST_F(DialogsTest, OnlyDriveAShowsTheBootFrameAndTheOthersEndAtItsLeftEdge) {
    int bootLeft = 0, widthA = 0, widthB = 0;
    // Drive 1 has to come first, as its pass measures the frame that the width of drive 2 is
    // compared with.
    for (int drive : {1, 2}) {
        props.DriveIndex = static_cast<int16_t>(drive);
        WhenModal([&](QWidget* w) {
            QWidget* boot = Find<QWidget>(w, "frmBoot");
            if (drive == 1) {
                bootLeft = boot->x();
                widthA = w->width();
                // The right edge of a Qt rectangle is its last column inside, so the width needed
                // is one more.
                EXPECT_GE(widthA, boot->geometry().right() + 1) << "the whole frame shows";
            } else {
                widthB = w->width();
            }
            QTest::keyClick(w, Qt::Key_Escape);
        });
        ShowDrivePropsDialog(props, nullptr);
    }
    EXPECT_GT(bootLeft, 0);
    EXPECT_EQ(widthB, bootLeft) << "drive A: is " << widthA << " wide";
}

TEST_F(DialogsTest, TheStoredWindowStateIsAppliedAndOnlyANormalPlaceIsStored) {
    props.DriveIndex = 2;
    for (const auto& [stored, state] : {std::pair{"2", Qt::WindowMaximized}, std::pair{"1", Qt::WindowMinimized},
                                        std::pair{"0", Qt::WindowNoState}}) {
        SCOPED_TRACE(stored);
        // Written again for each pass, so the dialog starts from the same place and a known state
        // whatever the last close stored.
        host.WriteSetting("DriveProps", "WindowState", stored);
        host.WriteSetting("DriveProps", "Top", "1500");
        host.WriteSetting("DriveProps", "Left", "3000");
        WhenModal([&](QWidget* w) {
            EXPECT_EQ(w->windowState(), state);
            QTest::keyClick(w, Qt::Key_Escape);
        });
        ShowDrivePropsDialog(props, nullptr);
        EXPECT_EQ(host.ReadSetting("DriveProps", "WindowState", ""), stored);
    }
    // The last pass is the normal window, so the place that was read must come back unchanged
    // after a trip through the real window.
    EXPECT_EQ(host.ReadSetting("DriveProps", "Left", ""), "3000");
    EXPECT_EQ(host.ReadSetting("DriveProps", "Top", ""), "1500");
}

TEST_F(DialogsTest, OkTakesTheFocusWheneverTheDialogBecomesTheActiveWindow) {
    props.DriveIndex = 2;
    WhenModal([&](QWidget* w) {
        auto* ok = Find<QPushButton>(w, "cmdOK");
        // The second round shows that OK takes the focus on a later activation too, not just when
        // the dialog first opens.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(w, kPatienceMs));
            // The focus is moved away from OK first, or the check below would pass without
            // anything having happened.
            Find<QLineEdit>(w, "txtSectorsPerTrack")->setFocus();
            // Another window takes the activation (a modal one, as the dialog is modal), then
            // the dialog again.
            QWidget other;
            other.setWindowModality(Qt::ApplicationModal);
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other, kPatienceMs));
            other.hide();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w, kPatienceMs));
            EXPECT_EQ(QApplication::focusWidget(), ok) << "round " << round;
        }
        QTest::keyClick(w, Qt::Key_Escape);
    });
    ShowDrivePropsDialog(props, nullptr);
}

TEST_F(DialogsTest, TypingChecksAndRefusedOkKeepsTheWindow) {
    props.DriveIndex = 2;
    WhenModal([&](QWidget* w) {
        // With no sector count there is no size to compute, so the size label goes empty as well.
        Type(w, "txtSectorsPerTrack", "");
        auto* spt = Find<QLineEdit>(w, "txtSectorsPerTrack");
        EXPECT_EQ(spt->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(Shows(w, "lblDiskSize"), "");
        QTest::mouseClick(Find<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Error in Input"});
        Type(w, "txtSectorsPerTrack", "36");
        // 80 cylinders * 2 heads * 36 sectors * 128 bytes = 737280, half of the size with 72
        // sectors.
        EXPECT_EQ(Shows(w, "lblDiskSize"), "737280");
        EXPECT_EQ(spt->palette().color(QPalette::Text), QColor(0, 0, 0));
        EXPECT_EQ(Shows(w, "comboDiskFormat"), "Custom");
        // A size typed into a size list is its text; Enter then presses OK.
        auto* log = Find<QComboBox>(w, "lstLogSecSize");
        log->lineEdit()->selectAll();
        QTest::keyClicks(log->lineEdit(), "256");  // above the physical size
        // A logical size above the physical one is shown as a fault of the sector count, so that
        // field turns red and not the list.
        EXPECT_TRUE(Find<QLineEdit>(w, "txtSectorsPerTrack")->palette().color(QPalette::Text) == QColor(255, 0, 0));
        log->lineEdit()->selectAll();
        QTest::keyClicks(log->lineEdit(), "128");
        QTest::keyClick(log->lineEdit(), Qt::Key_Return);
    });
    // An accepted dialog returns the index of its drive, here 2.
    EXPECT_EQ(ShowDrivePropsDialog(props, nullptr), 2);
    EXPECT_EQ(drives[2].SectorsPerTrack, 36);
    EXPECT_EQ(drives[2].LogSecSize, 128);
}

TEST_F(DialogsTest, LoadDefaultThenCancel) {
    // The saved settings get 40 cylinders and the record then changes to 50, so the two sources
    // can be told apart in the window.
    drives[3].Cylinders = 40;
    SaveDriveSettings(host, 3, drives[3]);
    drives[3].Cylinders = 50;
    props.DriveIndex = 3;
    WhenModal([&](QWidget* w) {
        EXPECT_EQ(Shows(w, "txtCylinders"), "50");
        QTest::mouseClick(Find<QPushButton>(w, "cmdLoadDefault"), Qt::LeftButton);
        EXPECT_EQ(Shows(w, "txtCylinders"), "40");
        QTest::mouseClick(Find<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(ShowDrivePropsDialog(props, nullptr), -1);
    // Loading the defaults writes the drive record at once, and the later Cancel does not bring
    // the 50 back.
    EXPECT_EQ(drives[3].Cylinders, 40);
}

TEST_F(DialogsTest, RecordOverPresetButSixteenBitAndBootFromThePreset) {
    DriveRecord& r = drives[1];
    r.DiskFormat = 5;  // SIMhd512
    // These values differ from those of preset 5, so the window shows which source wins: the
    // geometry comes from the record, the 16-bit box and the boot values from the preset.
    r.Cylinders = 300, r.Heads = 1, r.SectorsPerTrack = 26, r.NumberOfTrack0 = 0, r.NumberOfSystemTrack = 0;
    boot.BootLoadAddress = 0x4000;
    props.DriveIndex = 1;
    WhenModal([&](QWidget* w) {
        EXPECT_TRUE(Find<QCheckBox>(w, "chk16bit")->isChecked());
        EXPECT_EQ(Shows(w, "txtCylinders"), "300");
        EXPECT_EQ(Shows(w, "txtBootLoadAddress"), "0");
        EXPECT_EQ(Shows(w, "comboDiskFormat"), "SIMhd512");
        // A preset picked from the list, then an edit back to "Custom".
        auto* presets = Find<QComboBox>(w, "comboDiskFormat");
        presets->setCurrentIndex(2);
        // Setting the index from code does not send the activated signal, which Qt keeps for
        // choices by the user, so the test sends it.
        emit presets->activated(2);
        EXPECT_EQ(Shows(w, "lblFormatName"), "IBM3740");
        EXPECT_FALSE(Find<QCheckBox>(w, "chk16bit")->isChecked());
        EXPECT_EQ(Shows(w, "txtBootSector"), "1");
        EXPECT_EQ(Find<QLineEdit>(w, "txtDiskPreAmble")->palette().color(QPalette::Base), QColor(192, 255, 255));
        // Ticking the box brings the preamble fields into use, so they lose the pale colour. It
        // also changes the format, so the name goes back to "Custom".
        QTest::mouseClick(Find<QCheckBox>(w, "chkUsePrePost"), Qt::LeftButton);
        EXPECT_EQ(Shows(w, "lblFormatName"), "Custom");
        EXPECT_NE(Find<QLineEdit>(w, "txtDiskPreAmble")->palette().color(QPalette::Base), QColor(192, 255, 255));
        QTest::keyClick(w, Qt::Key_Return);  // OK is the default button
    });
    EXPECT_EQ(ShowDrivePropsDialog(props, nullptr), 1);
    EXPECT_TRUE(drives[1].UsePrePost);
    // The boot sector of the IBM3740 preset is still stored by OK, although the format has become
    // "Custom" since.
    EXPECT_EQ(boot.BootSector, 1u);
}

TEST_F(DialogsTest, NewDiskDialogWritesARawImageAndTakesTheTemplateSize) {
    QtDrivePropsPresenter presenter(nullptr);
    NewDiskModel dlg(drives, props, presenter, host, &files);
    WhenModal([&](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Create New Disk");
        EXPECT_EQ(Shows(w, "txtDiskSize"), "1440k");
        EXPECT_EQ(Shows(w, "lblDiskSize"), "1474560");
        EXPECT_EQ(Shows(w, "lblFillByte"), "229");
        // The template's size through its properties dialog.
        WhenModal([&](QWidget* p) {
            EXPECT_EQ(p->windowTitle(), "Drives Properties - New Disk Image");
            auto* presets = Find<QComboBox>(p, "comboDiskFormat");
            presets->setCurrentIndex(2);
            emit presets->activated(2);
            QTest::mouseClick(Find<QPushButton>(p, "cmdOK"), Qt::LeftButton);
        });
        QTest::mouseClick(Find<QPushButton>(w, "cmdDiskSize"), Qt::LeftButton);
        EXPECT_EQ(Shows(w, "txtDiskSize"), "256256");
        Type(w, "txtFillByte", "256");
        EXPECT_EQ(Find<QLineEdit>(w, "txtFillByte")->palette().color(QPalette::Text), QColor(255, 0, 0));
        QTest::mouseClick(Find<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_EQ(BoxTitles(), std::vector<std::string>{"Error in Input"});
        Type(w, "txtFillByte", "0");
        // The earlier refused OK did not ask for a file name, so this one answer is enough for the
        // whole test.
        dialogs.Answers.push_back(dir.File("new.img"));
        QTest::mouseClick(Find<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    });
    ShowNewDiskDialog(dlg, nullptr);
    EXPECT_EQ(dir.Read("new.img"), std::vector<uint8_t>(256256, 0));
    // "none" is returned only if nothing was stored, so any other value shows that closing the
    // window saved its place.
    EXPECT_EQ(host.ReadSetting("NewDisk", "Top", "none") != "none", true);
}

TEST_F(DialogsTest, ClosingTheNewDiskWindowWhileWritingCancels) {
    QtDrivePropsPresenter presenter(nullptr);
    NewDiskModel dlg(drives, props, presenter, host, &files);
    // Yields come without a wait between them, so the second one arrives long before the 64 MB are
    // written.
    dlg.YieldInterval = std::chrono::milliseconds(0);
    dir.Write("old.img", {9});
    int yields = 0;
    QWidget* window = nullptr;
    host.OnYield = [&] {
        // The writer keeps the event loop busy, so pending events are handled here to let the
        // window keep up with the model.
        QApplication::processEvents();
        if (++yields == 2) {
            EXPECT_FALSE(Find<QPushButton>(window, "cmdOK")->isEnabled());
            EXPECT_GT(Find<QProgressBar>(window, "ProgressBar1")->value(), 0);
            // While an image is being written, closing the window only asks the writer to stop, so
            // the window must still be there afterwards.
            window->close();
            EXPECT_TRUE(window->isVisible());
        }
    };
    WhenModal([&](QWidget* w) {
        window = w;
        Type(w, "txtDiskSize", "64m");
        dialogs.Answers.push_back(dir.File("old.img"));
        QTest::mouseClick(Find<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Shows(w, "lblCount"), "");
        EXPECT_TRUE(Find<QPushButton>(w, "cmdOK")->isEnabled());
        // The write is over by now, so this close really ends the dialog and lets
        // ShowNewDiskDialog return.
        host.OnYield = nullptr;
        w->close();
    });
    ShowNewDiskDialog(dlg, nullptr);
    EXPECT_EQ(yields, 2);
    EXPECT_EQ(dir.Read("old.img"), std::vector<uint8_t>{9});
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.img"});
}

TEST_F(DialogsTest, TheImdPromptsYesShowsTheFormatOfTheImage) {
    auto img = std::make_shared<ImdFile>();
    // One track of 26 sectors with mode 0 and size code 0, then 76 tracks of 9 sectors with mode 5
    // and size code 2. The two layouts make the format heterogeneous, and the larger group gives
    // the data zone.
    img->ProcessIMDfile(ImdBytes("test", ImdRuns({{1, 0, 26, 0}, {76, 5, 9, 2}})));
    drives[2].IMDFile = img;
    drives[2].IsIMD = true;
    drives[2].DiskFormatName = "Before";
    DiskFormatWindows windows(drives, boot, host, files, nullptr);
    WhenModal([&](QWidget* w) {
        EXPECT_TRUE(Shown(w, "frameIMD"));
        EXPECT_EQ(Shows(w, "lblFormatName"), "Set by IMD file");
        EXPECT_EQ(Shows(w, "comboHomoHetero"), "Heterogeneous");
        EXPECT_EQ(Shows(w, "txtSectorsPerTrack"), "9");
        EXPECT_EQ(Shows(w, "comboDiskKind"), "250khz");
        QTest::mouseClick(Find<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
    });
    // The window opens with the format of the image already filled in, but the drive record
    // changes only on OK, so after the Cancel it still has its old name.
    EXPECT_EQ(windows.ShowDrivePropsFromIMD(2), -1);
    EXPECT_EQ(drives[2].DiskFormatName, "Before");
    // Opened the usual way, the window starts from the drive record, and the format of the image
    // comes in only with the button.
    WhenModal([&](QWidget* w) {
        EXPECT_EQ(Shows(w, "lblFormatName"), "Before");
        QTest::mouseClick(Find<QPushButton>(w, "cmdIMD"), Qt::LeftButton);
        EXPECT_EQ(Shows(w, "lblFormatName"), "Set by IMD file");
        QTest::mouseClick(Find<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    });
    EXPECT_EQ(windows.ShowDriveProps(2), 2);
    EXPECT_EQ(drives[2].SectorsPerTrack, 9);
    // Size code 2 is 128 doubled twice, which is 512.
    EXPECT_EQ(drives[2].PhySecSize, 512);
}

}  // namespace
}  // namespace navo::testing
