// The disk report window off screen: lines shown and hidden, buttons in their columns, and
// the answer of the pressed button.

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "disks/ui/dialog_disk_report.h"

namespace navo {
namespace {

// Each test queues a zero-delay timer and then calls ShowDiskReport, which blocks; the timer fires
// inside the dialog's own event loop and closes it, so the call returns an answer to check. The
// report built here leaves the file line unset and is the shared starting point that tests use as
// is or trim.
DiskReportContent ErrorReport() {
    DiskReportContent c;
    c.Caption = "TEST Disk Error";
    c.Message = "Requested Sector - 0 is less than 1 ";
    c.DriveInfo = "Drive A:  Track-0 Sector-0";
    c.RequestInfo = "Request-0x01:Read\r\n Status-0x05:Illegal sector";
    c.Question = "Do you wish to continue recieving Disk Error Messages?";
    c.Comments = "\"Stop\" to STOP Emulator";
    c.Buttons = {"Yes", "No", "Stop"};
    return c;
}

// Presses the button with this caption once the dialog is shown.
void PressLater(DialogDiskReport& d, const QString& caption) {
    // Must be queued before ShowDiskReport. Passing the dialog as context drops the call if the
    // dialog is destroyed first.
    QTimer::singleShot(0, &d, [&d, caption] {
        for (int i = 0; i < 6; ++i)
            if (d.Button(i)->isVisible() && d.Button(i)->text() == caption) d.Button(i)->click();
    });
}

TEST(DialogDiskReportTest, ShowsTheLinesAndAnswersTheButton) {
    DialogDiskReport d;
    PressLater(d, "Stop");
    EXPECT_EQ(d.ShowDiskReport(ErrorReport()), AnswerStop);
    EXPECT_EQ(d.windowTitle(), "TEST Disk Error");
    EXPECT_EQ(d.findChild<QLabel*>("lblMsg")->text(), "Requested Sector - 0 is less than 1 ");
    // The dialog is closed by now, so isVisible() would be false for everything; isVisibleTo tells
    // whether the line itself was hidden.
    EXPECT_FALSE(d.findChild<QLabel*>("lblFileInfo")->isVisibleTo(&d));
    EXPECT_TRUE(d.findChild<QLabel*>("lblComments")->isVisibleTo(&d));
    EXPECT_FALSE(d.Button(3)->isVisibleTo(&d));

    // Reusing the dialog checks that a shorter report hides lines and a third button the first one
    // showed.
    DiskReportContent notice = ErrorReport();
    notice.Buttons = {"Continue", "Stop"};
    notice.Comments.reset();
    notice.DriveInfo.reset();
    PressLater(d, "Continue");
    EXPECT_EQ(d.ShowDiskReport(notice), AnswerOk);
    EXPECT_FALSE(d.findChild<QLabel*>("lblDriveInfo")->isVisibleTo(&d));
    EXPECT_FALSE(d.findChild<QLabel*>("lblComments")->isVisibleTo(&d));
    EXPECT_FALSE(d.Button(2)->isVisibleTo(&d));
}

TEST(DialogDiskReportTest, ButtonsAreCentredInEqualColumns) {
    DialogDiskReport d;
    QTimer::singleShot(0, &d, [&d] {
        const QWidget* row = d.Button(0)->parentWidget();
        for (int k = 0; k < 3; ++k) {
            const QPushButton* b = d.Button(k);
            const double centre = b->x() + b->width() / 2.0;
            // Centres fall at 1/6, 3/6 and 5/6 of the row: 100, 300 and 500 for a width of 600.
            EXPECT_NEAR(centre, row->width() * (2 * k + 1) / 6.0, 1.0) << k;
        }
        // Without this click ShowDiskReport would not return.
        d.Button(1)->click();
    });
    EXPECT_EQ(d.ShowDiskReport(ErrorReport()), AnswerNo);
}

TEST(DialogDiskReportTest, ClosingWithoutAButtonGivesNoAnswer) {
    DialogDiskReport d;
    QTimer::singleShot(0, &d, [&d] { d.reject(); });
    EXPECT_EQ(d.ShowDiskReport(ErrorReport()), AnswerNone);
}

}  // namespace
}  // namespace navo
