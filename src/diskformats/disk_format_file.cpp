#include "diskformats/disk_format_file.h"

#include "core/host/binary_io.h"

namespace navo {
namespace {

const FormatLayoutInfo* LayoutOfMagic(uint32_t magic) {
    for (const FormatLayoutInfo& l : kFormatLayouts)
        if (l.Magic == magic) return &l;
    return nullptr;
}

const FormatLayoutInfo& InfoOf(FormatLayout layout) { return kFormatLayouts[static_cast<std::size_t>(layout)]; }

// A list entry of a list of `count` entries, or -1 for none.
bool ListEntryOk(int value, int count) { return value >= -1 && value < count; }
bool BoxOk(int value) { return value >= 0 && value <= 2; }

std::string CheckFields(const DiskFormatFile& f) {
    const bool old = f.Layout == FormatLayout::A || f.Layout == FormatLayout::B;
    const bool zoned = f.Layout == FormatLayout::C || f.Layout == FormatLayout::D;
    if (!ListEntryOk(f.Order, 4)) return "the track order " + std::to_string(f.Order) + " is no entry of its list";
    if (!BoxOk(f.OverRideBios) || !BoxOk(f.Params16bit) || (zoned && !BoxOk(f.UsePrePost)))
        return "a check box value is not 0, 1 or 2";
    if (old)
        for (int entry : {f.LogSecSize, f.LogSecSizeT0, f.LogSecSizeSYS})
            if (entry < 0 || entry > 7) return "a sector size entry " + std::to_string(entry) + " is not 0 to 7";
    if (f.Layout != FormatLayout::A) {
        for (int density : {f.Density, f.DensityT0, f.DensitySys})
            if (!ListEntryOk(density, 3)) return "a density " + std::to_string(density) + " is no entry of its list";
        if (!ListEntryOk(f.Kind, 13)) return "a drive kind " + std::to_string(f.Kind) + " is no entry of its list";
    }
    if (zoned) {
        for (int kind : {f.KindT0, f.KindSYS})
            if (!ListEntryOk(kind, 13)) return "a drive kind " + std::to_string(kind) + " is no entry of its list";
        if (!ListEntryOk(f.FormatType, 2))
            return "the zone model " + std::to_string(f.FormatType) + " is no entry of its list";
    }
    return {};
}

}  // namespace

std::vector<uint8_t> EncodeDiskFormatFile(const DiskFormatFile& f) {
    ByteWriter w;
    w.U32(InfoOf(FormatLayout::D).Magic);
    w.I16(f.Order);
    w.I16(f.OverRideBios);
    w.I16(f.Params16bit);
    w.I16(f.PhySecSize);
    w.I16(f.LogSecSize);
    w.I16(f.LogSecSizeT0);
    w.I16(f.LogSecSizeSYS);
    for (int32_t v : {f.SectorsPerTrack, f.SectorsPerTrack0, f.SectorsPerSystemTrack, f.NumberOfTrack0,
                      f.NumberOfSystemTrack, f.Cylinders, f.Heads, f.BootSector, f.BootLength, f.BootLoadAddress,
                      f.BootExecAddress, f.BootBank})
        w.I32(v);
    for (int16_t v : {f.Density, f.DensityT0, f.DensitySys, f.Kind}) w.I16(v);
    w.I32(f.Flag00);
    for (int16_t v : {f.KindT0, f.KindSYS, f.FormatType, f.UsePrePost}) w.I16(v);
    for (int32_t v : f.PrePost) w.I32(v);
    w.I16(f.PhySecSizeT0);
    w.I16(f.PhySecSizeSYS);
    return w.Data();
}

FormatFileReading DecodeDiskFormatFile(std::span<const uint8_t> bytes) {
    FormatFileReading out;
    ByteReader r(bytes);
    const uint32_t magic = r.U32();
    if (!r.Ok()) {
        out.Reason = "the file is too short to hold a magic number";
        return out;
    }
    const FormatLayoutInfo* info = LayoutOfMagic(magic);
    if (info == nullptr) {
        out.Verdict = FormatFileVerdict::NotFormatFile;
        return out;
    }
    if (bytes.size() != info->Length) {
        out.Reason = "a layout " + std::string(1, info->Name) + " file holds " + std::to_string(info->Length) +
                     " bytes, this one " + std::to_string(bytes.size());
        return out;
    }
    DiskFormatFile& f = out.File;
    f = DiskFormatFile{};
    f.Layout = info->Layout;
    f.Order = r.I16();
    f.OverRideBios = r.I16();
    f.Params16bit = r.I16();
    const int16_t offset10 = r.I16();
    if (f.Layout == FormatLayout::D) f.PhySecSize = offset10;
    f.LogSecSize = r.I16();
    f.LogSecSizeT0 = r.I16();
    f.LogSecSizeSYS = r.I16();
    for (int32_t* v : {&f.SectorsPerTrack, &f.SectorsPerTrack0, &f.SectorsPerSystemTrack, &f.NumberOfTrack0,
                       &f.NumberOfSystemTrack, &f.Cylinders, &f.Heads, &f.BootSector, &f.BootLength,
                       &f.BootLoadAddress, &f.BootExecAddress, &f.BootBank})
        *v = r.I32();
    if (f.Layout != FormatLayout::A) {
        for (int16_t* v : {&f.Density, &f.DensityT0, &f.DensitySys, &f.Kind}) *v = r.I16();
        f.Flag00 = r.I32();
    }
    if (f.Layout == FormatLayout::C || f.Layout == FormatLayout::D) {
        for (int16_t* v : {&f.KindT0, &f.KindSYS, &f.FormatType, &f.UsePrePost}) *v = r.I16();
        for (int32_t& v : f.PrePost) v = r.I32();
    }
    if (f.Layout == FormatLayout::D) {
        f.PhySecSizeT0 = r.I16();
        f.PhySecSizeSYS = r.I16();
    }
    if (!r.Ok() || !r.AtEnd()) {
        out.Reason = "the fields do not fill the file";
        return out;
    }
    out.Reason = CheckFields(f);
    if (out.Reason.empty()) out.Verdict = FormatFileVerdict::Ok;
    return out;
}

}  // namespace navo
