// The T-states of every kind of 8080 instruction, with and without wait states. Each
// case names the memory reads after the opcode fetch and the memory writes, so the total
// with wait states is the zero-wait total plus (1 + reads) x WaitRead + writes x WaitWrite:
// a wrong number of accesses (an operand read on a branch not taken, say) shows up there.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/cpu_reset.h"
#include "core/execute_step.h"
#include "core/machine.h"
#include "testkit/fake_platform.h"

namespace navo {
namespace {

struct TimingCase {
    std::vector<uint8_t> code;  // placed at 0100h
    uint8_t flags;              // F before the instruction (chooses taken or not taken)
    int32_t total;              // T-states with all wait states 0
    int reads;                  // memory reads after the opcode fetch
    int writes;                 // memory writes
};

constexpr uint8_t Z = 0x40;

const std::vector<TimingCase> kTimingCases = {
    {{0x00}, 0, 4, 0, 0},                    // NOP
    {{0x41}, 0, 4, 0, 0},                    // MOV B,C
    {{0x40}, 0, 4, 0, 0},                    // MOV B,B
    {{0x46}, 0, 7, 1, 0},                    // MOV B,M
    {{0x77}, 0, 7, 0, 1},                    // MOV M,A
    {{0x06, 0x12}, 0, 7, 1, 0},              // MVI B
    {{0x36, 0x12}, 0, 11, 1, 1},             // MVI M
    {{0x01, 0x34, 0x12}, 0, 10, 2, 0},       // LXI B
    {{0x31, 0x34, 0x12}, 0, 10, 2, 0},       // LXI SP
    {{0x02}, 0, 7, 0, 1},                    // STAX B
    {{0x1A}, 0, 7, 1, 0},                    // LDAX D
    {{0x22, 0x00, 0x90}, 0, 17, 2, 2},       // SHLD
    {{0x2A, 0x00, 0x90}, 0, 17, 4, 0},       // LHLD
    {{0x32, 0x00, 0x90}, 0, 14, 2, 1},       // STA
    {{0x3A, 0x00, 0x90}, 0, 14, 3, 0},       // LDA
    {{0x03}, 0, 5, 0, 0},                    // INX B
    {{0x3B}, 0, 5, 0, 0},                    // DCX SP
    {{0x04}, 0, 5, 0, 0},                    // INR B
    {{0x3D}, 0, 5, 0, 0},                    // DCR A
    {{0x34}, 0, 11, 1, 1},                   // INR M
    {{0x35}, 0, 11, 1, 1},                   // DCR M
    {{0x29}, 0, 10, 0, 0},                   // DAD H
    {{0x07}, 0, 4, 0, 0},                    // RLC
    {{0x1F}, 0, 4, 0, 0},                    // RAR
    {{0x27}, 0, 4, 0, 0},                    // DAA
    {{0x2F}, 0, 4, 0, 0},                    // CMA
    {{0x37}, 0, 4, 0, 0},                    // STC
    {{0x3F}, 0, 4, 0, 0},                    // CMC
    {{0x20}, 0, 4, 0, 0},                    // RIM
    {{0x30}, 0, 4, 0, 0},                    // SIM
    {{0xEB}, 0, 4, 0, 0},                    // XCHG
    {{0xE3}, 0, 18, 2, 2},                   // XTHL
    {{0xE9}, 0, 5, 0, 0},                    // PCHL
    {{0xF9}, 0, 5, 0, 0},                    // SPHL
    {{0xC3, 0x00, 0x02}, 0, 10, 2, 0},       // JMP
    {{0xC2, 0x00, 0x02}, 0, 10, 2, 0},       // JNZ taken
    {{0xC2, 0x00, 0x02}, Z, 10, 0, 0},       // JNZ not taken: no operand reads
    {{0xCD, 0x00, 0x02}, 0, 17, 2, 2},       // CALL
    {{0xC4, 0x00, 0x02}, 0, 17, 2, 2},       // CNZ taken
    {{0xC4, 0x00, 0x02}, Z, 11, 0, 0},       // CNZ not taken
    {{0xC9}, 0, 10, 2, 0},                   // RET
    {{0xC0}, 0, 11, 2, 0},                   // RNZ taken
    {{0xC0}, Z, 5, 0, 0},                    // RNZ not taken
    {{0xCF}, 0, 11, 0, 2},                   // RST 1
    {{0xF5}, 0, 12, 0, 2},                   // PUSH PSW
    {{0xC1}, 0, 11, 2, 0},                   // POP B
    {{0x80}, 0, 4, 0, 0},                    // ADD B
    {{0xBE}, 0, 7, 1, 0},                    // CMP M
    {{0xD6, 0x01}, 0, 7, 1, 0},              // SUI
    {{0xDB, 0x10}, 0, 11, 1, 0},             // IN (the absent port bus charges 3)
    {{0xD3, 0x10}, 0, 11, 1, 0},             // OUT
    {{0xF3}, 0, 4, 0, 0},                    // DI
    {{0xFB}, 0, 4, 0, 0},                    // EI
    {{0x76}, 0, 4, 0, 0},                    // HLT, still halted
    {{0x08}, 0, 4, 0, 0},                    // the undefined opcodes
    {{0x10}, 0, 4, 0, 0},
    {{0x18}, 0, 4, 0, 0},
    {{0x28}, 0, 4, 0, 0},
    {{0x38}, 0, 4, 0, 0},
    {{0xCB}, 0, 4, 0, 0},
    {{0xD9}, 0, 4, 0, 0},
    {{0xDD}, 0, 4, 0, 0},
    {{0xED}, 0, 4, 0, 0},
    {{0xFD}, 0, 4, 0, 0},
};

int32_t RunOne(const TimingCase& k, int32_t waitRead, int32_t waitWrite) {
    testing::FakePlatform host;
    Machine m(host);
    ClearRegisters(m.Cpu);
    ResetCPU(m);
    m.InstructionSet = InstructionSet8080;
    m.Mem.WaitRead = waitRead;
    m.Mem.WaitWrite = waitWrite;
    m.Cpu.RegF = k.flags;
    m.Cpu.RegA = 0;
    m.Cpu.RegSP = 0x8000;
    m.Cpu.SetHL(0x9000);
    m.Cpu.SetDE(0x9100);
    m.Cpu.SetBC(0x9200);
    uint16_t a = 0x0100;
    for (uint8_t b : k.code) m.Mem.At(a++, 0) = b;
    m.Cpu.RegPC = 0x0100;
    ExecuteStep(m);
    return m.TStates;
}

std::string Name(const TimingCase& k) {
    std::string s;
    char text[4];
    for (uint8_t b : k.code) {
        std::snprintf(text, sizeof text, "%02X ", b);
        s += text;
    }
    return s + (k.flags & Z ? "(Z set)" : "");
}

TEST(I8080Timing, ZeroWaitStatesMatchTheTable) {
    for (const TimingCase& k : kTimingCases) EXPECT_EQ(RunOne(k, 0, 0), k.total) << Name(k);
}

TEST(I8080Timing, WaitStatesAreAddedPerMemoryAccess) {
    for (const TimingCase& k : kTimingCases) {
        const int32_t expected = k.total + (1 + k.reads) * 2 + k.writes * 3;
        EXPECT_EQ(RunOne(k, 2, 3), expected) << Name(k);
    }
}

TEST(I8080Timing, JnzWithTwoReadWaitStates) {
    // 16 taken (three reads of 5), 12 not taken (only the opcode fetch is read).
    EXPECT_EQ(RunOne({{0xC2, 0x00, 0x02}, 0, 0, 0, 0}, 2, 0), 16);
    EXPECT_EQ(RunOne({{0xC2, 0x00, 0x02}, Z, 0, 0, 0}, 2, 0), 12);
}

}  // namespace
}  // namespace navo
