// The serial port's properties dialog without its window: the entries of its lists, the
// entries that show a port's current values, and OK, which applies the chosen values to
// the live port (reopening it when the port number changes) and then stores them.
#pragma once

#include <array>
#include <string>

namespace navo {

class SerialConsole;

inline constexpr std::array<const char*, 16> kComSpeedEntries = {
    "110",   "300",   "600",   "1200",  "2400",  "4800",   "9600",   "14400",
    "19200", "28800", "38400", "56000", "57600", "115200", "128000", "256000"};
inline constexpr std::array<const char*, 5> kComDataBitsEntries = {"4", "5", "6", "7", "8"};
inline constexpr std::array<const char*, 5> kComParityEntries = {"Even", "Odd", "None", "Mark", "Space"};
inline constexpr std::array<const char*, 3> kComStopBitsEntries = {"1", "1.5", "2"};
inline constexpr std::array<const char*, 4> kComFlowEntries = {"None", "Xon/Xoff", "RTS", "Xon/RTS"};
inline constexpr int kComPortEntries = 16;  // "Com1" to "Com16"

// The dialog's choices: the port as its list shows it ("Com1" to "Com16", or a path for a
// port that is not one of those), and the index of the selected entry of each list, -1
// when none is selected (a value the list does not offer).
struct ComPropertyChoices {
    std::string Port;
    int Speed = -1;
    int Parity = -1;
    int DataBits = -1;
    int StopBits = -1;
    int Flow = 0;  // the Handshaking code 0-3
};

// The entries that show the port's current settings, port number and flow control.
ComPropertyChoices LoadPropertySettings(const SerialConsole& console);

// The settings string the choices make: "speed,P,data,stop" with the parity's upper-case
// first letter; an unselected list leaves its field empty, which the port refuses.
std::string ComSettingsText(const ComPropertyChoices& choices);

// OK: a changed port number first (the port closed and reopened on the new one when it was
// open), then the settings string, then the flow control. A refused step shows the error
// box, keeps the old port number and stores nothing; true when all was applied and stored
// (the dialog then closes).
bool ApplyComProperties(SerialConsole& console, const ComPropertyChoices& choices);

}  // namespace navo
