#pragma once
// The processor's memory and port accesses for code outside the executors (the run loop's
// interrupt acceptance, devices, tests): the timed memory access, the fetch and stack
// helpers (which never test data points) and the data helpers (which hand each access to
// the data watch points while they are enabled). Addresses wrap at 64 KB. Each helper is
// the executors' own (exec::Core) applied once to the machine's state.

#include <cstdint>
#include <type_traits>

#include "core/data_watch.h"
#include "core/exec/exec_core.h"
#include "core/machine.h"

namespace navo {

namespace detail {
// Runs one executor access on the machine's registers and T-states.
template <class Access>
inline auto OnMachine(Machine& m, Access access) {
    exec::Core e(m);
    if constexpr (std::is_void_v<decltype(access(e))>) {
        access(e);
        e.Store();
    } else {
        const auto result = access(e);
        e.Store();
        return result;
    }
}
}  // namespace detail

// Memory access; unless noCount, 3 T-states plus the wait states.
inline uint8_t ReadMemory(Machine& m, uint16_t address, bool noCount = false) {
    if (!noCount) m.TStates += 3 + m.Mem.WaitRead;
    return m.Mem.Read(address);
}
inline void WriteMemory(Machine& m, uint16_t address, uint8_t value, bool noCount = false) {
    if (!noCount) m.TStates += 3 + m.Mem.WaitWrite;
    m.Mem.Write(address, value);
}

// Fetch and stack helpers.
inline uint8_t FetchByte(Machine& m) {
    return detail::OnMachine(m, [](exec::Core& e) { return e.Fetch(); });
}
inline int FetchDisplacement(Machine& m) { return SignedByte(FetchByte(m)); }
inline uint16_t FetchWord(Machine& m) {
    return detail::OnMachine(m, [](exec::Core& e) { return e.FetchWord(); });
}
inline void PushPC(Machine& m) {
    detail::OnMachine(m, [](exec::Core& e) { e.PushPC(); });
}
inline void PopPC(Machine& m) {
    detail::OnMachine(m, [](exec::Core& e) { e.PopPC(); });
}

// Data helpers.
inline uint8_t ReadByte(Machine& m, uint16_t address) {
    return detail::OnMachine(m, [address](exec::Core& e) { return e.ReadByte(address); });
}
inline uint16_t ReadWord(Machine& m, uint16_t address) {
    return detail::OnMachine(m, [address](exec::Core& e) { return e.ReadWord(address); });
}
inline uint16_t ReadWordPair(Machine& m, uint8_t high, uint8_t low) { return ReadWord(m, MakeWord(high, low)); }
inline void PopPair(Machine& m, uint8_t& high, uint8_t& low) {
    detail::OnMachine(m, [&high, &low](exec::Core& e) { e.PopPair(high, low); });
}
inline void PushPair(Machine& m, uint8_t high, uint8_t low) {
    detail::OnMachine(m, [high, low](exec::Core& e) { e.PushPair(high, low); });
}
inline void WriteByte(Machine& m, uint16_t address, uint8_t value) {
    detail::OnMachine(m, [address, value](exec::Core& e) { e.WriteByte(address, value); });
}
// Word writers test before they write.
inline void WriteWord(Machine& m, uint16_t address, uint16_t word) {
    detail::OnMachine(m, [address, word](exec::Core& e) { e.WriteWord(address, word); });
}

// Ports: the access's T-states and the port bus's wait states.
inline uint8_t InPort(Machine& m, uint8_t port) {
    return detail::OnMachine(m, [port](exec::Core& e) { return e.In(port); });
}
inline void OutPort(Machine& m, uint8_t port, uint8_t value) {
    detail::OnMachine(m, [port, value](exec::Core& e) { e.Out(port, value); });
}

}  // namespace navo
