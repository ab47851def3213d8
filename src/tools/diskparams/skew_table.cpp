#include "tools/diskparams/skew_table.h"

#include <cstdlib>
#include <string>

namespace tolva {
namespace {

bool SameKind(std::string_view kind, std::string_view expected) {
    if (kind.size() != expected.size()) return false;
    for (size_t i = 0; i < kind.size(); ++i) {
        char c = kind[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != expected[i]) return false;
    }
    return true;
}

}  // namespace

int32_t GCD(int32_t a, int32_t b) {
    if (b == 0) return a;
    int64_t x = a;
    int64_t y = b;
    for (int steps = 0; steps < 65536; ++steps) {
        const int64_t r = x % y;  // truncating remainder, as x - (x / y) * y
        if (r == 0) break;
        x = y;
        y = r;
    }
    return static_cast<int32_t>(y);
}

void MakeSkewTable(DiskParamVars& v, int32_t count, int32_t skew, int32_t base, std::string_view kind) {
    const bool physical = SameKind(kind, "phy");
    if (!physical && !SameKind(kind, "log")) return;

    const int64_t recordsPerSector = physical ? 1 : v.RecordsPerSector;
    std::vector<int32_t>& table = physical ? v.PXLT : v.LXLT;
    int64_t n = count;
    if (physical) {
        // Sector numbers must fit in a byte, and skew 1 needs no table.
        if (count > 256 - static_cast<int64_t>(base) || skew == 1) n = 1;
    } else if (int64_t{count} * recordsPerSector > 256 - static_cast<int64_t>(base) || skew == 1) {
        table.assign(1, base);
        return;
    }
    table.clear();
    if (n <= 0) return;
    table.reserve(static_cast<size_t>(n * recordsPerSector));

    // Walk the track in steps of `skew`; when the walk comes back to a
    // sector already used (skew and n share a factor), start the next pass
    // one sector further on.
    int64_t g = std::llabs(GCD(static_cast<int32_t>(n), skew));
    if (g == 0) g = 1;
    const int64_t run = n / g;
    int64_t position = 0;
    int64_t cycle = 0;
    int64_t runsLeft = run;
    for (int64_t i = 0; i < n; ++i) {
        for (int64_t r = 0; r < recordsPerSector; ++r)
            table.push_back(static_cast<int32_t>(recordsPerSector * position + r + base));
        // A full modulo keeps every entry on the track even when the skew
        // is not below the sector count.
        position = ((position + skew) % n + n) % n;
        if (--runsLeft == 0) {
            ++cycle;
            position = cycle;
            runsLeft = run;
        }
    }
}

}  // namespace tolva
