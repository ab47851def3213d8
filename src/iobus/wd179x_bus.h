#pragma once
// The WD179x controller and the board flag bytes as the 16/64FDC board's ports reach them.
// Register values cross here as the controller holds them; the board applies the data
// bus inversion (WDFlip) on its side.

#include <cstdint>

namespace navo {

class Wd179xBus {
public:
    virtual ~Wd179xBus() = default;
    // The status register: a poll during a transfer counts down (and abandons the
    // transfer when none is left), then the not-ready bit is brought up to date.
    virtual uint8_t ReadStatusRegister() = 0;
    // Stores the command register and executes it.
    virtual void WriteCommandRegister(uint8_t command) = 0;
    virtual uint8_t TrackRegister() const = 0;
    virtual void SetTrackRegister(uint8_t value) = 0;
    virtual uint8_t SectorRegister() const = 0;
    virtual void SetSectorRegister(uint8_t value) = 0;
    // The next byte of a transfer, or the last byte written when none runs.
    virtual uint8_t ReadDataRegister() = 0;
    // Stores the byte and feeds a running sector write or Write Track.
    virtual void WriteDataRegister(uint8_t value) = 0;
    // Flag byte 4 with the same poll rule as the status register, on its own counter.
    virtual uint8_t ReadFlagsByte4() = 0;
    // The eight board flag bytes.
    virtual uint8_t FlagByte(int index) const = 0;
    virtual void SetFlagByte(int index, uint8_t value) = 0;
    // The board's drive-control registers.
    virtual void SelectSide(uint8_t side) = 0;          // 0 or 1
    virtual void SelectDensity(uint8_t density) = 0;    // 1 single, 2 double
    virtual void SelectKind(uint8_t kind) = 0;          // 2 8 inch, 3 5 inch
    virtual void SelectDrive(int drive) = 0;            // 1 to 4
    virtual int SelectedDrive() const = 0;
    // The board's restore line: the selected drive's head to cylinder 0, without a command.
    virtual void HomeSelectedDrive() = 0;
    virtual void WDReset() = 0;
};

}  // namespace navo
