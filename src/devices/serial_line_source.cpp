/*
 * Reads a port's error counters, modem lines, settings and hang-up state straight from its
 * descriptor. The queries are independent and keep no state, so one shared object can serve
 * several ports. A negative handle or a refused call gives no value or false, not zeros that would
 * pass for a real reading.
 */
#include "devices/serial_line_source.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

#if defined(__linux__)
#include <linux/serial.h>
#endif

namespace navo {

namespace {

class HostLines : public SerialLineSource {
public:
    std::optional<SerialCounters> Counters(int handle) override {
#if defined(__linux__) && defined(TIOCGICOUNT)
        serial_icounter_struct c{};
        // ENOTTY or EINVAL: a pty or a driver without counters.
        if (handle < 0 || ioctl(handle, TIOCGICOUNT, &c) != 0) return std::nullopt;
        SerialCounters got;
        got.Frame = static_cast<uint32_t>(c.frame);
        got.Parity = static_cast<uint32_t>(c.parity);
        got.Overrun = static_cast<uint32_t>(c.overrun);
        got.Break = static_cast<uint32_t>(c.brk);
        got.BufferOverrun = static_cast<uint32_t>(c.buf_overrun);
        return got;
#else
        return std::nullopt;
#endif
    }

    std::optional<ModemLines> Lines(int handle) override {
        int bits = 0;
        if (handle < 0 || ioctl(handle, TIOCMGET, &bits) != 0) return std::nullopt;
        ModemLines lines;
        lines.Cts = (bits & TIOCM_CTS) != 0;
        lines.Dsr = (bits & TIOCM_DSR) != 0;
        lines.Cd = (bits & TIOCM_CAR) != 0;
        lines.Ring = (bits & TIOCM_RNG) != 0;
        return lines;
    }

    bool SettingsReadable(int handle) override {
        termios t{};
        return handle >= 0 && tcgetattr(handle, &t) == 0;
    }

    bool HungUp(int handle) override {
        if (handle < 0) return false;
        pollfd p{handle, POLLIN | POLLOUT, 0};
        // The zero timeout makes poll return at once. Hang-up and error flags are reported even
        // when not asked for, and a healthy writable port also gives a positive count, so the
        // flags themselves must be checked.
        return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
};

}  // namespace

SerialLineSource& HostSerialLines() {
    static HostLines lines;
    return lines;
}

}  // namespace navo
