#pragma once
// The disk side with the 16/64FDC board and its WD179x attached, an 8-inch single-sided
// single-density drive A: (77 cylinders of 26 sectors of 128 bytes), and the board's ports.

#include <cstdlib>
#include <string>
#include <vector>

#include "disk_fixture.h"
#include "disks/floppy_controllers.h"

namespace navo::testing {

inline constexpr int kCylinders = 77;
inline constexpr int kSectors = 26;
inline constexpr std::size_t kTrackBytes = kSectors * 128;
inline constexpr std::size_t kSsSdSize = kCylinders * kTrackBytes;

inline void SetSsSdGeometry(DriveRecord& r) {
    r.Cylinders = kCylinders;
    r.Heads = 1;
    r.SectorsPerTrack = r.SectorsPerTrack0 = r.SectorsPerSystemTrack = kSectors;
    r.LogSecSize = r.LogSecSizeTrack0 = r.LogSecSizeSystemTrack = 128;
    r.PhySecSize = r.PhySecSizeT0 = r.PhySecSizeSYS = 128;
}

class FloppyTest : public DiskTest {
protected:
    FloppyTest() : floppies(m, io, disks), wd(floppies.WD), board(floppies.FDC16) {
        disks.AttachControllers(&floppies);
        disks.WdReport = &wd;
        m.AttachDiskClock(&wd);
        disks.Options.DisplayDiskErrMsg = false;
        for (int d = 1; d <= 4; ++d) SetSsSdGeometry(disks.Drives[d]);
        floppies.ResetFDC16Board();
    }
    ~FloppyTest() override {
        disks.AttachControllers(nullptr);
        disks.WdReport = nullptr;
        m.AttachDiskClock(nullptr);
    }

    void Out(uint8_t port, uint8_t v) { board.FDC16Out(port, v); }
    uint8_t In(uint8_t port) { return board.FDC16In(port); }
    // The command, then the status as the guest reads it.
    uint8_t Command(uint8_t c) {
        Out(8, c);
        return wd.Regs.Status;
    }
    // Reads the data register while DRQ shows in status; gives the bytes.
    std::vector<uint8_t> ReadWhileDrq(std::size_t limit = 100000) {
        std::vector<uint8_t> got;
        while ((In(8) & 0x02) != 0 && got.size() < limit) got.push_back(In(11));
        return got;
    }
    bool Intrq() const { return Pending(io.Assignments.WDInterrupt); }
    std::vector<uint8_t> SectorOf(const std::vector<uint8_t>& image, int cylinder, int sector) const {
        const auto at = image.begin() + static_cast<std::ptrdiff_t>(cylinder * kTrackBytes + (sector - 1) * 128);
        return {at, at + 128};
    }

    FloppyControllers floppies;
    Wd179x& wd;
    Fdc16Board& board;
};

}  // namespace navo::testing
