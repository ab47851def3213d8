/*
 * Copies the configuration between its live owners and a BoardConfigValues, so the model works on
 * a detached copy. Read and Write walk the same members in opposite directions, and Save then
 * stores what the owners hold, so Write has to come first. The TUART and the floppy controllers
 * are skipped wherever their pointer is null.
 */
#include "ioconfig/board_config_owners.h"

#include "iobus/io_settings.h"
#include "iobus/tuart_board.h"

namespace navo {

BoardConfigValues BoardConfigOwners::Read() const {
    // Starts from the struct's initial values, which remain for an owner that is not attached.
    BoardConfigValues v;
    v.Boards = Io.Boards;
    if (Tuart != nullptr) {
        for (int ch = 0; ch < 2; ++ch) {
            v.TUARTSerialDev[ch] = Tuart->Channels[ch].SerialDev;
            v.TUARTParDev[ch] = Tuart->Channels[ch].ParDev;
            v.TUARTParUsesSens[ch] = Tuart->Channels[ch].ParPortUsesSens;
        }
    }
    if (Floppies != nullptr) {
        for (int fdc = 0; fdc < 2; ++fdc) {
            v.IntelDoubleDensity[fdc] = Floppies->IntelDoubleDensity(fdc);
            for (int unit = 0; unit < 4; ++unit) v.IntelDrive[fdc][unit] = Floppies->IntelDrive(fdc, unit);
        }
        v.DSfdc1Options = Floppies->DSfdc1Options();
    }
    return v;
}

void BoardConfigOwners::Write(const BoardConfigValues& v) {
    // Replaces the whole board settings struct, including members no dialog field covers, so v
    // should derive from Read.
    Io.Boards = v.Boards;
    if (Tuart != nullptr) {
        for (int ch = 0; ch < 2; ++ch) {
            Tuart->Channels[ch].SerialDev = v.TUARTSerialDev[ch];
            Tuart->Channels[ch].ParDev = v.TUARTParDev[ch];
            Tuart->Channels[ch].ParPortUsesSens = v.TUARTParUsesSens[ch];
        }
    }
    if (Floppies != nullptr) {
        for (int fdc = 0; fdc < 2; ++fdc) {
            Floppies->SetIntelDoubleDensity(fdc, v.IntelDoubleDensity[fdc]);
            for (int unit = 0; unit < 4; ++unit) Floppies->SetIntelDrive(fdc, unit, v.IntelDrive[fdc][unit]);
        }
    }
}

void BoardConfigOwners::Save() {
    SaveIOSettings(M, Io);
    if (Floppies != nullptr) Floppies->SaveIntellecFDCSettings();
    if (Tuart != nullptr) Tuart->SaveTUARTSettings();
}

uint8_t BoardConfigOwners::ClickDSfdc1Box(DSfdc1OptionBox bit, bool checked) {
    if (Floppies == nullptr) return 0;
    // Starts from the controller's current byte so the other option bits survive. The navo::
    // prefix is needed because this method hides the free function of the same name.
    const uint8_t options = navo::ClickDSfdc1Box(Floppies->DSfdc1Options(), bit, checked);
    Floppies->SetDSfdc1Options(options);
    return options;
}

}  // namespace navo
