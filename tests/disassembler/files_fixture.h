#pragma once
// The disassembler fixture with the file code over it, a fake host and a folder.

#include <string>

#include "disassembler/memory_files.h"
#include "disassembler_fixture.h"
#include "fake_file_host.h"

namespace navo::testing {

class FilesTest : public DisassemblerTest {
protected:
    // The go-to address starts as a text that no file below sets.
    FilesTest() : files(m, dis, fileHost, values) { m.Goto.Address = "0"; }

    // Bytes of a bank as a vector, for comparisons.
    std::vector<uint8_t> Bytes(uint32_t address, int count, int bank = 0) {
        std::vector<uint8_t> out;
        for (int i = 0; i < count; ++i) out.push_back(m.Mem.At(address + static_cast<uint32_t>(i), bank));
        return out;
    }
    // A fingerprint of everything a refused load must leave alone.
    std::string State() {
        std::string s(reinterpret_cast<const char*>(&m.Mem.At(0, 0)), 0x10000);
        const auto attributes = m.Mem.Attributes();
        s.append(attributes.begin(), attributes.end());
        s += "|" + std::to_string(m.LoadedLowAddress) + "|" + std::to_string(m.LoadedHighAddress) + "|" +
             m.Goto.Address + "|" + std::to_string(values.SaveAddress) + "|" + std::to_string(values.SaveEnd) +
             "|" + std::to_string(dis.Symbols.SymbolCount());
        return s;
    }

    FakeFileHost fileHost;
    LoadSaveValues values;
    MemoryFiles files;
    TempFolder dir;
};

}  // namespace navo::testing
