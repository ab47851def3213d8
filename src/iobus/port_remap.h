#pragma once
// The tables that route a port: per port and direction a remap entry (target port and map
// code) and a binding to a hand-operated panel, the map codes with their names, and the
// port ranges of the mixed maps.

#include <array>
#include <cstdint>
#include <string_view>

namespace navo {

// Map codes of a remap entry and of SystemIOmap.
enum IOMapCode : uint8_t {
    IOMapNavoD80Ide32 = 0,   // mixed, by range
    IOMapD80Ide = 1,         // every port to the D80IDE-compatible map
    IOMapNavoHard32 = 2,     // mixed, by range
    IOMapNavoD80Ide48 = 3,   // mixed, by range
    IOMapNavoV17 = 4,        // mixed, by range
    IOMapNavo = 5,           // every port to the native map
    IOMapRealHardware = 6,   // every port to the real-hardware map
    IOMapSystem = 250,       // use SystemIOmap
    IOMapReturnPort = 252,   // input returns the entry's Port byte; output discarded
    IOMapUnused = 253,       // input returns UnusedPortValue; output discarded
    IOMapZero = 254,         // input returns 00h; output discarded
    IOMapOnes = 255,         // input returns FFh; output discarded
};

inline constexpr int kIOMapCount = 7;
inline constexpr std::array<std::string_view, kIOMapCount> kIOMapNames = {
    "Navo+D80Ide32", "D80Ide (Map1)", "Navo+Hard32/PIO", "Navo+D80Ide48",
    "Navo V17",      "Navo (Map5)",   "Real Hardware (Map6)"};

struct PortRemapEntry {
    uint8_t Port = 0;            // target port; for code 252 the byte an input returns
    uint8_t Map = IOMapSystem;   // IOMapCode
};

inline constexpr uint16_t kNoPanel = 0xFFFF;

struct PanelPortEntry {
    uint16_t Panel = kNoPanel;  // hand-operated panel bound to the port
    bool MonitorOnly = false;   // false: the panel replaces the port; true: it shows the traffic
    bool DoIOWait = false;      // read by the panel itself
};

// Which family of handlers serves a target port.
enum class PortHandler : uint8_t { Navo, D80Ide, RealHard, Unused, ReturnPort, Zero, Ones };

namespace detail {
// Port ranges of the mixed maps 0, 2, 3 and 4, by the first port of each range.
inline constexpr std::array<uint8_t, 7> kRangeStarts = {0x00, 0x20, 0x30, 0x60, 0x70, 0xF0, 0xFB};
using P = PortHandler;
inline constexpr std::array<std::array<PortHandler, 7>, 5> kMixedMaps = {{
    /* 0 */ {P::D80Ide, P::Navo, P::Navo, P::RealHard, P::Navo, P::Navo, P::Navo},
    /* 1 */ {},
    /* 2 */ {P::RealHard, P::Navo, P::Navo, P::RealHard, P::Navo, P::Unused, P::Navo},
    /* 3 */ {P::D80Ide, P::D80Ide, P::Navo, P::RealHard, P::Navo, P::Unused, P::Navo},
    /* 4 */ {P::RealHard, P::Navo, P::Navo, P::RealHard, P::Navo, P::Navo, P::Navo},
}};
constexpr int RangeOf(uint8_t port) {
    int range = 0;
    for (int i = 1; i < static_cast<int>(kRangeStarts.size()); ++i)
        if (port >= kRangeStarts[i]) range = i;
    return range;
}
}  // namespace detail

// The handler family of a resolved map code (not 250) for a target port. Codes 7 to 251
// go to the native map.
constexpr PortHandler HandlerOfMap(uint8_t map, uint8_t port) {
    switch (map) {
        case IOMapD80Ide: return PortHandler::D80Ide;
        case IOMapNavo: return PortHandler::Navo;
        case IOMapRealHardware: return PortHandler::RealHard;
        case IOMapNavoD80Ide32:
        case IOMapNavoHard32:
        case IOMapNavoD80Ide48:
        case IOMapNavoV17: return detail::kMixedMaps[map][detail::RangeOf(port)];
        case IOMapReturnPort: return PortHandler::ReturnPort;
        case IOMapUnused: return PortHandler::Unused;
        case IOMapZero: return PortHandler::Zero;
        case IOMapOnes: return PortHandler::Ones;
        default: return PortHandler::Navo;
    }
}

}  // namespace navo
