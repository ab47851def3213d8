// The main window's start-up values: the boot sector, bank, load and execute addresses,
// the reset address and bank, and the common start and upper bank start pages, each in
// hexadecimal without leading zeros.
#pragma once

#include <QLabel>
#include <QWidget>
#include <cstdint>

namespace navo {

class StartUpLabels : public QWidget {
    Q_OBJECT
public:
    explicit StartUpLabels(QWidget* parent = nullptr);

    void SetBootLabels(uint32_t sector, uint8_t bank, uint32_t loadAddress, uint32_t execAddress);
    void SetResetLabels(uint32_t address, uint8_t bank);
    void SetCommonStart(uint8_t page);
    void SetCommonEnd(uint8_t page);

private:
    QLabel* lblBootSector_;
    QLabel* lblBootBank_;
    QLabel* lblBootLoadAddress_;
    QLabel* lblBootExecAddress_;
    QLabel* lblResetAddress_;
    QLabel* lblResetBank_;
    QLabel* lblCommonStart_;
    QLabel* lblCommonEnd_;
};

}  // namespace navo
