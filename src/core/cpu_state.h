#pragma once
// The processor's register file, shared by both executors, the run loop, the trace
// history, the debugger and the display.

#include <cstdint>
#include <cstring>

namespace navo {

// Flag bits of RegF. 20h and 08h are never computed by the Z80 executors: every
// instruction that writes flags keeps them from the previous F.
inline constexpr uint8_t FlagS = 0x80;
inline constexpr uint8_t FlagZ = 0x40;
inline constexpr uint8_t FlagY = 0x20;
inline constexpr uint8_t FlagH = 0x10;
inline constexpr uint8_t FlagX = 0x08;
inline constexpr uint8_t FlagPV = 0x04;
inline constexpr uint8_t FlagN = 0x02;
inline constexpr uint8_t FlagC = 0x01;
inline constexpr uint8_t FlagsKept = FlagY | FlagX;  // 28h

// Register pairs sit next to each other low byte first, so a pair reads as one word.
struct CpuState {
    uint8_t RegC = 0, RegB = 0;
    uint8_t RegE = 0, RegD = 0;
    uint8_t RegL = 0, RegH = 0;
    uint8_t RegF = 0, RegA = 0;
    uint8_t RegAltC = 0, RegAltB = 0;
    uint8_t RegAltE = 0, RegAltD = 0;
    uint8_t RegAltL = 0, RegAltH = 0;
    uint8_t RegAltF = 0, RegAltA = 0;
    uint8_t RegI = 0;
    uint8_t RegR = 0;
    // SP, PC, IX and IY always hold 0 to FFFFh; 16-bit storage keeps that invariant.
    uint16_t RegSP = 0;
    uint16_t RegPC = 0;
    uint16_t RegIX = 0;
    uint16_t RegIY = 0;
    int16_t InterruptMode = 0;
    // 8085 serial lines and the interrupt mask bits of SIM/RIM.
    uint8_t RimSimMask = 0;
    bool SodState = false;
    bool SidState = false;

    static uint16_t Pair(const uint8_t* low) {
        uint16_t w;
        std::memcpy(&w, low, 2);
        return w;
    }
    static void SetPair(uint8_t* low, uint16_t w) { std::memcpy(low, &w, 2); }

    uint16_t BC() const { return Pair(&RegC); }
    uint16_t DE() const { return Pair(&RegE); }
    uint16_t HL() const { return Pair(&RegL); }
    uint16_t AF() const { return Pair(&RegF); }
    void SetBC(uint16_t w) { SetPair(&RegC, w); }
    void SetDE(uint16_t w) { SetPair(&RegE, w); }
    void SetHL(uint16_t w) { SetPair(&RegL, w); }
    void SetAF(uint16_t w) { SetPair(&RegF, w); }

    bool operator==(const CpuState&) const = default;
};

// (high And FFh) x 256 + (low And FFh)
constexpr uint16_t MakeWord(int high, int low) {
    return static_cast<uint16_t>(((high & 0xFF) << 8) | (low & 0xFF));
}
// The byte as -128 to 127.
constexpr int SignedByte(uint8_t b) { return b >= 0x80 ? b - 256 : b; }
constexpr int Displacement(uint8_t b) { return SignedByte(b); }
// w - 10000h when w is above 7FFFh.
constexpr int32_t SignedWord(int32_t w) { return w > 0x7FFF ? w - 0x10000 : w; }

// Every register except PC, the interrupt mode and the 8085 fields becomes 0.
void ClearRegisters(CpuState& cpu);

}  // namespace navo
