/*
 * Times the quiet since work or screen last changed; a clock stepping back restarts it, as the
 * unsigned difference would wrap.
 */
#include "cpmrun/input_offer.h"

namespace navo {

bool InputOffer::Offers(uint64_t now, uint64_t work, const ScreenPosition& screen, bool held) {
    if (work != work_ || !(screen == screen_) || now < quietSince_) {
        work_ = work;
        screen_ = screen;
        quietSince_ = now;
    }
    if (terminal_ || held) return true;
    return now - quietSince_ >= kQuietTStates;
}

}  // namespace navo
