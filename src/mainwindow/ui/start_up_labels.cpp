#include "mainwindow/ui/start_up_labels.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "core/util/number_format.h"

namespace navo {

namespace {

QString Hex(uint32_t value) { return QString::fromStdString(HexPlain(static_cast<int32_t>(value))); }

QLabel* ValueLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(40);
    return label;
}

}  // namespace

StartUpLabels::StartUpLabels(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("startUpLabels"));
    lblBootSector_ = ValueLabel("lblBootSector");
    lblBootBank_ = ValueLabel("lblBootBank");
    lblBootLoadAddress_ = ValueLabel("lblBootLoadAddress");
    lblBootExecAddress_ = ValueLabel("lblBootExecAddress");
    lblResetAddress_ = ValueLabel("lblResetAddress");
    lblResetBank_ = ValueLabel("lblResetBank");
    lblCommonStart_ = ValueLabel("lblCommonStart");
    lblCommonEnd_ = ValueLabel("lblCommonEnd");

    auto* boot = new QGroupBox(QStringLiteral("Boot"));
    auto* bootRows = new QFormLayout(boot);
    bootRows->addRow(QStringLiteral("Sector"), lblBootSector_);
    bootRows->addRow(QStringLiteral("Bank"), lblBootBank_);
    bootRows->addRow(QStringLiteral("Load"), lblBootLoadAddress_);
    bootRows->addRow(QStringLiteral("Execute"), lblBootExecAddress_);
    auto* reset = new QGroupBox(QStringLiteral("Reset"));
    auto* resetRows = new QFormLayout(reset);
    resetRows->addRow(QStringLiteral("Address"), lblResetAddress_);
    resetRows->addRow(QStringLiteral("Bank"), lblResetBank_);
    auto* common = new QGroupBox(QStringLiteral("Common"));
    auto* commonRows = new QFormLayout(common);
    commonRows->addRow(QStringLiteral("Start"), lblCommonStart_);
    commonRows->addRow(QStringLiteral("Upper Bank Start"), lblCommonEnd_);

    auto* all = new QHBoxLayout(this);
    all->addWidget(boot);
    all->addWidget(reset, 0, Qt::AlignTop);
    all->addWidget(common, 0, Qt::AlignTop);
    all->addStretch();
}

void StartUpLabels::SetBootLabels(uint32_t sector, uint8_t bank, uint32_t loadAddress, uint32_t execAddress) {
    lblBootSector_->setText(Hex(sector));
    lblBootBank_->setText(Hex(bank));
    lblBootLoadAddress_->setText(Hex(loadAddress));
    lblBootExecAddress_->setText(Hex(execAddress));
}

void StartUpLabels::SetResetLabels(uint32_t address, uint8_t bank) {
    lblResetAddress_->setText(Hex(address));
    lblResetBank_->setText(Hex(bank));
}

void StartUpLabels::SetCommonStart(uint8_t page) { lblCommonStart_->setText(Hex(page)); }

void StartUpLabels::SetCommonEnd(uint8_t page) { lblCommonEnd_->setText(Hex(page)); }

}  // namespace navo
