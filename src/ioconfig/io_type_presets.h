#pragma once
// The device types of the I/O properties dialog and the choices each type makes in the
// dialog's four groups. A group is a bit (0 to 7, or 8 for "no interrupt-enable bit")
// and a level (0 Zero, 1 One); its mask and value follow from them.

#include <array>
#include <cstdint>

#include "iobus/device_record.h"

namespace navo {

enum PropsGroup : int { GroupInputReady = 0, GroupOutputReady = 1, GroupRxEnable = 2, GroupTxEnable = 3 };
inline constexpr int kPropsGroupCount = 4;
inline constexpr int kBitNA = 8;  // the enable groups' "N/A"
inline constexpr int kIOtypeCount = static_cast<int>(kIOtypeNames.size());

constexpr bool IsEnableGroup(int group) { return group == GroupRxEnable || group == GroupTxEnable; }

// Ready groups: every bit but the ready bit in the mask. Enable groups: only the enable
// bit; N/A gives mask 00h and value FFh, which no control byte matches.
constexpr uint8_t GroupMask(int group, int bit) {
    if (IsEnableGroup(group)) return bit >= kBitNA ? 0x00 : static_cast<uint8_t>(1 << bit);
    return static_cast<uint8_t>(0xFF - (1 << bit));
}
constexpr uint8_t GroupValue(int group, int bit, int state) {
    if (IsEnableGroup(group) && bit >= kBitNA) return 0xFF;
    return state != 0 ? static_cast<uint8_t>(1 << bit) : 0x00;
}

struct GroupChoice {
    int8_t Bit;
    int8_t State;
};

// Input ready, output ready, receive enable, transmit enable; entry 0 (Custom) is unused.
inline constexpr std::array<std::array<GroupChoice, kPropsGroupCount>, 11> kIOtypePresets = {{
    {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    /* USART     */ {{{1, 1}, {0, 1}, {kBitNA, 1}, {kBitNA, 1}}},
    /* 8251/9551 */ {{{1, 1}, {0, 1}, {2, 1}, {0, 1}}},
    /* 6850      */ {{{0, 1}, {1, 1}, {7, 1}, {5, 1}}},
    /* SIO       */ {{{0, 0}, {7, 0}, {0, 1}, {2, 1}}},
    /* SIO(rev0) */ {{{5, 1}, {1, 1}, {kBitNA, 1}, {kBitNA, 1}}},
    /* 2SIO      */ {{{0, 1}, {1, 1}, {7, 1}, {5, 1}}},
    /* 88PIO     */ {{{1, 1}, {0, 1}, {kBitNA, 1}, {kBitNA, 1}}},
    /* ACR       */ {{{0, 0}, {7, 0}, {0, 1}, {2, 1}}},
    /* 16FDC     */ {{{6, 1}, {7, 1}, {4, 1}, {5, 1}}},
    /* TMS5501   */ {{{3, 1}, {4, 1}, {4, 1}, {5, 1}}},
}};

}  // namespace navo
