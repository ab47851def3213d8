// What every console device window shares, once for all kinds (TTY, CRT, printer,
// spooler, serial and network ports, tape): the parity transform of 7-bit input, the
// "7 bits"/"8 bits" and parity switches, the caption and settings section named after the
// device number, the window position kept in twips and written only in the normal state,
// and the unload that hands the device number back to the generic device.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace navo {

class DeviceLayer;

// Input byte as delivered in 7-bit mode: bit 7 from the parity (0 zero, 1 one, 2 even,
// 3 odd); a parity outside 0 to 3 gives 0. In 8-bit mode the byte is unchanged.
uint8_t ApplyParity(uint8_t value, bool ascii, int parity);

// The marker a window shows for a control byte when "Show Control Characters" is on:
// "<NUL>", "<^A>" to "<^_>", "<DEL>", or with "In Hex" "<00>" ... "<7F>"; empty for
// every other byte.
std::string ControlCharMarker(uint8_t value, bool inHex);

// The menu item (0 "Zero" to 3 "Odd") that a parity ticks, or -1 for none.
constexpr int ParityMenuItem(int parity) { return parity >= 0 && parity <= 3 ? parity : -1; }

// The 7/8-bit and parity switches of a window that has those menus, with their settings
// "Ascii" (True/False, default False) and "Parity" (decimal, default 0).
struct ConsoleLineSettings {
    bool Ascii = false;
    int16_t Parity = 0;

    void SetASCII(bool flag) { Ascii = flag; }
    void SetParity(int p) { Parity = static_cast<int16_t>(p); }
    uint8_t Apply(uint8_t value) const { return ApplyParity(value, Ascii, Parity); }
    void Load(Platform& host, std::string_view section);
    void Save(Platform& host, std::string_view section) const;
};

// "TTY3", "CRT3", "LPT3", ...: the kind word and the device number in decimal.
std::string ConsoleSettingsSection(std::string_view kindWord, int device);

// The profile name, " DEV", the device number, " - " and the kind ("TTY", "CRT  ", ...);
// an empty profile leaves the leading blank.
std::string ConsoleWindowCaption(std::string_view profile, int device, std::string_view kind);

// A window that unloads: when the device number's console type is still `type`, it
// becomes 0, so the port bus treats the device as generic until it is set up again.
void ReleaseConsoleDevice(DeviceLayer& devices, int device, int32_t type);

// Window position and size in twips (15 to a pixel) and the window state (0 normal,
// 1 minimised, 2 maximised), as the settings keep them.
inline constexpr int kTwipsPerPixel = 15;
struct WindowPlacement {
    int32_t Top = 0;
    int32_t Left = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t State = 0;
};

// "Top", "Left" (and, with `withSize`, "Width" and "Height") as numbers, "WindowState" as
// an integer; a missing or malformed key keeps the value of `current`.
WindowPlacement ReadWindowPlacement(Platform& host, std::string_view section, const WindowPlacement& current,
                                    bool withSize);
// True when "Top" and "Left" both hold numbers: the window has a place of its own.
bool PlaceStored(Platform& host, std::string_view section);
// "WindowState" always; the position (and size) only when the state is normal, so a
// window closed minimised or maximised reopens where it last stood normally.
void SaveWindowPlacement(Platform& host, std::string_view section, const WindowPlacement& placement,
                         bool withSize);
// "Top" and "Left" only.
void SaveWindowPosition(Platform& host, std::string_view section, const WindowPlacement& placement);

}  // namespace navo
