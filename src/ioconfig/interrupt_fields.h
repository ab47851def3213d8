#pragma once
// The interrupt wiring as numbers, its defaults, and the rules of the interrupt dialog's
// text boxes: a stub number (0 to 63), a stub number or "N/A" (the Intellec
// controllers), an AckMode (0 to 4, 0 to 1 for the NMI stub 0) and a vector (a hex byte,
// 0 to 63 when the stub's AckMode chains).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/interrupts.h"
#include "core/timers.h"
#include "iobus/device_record.h"
#include "ioconfig/field_state.h"

namespace navo {

// The stub every interrupt source raises; -1 none.
struct InterruptWiring {
    std::array<int16_t, kDeviceCount> Rx{};
    std::array<int16_t, kDeviceCount> Tx{};
    std::array<int16_t, kTsTimerCount> Timer{};
    int16_t Nmi = 0, WD = 16, Ndi = 17;
    int16_t SensA = 18, SensB = 26;
    int16_t IntelFDC0 = -1, IntelFDC1 = -1;
};
// Devices 32 + 2n and 33 + 2n, timers n + 1, the rest as the members' initial values.
InterruptWiring DefaultInterruptWiring();

// The reset AckMode and vector of each stub.
struct StubResetValues {
    std::array<int16_t, kInterruptStubCount> AckMode{};
    std::array<int16_t, kInterruptStubCount> Vector{};
};
// Stub 0: 1 and 66h; stubs 1 to 63: 0 and FFh.
StubResetValues DefaultStubResetValues();

// "N/A" for -1, else "0x" and two hex digits.
std::string StubText(int stub);

// Rule A: a stub number 0 to 63 by the number reading.
FieldState StubFieldState(std::string_view text);
// Rule B: as rule A, or "N/A"/"NA" in any case.
FieldState StubOrNoneFieldState(std::string_view text);
// Rule C: the AckMode of `stub`.
FieldState AckModeFieldState(int stub, std::string_view text);
// Rule D: a hex byte; 0 to 63 when the same stub's AckMode text reads 3 or 4.
FieldState VectorFieldState(std::string_view text, std::string_view ackModeText);

// The value a stub box applies: -1 for "N/A" and any text that is no number.
int16_t StubBoxValue(std::string_view text);

// The checks of a direct file load: every assigned stub 0 to 63 (-1 only for the Intellec
// controllers); every AckMode 0 to 4 (0 to 1 for stub 0), a chained stub's vector 0 to 63.
// Empty when the values pass, else what is wrong, every number in decimal ("stub 30 chains
// to 64").
std::string CheckInterruptWiring(const InterruptWiring& w);
std::string CheckStubResetValues(const StubResetValues& r);

}  // namespace navo
