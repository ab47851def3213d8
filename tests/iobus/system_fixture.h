#pragma once
// The program's whole machine (NavoSystem) on a fake host, for the tests that bring it up
// through its own initialisation (sys.InitMachine()), as navo and navo-cpmrun do.

#include "io_fixture.h"
#include "system/navo_system.h"

namespace navo::testing {

class SystemTest : public ::testing::Test {
protected:
    SystemTest() : sys(host), m(sys.M), io(sys.Io) {
        m.AttachPanel(&host);
        m.Run.SetYieldPeriod(65536);
    }

    bool Pending(int stub) const { return m.Ints.InterruptStubs[stub].Pending(); }

    FakePlatform host;
    NavoSystem sys;
    Machine& m;
    IoSystem& io;
};

}  // namespace navo::testing
