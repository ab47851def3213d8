#include "disks/drive_record.h"

#include "core/settings_values.h"
#include "core/util/number_format.h"
#include "disks/disk_format_names.h"

namespace navo {

namespace {

constexpr std::string_view kSection = "Drives";

class DriveKeys {
public:
    DriveKeys(Platform& host, int drive) : s_(host), drive_(drive) {}

    template <typename T>
    T Number(std::string_view field, T defaultValue) {
        return s_.Decimal<T>(kSection, DriveSettingsKey(drive_, field), defaultValue);
    }
    bool Bool(std::string_view field, bool defaultValue) {
        return s_.Bool(kSection, DriveSettingsKey(drive_, field), defaultValue);
    }
    std::string Text(std::string_view field) { return s_.Text(kSection, DriveSettingsKey(drive_, field), ""); }

    void Write(std::string_view field, int64_t value) { s_.WriteDecimal(kSection, DriveSettingsKey(drive_, field), value); }
    void WriteBool(std::string_view field, bool value) { s_.WriteBool(kSection, DriveSettingsKey(drive_, field), value); }
    void WriteText(std::string_view field, std::string_view value) {
        s_.WriteText(kSection, DriveSettingsKey(drive_, field), value);
    }

private:
    SettingsAccess s_;
    int drive_;
};

}  // namespace

void InitSectorTables(DriveRecord& r) {
    for (int i = 0; i < 256; ++i) {
        r.SectorMap[i] = static_cast<uint8_t>(i);
        r.SectorMapT0[i] = static_cast<uint8_t>(i);
        r.SectorMapSys[i] = static_cast<uint8_t>(i);
    }
}

std::string DriveSettingsKey(int drive, std::string_view field) {
    return "Drive" + HexPlain(drive) + std::string(field);
}

void GetDriveSettings(Platform& host, int drive, DriveRecord& r) {
    DriveKeys k(host, drive);
    r.DiskFormat = k.Number<int16_t>("DiskFormat", 0);
    r.DiskFormatName = k.Text("DiskFormatName");
    if (r.DiskFormatName.empty()) r.DiskFormatName = DiskFormatName(r.DiskFormat);
    r.Kind = k.Number<int16_t>("Kind", 0);
    r.KindT0 = k.Number<int16_t>("KindT0", 0);
    r.KindSYS = k.Number<int16_t>("KindSYS", 0);
    r.Cylinders = k.Number<int32_t>("Cylinders", 80);
    r.Heads = k.Number<int16_t>("Heads", 2);
    r.LogSecSize = k.Number<int16_t>("LogSecSize", 128);
    r.LogSecSizeTrack0 = k.Number<int16_t>("LogSecSizeTrack0", r.LogSecSize);
    r.LogSecSizeSystemTrack = k.Number<int16_t>("LogSecSizeSystemTrack", r.LogSecSize);
    r.PhySecSize = k.Number<int16_t>("PhySecSize", 128);
    r.PhySecSizeT0 = k.Number<int16_t>("PhySecSizeT0", r.PhySecSize);
    r.PhySecSizeSYS = k.Number<int16_t>("PhySecSizeSYS", r.PhySecSize);
    r.Density = k.Number<int16_t>("Density", 0);
    r.DensityT0 = k.Number<int16_t>("DensityT0", 0);
    r.DensitySys = k.Number<int16_t>("DensitySys", 0);
    r.SectorsPerTrack = k.Number<int32_t>("SectorsPerTrack", 72);
    r.SectorsPerTrack0 = k.Number<int32_t>("SectorsPerTrack0", r.SectorsPerTrack);
    r.DiskSectorPreamble = k.Number<int32_t>("DiskSectorPreamble", 0);
    r.DiskSectorPreambleT0 = k.Number<int32_t>("DiskSectorPreambleT0", 0);
    r.DiskSectorPreambleSys = k.Number<int32_t>("DiskSectorPreambleSys", 0);
    r.DiskSectorPostamble = k.Number<int32_t>("DiskSectorPostamble", 0);
    r.DiskSectorPostambleT0 = k.Number<int32_t>("DiskSectorPostambleT0", 0);
    r.DiskSectorPostambleSys = k.Number<int32_t>("DiskSectorPostambleSys", 0);
    r.NumberOfTrack0 = k.Number<int32_t>("NumberOfTrack0", 1);
    r.SectorsPerSystemTrack = k.Number<int32_t>("SectorsPerSystemTrack", r.SectorsPerTrack);
    r.NumberOfSystemTrack = k.Number<int32_t>("NumberOfSystemTrack", 1);
    r.Order = k.Number<int16_t>("Order", 0);
    if (r.Order == 3) {
        // The old way of naming a zoned disk.
        r.Order = 0;
        r.FormatType = FormatHeterogeneous;
    } else {
        r.FormatType = k.Number<int16_t>("FormatType", 0);
    }
    r.UsePrePost = k.Bool("UsePrePost", false);
    r.Flag00 = k.Number<int32_t>("Flag00", 0);
    r.RealDrive = k.Bool("RealDrive", false);
    r.OverRideBios = k.Bool("OverRideBios", false);
}

void SaveDriveSettings(Platform& host, int drive, const DriveRecord& r) {
    DriveKeys k(host, drive);
    k.Write("DiskFormat", r.DiskFormat);
    k.WriteText("DiskFormatName", r.DiskFormatName);
    k.Write("Cylinders", r.Cylinders);
    k.Write("Heads", r.Heads);
    k.Write("Kind", r.Kind);
    k.Write("KindT0", r.KindT0);
    k.Write("KindSYS", r.KindSYS);
    k.Write("LogSecSize", r.LogSecSize);
    k.Write("LogSecSizeTrack0", r.LogSecSizeTrack0);
    k.Write("LogSecSizeSystemTrack", r.LogSecSizeSystemTrack);
    k.Write("PhySecSize", r.PhySecSize);
    k.Write("PhySecSizeT0", r.PhySecSizeT0);
    k.Write("PhySecSizeSYS", r.PhySecSizeSYS);
    k.Write("Density", r.Density);
    k.Write("DensityT0", r.DensityT0);
    k.Write("DensitySys", r.DensitySys);
    k.Write("SectorsPerTrack", r.SectorsPerTrack);
    k.Write("SectorsPerTrack0", r.SectorsPerTrack0);
    k.Write("NumberOfTrack0", r.NumberOfTrack0);
    k.Write("SectorsPerSystemTrack", r.SectorsPerSystemTrack);
    k.Write("NumberOfSystemTrack", r.NumberOfSystemTrack);
    k.Write("DiskSectorPreamble", r.DiskSectorPreamble);
    k.Write("DiskSectorPreambleT0", r.DiskSectorPreambleT0);
    k.Write("DiskSectorPreambleSys", r.DiskSectorPreambleSys);
    k.Write("DiskSectorPostamble", r.DiskSectorPostamble);
    k.Write("DiskSectorPostambleT0", r.DiskSectorPostambleT0);
    k.Write("DiskSectorPostambleSys", r.DiskSectorPostambleSys);
    k.Write("Order", r.Order);
    k.Write("FormatType", r.FormatType);
    k.WriteBool("UsePrePost", r.UsePrePost);
    k.Write("Flag00", r.Flag00);
    k.WriteBool("OverRideBios", r.OverRideBios);
}

}  // namespace navo
