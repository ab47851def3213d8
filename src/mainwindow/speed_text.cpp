#include "mainwindow/speed_text.h"

#include <cstdio>

namespace navo {

std::string SpeedText(uint64_t n) {
    char text[40];
    if (n < 1001) {
        std::snprintf(text, sizeof text, "%u hz", static_cast<unsigned>(n));
    } else if (n < 1000001) {
        std::snprintf(text, sizeof text, "%.3f khz", n / 1e3);
    } else if (n < 1000000001) {
        std::snprintf(text, sizeof text, "%.6f mhz", n / 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.6f ghz", n / 1e9);
    }
    return text;
}

}  // namespace navo
