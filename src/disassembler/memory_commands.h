#pragma once
// The main window's file commands of memory images and machine definitions: Load Memory,
// Load As ROM, Save Memory (format by the name's extension), the port remap, memory
// attribute and data definition files, and the load/save settings. Each asks the host for
// a file name, and the memory commands let the user confirm the load and save values.

#include <string>

#include "core/machine.h"
#include "core/util/file_endings.h"
#include "disassembler/disassembler.h"
#include "disassembler/load_save_values.h"
#include "disassembler/memory_file_host.h"
#include "disassembler/memory_files.h"
#include "iobus/port_router.h"

namespace navo {

// The reader or writer a file name chooses, by its lower-cased end.
enum class MemoryFileFormat { IntelHex, Binary, SRecord, Ent, Source, Listing, Dump, Unknown };
MemoryFileFormat LoadFormatOf(const std::string& fileName);
MemoryFileFormat SaveFormatOf(const std::string& fileName);
// True when the name ends in the ending, compared without regard to case.
bool EndsWithNoCase(const std::string& name, const std::string& ending);

class MemoryCommands {
public:
    MemoryCommands(Machine& m, Disassembler& dis, PortRouter& router, MemoryCommandHost& host, LoadSaveValues& values)
        : Files(m, dis, host, values), m_(m), dis_(dis), router_(router), host_(host), values_(values) {}

    MemoryFiles Files;
    // The name chosen last by any of these commands ("" after a cancelled dialog).
    std::string MemoryFileName;

    void LoadMemoryFile(bool asROM);
    void SaveMemoryFile();
    // The commands from the point where the file is chosen.
    LoadOutcome LoadMemoryFileNamed(const std::string& fileName, bool asROM);
    bool SaveMemoryFileNamed(const std::string& fileName);

    void SaveIORemapFile();
    void LoadIORemapFile();
    void SaveMemoryAttributesFile();
    void LoadMemoryAttributesFile();
    // "Save Data Definition ..." and "Load Data Definition ..." (the load replaces).
    void SaveDataDefinition();
    void LoadDataDefinition();
    // "Load/Save Settings ...": both halves of the dialog.
    void ShowLoadSaveSettings();

private:
    // "Unable to determine file format" ...; true for Yes.
    bool AskTreatAsBinary(const std::string& fileName, const char* title);
    // The name of a definition file command, or "" when cancelled or refused.
    std::string DefinitionFileName(const char* openSave, const char* kind, const FileEndings& endings);

    Machine& m_;
    Disassembler& dis_;
    PortRouter& router_;
    MemoryCommandHost& host_;
    LoadSaveValues& values_;
};

}  // namespace navo
