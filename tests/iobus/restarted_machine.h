#pragma once
// The program's machine started afresh on a host that holds a copy of another host's
// settings: what a restart under the same profile reads.

#include "io_fixture.h"
#include "system/navo_system.h"

namespace navo::testing {

struct RestartedMachine {
    explicit RestartedMachine(const FakePlatform& from) : Sys(Host), M(Sys.M), Io(Sys.Io), Boards(Sys.Boards) {
        CopySettings(from, Host);
        Sys.InitMachine();
    }
    FakePlatform Host;
    NavoSystem Sys;
    Machine& M;
    IoSystem& Io;
    IoBoards& Boards;
};

}  // namespace navo::testing
