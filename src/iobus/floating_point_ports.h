#pragma once
// The floating-point unit, as the native map reaches it at ports A4h to AFh. Null: those
// inputs answer UnusedPortValue and the outputs are discarded.

#include <cstdint>

namespace navo {

class FloatingPointPorts {
public:
    virtual ~FloatingPointPorts() = default;
    virtual uint8_t GetFloatStatus() = 0;
    virtual void FloatExecute(uint8_t command) = 0;
    virtual uint8_t GetFloatError() = 0;
    virtual void FloatConvert(uint8_t command) = 0;
    virtual uint8_t FloatRegisterSelect() = 0;
    virtual void SetFloatRegisterSelect(uint8_t value) = 0;
    virtual uint8_t FloatSpare() = 0;
    virtual void SetFloatSpare(uint8_t value) = 0;
    virtual uint8_t FloatBufferByte(int index) = 0;  // 0 to 7
    virtual void SetFloatBufferByte(int index, uint8_t value) = 0;
};

}  // namespace navo
