#pragma once
// Every processor memory access goes through these helpers: the timed memory access, the
// fetch and stack helpers (which never test data points) and the data helpers (which hand
// each access to the data watch points while they are enabled). Addresses wrap at 64 KB.

#include <cstdint>

#include "core/machine.h"

namespace navo {

// Data watch-point tests of a processor read or write; may stop the machine.
void CheckReadWatch(Machine& m, uint32_t address, uint32_t value);
void CheckWriteWatch(Machine& m, uint32_t address, uint32_t value);

inline uint8_t ReadMemory(Machine& m, uint16_t address, bool noCount = false) {
    if (!noCount) m.TStates += 3 + m.Mem.WaitRead;
    return m.Mem.Read(address);
}
inline void WriteMemory(Machine& m, uint16_t address, uint8_t value, bool noCount = false) {
    if (!noCount) m.TStates += 3 + m.Mem.WaitWrite;
    m.Mem.Write(address, value);
}

// Fetch and stack helpers.
inline uint8_t FetchByte(Machine& m) { return ReadMemory(m, m.Cpu.RegPC++); }
inline int FetchDisplacement(Machine& m) { return SignedByte(FetchByte(m)); }
inline uint16_t FetchWord(Machine& m) {
    const uint8_t low = FetchByte(m);
    return MakeWord(FetchByte(m), low);
}
inline void PushPC(Machine& m) {
    WriteMemory(m, --m.Cpu.RegSP, static_cast<uint8_t>(m.Cpu.RegPC >> 8));
    WriteMemory(m, --m.Cpu.RegSP, static_cast<uint8_t>(m.Cpu.RegPC));
}
inline void PopPC(Machine& m) {
    const uint8_t low = ReadMemory(m, m.Cpu.RegSP++);
    m.Cpu.RegPC = MakeWord(ReadMemory(m, m.Cpu.RegSP++), low);
}

// Data helpers.
inline uint8_t ReadByte(Machine& m, uint16_t address) {
    const uint8_t v = ReadMemory(m, address);
    if (m.Run.DataPointsEnabled) CheckReadWatch(m, address, v);
    return v;
}
inline uint8_t ReadBytePair(Machine& m, uint8_t high, uint8_t low) { return ReadByte(m, MakeWord(high, low)); }
inline uint16_t ReadWord(Machine& m, uint16_t address) {
    const uint8_t low = ReadMemory(m, address);
    const uint16_t w = MakeWord(ReadMemory(m, static_cast<uint16_t>(address + 1)), low);
    if (m.Run.DataPointsEnabled) CheckReadWatch(m, address, w);
    return w;
}
inline uint16_t ReadWordPair(Machine& m, uint8_t high, uint8_t low) { return ReadWord(m, MakeWord(high, low)); }
inline void ReadWordSplit(Machine& m, uint8_t& high, uint8_t& low, uint16_t address) {
    const uint16_t w = ReadWord(m, address);
    high = static_cast<uint8_t>(w >> 8);
    low = static_cast<uint8_t>(w);
}
inline void PopPair(Machine& m, uint8_t& high, uint8_t& low) {
    const uint16_t sp = m.Cpu.RegSP;
    low = ReadMemory(m, m.Cpu.RegSP++);
    high = ReadMemory(m, m.Cpu.RegSP++);
    if (m.Run.DataPointsEnabled) CheckReadWatch(m, sp, MakeWord(high, low));
}
inline void PushPair(Machine& m, uint8_t high, uint8_t low) {
    WriteMemory(m, --m.Cpu.RegSP, high);
    WriteMemory(m, --m.Cpu.RegSP, low);
    if (m.Run.DataPointsEnabled) CheckWriteWatch(m, m.Cpu.RegSP, MakeWord(high, low));
}
inline void WriteByte(Machine& m, uint16_t address, uint8_t value) {
    WriteMemory(m, address, value);
    if (m.Run.DataPointsEnabled) CheckWriteWatch(m, address, value);
}
inline void WriteBytePair(Machine& m, uint8_t high, uint8_t low, uint8_t value) {
    WriteByte(m, MakeWord(high, low), value);
}
// Word writers test before they write.
inline void WriteWord(Machine& m, uint16_t address, uint16_t word) {
    if (m.Run.DataPointsEnabled) CheckWriteWatch(m, address, word);
    WriteMemory(m, address, static_cast<uint8_t>(word));
    WriteMemory(m, static_cast<uint16_t>(address + 1), static_cast<uint8_t>(word >> 8));
}
inline void WriteWordSplit(Machine& m, uint16_t address, uint8_t high, uint8_t low) {
    WriteWord(m, address, MakeWord(high, low));
}

// Ports: the port bus adds the port time.
inline uint8_t InPort(Machine& m, uint8_t port) { return m.Ports->InPort(port); }
inline void OutPort(Machine& m, uint8_t port, uint8_t value) { m.Ports->OutPort(port, value); }

}  // namespace navo
