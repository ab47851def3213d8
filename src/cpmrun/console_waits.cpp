/*
 * Counts looks in a row at one device's input that find nothing, each in the same port access as
 * the last or the next one, and reports once when nothing can arrive any more.
 */
#include "cpmrun/console_waits.h"

namespace navo {

void ConsoleWaits::InputLooked(int device, bool ready) {
    const uint64_t now = accesses_;
    const bool inRow = device == device_ && now - access_ <= 1;  // a turn of an input wait: the same access
    if (device != device_) device_ = now == access_ ? kShared : device;
    access_ = now;
    if (ready || !inRow || device_ == kShared) {
        looks_ = ready || device_ == kShared ? 0 : 1;
        over_ = false;
        return;
    }
    if (looks_ < kWaitLooks) ++looks_;
    // looks_ stays at kWaitLooks, so canArrive_ is asked again at each further look until over_ is
    // set.
    if (looks_ < kWaitLooks || over_ || canArrive_(device)) return;
    over_ = true;
    ended_(device);
}

}  // namespace navo
