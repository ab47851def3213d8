#pragma once
// The floating-point unit on the native map's ports A4h to AFh: sixteen double registers,
// an eight-byte little-endian buffer through which the guest moves numbers in eight
// formats, and one command port that runs an operation on a register pair. Every failure
// is caught and reported only through the status byte and the error code.
//
// Arithmetic is the host's IEEE binary64 with rounding to nearest; the functions use the
// host's library, evaluated step by step as their formulas are written, so where a step
// overflows, divides by zero or leaves its domain the operation fails as the guest
// expects, with no floating-point traps or exceptions involved.

#include <array>
#include <cstdint>

#include "iobus/floating_point_ports.h"

namespace navo {

// Error codes of the unit (FloatErrorCode).
enum FloatErrors : int32_t {
    FloatNoError = 0,
    FloatDomainError = 5,     // outside a function's domain
    FloatOverflowError = 6,   // overflow, an invalid operation, or a saturated conversion
    FloatDivideByZero = 11,   // a non-zero number divided by zero
};

// Bits of FloatStatus.
enum FloatStatusBits : uint8_t {
    FloatStatusNegative = 0x80,  // also set with FloatStatusZero for 0 and not-a-number
    FloatStatusZero = 0x40,
    FloatStatusOverflow = 0x04,  // this operation failed with error 6 in its arithmetic
};

class FloatingPointUnit : public FloatingPointPorts {
public:
    uint8_t GetFloatStatus() override { return FloatStatus; }
    void FloatExecute(uint8_t command) override;
    uint8_t GetFloatError() override { return static_cast<uint8_t>(FloatErrorCode & 0xFF); }
    void FloatConvert(uint8_t command) override;
    uint8_t FloatRegisterSelect() override { return registerSelect_; }
    void SetFloatRegisterSelect(uint8_t value) override { registerSelect_ = value; }
    uint8_t FloatSpare() override { return spare_; }
    void SetFloatSpare(uint8_t value) override { spare_ = value; }
    uint8_t FloatBufferByte(int index) override { return FloatBuffer[static_cast<std::size_t>(index & 7)]; }
    void SetFloatBufferByte(int index, uint8_t value) override { FloatBuffer[static_cast<std::size_t>(index & 7)] = value; }

    // Nothing here is reset by the machine; all start at 0 with the program.
    std::array<double, 16> FloatRegisters{};
    std::array<uint8_t, 8> FloatBuffer{};
    uint8_t FloatStatus = 0;
    int32_t FloatErrorCode = FloatNoError;

private:
    uint8_t registerSelect_ = 0;  // bits 4-7 destination D, bits 0-3 source S
    uint8_t spare_ = 0;
};

// The status byte of a register's value: 00h above 0, C0h for 0 and not-a-number, 80h below 0.
uint8_t FloatStatusOf(double value);

}  // namespace navo
