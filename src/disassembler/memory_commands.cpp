#include "disassembler/memory_commands.h"

#include "core/extension_check.h"
#include "core/file_kinds.h"
#include "core/memory_attributes_file.h"
#include "disassembler/data_definition_file.h"
#include "disassembler/file_texts.h"
#include "disassembler/port_remap_file.h"

namespace navo {

namespace t = filetexts;

constexpr FileEndings kRemapFileEndings = KindEndings({"IOREMAPFILES"});
constexpr FileEndings kAttributesFileEndings = KindEndings({"RWE"});

bool EndsWithNoCase(const std::string& name, const std::string& ending) {
    if (name.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(name[name.size() - ending.size() + i])));
        if (a != ending[i]) return false;
    }
    return true;
}

MemoryFileFormat LoadFormatOf(const std::string& fileName) {
    if (EndsWithNoCase(fileName, ".hex") || EndsWithNoCase(fileName, ".ihx")) return MemoryFileFormat::IntelHex;
    if (EndsWithNoCase(fileName, ".com") || EndsWithNoCase(fileName, ".bin")) return MemoryFileFormat::Binary;
    if (EndsWithNoCase(fileName, ".mx")) return MemoryFileFormat::SRecord;
    if (EndsWithNoCase(fileName, ".ent")) return MemoryFileFormat::Ent;
    return MemoryFileFormat::Unknown;
}

MemoryFileFormat SaveFormatOf(const std::string& fileName) {
    if (EndsWithNoCase(fileName, ".hex") || EndsWithNoCase(fileName, ".ihx")) return MemoryFileFormat::IntelHex;
    if (EndsWithNoCase(fileName, ".com") || EndsWithNoCase(fileName, ".bin")) return MemoryFileFormat::Binary;
    if (EndsWithNoCase(fileName, ".mx")) return MemoryFileFormat::SRecord;
    if (EndsWithNoCase(fileName, ".dasm")) return MemoryFileFormat::Source;
    if (EndsWithNoCase(fileName, ".dlst")) return MemoryFileFormat::Listing;
    if (EndsWithNoCase(fileName, ".dump")) return MemoryFileFormat::Dump;
    return MemoryFileFormat::Unknown;
}

bool MemoryCommands::AskTreatAsBinary(const std::string& fileName, const char* title) {
    const std::string text = std::string(t::kFormatQuestion1) + "\r\n" + fileName + "\r\n" + t::kFormatQuestion2;
    return host_.MessageBox(text, title, MsgButtons::YesNo, MsgIcon::Question) == MsgResult::Yes;
}

void MemoryCommands::SaveMemoryFile() {
    MemoryFileName = host_.GetFileName("Save", "savefiles");
    if (MemoryFileName.empty()) return;
    if (!host_.ShowLoadSave(false, "save", values_)) return;
    SaveMemoryFileNamed(MemoryFileName);
}

bool MemoryCommands::SaveMemoryFileNamed(const std::string& fileName) {
    const int32_t start = values_.SaveAddress;
    const int32_t size = values_.SaveSize;
    const uint8_t bank = values_.SaveBank;
    switch (SaveFormatOf(fileName)) {
        case MemoryFileFormat::IntelHex: return Files.SaveIntelHexFile(fileName, start, size, bank, values_.SaveMod16);
        case MemoryFileFormat::Binary: return Files.SaveBinaryFile(fileName, start, size, bank);
        case MemoryFileFormat::SRecord: return Files.SaveSRecordFile(fileName, start, size, bank, values_.SaveMod16);
        case MemoryFileFormat::Source: return Files.SaveDisassemblyFile(fileName, start, size, bank, 0);
        case MemoryFileFormat::Listing: return Files.SaveDisassemblyFile(fileName, start, size, bank, 1);
        case MemoryFileFormat::Dump: return Files.SaveDumpFile(fileName, start, size, bank, values_.SaveMod16);
        default:
            if (!AskTreatAsBinary(fileName, t::kSaveQueryTitle)) return false;
            return Files.SaveBinaryFile(fileName, start, size, bank);
    }
}

void MemoryCommands::LoadMemoryFile(bool asROM) {
    MemoryFileName = host_.GetFileName("Open", "loadfiles");
    if (MemoryFileName.empty()) return;
    const MemoryFileFormat format = LoadFormatOf(MemoryFileName);
    if (format != MemoryFileFormat::IntelHex && format != MemoryFileFormat::SRecord && format != MemoryFileFormat::Ent) {
        if (format == MemoryFileFormat::Unknown && !AskTreatAsBinary(MemoryFileName, t::kLoadQueryTitle)) return;
        if (!host_.ShowLoadSave(false, "load", values_)) return;
    }
    // A load that ended early may have stored part of the file: the display follows in any case.
    LoadMemoryFileNamed(MemoryFileName, asROM);
    host_.RefreshDisplay();
}

LoadOutcome MemoryCommands::LoadMemoryFileNamed(const std::string& fileName, bool asROM) {
    const bool clear = values_.LoadSymbols;
    const uint8_t bank = values_.LoadBank;
    switch (LoadFormatOf(fileName)) {
        case MemoryFileFormat::IntelHex: return Files.LoadIntelHexFile(fileName, bank, asROM, clear);
        case MemoryFileFormat::SRecord: return Files.LoadSRecordFile(fileName, bank, asROM, clear);
        case MemoryFileFormat::Ent: return Files.LoadEntFile(fileName, bank, asROM, clear);
        default: return Files.LoadBinaryFile(fileName, values_.LoadAddress, bank, asROM, clear);
    }
}

std::string MemoryCommands::DefinitionFileName(const char* openSave, const char* kind, const FileEndings& endings) {
    MemoryFileName = host_.GetFileName(openSave, kind);
    if (MemoryFileName.empty() || !CheckExtensionOrRefuse(host_, MemoryFileName, endings)) return {};
    return MemoryFileName;
}

void MemoryCommands::SaveIORemapFile() {
    const std::string name = DefinitionFileName("Save", "ioRemapfiles", kRemapFileEndings);
    if (!name.empty()) WriteIORemapFile(router_, m_.InstructionSet, host_, name);
}

void MemoryCommands::LoadIORemapFile() {
    const std::string name = DefinitionFileName("Open", "ioRemapfiles", kRemapFileEndings);
    if (!name.empty()) ReadIORemapFile(router_, host_, name);
}

void MemoryCommands::SaveMemoryAttributesFile() {
    const std::string name = DefinitionFileName("Save", "RWE", kAttributesFileEndings);
    if (!name.empty()) SaveMemoryAttributes(m_.Mem, m_.Host, name);
}

void MemoryCommands::LoadMemoryAttributesFile() {
    const std::string name = DefinitionFileName("Open", "RWE", kAttributesFileEndings);
    if (!name.empty()) LoadMemoryAttributes(m_.Mem, m_.Host, name);
}

void MemoryCommands::SaveDataDefinition() {
    MemoryFileName = host_.GetFileName("Save", "dad");
    if (!MemoryFileName.empty()) SaveDataAreaFile(dis_.Areas, host_, MemoryFileName);
}

void MemoryCommands::LoadDataDefinition() {
    MemoryFileName = host_.GetFileName("Open", "dad");
    if (!MemoryFileName.empty()) LoadDataAreaFile(dis_.Areas, host_, MemoryFileName, 0, true);
}

void MemoryCommands::ShowLoadSaveSettings() { host_.ShowLoadSave(true, "", values_); }

}  // namespace navo
