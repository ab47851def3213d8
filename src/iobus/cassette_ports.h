#pragma once
// The cassette tape as the real-hardware map reaches it (MIO ports 0, 3, 6 and 7 and the
// cassette ports 28 to 31). The implementation makes the tape ready before each use (in
// navo by creating its window when it does not exist yet). Null in the map: the cassette
// inputs answer UnusedPortValue, its ready ports and bits read as not ready, and its
// outputs are ignored.

#include <cstdint>
#include <string_view>

namespace navo {

// The window's caption; its ready ports and bits answer only while a window of that
// caption is open.
inline constexpr std::string_view kCassetteTapeCaption = "Cassette Tape";

class CassettePorts {
public:
    virtual ~CassettePorts() = default;
    virtual bool IsInputReady() = 0;
    virtual bool IsOutputReady() = 0;
    virtual uint8_t StatusByte() = 0;
    virtual uint8_t InputByte() = 0;
    // The byte is the port bus's own: in 7-bit mode the tape clears its bit 7 there.
    virtual void OutPutByte(uint8_t& value) = 0;
    // FFh rewinds the tape file, FEh moves to its end, FDh closes it.
    virtual void ControlACR(uint8_t value) = 0;
};

}  // namespace navo
