// Reading and writing the port remap file against the port bus, with the messages.
#include <filesystem>

#include "core/file_utils.h"
#include "core/util/binary_io.h"
#include "disassembler/file_texts.h"
#include "disassembler/port_remap_file.h"

namespace navo {

namespace t = filetexts;

bool WriteIORemapFile(const PortRouter& router, int16_t instructionSet, MemoryFileHost& host,
                      const std::string& fileName) {
    std::string error;
    if (WriteFileReplacing(fileName, PortRemapFileBytes(router, instructionSet), error)) return true;
    host.MessageBox(ErrorReportText(1, t::kSource, error), t::kErrorTitle);
    return false;
}

bool ReadIORemapFile(PortRouter& router, MemoryFileHost& host, const std::string& fileName) {
    std::error_code ec;
    if (!std::filesystem::exists(fileName, ec)) return false;
    std::vector<uint8_t> bytes;
    std::string reason;
    PortRemapFile file;
    PortRemapParse parse = PortRemapParse::Damaged;
    if (ReadWholeFile(fileName, bytes, reason)) parse = ParsePortRemapFile(bytes, file, reason);
    if (parse == PortRemapParse::NotRemapFile) {
        host.MessageBox(t::kNotRemapFile, t::kErrorReadingFileTitle);
        return false;
    }
    if (parse == PortRemapParse::Damaged) {
        host.MessageBox(std::string(t::kRemapCorrupt) + "\r\n" + ErrorReportText(1, t::kSource, reason), t::kErrorTitle);
        return false;
    }
    router.InPortRemap = file.In;
    router.OutPortRemap = file.Out;
    if (!file.HasSettings) return true;
    bool systemMapUsed = false;
    for (const PortRemapEntry& e : file.In) systemMapUsed |= e.Map == IOMapSystem;
    for (const PortRemapEntry& e : file.Out) systemMapUsed |= e.Map == IOMapSystem;
    if (systemMapUsed) router.SelectIOMap(file.SystemIOmap);
    router.SelectPortValue(file.UnusedPortValue);
    router.SelectCPU(file.Processor);
    return true;
}

}  // namespace navo
