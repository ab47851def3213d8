/*
 * Builds the port maps over one I/O system's parts; Attach hands out raw pointers to members, so
 * this object must outlive their use.
 */
#include "iobus/io_boards.h"

#include "iobus/io_system.h"

namespace navo {

IoBoards::IoBoards(Machine& m, IoSystem& io)
    : D80Ide(m, io.Router, io.Devices, io.Native, io.Wait, io.Clock, io.ClockSource),
      RealHard(m, io.Router, io.Devices, io.Boards, io.Wait),
      io_(io) {}

void IoBoards::Attach() {
    io_.Router.D80Ide = &D80Ide;
    io_.Router.RealHard = &RealHard;
    io_.Native.Fpu = &Fpu;
}

}  // namespace navo
