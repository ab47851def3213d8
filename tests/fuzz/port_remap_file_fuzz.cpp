// The port remap reader: a file is taken exactly when its magic, its length and its system
// map fit; a taken file of the current layout is written back byte for byte.

#include <algorithm>

#include "disassembler/port_remap_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    navo::PortRemapFile file;
    std::string reason;
    const auto parse = navo::ParsePortRemapFile({data, size}, file, reason);
    uint32_t magic = 0;
    if (size >= 4) magic = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    const bool current = magic == navo::kPortRemapMagic && size == 1031 && data[1028] <= 6;
    const bool old = magic == navo::kOldPortRemapMagic && size == 516;
    NAVO_FUZZ_CHECK((parse == navo::PortRemapParse::Ok) == (current || old));
    if (!current) return 0;
    std::vector<uint8_t> bytes(data + 4, data + 1028);
    std::vector<uint8_t> rebuilt;
    for (const auto& e : file.In) rebuilt.push_back(e.Port);
    for (const auto& e : file.Out) rebuilt.push_back(e.Port);
    for (const auto& e : file.In) rebuilt.push_back(e.Map);
    for (const auto& e : file.Out) rebuilt.push_back(e.Map);
    NAVO_FUZZ_CHECK(rebuilt == bytes);
    NAVO_FUZZ_CHECK(file.SystemIOmap == data[1028] && file.UnusedPortValue == data[1029] && file.Processor == data[1030]);
    return 0;
}
