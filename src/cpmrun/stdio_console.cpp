#include "cpmrun/stdio_console.h"

#include "iobus/device_layer.h"
#include "iobus/device_record.h"

namespace navo {

bool StdioConsole::GuestWaits() {
    if (outputs_ != nullptr && *outputs_ != lastOutputs_) {
        lastOutputs_ = *outputs_;
        polls_ = 0;
    }
    if (polls_ < kWaitPolls) ++polls_;
    return polls_ >= kWaitPolls;
}

bool StdioConsole::InputReady(bool pending) {
    if (GuestWaits() && !waiting_ && !atEnd_) {
        std::fflush(out_);  // the prompt first
        const int ch = std::fgetc(in_);
        if (ch == EOF) {
            atEnd_ = true;
        } else {
            byte_ = static_cast<uint8_t>(ch);
            waiting_ = true;
        }
    }
    if (atEnd_ && !endTold_ && polls_ >= kWaitPolls) {
        endTold_ = true;
        if (OnInputEnd) OnInputEnd();
    }
    // A byte not yet taken keeps the receive request raised, also across a machine reset.
    if (waiting_ && !pending) SetStatus(StatusRxFull);
    return waiting_ ? devices_.GenericIsInputReady(DeviceNumber) : pending;
}

uint8_t StdioConsole::InputByte() {
    // The device layer dropped the receive request; the guest must wait again for the next.
    waiting_ = false;
    polls_ = 0;
    return byte_;
}

void StdioConsole::OutPutByte(uint8_t& value) {
    std::fputc(value, out_);
    polls_ = 0;
    SetStatus(StatusTxEmpty);
}

}  // namespace navo
