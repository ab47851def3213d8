/*
 * Shows one disk report as a modal window and returns the answer of the button pressed. The
 * constructor builds all labels and six hidden buttons; ShowDiskReport fills in and shows what the
 * report needs, then blocks in exec() until ButtonClicked or a plain close ends it. The labels sit
 * in a layout, but the buttons are placed by hand from the row's width, so PlaceButtons must run
 * whenever that width or the number of buttons changes.
 */
#include "disks/ui/dialog_disk_report.h"

#include <QFont>
#include <QVBoxLayout>

namespace navo {

namespace {

constexpr int kButtonWidth = 90;

QLabel* MakeLabel(const char* name, const char* designText, QWidget* parent) {
    auto* label = new QLabel(QString::fromLatin1(designText), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// An absent text hides its label, so the layout closes the gap; a present but empty text still
// shows the label.
void ShowLine(QLabel* label, const std::optional<std::string>& text) {
    label->setVisible(text.has_value());
    if (text) label->setText(QString::fromStdString(*text));
}

}  // namespace

DialogDiskReport::DialogDiskReport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DialogDiskReport"));
    setWindowTitle(QStringLiteral("Disk Report"));
    setModal(true);
    lblMsg_ = MakeLabel("lblMsg", "", this);
    QFont bold = lblMsg_->font();
    bold.setBold(true);
    lblMsg_->setFont(bold);
    lblDriveInfo_ = MakeLabel("lblDriveInfo", "Drive Info", this);
    lblRequestInfo_ = MakeLabel("lblRequestInfo", "Rq Info", this);
    lblFileInfo_ = MakeLabel("lblFileInfo", "File Info", this);
    lblQuestion_ = MakeLabel("lblQuestion", "", this);
    lblComments_ = MakeLabel("lblComments", "", this);

    buttonRow_ = new QWidget(this);
    buttonRow_->setObjectName(QStringLiteral("fraButtons"));
    for (int i = 0; i < static_cast<int>(cmdButton_.size()); ++i) {
        auto* b = new QPushButton(buttonRow_);
        b->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        b->setFixedWidth(kButtonWidth);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { ButtonClicked(i); });
        cmdButton_[static_cast<std::size_t>(i)] = b;
    }
    // The buttons are in no layout, so the row has no height of its own. The 8 pixels leave 4
    // above, where PlaceButtons puts the buttons, and 4 below.
    buttonRow_->setMinimumHeight(cmdButton_[0]->sizeHint().height() + 8);

    auto* all = new QVBoxLayout(this);
    for (QLabel* l : {lblMsg_, lblDriveInfo_, lblRequestInfo_, lblFileInfo_, lblQuestion_, lblComments_})
        all->addWidget(l);
    all->addWidget(buttonRow_);
    setMinimumWidth(460);
}

int16_t DialogDiskReport::ShowDiskReport(const DiskReportContent& c) {
    for (QPushButton* b : cmdButton_) b->hide();
    lblComments_->hide();
    setWindowTitle(QString::fromStdString(c.Caption));
    lblMsg_->setText(QString::fromStdString(c.Message));
    ShowLine(lblDriveInfo_, c.DriveInfo);
    ShowLine(lblRequestInfo_, c.RequestInfo);
    ShowLine(lblFileInfo_, c.FileInfo);
    ShowLine(lblQuestion_, c.Question);
    ShowLine(lblComments_, c.Comments);
    // Captions beyond the sixth are dropped, as there is no button to carry them.
    shownButtons_ = static_cast<int>(std::min(c.Buttons.size(), cmdButton_.size()));
    for (int i = 0; i < shownButtons_; ++i) {
        cmdButton_[static_cast<std::size_t>(i)]->setText(QString::fromStdString(c.Buttons[static_cast<std::size_t>(i)]));
        cmdButton_[static_cast<std::size_t>(i)]->show();
    }
    if (shownButtons_ > 0) cmdButton_[0]->setDefault(true);
    // Cleared before exec(), so closing the window without a button cannot return an earlier
    // answer.
    answer_ = AnswerNone;
    adjustSize();
    // Needed besides resizeEvent: if adjustSize() leaves the size as it was, no resize arrives to
    // place a new set of buttons.
    PlaceButtons();
    exec();
    return answer_;
}

// The answer follows from the caption, not from the index, so a report may order its buttons
// freely. A caption that has no answer still closes the window and leaves AnswerNone.
void DialogDiskReport::ButtonClicked(int index) {
    const int16_t answer =
        ReportAnswerOfCaption(cmdButton_[static_cast<std::size_t>(index)]->text().toStdString());
    if (answer != AnswerNone) answer_ = answer;
    hide();
    done(QDialog::Accepted);
}

void DialogDiskReport::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceButtons();
}

// Each shown button centred in its column of the row's width.
void DialogDiskReport::PlaceButtons() {
    const float inner = static_cast<float>(buttonRow_->width());
    for (int i = 0; i < shownButtons_; ++i) {
        const float left = ReportButtonLeft(i + 1, shownButtons_, inner, kButtonWidth);
        cmdButton_[static_cast<std::size_t>(i)]->move(static_cast<int>(left), 4);
    }
}

int16_t QtDiskReport::ShowDiskReport(const DiskReportContent& content) {
    DialogDiskReport dialog(parent_);
    return dialog.ShowDiskReport(content);
}

}  // namespace navo
