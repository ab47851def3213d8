#pragma once
// The port maps and boards beside the native map, made for one I/O system: the
// D80IDE-compatible map, the real-hardware map with its TUART, and the floating-point
// unit. Attach puts them on the bus; until then their ports answer as absent. The program
// does
//   IoSystem io(machine); IoBoards boards(machine, io); boards.Attach();

#include "core/machine.h"
#include "iobus/d80ide_map.h"
#include "iobus/floating_point_unit.h"
#include "iobus/real_hardware_map.h"

namespace navo {

class IoSystem;

class IoBoards {
public:
    IoBoards(Machine& m, IoSystem& io);
    IoBoards(const IoBoards&) = delete;
    IoBoards& operator=(const IoBoards&) = delete;

    void Attach();

    D80IdeMap D80Ide;
    RealHardwareMap RealHard;
    FloatingPointUnit Fpu;

private:
    IoSystem& io_;
};

}  // namespace navo
