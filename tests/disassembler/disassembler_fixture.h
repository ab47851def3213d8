#pragma once
// A machine on a fake host with the disassembler over it, and helpers to place bytes and
// read lines with tabs written as "|".

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/machine.h"
#include "disassembler/disassembler.h"
#include "testkit/fake_platform.h"

namespace navo::testing {

// "|" for each tab, so expected lines read as they print.
inline std::string Bars(std::string text) {
    std::replace(text.begin(), text.end(), '\t', '|');
    return text;
}

class DisassemblerTest : public ::testing::Test {
protected:
    DisassemblerTest() : m(host), dis(m) { dis.InitDisassembler(); }

    void Put(uint32_t address, const std::vector<uint8_t>& bytes, int bank = 0) {
        for (uint8_t b : bytes) m.Mem.At(address++ & 0xFFFF, bank) = b;
    }
    // Line of the selected set at the address, with tabs as "|".
    std::string Line(int32_t address, int bank = 0) { return Bars(dis.DisassembleInstruction(address, -1, bank)); }

    FakePlatform host;
    Machine m;
    Disassembler dis;
};

}  // namespace navo::testing
