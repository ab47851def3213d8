// Every opcode of every page, Zilog set, compared with binutils' Z80 disassembler
// (z80-unknown-coff-objdump; the ED page with -m z180). Each instruction sits in its own
// 8-byte slot followed by the operand bytes 05 12 and zeros, so a length difference
// cannot shift the slots that follow. Both texts are brought to one form (numbers as
// upper-case hex without prefix, displacements as the stored byte, undefined codes as
// "undefined"); what remains different is what this disassembler decides otherwise, and
// each such slot must still differ, so the list stays true.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/util/number_format.h"
#include "disassembler_fixture.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

constexpr uint32_t kSlot = 8;

enum class Page { Unprefixed, CB, ED, DD, FD, DDCB, FDCB };

struct Slot {
    Page Where;
    uint8_t Op;
    std::vector<uint8_t> Bytes;
};

std::vector<Slot> AllSlots() {
    std::vector<Slot> slots;
    for (int op = 0; op < 256; ++op) {
        const auto o = static_cast<uint8_t>(op);
        if (o != 0xCB && o != 0xDD && o != 0xED && o != 0xFD) slots.push_back({Page::Unprefixed, o, {o, 0x05, 0x12}});
        slots.push_back({Page::CB, o, {0xCB, o}});
        slots.push_back({Page::ED, o, {0xED, o, 0x05, 0x12}});
        if (o != 0xCB) {
            slots.push_back({Page::DD, o, {0xDD, o, 0x05, 0x12}});
            slots.push_back({Page::FD, o, {0xFD, o, 0x05, 0x12}});
        }
        slots.push_back({Page::DDCB, o, {0xDD, 0xCB, 0x05, o}});
        slots.push_back({Page::FDCB, o, {0xFD, 0xCB, 0xFB, o}});
    }
    return slots;
}

// objdump's text of each instruction that starts a slot, by slot number.
std::map<uint32_t, std::string> Objdump(const std::string& file, const char* machine) {
    std::map<uint32_t, std::string> texts;
    std::istringstream lines(RunTool({NAVO_Z80_OBJDUMP, "-D", "-z", "-b", "binary", "-m", machine, file}).Out);
    for (std::string line; std::getline(lines, line);) {
        while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
        const auto colon = line.find(':');
        const auto lastTab = line.rfind('\t');
        if (colon == std::string::npos || lastTab == std::string::npos || lastTab < colon) continue;
        const std::string address = line.substr(0, colon);
        if (address.find_first_not_of(" 0123456789abcdef") != std::string::npos) continue;
        const uint32_t offset = std::stoul(address, nullptr, 16);
        if (offset % kSlot == 0) texts[offset / kSlot] = line.substr(lastTab + 1);
    }
    return texts;
}

std::string NormalObjdump(std::string text) {
    if (text.rfind("defb", 0) == 0) return "undefined";
    static const std::regex displacement(R"(\((i[xy])([+-])(\d+)\))");
    static const std::regex hex("0x([0-9a-f]+)");
    std::string out;
    std::smatch m;
    while (std::regex_search(text, m, displacement)) {
        int d = std::stoi(m[3].str());
        if (m[2].str() == "-") d = -d;
        out += m.prefix().str() + "(" + m[1].str() + "+" + HexByte(d & 0xFF) + ")";
        text = m.suffix().str();
    }
    text = out + text;
    out.clear();
    while (std::regex_search(text, m, hex)) {
        std::string digits = m[1].str();
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out += m.prefix().str() + digits;
        text = m.suffix().str();
    }
    text = out + text;
    return text;
}

// The Zilog line as "mnemonic operands", with the names binutils uses for the same
// instructions and its parentheses around the port of in0 and out0.
std::string NormalOurs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    std::string mnemonic = fields.size() > 1 ? fields[1] : "";
    std::string operands = fields.size() > 2 ? fields[2] : "";
    if (mnemonic == "DB") return "undefined";
    static const std::map<std::string, std::string> renamed = {{"sll", "sli"}, {"mult", "mlt"}, {"sleep", "slp"}};
    if (auto it = renamed.find(mnemonic); it != renamed.end()) mnemonic = it->second;
    if (mnemonic == "rst") operands = HexByte(std::stoi(operands, nullptr, 16));  // "8h" -> "08"
    if (mnemonic == "in0") operands.insert(operands.find(',') + 1, "(") += ")";
    if (mnemonic == "out0") operands = "(" + operands.insert(operands.find(','), ")");
    return operands.empty() ? mnemonic : mnemonic + " " + operands;
}

// Slots where this disassembler decides otherwise than binutils.
bool DecidedOtherwise(const Slot& s) {
    const uint8_t z = s.Op & 7;
    switch (s.Where) {
        case Page::ED:
            // in0/out0 of (hl), in/out of (hl) through C, codes binutils reads as
            // HD64180 block I/O.
            return s.Op == 0x30 || s.Op == 0x31 || s.Op == 0x70 || s.Op == 0x71 || s.Op == 0x82 || s.Op == 0x8A ||
                   s.Op == 0x92 || s.Op == 0x9A;
        case Page::DD:
        case Page::FD:
            // EA to F8 load SP from the index register as F9 does.
            return s.Op >= 0xEA && s.Op <= 0xF8;
        case Page::DDCB:
        case Page::FDCB:
            // The register forms show the plain CB text.
            return z != 6;
        default:
            return false;
    }
}

TEST_F(DisassemblerTest, EveryOpcodeMatchesBinutilsWhereTheRulesAgree) {
    ASSERT_TRUE(std::filesystem::exists(NAVO_Z80_OBJDUMP))
        << NAVO_Z80_OBJDUMP << " is missing: install binutils-z80 (scripts/setup.sh does)";
    const std::vector<Slot> slots = AllSlots();
    std::vector<uint8_t> image(slots.size() * kSlot, 0);
    for (std::size_t i = 0; i < slots.size(); ++i)
        std::copy(slots[i].Bytes.begin(), slots[i].Bytes.end(), image.begin() + static_cast<long>(i * kSlot));
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("navo_sweep_" + std::to_string(::getpid()) + ".bin")).string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    const auto z80 = Objdump(file, "z80");
    const auto z180 = Objdump(file, "z180");
    std::filesystem::remove(file);
    for (std::size_t i = 0; i < image.size(); ++i) m.Mem.At(static_cast<uint32_t>(i), 0) = image[i];

    int compared = 0, differing = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        const auto& theirs = s.Where == Page::ED ? z180 : z80;
        const auto it = theirs.find(static_cast<uint32_t>(i));
        ASSERT_NE(it, theirs.end()) << "no objdump line for slot " << i;
        const std::string expected = NormalObjdump(it->second);
        const std::string actual = NormalOurs(dis.DisassembleInstruction(static_cast<int32_t>(i * kSlot), -1, 0));
        const std::string where = ::testing::PrintToString(s.Bytes) + " objdump: " + it->second;
        if (DecidedOtherwise(s)) {
            ++differing;
            EXPECT_NE(actual, expected) << where << " now agrees; take it off the list";
        } else {
            ++compared;
            EXPECT_EQ(actual, expected) << where;
        }
    }
    EXPECT_EQ(compared + differing, static_cast<int>(slots.size()));
}

}  // namespace
}  // namespace navo::testing
