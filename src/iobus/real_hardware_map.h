#pragma once
// The real-hardware port map: each of the 256 ports answers as a set of emulated S-100
// boards has it: the MIO board (serial port, two parallel ports, control and status, the
// cassette interface), the 16/64FDC board, the TUART, the PRI printer port, the 4PIO
// board's four parallel port pairs, a bank-select port, and the register ports of the
// Intellec MDS, DSfdc1 and FIF disk controllers. Board ports reach devices only through
// the device layer, by the device numbers of the board wiring.

#include <cstdint>

#include "core/machine.h"
#include "iobus/cassette_ports.h"
#include "iobus/dsfdc1_ports.h"
#include "iobus/fif_ports.h"
#include "iobus/intellec_fdc_ports.h"
#include "iobus/board_ports.h"
#include "iobus/fdc16_board_ports.h"
#include "iobus/io_settings.h"
#include "iobus/tuart_board.h"

namespace navo {

class DeviceLayer;
class InputWait;
class PortRouter;

class RealHardwareMap : public BoardPorts {
public:
    // `boards` holds the device numbers of the board ports, read from the settings.
    RealHardwareMap(Machine& m, PortRouter& router, DeviceLayer& devices, const BoardSettings& boards,
                    InputWait& wait);
    RealHardwareMap(const RealHardwareMap&) = delete;
    RealHardwareMap& operator=(const RealHardwareMap&) = delete;

    uint8_t RealHardIn(uint8_t port) override;
    void RealHardOut(uint8_t port, uint8_t& value) override;

    void LoadTUARTSettings() override { TUARTBoard.LoadTUARTSettings(); }
    void SaveTUARTSettings() override { TUARTBoard.SaveTUARTSettings(); }
    void LoadTUARTInterrupts() override { TUARTBoard.LoadTUARTInterrupts(); }
    void SaveTUARTInterrupts() override { TUARTBoard.SaveTUARTInterrupts(); }
    void ResetMIOBoard() override { MIOControl = 0x00; }
    void ResetPIOBoards() override;
    void ResetTUART() override { TUARTBoard.Reset(); }

    uint8_t MIOControl = 0x00;        // written by OUT 3
    uint8_t MIOStatus = 0x00;         // composed by the last IN 3
    uint8_t PIOInReadyValue = 0x80;   // what a 4PIO status port reads while its device is ready
    uint8_t PIOOutReadyValue = 0x80;

    TUART TUARTBoard;

    // Boards of other parts, attached by the assembled machine; null = an absent board.
    Fdc16BoardPorts* FDC16 = nullptr;
    IntellecFdcPorts* IntelFDC0 = nullptr;
    IntellecFdcPorts* IntelFDC1 = nullptr;
    DSfdc1Ports* DSfdc1 = nullptr;
    FifPorts* FIF0 = nullptr;
    CassettePorts* Cassette = nullptr;  // null: no tape (its ports answer as absent)

private:
    uint8_t ComposeMIOStatus();
    bool CassetteShown() const;
    // A byte to or from the tape, counted as the guest's work.
    uint8_t CassetteIn() {
        m_.NoteDeviceWork();
        return Cassette->InputByte();
    }
    void CassetteOut(uint8_t& value) {
        m_.NoteDeviceWork();
        Cassette->OutPutByte(value);
    }
    uint8_t PIOIn(uint8_t port);
    uint8_t UnusedPortValue() const;

    Machine& m_;
    PortRouter& router_;
    DeviceLayer& devices_;
    const BoardSettings& boards_;
};

}  // namespace navo
