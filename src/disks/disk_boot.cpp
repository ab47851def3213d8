#include "disks/disk_boot.h"

#include <algorithm>
#include <functional>

#include "disks/disk_system.h"
#include "disks/disk_texts.h"

namespace navo {

namespace {

constexpr uint8_t kRead = 1;

void AskTrackZero(DiskSystem& disks, uint32_t sector) {
    NdiRequest& rq = disks.Request;
    rq.Drive = 1;
    rq.Track = 0;
    rq.Sector = static_cast<int32_t>(sector);
    rq.Clock = 0;
    rq.Density = 0;
}

// A raw image's sector that is not wholly in its file: what lies past the end read as
// zeros (as every read there does), so the sector holds no whole boot loader (an empty
// image, or one cut short before or inside the sector).
bool NotWhollyInTheImage(DiskSystem& disks) {
    if (disks.Drives[kFirstDrive].IsIMD) return false;
    const int64_t size = disks.Files[kFirstDrive].Size();
    return size >= 0 && disks.ImageOffset + static_cast<int64_t>(disks.SectorReadBuffer.size()) > size;
}

// A boot sector whose bytes are all one value holds no loader: a blank disk (E5h), an
// image made of zeros (truncate, dd from /dev/zero) or an erased one (FFh), which would
// run NOPs or RST 38h for ever. A sector that begins with four E5h bytes is a blank one
// too.
bool Blank(const std::vector<uint8_t>& sector) {
    if (sector.size() >= 4 && sector[0] == 0xE5 && sector[1] == 0xE5 && sector[2] == 0xE5 && sector[3] == 0xE5)
        return true;
    return std::ranges::adjacent_find(sector, std::ranges::not_equal_to{}) == sector.end();
}

}  // namespace

int32_t BootSectorSize(const DiskSystem& disks) {
    const DriveRecord& a = disks.Drives[kFirstDrive];
    return a.Zoned() && a.NumberOfTrack0 > 0 ? a.LogSecSizeTrack0 : a.LogSecSize;
}

int32_t MaxBootSector(const DiskSystem& disks) {
    const DriveRecord& a = disks.Drives[kFirstDrive];
    return a.Zoned() ? a.SectorsPerTrack0 : a.SectorsPerTrack;
}

BootOutcome BootDriveA(Machine& m, DiskSystem& disks, const BootValues& boot,
                       const std::function<void()>& resetMachine) {
    const int64_t size = BootSectorSize(disks);
    m.Run.Running = false;

    AskTrackZero(disks, boot.BootSector);
    if (disks.DiskCommand(kRead, false, false) != NdiOk)
        return {BootResult::ReadFailed, std::string(texts::kBootReadFailed) + std::to_string(boot.BootSector) +
                                            std::string(texts::kBootOfDriveA)};
    if (Blank(disks.SectorReadBuffer) || NotWhollyInTheImage(disks))
        return {BootResult::NotBootable, std::string(texts::kBootSector) + std::to_string(boot.BootSector) +
                                             std::string(texts::kBootNotBootable) + "\r\n" +
                                             disks.Drives[kFirstDrive].ImagePath};

    resetMachine();
    disks.Controllers->BootHomeDrives();
    m.Mem.SetLowerBank(boot.BootBank);
    m.Mem.SetBankSelect(BitMask(boot.BootBank));

    AskTrackZero(disks, boot.BootSector);
    disks.Request.DMABank = boot.BootBank;
    int64_t address = boot.BootLoadAddress;
    const bool debug = disks.Options.DiskDebugMode;
    disks.Options.DiskDebugMode = false;
    for (uint32_t i = 1; i <= boot.BootLength && address <= 0xFFFF; ++i) {
        disks.Request.DMAAddress = static_cast<int32_t>(address);
        if (disks.DiskCommand(kRead, true, false) != NdiOk) break;
        ++disks.Request.Sector;
        address += size;
    }
    disks.Request.DMABank = 255;
    disks.Options.DiskDebugMode = debug;

    if (disks.Request.Status0 != NdiOk) return {BootResult::LoadFailed, std::string(texts::kBootUnable)};
    m.Cpu.RegPC = boot.BootExecAddress & 0xFFFF;
    return {};
}

}  // namespace navo
