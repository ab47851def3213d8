// The disk report window: what a failed disk command (or, in disk debug mode, every
// command) did, decoded, with the question whether to go on. Shown modally; the machine
// does not advance while it is open.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "disks/disk_report.h"

namespace navo {

class DialogDiskReport : public QDialog {
    Q_OBJECT
public:
    explicit DialogDiskReport(QWidget* parent = nullptr);

    // Fills the window from the report and shows it modally; the pressed button's answer,
    // or AnswerNone when the window was closed without one.
    int16_t ShowDiskReport(const DiskReportContent& content);

    QPushButton* Button(int index) const { return cmdButton_[static_cast<std::size_t>(index)]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ButtonClicked(int index);
    void PlaceButtons();

    QLabel* lblMsg_;
    QLabel* lblDriveInfo_;
    QLabel* lblRequestInfo_;
    QLabel* lblFileInfo_;
    QLabel* lblQuestion_;
    QLabel* lblComments_;
    QWidget* buttonRow_;
    std::array<QPushButton*, 6> cmdButton_{};
    int shownButtons_ = 0;
    int16_t answer_ = AnswerNone;
};

// The report view of the program: a fresh window per report, over the main window.
class QtDiskReport : public DiskReportView {
public:
    explicit QtDiskReport(QWidget* parent) : parent_(parent) {}
    int16_t ShowDiskReport(const DiskReportContent& content) override;

private:
    QWidget* parent_;
};

}  // namespace navo
