// The port remap reader: a file is taken exactly when its magic fits and it reaches the end
// of its layout, whatever its system map byte; the table bytes and settings bytes the reading reached are taken byte for byte, the
// entries it did not reach keep their values, and nothing past the layout is read.

#include <algorithm>

#include "disassembler/port_remap_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    constexpr navo::PortRemapEntry kBefore{0xA5, 0x5A};  // every entry before the reading
    navo::PortRemapFile file;
    file.In.fill(kBefore);
    file.Out.fill(kBefore);
    std::string reason;
    const auto parse = navo::ParsePortRemapFile({data, size}, file, reason);
    uint32_t magic = 0;
    if (size >= 4) magic = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    const bool current = magic == navo::kPortRemapMagic;
    const bool old = magic == navo::kOldPortRemapMagic;
    if (!current && !old) {
        NAVO_FUZZ_CHECK(parse == navo::PortRemapParse::NotRemapFile);
        return 0;
    }
    const std::size_t tableBytes = current ? 1024 : 512;
    const std::size_t taken = std::min(size - 4, tableBytes);
    const bool systemMapUsed = current && size >= 1028 && std::find(data + 516, data + 1028, 250) != data + 1028;
    const bool whole = size >= 4 + tableBytes + (current ? 3 : 0);
    NAVO_FUZZ_CHECK((parse == navo::PortRemapParse::Ok) == whole);

    std::vector<uint8_t> tables;
    for (const auto& e : file.In) tables.push_back(e.Port);
    for (const auto& e : file.Out) tables.push_back(e.Port);
    for (const auto& e : file.In) tables.push_back(e.Map);
    for (const auto& e : file.Out) tables.push_back(e.Map);
    std::vector<uint8_t> expected(data + 4, data + 4 + taken);
    for (std::size_t i = taken; i < 1024; ++i) {
        const bool mapOfOldFile = old && whole && i >= 512;
        expected.push_back(mapOfOldFile ? 250 : i < 512 ? kBefore.Port : kBefore.Map);
    }
    NAVO_FUZZ_CHECK(tables == expected);

    const int settings = !current || size < 1029 ? 0 : static_cast<int>(std::min<std::size_t>(size - 1028, 3));
    NAVO_FUZZ_CHECK(file.SettingsTaken == settings);
    NAVO_FUZZ_CHECK(settings < 1 || (file.SystemIOmap == data[1028] && file.SystemMapUsed == systemMapUsed));
    NAVO_FUZZ_CHECK(settings < 2 || file.UnusedPortValue == data[1029]);
    NAVO_FUZZ_CHECK(settings < 3 || file.Processor == data[1030]);
    return 0;
}
