#pragma once
// Finds a guest that waits for a byte nothing can send. The guest waits on a device when
// it looks at the device's input (a status read, a board port's ready test, a turn of an
// input wait) kWaitLooks times in a row and finds no byte, with no other port access
// between the looks; a guest that serves another device meanwhile (a transfer program
// that looks for a stop key while it waits for a serial port) does not wait on this one.
// Once such a wait has begun, each look asks the host whether a byte can still reach the
// device (CanArrive); when none can, the wait would last for ever: the host is told
// (Ended), and an input wait under way (the D80IDE-compatible console, the TUART's
// parallel inputs) ends as if cancelled. One rule for every console kind: standard input
// that has ended, a terminal nobody can type into, the generic device.

#include <cstdint>
#include <functional>
#include <utility>

#include "iobus/device_layer.h"
#include "iobus/input_wait.h"

namespace navo {

class ConsoleWaits : public InputLookWatch, public InputArrival {
public:
    static constexpr int kWaitLooks = 4;

    // `accesses`: the machine's count of port accesses (IN and OUT).
    ConsoleWaits(const uint64_t& accesses, std::function<bool(int)> canArrive, std::function<void(int)> ended)
        : accesses_(accesses), canArrive_(std::move(canArrive)), ended_(std::move(ended)) {}

    void InputLooked(int device, bool ready) override;
    // False once the looks have found the wait on `device` ended.
    bool InputCanArrive(int device) override { return !(over_ && device == device_); }

private:
    static constexpr int kNone = -1;
    // Looks at two devices within one access (a status port that shows several lines).
    static constexpr int kShared = -2;

    const uint64_t& accesses_;
    std::function<bool(int)> canArrive_;
    std::function<void(int)> ended_;
    int device_ = kNone;   // the device of the looks in a row
    uint64_t access_ = ~uint64_t{0};  // the access of the last look (none yet)
    int looks_ = 0;        // looks in a row that found no byte, up to kWaitLooks
    bool over_ = false;    // the wait of these looks was found ended
};

}  // namespace navo
