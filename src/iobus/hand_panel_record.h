#pragma once
// One hand-operated panel as the panel window, its settings and panel files hold it, the
// default colours, and the window's fixed layout in twips (1/1440 inch).

#include <array>
#include <cstdint>
#include <string>

namespace navo {

// Records 0 to 255; record 0 is the drag copy and never bound to a port.
inline constexpr int kPanelSlots = 256;
inline constexpr uint8_t kDefaultMaxIOPanels = 32;
inline constexpr uint8_t kUnboundPort = 255;

// Colours as 00BBGGRR.
inline constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }
inline constexpr uint32_t kInputOffColour = Rgb(0, 120, 0);
inline constexpr uint32_t kInputOnColour = Rgb(0, 255, 0);
inline constexpr uint32_t kOutputOffColour = Rgb(120, 0, 0);
inline constexpr uint32_t kOutputOnColour = Rgb(255, 0, 0);
// The read and write lamps before the first access, and their colours after an input
// and after an output.
inline constexpr uint32_t kReadLampIdle = Rgb(0, 128, 0);
inline constexpr uint32_t kWriteLampIdle = Rgb(128, 0, 0);
// The I/O-wait lamp, waiting and not.
inline constexpr uint32_t kWaitLampOn = Rgb(255, 0, 0);
inline constexpr uint32_t kWaitLampOff = Rgb(128, 0, 0);

struct IOPanelRecord {
    uint16_t Spare = 0;
    std::string Caption;  // UTF-8; panel files hold it in Windows-1252
    float Top = 0;        // frame position in twips
    float Left = 0;
    uint8_t InPort = kUnboundPort;
    uint8_t OutPort = kUnboundPort;
    uint8_t Value = 0;
    bool Input = false;        // bound to InPort
    bool Output = false;       // bound to OutPort
    bool AllowModify = false;  // switches instead of lamps
    uint32_t iLEDoffColor = kInputOffColour;
    uint32_t iLEDonColor = kInputOnColour;
    uint32_t oLEDoffColor = kOutputOffColour;
    uint32_t oLEDonColor = kOutputOnColour;
    bool HexLabel = false;
    bool DecimalLabel = false;

    bool operator==(const IOPanelRecord&) const = default;
};

// The layout of the panel window in twips.
namespace panel_layout {

inline constexpr float kLedSize = 135;           // lamps and switches are square
inline constexpr float kLedGap = kLedSize / 4;   // between neighbouring LEDs
inline constexpr float kLedMargin = kLedSize;    // left of the first, right of the last
inline constexpr float kLedTop = 240;
inline constexpr float kLabelTop = 200;
inline constexpr float kLabelWidth = 255;
inline constexpr float kLabelHeight = 200;
inline constexpr float kFrameHeight = 495;
// A panel without value texts: 1653.75 rounded.
inline constexpr int kPanelWidth = static_cast<int>(9 * kLedGap + 8 * kLedSize + 2 * kLedMargin + 0.5f);
// What each shown value text adds to a frame's width.
inline constexpr float kLabelShift = kLabelWidth + 3 * kLedGap;

// Left edge of LED k (0 to 7) inside its frame; a wider gap parts the two nibbles.
constexpr float LedLeft(int k) {
    float left = kLedMargin;
    for (int i = 1; i <= k; ++i) left += kLedSize + (i == 4 ? 3 : 1) * kLedGap;
    return left;
}

// Fixed controls of the window (left, top in the inner area; frames hold their lamps
// at kLedTop like the panels).
inline constexpr float kStatusFrameLeft = 0, kStatusFrameTop = 120;
inline constexpr float kStatusFrameWidth = 1335, kStatusFrameHeight = kFrameHeight;
inline constexpr float kWaitLampLeft = 240, kReadLampLeft = 600, kWriteLampLeft = 960;
inline constexpr float kInputAddressLeft = 0, kOutputAddressLeft = 2400, kAddressTop = 600;
inline constexpr float kDragFrameLeft = 1800, kDragFrameTop = 0;

}  // namespace panel_layout

// The window's size at its first opening, and in panel files written without a window:
// wide enough for both address displays.
inline constexpr float kFirstWindowWidth = 4830;
inline constexpr float kFirstWindowHeight = 5100;

}  // namespace navo
