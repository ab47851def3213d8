#include "disassembler/port_remap_file.h"

#include "core/host/binary_io.h"

namespace navo {

namespace {

// Stops a read at the end of the file: the bytes before it have been taken.
PortRemapParse EndedEarly(std::string& reason) {
    reason = "the file ends before its layout does";
    return PortRemapParse::Damaged;
}

}  // namespace

PortRemapParse ParsePortRemapFile(std::span<const uint8_t> file, PortRemapFile& out, std::string& reason) {
    out.SettingsTaken = 0;
    ByteReader r(file);
    const uint32_t magic = r.U32();
    if (!r.Ok() || (magic != kPortRemapMagic && magic != kOldPortRemapMagic)) return PortRemapParse::NotRemapFile;
    // The tables are overwritten in the file's order, as far as the file reaches.
    for (auto* table : {&out.In, &out.Out}) {
        for (PortRemapEntry& e : *table) {
            if (r.AtEnd()) return EndedEarly(reason);
            e.Port = r.U8();
        }
    }
    if (magic == kOldPortRemapMagic) {
        for (PortRemapEntry& e : out.In) e.Map = IOMapSystem;
        for (PortRemapEntry& e : out.Out) e.Map = IOMapSystem;
        return PortRemapParse::Ok;
    }
    bool systemMapUsed = false;
    for (auto* table : {&out.In, &out.Out}) {
        for (PortRemapEntry& e : *table) {
            if (r.AtEnd()) return EndedEarly(reason);
            e.Map = r.U8();
            systemMapUsed |= e.Map == IOMapSystem;
        }
    }
    // The settings bytes count one by one as they arrive; the system map byte is only used
    // when an entry goes through the system map. Any byte is a system map: one that names
    // none of the maps sends those entries to the native map, as a guest's choice does.
    if (r.AtEnd()) return EndedEarly(reason);
    out.SystemIOmap = r.U8();
    out.SystemMapUsed = systemMapUsed;
    out.SettingsTaken = 1;
    if (r.AtEnd()) return EndedEarly(reason);
    out.UnusedPortValue = r.U8();
    out.SettingsTaken = 2;
    if (r.AtEnd()) return EndedEarly(reason);
    out.Processor = r.U8();
    out.SettingsTaken = 3;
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
