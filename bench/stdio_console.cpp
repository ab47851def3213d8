#include "stdio_console.h"

#include "iobus/device_record.h"

namespace navo {

bool StdioConsole::IsInputReady() {
    if (!waiting_ && !atEnd_) {
        std::fflush(out_);  // the prompt first
        const int ch = std::fgetc(in_);
        if (ch == EOF) {
            atEnd_ = true;
        } else {
            byte_ = static_cast<uint8_t>(ch);
            waiting_ = true;
        }
    }
    // A byte not yet taken keeps the receive request raised, also across a machine reset.
    if (waiting_ && !DeviceConsole::IsInputReady()) SetStatus(StatusRxFull);
    return DeviceConsole::IsInputReady();
}

uint8_t StdioConsole::InputByte() {
    // The device layer dropped the receive request; the next status read fetches the next byte.
    waiting_ = false;
    return byte_;
}

void StdioConsole::OutPutByte(uint8_t value) {
    std::fputc(value, out_);
    SetStatus(StatusTxEmpty);
}

}  // namespace navo
