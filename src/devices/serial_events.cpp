/*
 * Turns successive readings of a serial port into lists of event codes. Start sets the baseline
 * and clears the stall timers; each Poll compares its reading with the stored one, then stores its
 * own for the next call. Two tables pair the counters and modem lines with their codes, and
 * FindSerialEvent maps a code to its text and error flag.
 */
#include "devices/serial_events.h"

#include <algorithm>

namespace navo {

namespace {

struct CounterEvent {
    uint32_t SerialCounters::*Counter;
    int Code;
};
constexpr std::array<CounterEvent, 5> kCounterEvents = {{
    {&SerialCounters::Break, serial_event::kBreak},
    {&SerialCounters::Frame, serial_event::kFrame},
    {&SerialCounters::Overrun, serial_event::kOverrun},
    {&SerialCounters::BufferOverrun, serial_event::kRxOver},
    {&SerialCounters::Parity, serial_event::kParity},
}};

struct LineEvent {
    bool ModemLines::*Line;
    int ChangeCode;
    int TimeoutCode;
    int SerialLineWatch::*TimeoutMs;
};
// Poll uses an entry's position here as its index into stalls_, so a fourth entry needs a larger
// array in SerialLineWatch.
constexpr std::array<LineEvent, 3> kLineEvents = {{
    {&ModemLines::Cts, serial_event::kCts, serial_event::kCtsTimeout, &SerialLineWatch::CtsTimeoutMs},
    {&ModemLines::Dsr, serial_event::kDsr, serial_event::kDsrTimeout, &SerialLineWatch::DsrTimeoutMs},
    {&ModemLines::Cd, serial_event::kCd, serial_event::kCdTimeout, &SerialLineWatch::CdTimeoutMs},
}};

}  // namespace

const SerialEventText* FindSerialEvent(int code) {
    const auto* it = std::find_if(kSerialEventTexts.begin(), kSerialEventTexts.end(),
                                  [code](const SerialEventText& e) { return e.Code == code; });
    return it == kSerialEventTexts.end() ? nullptr : &*it;
}

void SerialLineWatch::Start(const SerialPollState& state) {
    last_ = state;
    stalls_ = {};
    txFullReported_ = false;
}

std::vector<int> SerialLineWatch::Poll(const SerialPollState& now, int elapsedMs) {
    std::vector<int> events;
    // Both readings must be present, so a source that starts or stops answering raises no change
    // events.
    if (now.Lines && last_.Lines) {
        for (const LineEvent& e : kLineEvents)
            if ((*now.Lines).*e.Line != (*last_.Lines).*e.Line) events.push_back(e.ChangeCode);
        if (now.Lines->Ring && !last_.Lines->Ring) events.push_back(serial_event::kRing);
    }
    if (now.Counters && last_.Counters) {
        // Any difference counts, so a total that wraps around still reports; three new errors
        // between two polls give one event.
        for (const CounterEvent& e : kCounterEvents)
            if ((*now.Counters).*e.Counter != (*last_.Counters).*e.Counter) events.push_back(e.Code);
    }
    // A line that stays down while bytes wait to leave: one event per stall.
    for (std::size_t i = 0; i < kLineEvents.size(); ++i) {
        const LineEvent& e = kLineEvents[i];
        Stall& stall = stalls_[i];
        const int limit = this->*e.TimeoutMs;
        // The stall starts again when the line rises, the queue empties or the lines cannot be
        // read. With a limit of 5000 and polls 100 ms apart, the fiftieth poll in a row reports,
        // and later ones stay silent until such a reset.
        if (limit <= 0 || !now.Lines || (*now.Lines).*e.Line || now.TxQueued == 0) {
            stall = {};
            continue;
        }
        stall.Ms += elapsedMs;
        if (stall.Ms >= limit && !stall.Reported) {
            stall.Reported = true;
            events.push_back(e.TimeoutCode);
        }
    }
    if (now.TxQueued >= kOutBufferSize) {
        if (!txFullReported_) events.push_back(serial_event::kTxFull);
        txFullReported_ = true;
    } else {
        txFullReported_ = false;
    }
    if (last_.SettingsReadable && !now.SettingsReadable) events.push_back(serial_event::kDcb);
    // A source that starts answering later starts from what it first says.
    last_ = now;
    return events;
}

}  // namespace navo
