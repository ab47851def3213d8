/*
 * Translates between a serial port's live values and the list choices of its properties dialog,
 * and applies the choices to the port. LoadPropertySettings turns values into list indexes, and
 * ComSettingsText turns indexes back into a settings string. ApplyComProperties works in a fixed
 * order: port, settings string, flow control, then storage, so a refusal at any step returns
 * before anything is written to the store.
 */
#include "devices/serial_properties.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "core/platform.h"
#include "devices/device_texts.h"
#include "devices/serial_console.h"
#include "iobus/device_record.h"

namespace navo {

namespace {

template <std::size_t N>
int EntryIndex(const std::array<const char*, N>& entries, std::string_view text) {
    // The string_view makes this compare characters; two const char pointers would compare
    // addresses.
    const auto it = std::find(entries.begin(), entries.end(), text);
    return it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
}

template <std::size_t N>
std::string EntryText(const std::array<const char*, N>& entries, int index) {
    return index >= 0 && index < static_cast<int>(N) ? entries[static_cast<std::size_t>(index)] : "";
}

// The number of a "Com" entry ("Com" and digits, letter case ignored); none for a path.
std::optional<int> ComEntryNumber(const std::string& port) {
    // Eight characters leave at most five digits, so the number stays within 99999 and cannot
    // overflow an int. "Com" alone or "Com123456" is taken as a path.
    if (port.size() < 4 || port.size() > 8) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i)
        if (std::tolower(static_cast<unsigned char>(port[i])) != "com"[i]) return std::nullopt;
    int n = 0;
    for (std::size_t i = 3; i < port.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(port[i]))) return std::nullopt;
        n = n * 10 + (port[i] - '0');
    }
    return n;
}

void ErrorBox(SerialConsole& console, const std::string& text) {
    console.Host().MessageBox(text, texts::kProgramName, MsgButtons::Ok, MsgIcon::Warning);
}

}  // namespace

ComPropertyChoices LoadPropertySettings(const SerialConsole& console) {
    ComPropertyChoices c;
    const SerialLine& line = console.Settings;
    c.Speed = EntryIndex(kComSpeedEntries, std::to_string(line.Speed));
    // The letters stand in the order of kComParityEntries, so the position found is the list
    // index: 'n' gives 2, "None".
    static constexpr std::string_view kParityLetters = "eonms";
    const std::size_t parity = kParityLetters.find(line.Parity);
    c.Parity = parity == std::string_view::npos ? -1 : static_cast<int>(parity);
    c.DataBits = EntryIndex(kComDataBitsEntries, std::to_string(line.DataBits));
    c.StopBits = EntryIndex(kComStopBitsEntries, line.StopBits);
    c.Port = console.PortName.empty() ? "Com" + std::to_string(console.CommPort) : console.PortName;
    c.Flow = std::clamp(console.Handshaking, 0, 3);
    return c;
}

std::string ComSettingsText(const ComPropertyChoices& choices) {
    // No selection gives an empty text, whose substr(0, 1) is also empty; the result is then like
    // "9600,,8,1".
    const std::string parity = EntryText(kComParityEntries, choices.Parity);
    return EntryText(kComSpeedEntries, choices.Speed) + "," + parity.substr(0, 1) + "," +
           EntryText(kComDataBitsEntries, choices.DataBits) + "," + EntryText(kComStopBitsEntries, choices.StopBits);
}

bool ApplyComProperties(SerialConsole& console, const ComPropertyChoices& choices) {
    if (choices.Port.empty()) {
        ErrorBox(console, "Invalid Port Number");
        return false;
    }
    int number = console.CommPort;
    std::string path;
    // A "Com" entry leaves the path empty, which drops an earlier path; a path keeps the port
    // number as it was.
    if (const std::optional<int> n = ComEntryNumber(choices.Port)) number = *n;
    else path = choices.Port;

    if (number != console.CommPort || path != console.PortName) {
        const int oldNumber = console.CommPort;
        const std::string oldPath = console.PortName;
        // Remembered before the close, since it decides both whether the new port is opened and
        // which status a failure leaves.
        const bool reopen = console.PortOpen();
        if (reopen) {
            console.SetPortOpen(false);
            // What the old port had received is gone with it.
            console.SetStatus(StatusRxEmpty);
        }
        std::string error;
        if (!console.SetCommPort(number, path)) {
            error = "Invalid Port Number " + choices.Port;
        } else if (reopen && !console.SetPortOpen(true)) {
            // PathSuffix follows the console's current path, so this text must be built before the
            // old port is put back below.
            error = std::string(texts::kInvalidPort) + std::to_string(number) + console.PathSuffix();
        }
        if (!error.empty()) {
            ErrorBox(console, error);
            console.SetCommPort(oldNumber, oldPath);
            // The port stays closed: the guest finds output not ready instead of losing a byte.
            if (reopen) console.SetStatus(StatusTxFull);
            return false;
        }
    }

    const std::string settings = ComSettingsText(choices);
    if (!console.SetSettings(settings)) {
        ErrorBox(console, "Invalid property value: Settings " + settings);
        return false;
    }
    if (!console.SetHandshaking(choices.Flow)) {
        ErrorBox(console, "Invalid property value: Handshaking " + std::to_string(choices.Flow));
        return false;
    }
    // The keys are read back from the console, not from the choices, so the store gets the port's
    // own form: "9600,N,8,1" is saved as "9600,n,8,1".
    SerialPortKeys keys{console.Settings.Text(), std::to_string(console.CommPort), console.PortName,
                        std::to_string(console.Handshaking)};
    WriteSection(console.Host(), console.SettingsSection, SerialPortFields(keys, console.DeviceNumber));
    return true;
}

}  // namespace navo
