/*
 * Keeps the dialog's fields as text so that bad input can be shown and checked before it becomes a
 * number. Load turns the owners' values into text, the user edits the text and the pending switch
 * bytes, Validate checks it all, and Apply parses it back into a BoardConfigValues. Two helpers
 * map a field index to the value it stands for, so Load and Apply share one mapping.
 */
#include "ioconfig/board_config_model.h"

#include "core/util/number_parse.h"

namespace navo {

// Indexed by button number, in the same order as SwitchCaption and PressSwitch, so the last entry
// belongs to bit 0 of the 64FDC byte.
const std::array<const char*, kBoardSwitchCount> kBoardSwitchTips = {
    "Disable RDOS",
    "Disable RDOS after Boot",
    "Auto Boot",
    "Init Inhibit",
    "Preset Baud",
    "Select Floppy in bits 7 and 8=OFF; Reserved=on",
    "7 and 8 - off off=A; off on=b; on off=c; on on=d",
    "7 and 8 - off off=A; off on=b; on off=c; on on=d",
    "Auto Self Test",
};

// The ranges quoted here repeat the limits in Check; change both together.
const char* const kBoardConfigErrorText =
    "There are errors on one or more tabs.\r\n"
    "Generic Device Values MUST be (0-15) (0x0-0xF)\r\n"
    "Disk Drive Values MUST be (1-16) (0x1-0x10)\r\n"
    "Disk Drive assignments MUST be unique\r\n";

namespace {

// Relies on the eight Intellec drive fields standing together in BoardField.
constexpr bool IsDriveField(int f) { return f >= Intel0Drive0 && f <= Intel1Drive3; }

// Pointers to the owners' device numbers, in field order up to the Intellec drives.
int16_t* DeviceOwner(BoardConfigValues& v, int f) {
    BoardSettings& b = v.Boards;
    switch (f) {
        case Fdc16SerialDev: return &b.C16FDCSerialDev;
        case TUARTSerialA: return &v.TUARTSerialDev[0];
        case TUARTSerialB: return &v.TUARTSerialDev[1];
        case TUARTParA: return &v.TUARTParDev[0];
        case TUARTParB: return &v.TUARTParDev[1];
        case PRIdmDev: return &b.CPRIdmDev;
        case MIOSerialDev: return &b.MIOserialDev;
        case MIOParOneIn: return &b.MIOParONEinDev;
        case MIOParTwoIn: return &b.MIOParTWOinDev;
        case MIOParOneOut: return &b.MIOParONEoutDev;
        case MIOParTwoOut: return &b.MIOParTWOoutDev;
        case PIO1A: return &b.PIO1DevA;
        case PIO2A: return &b.PIO2DevA;
        case PIO3A: return &b.PIO3DevA;
        case PIO4A: return &b.PIO4DevA;
        case PIO1B: return &b.PIO1DevB;
        case PIO2B: return &b.PIO2DevB;
        case PIO3B: return &b.PIO3DevB;
        case PIO4B: return &b.PIO4DevB;
        // Drive fields end here, so callers test IsDriveField before they dereference the result.
        // A new device field needs its own case above.
        default: return nullptr;
    }
}

// Four drives per controller: Intel1Drive2 is offset 6, which gives IntelDrive[1][2].
uint8_t& DriveOwner(BoardConfigValues& v, int f) {
    const int i = f - Intel0Drive0;
    return v.IntelDrive[i / 4][i % 4];
}

}  // namespace

void BoardConfigModel::Load(const BoardConfigValues& src) {
    BoardConfigValues v = src;  // the owner pointers need a mutable object; src stays untouched
    for (int f = 0; f < BoardFieldCount; ++f)
        Text[f] = std::to_string(IsDriveField(f) ? DriveOwner(v, f) : *DeviceOwner(v, f));
    UseWDsideSel = v.Boards.UseWDsideSel;
    // Only 0xFF counts as set. Apply writes back 0xFF or 0x00, so a byte of 1 would load as false
    // and be stored as 0.
    WDFlip = v.Boards.WDFlip == 0xFF;
    ParUsesSens = v.TUARTParUsesSens;
    DoubleDensity = v.IntelDoubleDensity;
    PendingC16FDCDipSwitch = v.Boards.C16FDCDipSwitch;
    PendingC64FDCDipSwitch = v.Boards.C64FDCDipSwitch;
    DSfdc1Options = v.DSfdc1Options;
}

// The text 0 is valid for a device number but an error for a drive, whose numbers start at 1.
TextBoxCheck BoardConfigModel::Check(int field) const {
    const int lo = IsDriveField(field) ? 1 : 0;
    const int hi = IsDriveField(field) ? 16 : 15;
    return CheckTextBoxRange(Text[field], lo, hi, 0, 0x7FFFFFFF);
}

const char* BoardConfigModel::SwitchCaption(int button) const {
    const bool set = button < 8 ? ((PendingC16FDCDipSwitch >> button) & 1)
                                : ((PendingC64FDCDipSwitch >> (button - 8)) & 1);
    return set ? "off" : "on";
}

// Flips the bit in the pending copy, so the board's byte stays as it was until Apply. Button 2
// toggles mask 0x04; a number outside the bank is ignored.
void BoardConfigModel::PressSwitch(int button) {
    if (button < 0 || button >= kBoardSwitchCount) return;
    if (button < 8)
        PendingC16FDCDipSwitch ^= static_cast<uint8_t>(1u << button);
    else
        PendingC64FDCDipSwitch ^= static_cast<uint8_t>(1u << (button - 8));
}

bool BoardConfigModel::Validate(std::string& message) const {
    bool ok = true;
    std::array<int, 17> uses{};
    for (int f = 0; f < BoardFieldCount; ++f) {
        // An invalid field is skipped before it is parsed, because a drive's number is used as an
        // index into uses. The 17 entries let 1 to 16 index directly.
        if (!IsValid(f)) {
            ok = false;
            continue;
        }
        // With 3 in two drive boxes, the second one raises uses[3] to 2 and fails the check.
        if (IsDriveField(f) && ++uses[ParseNumberText(Text[f])] > 1) ok = false;
    }
    if (!ok) message = kBoardConfigErrorText;
    return ok;
}

// The casts below check nothing, so the ranges must already hold. Members of v without a field
// here keep their values, so v should start from the owners' current values.
void BoardConfigModel::Apply(BoardConfigValues& v) const {
    for (int f = 0; f < BoardFieldCount; ++f) {
        const int32_t n = ParseNumberText(Text[f]);
        if (IsDriveField(f))
            DriveOwner(v, f) = static_cast<uint8_t>(n);
        else
            *DeviceOwner(v, f) = static_cast<int16_t>(n);
    }
    v.Boards.UseWDsideSel = UseWDsideSel;
    v.Boards.WDFlip = WDFlip ? 0xFF : 0x00;
    v.TUARTParUsesSens = ParUsesSens;
    v.IntelDoubleDensity = DoubleDensity;
    v.Boards.C16FDCDipSwitch = PendingC16FDCDipSwitch;
    v.Boards.C64FDCDipSwitch = PendingC64FDCDipSwitch;
}

// Changes only the model; the owners see the defaults after Apply. Fields outside the chosen entry
// keep their text, even an invalid one.
int BoardConfigModel::ReturnToDefaults(BoardDefaults entry) {
    auto set = [this](int f, int n) { Text[f] = std::to_string(n); };
    switch (entry) {
        case DefaultsFDC1664:
            set(Fdc16SerialDev, 0);
            return 1;
        case DefaultsIntellecFDC:
            DoubleDensity = {true, true};
            // Gives drives 1 to 4 to the first controller and 5 to 8 to the second, so the eight
            // numbers are unique.
            for (int i = 0; i < 8; ++i) set(Intel0Drive0 + i, i + 1);
            return 0;
        case DefaultsTUART:
            set(TUARTParA, 9), set(TUARTParB, 10), set(TUARTSerialA, 1), set(TUARTSerialB, 2);
            return 2;
        case DefaultsPRI:
            set(PRIdmDev, 8);
            return 2;
        case DefaultsMIO:
            set(MIOSerialDev, 0), set(MIOParOneIn, 8), set(MIOParOneOut, 8);
            set(MIOParTwoIn, 9), set(MIOParTwoOut, 9);
            return 3;
        case Defaults4PIO:
            // Depends on the enum listing the four A fields in a row, then the four B fields.
            // PIO3A and PIO3B both get 12.
            for (int i = 0; i < 4; ++i) set(PIO1A + i, 10 + i), set(PIO1B + i, 10 + i);
            return 3;
    }
    return 0;
}

}  // namespace navo
