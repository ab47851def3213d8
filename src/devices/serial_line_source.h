// What the host tells about a serial port beyond its data: the kernel's error counters and
// the modem lines, read through the port's native handle. A port that keeps no counters or
// has no modem lines (a pty) answers none, and then those events never come.
#pragma once

#include <cstdint>
#include <optional>

namespace navo {

// Running totals since the port's driver started; only their growth matters.
struct SerialCounters {
    uint32_t Frame = 0, Parity = 0, Overrun = 0, Break = 0, BufferOverrun = 0;
};

struct ModemLines {
    bool Cts = false, Dsr = false, Cd = false, Ring = false;
};

class SerialLineSource {
public:
    virtual ~SerialLineSource() = default;
    virtual std::optional<SerialCounters> Counters(int handle) = 0;
    virtual std::optional<ModemLines> Lines(int handle) = 0;
    // False when the port's line settings cannot be read back.
    virtual bool SettingsReadable(int handle) = 0;
    // True when the port has gone away: its far end hung up (the peer of a pty closed), the
    // device was removed.
    virtual bool HungUp(int handle) = 0;
};

// The host's own source: TIOCGICOUNT, TIOCMGET, tcgetattr and poll.
SerialLineSource& HostSerialLines();

}  // namespace navo
