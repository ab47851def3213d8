#include "disassembler/port_remap_file.h"

#include "core/util/binary_io.h"

namespace navo {

namespace {
constexpr std::size_t kCurrentSize = 1031;
constexpr std::size_t kOldSize = 516;
}  // namespace

PortRemapParse ParsePortRemapFile(std::span<const uint8_t> file, PortRemapFile& out, std::string& reason) {
    out = {};
    ByteReader r(file);
    const uint32_t magic = r.U32();
    if (!r.Ok() || (magic != kPortRemapMagic && magic != kOldPortRemapMagic)) return PortRemapParse::NotRemapFile;
    const bool current = magic == kPortRemapMagic;
    const std::size_t size = current ? kCurrentSize : kOldSize;
    if (file.size() != size) {
        reason = "it holds " + std::to_string(file.size()) + " bytes instead of " + std::to_string(size);
        return PortRemapParse::Damaged;
    }
    for (PortRemapEntry& e : out.In) e.Port = r.U8();
    for (PortRemapEntry& e : out.Out) e.Port = r.U8();
    if (!current) {
        for (PortRemapEntry& e : out.In) e.Map = IOMapSystem;
        for (PortRemapEntry& e : out.Out) e.Map = IOMapSystem;
        return PortRemapParse::Ok;
    }
    for (PortRemapEntry& e : out.In) e.Map = r.U8();
    for (PortRemapEntry& e : out.Out) e.Map = r.U8();
    out.HasSettings = true;
    out.SystemIOmap = r.U8();
    out.UnusedPortValue = r.U8();
    out.Processor = r.U8();
    if (out.SystemIOmap >= kIOMapCount) {
        reason = "its system map " + std::to_string(out.SystemIOmap) + " is not one of the maps 0 to 6";
        return PortRemapParse::Damaged;
    }
    return PortRemapParse::Ok;
}

std::vector<uint8_t> PortRemapFileBytes(const PortRouter& router, int16_t instructionSet) {
    ByteWriter w;
    w.U32(kPortRemapMagic);
    for (const PortRemapEntry& e : router.InPortRemap) w.U8(e.Port);
    for (const PortRemapEntry& e : router.OutPortRemap) w.U8(e.Port);
    for (const PortRemapEntry& e : router.InPortRemap) w.U8(e.Map);
    for (const PortRemapEntry& e : router.OutPortRemap) w.U8(e.Map);
    w.U8(router.SystemIOmap);
    w.U8(router.UnusedPortValue);
    w.U8(static_cast<uint8_t>(instructionSet));
    return w.Data();
}

}  // namespace navo
