// The front panel's controls and their places.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "mainwindow/main_texts.h"
#include "mainwindow/run_button_text.h"
#include "mainwindow/throttle.h"
#include "mainwindow/ui/front_panel.h"
#include "mainwindow/ui/panel_colours.h"

namespace navo {

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A vertical bar whose position `top` is at the top. A scroll bar's smallest value is at
// its top, and its arrows, trough and wheel move the handle the way they point; so the
// bar holds the negated position, and every control keeps its native direction.
QScrollBar* VerticalBar(const char* name, int top, int bottom, int small, int large, const QString& tip) {
    auto* bar = Named(new QScrollBar(Qt::Vertical), name);
    bar->setRange(-top, -bottom);
    bar->setSingleStep(small);
    bar->setPageStep(large);
    bar->setMinimumHeight(90);
    bar->setToolTip(tip);
    return bar;
}

}  // namespace

void FrontPanelWidget::BuildControls() {
    cmdStep_ = Named(new QPushButton(QString::fromLatin1(RunButtonText(RunButton::Run))), "cmdStep");
    chkStep_ = Named(new QCheckBox(QStringLiteral("Single Step")), "chkStep");
    txtStepCount_ = Named(new QLineEdit(QStringLiteral("1")), "txtStepCount");
    txtStepCount_->setMaximumWidth(70);
    txtStepCount_->setToolTip(QStringLiteral("Instructions per step"));
    chkTrace_ = Named(new QCheckBox(QStringLiteral("Trace")), "chkTrace");
    chkDisableIRQ_ = Named(new QCheckBox(QStringLiteral("dirq")), "chkDisableIRQ");
    chkDisableIRQ_->setToolTip(QStringLiteral("Accept no NMI and no maskable interrupt"));
    cmdGo_ = Named(new QPushButton(QStringLiteral("GoTo")), "cmdGo");
    txtExecutionAddress_ = Named(new QLineEdit(QStringLiteral("0100")), "txtExecutionAddress");
    txtExecutionAddress_->setMaximumWidth(70);
    txtExecutionAddress_->setToolTip(QStringLiteral("Go-to address (hexadecimal)"));
    txtExecutionBank_ = Named(new QLineEdit(QStringLiteral("0")), "txtExecutionBank");
    txtExecutionBank_->setMaximumWidth(30);
    txtExecutionBank_->setToolTip(QStringLiteral("Go-to bank (hexadecimal)"));
    cmdReset_ = Named(new QPushButton(QStringLiteral("Reset")), "cmdReset");
    cmdResetEmu_ = Named(new QPushButton(QStringLiteral("Reset Emu")), "cmdResetEmu");
    cmdBoot_ = Named(new QPushButton(QStringLiteral("Boot")), "cmdBoot");
    cmdBoot_->setToolTip(QStringLiteral("Boot from drive A:"));
    lblStatus_ = Named(new QLabel, "lblStatus");
    lblStatus_->setFrameShape(QFrame::Panel);
    lblStatus_->setFrameShadow(QFrame::Sunken);
    lblStatus_->setMinimumWidth(260);
    lblStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    vsThrottle_ = VerticalBar("vsThrottle", kThrottleFastest, kThrottleSlowest, 1, 5, QStringLiteral("Throttle"));
    vsThrottle_->setValue(-kThrottleFastest);
    lblFast_ = Named(new ClickLabel(QStringLiteral("Fast")), "lblFast");
    lblFast_->setToolTip(QStringLiteral("Click to switch between fast and slow"));
    lblFast_->setCursor(Qt::PointingHandCursor);
    vsHaltFactor_ = VerticalBar("vsHaltFactor", kHaltFactorMax, 0, 1, 4, QStringLiteral("Halt factor"));
    lblSpeedMHZ_ = Named(new QLabel(QStringLiteral("0")), "lblSpeedMHZ");
    lblSpeedMHZ_->setMinimumWidth(110);
    lblSpeedMHZ_->setToolTip(QStringLiteral("Effective clock rate"));

    frmNMI_ = Named(new QGroupBox(QStringLiteral("NMI")), "frmNMI");
    cmdNMI_ = Named(new ColourButton(Qt::black), "cmdNMI");
    cmdNMI_->setToolTip(QStringLiteral("Raise an NMI"));
    auto* nmiLayout = new QHBoxLayout(frmNMI_);
    nmiLayout->addWidget(cmdNMI_);
    frmSIO_ = Named(new QGroupBox(QStringLiteral("SIOD")), "frmSIO");
    cmdSID_ = Named(new ColourButton(colours::kSidLow), "cmdSID");
    cmdSID_->setToolTip(QStringLiteral("8085 serial input line"));
    shpSOD_ = Named(new Lamp(colours::kLampDark), "shpSOD");
    shpSOD_->setToolTip(QStringLiteral("8085 serial output line"));
    auto* sioLayout = new QHBoxLayout(frmSIO_);
    sioLayout->addWidget(cmdSID_);
    sioLayout->addWidget(shpSOD_);
    frmSIO_->setVisible(false);

    cmdIOWaitCancel_ = Named(new ColourButton(colours::kLampDark), "cmdIOWaitCancel");
    cmdIOWaitCancel_->setToolTip(QStringLiteral("A hand-operated panel waits for input; click to end the wait"));
    cmdZsimIOWaitCancel_ = Named(new ColourButton(colours::kLampDark), "cmdZsimIOWaitCancel");
    cmdZsimIOWaitCancel_->setToolTip(QStringLiteral("The console waits for input; click to end the wait"));
    lblIOWait_ = Named(new QLabel(QStringLiteral("W  I/O")), "lblIOWait");
    lblVersion_ = Named(new QLabel, "lblVersion");
    cmdDummy_ = Named(new QPushButton(QStringLiteral("D")), "cmdDummy");
    // Only a place for the keyboard focus after each panel action: no size, no frame.
    cmdDummy_->setFlat(true);
    cmdDummy_->setFixedSize(0, 0);

    auto* controls = new QGridLayout;
    controls->addWidget(cmdStep_, 0, 0);
    controls->addWidget(chkStep_, 0, 1);
    controls->addWidget(txtStepCount_, 0, 2);
    controls->addWidget(chkTrace_, 0, 3);
    controls->addWidget(chkDisableIRQ_, 0, 4);
    controls->addWidget(cmdGo_, 1, 0);
    auto* gotoFields = new QHBoxLayout;
    gotoFields->addWidget(txtExecutionAddress_);
    gotoFields->addWidget(txtExecutionBank_);
    gotoFields->addStretch();
    controls->addLayout(gotoFields, 1, 1, 1, 2);
    controls->addWidget(cmdReset_, 1, 3);
    controls->addWidget(cmdResetEmu_, 1, 4);
    controls->addWidget(cmdBoot_, 1, 5);
    controls->addWidget(lblStatus_, 2, 0, 1, 6);

    auto* lamps = new QHBoxLayout;
    lamps->addWidget(lblSpeedMHZ_);
    lamps->addWidget(frmNMI_);
    lamps->addWidget(frmSIO_);
    lamps->addStretch();
    lamps->addWidget(lblIOWait_);
    lamps->addWidget(cmdIOWaitCancel_);
    lamps->addWidget(cmdZsimIOWaitCancel_);
    lamps->addStretch();
    lamps->addWidget(lblVersion_);
    lamps->addWidget(cmdDummy_);

    auto* left = new QVBoxLayout;
    left->addLayout(controls);
    left->addLayout(lamps);

    auto* throttle = new QVBoxLayout;
    throttle->addWidget(vsThrottle_, 1, Qt::AlignHCenter);
    throttle->addWidget(lblFast_, 0, Qt::AlignHCenter);
    auto* halt = new QVBoxLayout;
    halt->addWidget(vsHaltFactor_, 1, Qt::AlignHCenter);

    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(throttle);
    all->addLayout(halt);
}

}  // namespace navo
