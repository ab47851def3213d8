// Reading and writing the port remap file against the port bus, with the messages.
#include <filesystem>

#include "core/file_utils.h"
#include "core/host/binary_io.h"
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
    const auto reportCorrupt = [&host](const std::string& reason) {
        host.MessageBox(std::string(t::kRemapCorrupt) + "\r\n" + ErrorReportText(1, t::kSource, reason), t::kErrorTitle);
        return false;
    };
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadFileStart(fileName, kPortRemapFileSize, bytes, reason)) return reportCorrupt(reason);
    PortRemapFile file;
    file.In = router.InPortRemap;
    file.Out = router.OutPortRemap;
    const PortRemapParse parse = ParsePortRemapFile(bytes, file, reason);
    if (parse == PortRemapParse::NotRemapFile) {
        host.MessageBox(t::kNotRemapFile, t::kErrorReadingFileTitle);
        return false;
    }
    // What was read before a fault stays: the entries, and the settings bytes reached.
    router.InPortRemap = file.In;
    router.OutPortRemap = file.Out;
    if (file.SettingsTaken >= 1 && file.SystemMapUsed) router.SelectIOMap(file.SystemIOmap);
    if (file.SettingsTaken >= 2) router.SelectPortValue(file.UnusedPortValue);
    if (file.SettingsTaken >= 3) router.SelectCPU(file.Processor);
    return parse == PortRemapParse::Ok || reportCorrupt(reason);
}

}  // namespace navo
