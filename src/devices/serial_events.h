// The serial port's communications events: their codes and texts, and the watch that turns
// what the host tells about the port on each poll (counters, modem lines, the transmit
// queue) into those events.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "devices/serial_line_source.h"

namespace navo {

namespace serial_event {
inline constexpr int kSend = 1, kReceive = 2, kCts = 3, kDsr = 4, kCd = 5, kRing = 6, kEof = 7;
inline constexpr int kBreak = 1001, kCtsTimeout = 1002, kDsrTimeout = 1003, kFrame = 1004, kOverrun = 1006,
                     kCdTimeout = 1007, kRxOver = 1008, kParity = 1009, kTxFull = 1010, kDcb = 1011;
}  // namespace serial_event

struct SerialEventText {
    int Code;
    bool IsError;  // an error gets the box; an event is only logged, in debug mode
    const char* Text;
};

inline constexpr std::array<SerialEventText, 15> kSerialEventTexts = {{
    {serial_event::kCts, false, "CTS Changed"},
    {serial_event::kDsr, false, "DSR Changed"},
    {serial_event::kCd, false, "CD Changed"},
    {serial_event::kRing, false, "Phone is Ringing"},
    {serial_event::kEof, false, "EOF Detected"},
    {serial_event::kBreak, true, "Break Received"},
    {serial_event::kCtsTimeout, true, "CTS Timeout"},
    {serial_event::kDsrTimeout, true, "DSR Timeout"},
    {serial_event::kFrame, true, "Framing Error"},
    {serial_event::kOverrun, true, "Overrun Error"},
    {serial_event::kCdTimeout, true, "Carrier Detect Timeout"},
    {serial_event::kRxOver, true, "Receive Buffer Overflow"},
    {serial_event::kParity, true, "Parity Error"},
    {serial_event::kTxFull, true, "Transmit Buffer Full"},
    {serial_event::kDcb, true, "Error retrieving DCB"},
}};
inline constexpr const char* kUnknownSerialEvent = "Unknown error or event";

// The entry of a code; none for codes 1 and 2 and for unknown codes.
const SerialEventText* FindSerialEvent(int code);

// The character whose arrival raises the end-of-file event.
inline constexpr uint8_t kSerialEofChar = 0x1A;

// What one poll finds.
struct SerialPollState {
    std::optional<SerialCounters> Counters;
    std::optional<ModemLines> Lines;
    bool SettingsReadable = true;
    std::size_t TxQueued = 0;  // bytes waiting to leave
};

class SerialLineWatch {
public:
    // Bytes the transmit queue may hold before "Transmit Buffer Full".
    static constexpr std::size_t kOutBufferSize = 512;

    // How long a line may stay down while bytes wait to leave before its time-out event;
    // 0: never.
    int CtsTimeoutMs = 0, DsrTimeoutMs = 0, CdTimeoutMs = 0;

    // The state at open: nothing before it is reported.
    void Start(const SerialPollState& state);
    // The events since the last poll, in the order they are handled; `elapsedMs` is the
    // time since it.
    std::vector<int> Poll(const SerialPollState& state, int elapsedMs);

private:
    struct Stall {
        int Ms = 0;
        bool Reported = false;
    };
    SerialPollState last_;
    std::array<Stall, 3> stalls_{};
    bool txFullReported_ = false;
};

}  // namespace navo
