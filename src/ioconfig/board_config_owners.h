#pragma once
// Where the board configuration's values live: the board settings of the I/O system, the
// TUART board (absent when the real-hardware map is not attached) and the floppy controllers
// (absent when none are attached). Reads and writes BoardConfigValues, saves them, and
// carries a DSfdc1 box click to the controller at once.
//
//   BoardConfigOwners owners{m, io, &tuart, &floppies};
//   model.Load(owners.Read());  ...  model.Apply(v); owners.Write(v); owners.Save();

#include "core/machine.h"
#include "disks/floppy_config.h"
#include "iobus/io_system.h"
#include "ioconfig/board_config_model.h"

namespace navo {

class TUART;

struct BoardConfigOwners {
    Machine& M;
    IoSystem& Io;
    TUART* Tuart = nullptr;               // null: no TUART board
    FloppyConfig* Floppies = nullptr;     // null: no floppy controllers

    // The live values; an absent owner gives its start-up defaults.
    BoardConfigValues Read() const;
    // Everything but the DSfdc1 options, which only a box click changes.
    void Write(const BoardConfigValues& v);
    // SaveIOSettings, SaveIntellecFDCSettings, SaveTUARTSettings, in that order.
    void Save();
    // The box's bit of the live DSfdc1 options follows the box; gives the new byte.
    uint8_t ClickDSfdc1Box(DSfdc1OptionBox bit, bool checked);
};

}  // namespace navo
