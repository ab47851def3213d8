#pragma once
// A machine with its I/O bus on a fake host, and a CRT console of device 3 loaded with
// the built-in definition (no default files, no stored settings): the first load of a
// new console. Helpers write output bytes and read screen lines back.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "iobus/io_system.h"
#include "terminals/crt_console.h"
#include "testkit/machine_fixture.h"

namespace navo::testing {

class TerminalTest : public MachineTest {
protected:
    TerminalTest() : io(m), dev(io.Devices) {
        m.AttachPorts(&io.Router);
        dev.DeviceTable[kDevice].RxStub = DefaultRxStub(kDevice);
        dev.DeviceTable[kDevice].TxStub = DefaultTxStub(kDevice);
    }
    ~TerminalTest() override { m.AttachPorts(nullptr); }

    bool RxPending() const { return m.Ints.InterruptStubs[DefaultRxStub(kDevice)].Pending(); }
    bool TxPending() const { return m.Ints.InterruptStubs[DefaultTxStub(kDevice)].Pending(); }
    // The bytes the guest reads while the device reports input.
    std::string ReadAll() {
        std::string s;
        while (RxPending()) s.push_back(static_cast<char>(dev.DeviceReadRegister(kDevice, DeviceData)));
        return s;
    }

    static constexpr int kDevice = 3;
    IoSystem io;
    DeviceLayer& dev;
};

class CrtTest : public TerminalTest {
protected:
    CrtTest() : crt(m, dev, stores, kDevice, "") {
        dev.ConsoleTypes[kDevice] = ConsoleCRT;
        dev.AttachConsole(kDevice, ConsoleCRT, &crt);
        crt.Load();
    }

    void Out(std::string_view bytes) {
        for (uint8_t c : bytes) crt.OutPutByte(c);
    }
    // Columns 0 to LastColumn of a line, trailing blanks removed.
    std::string Line(int line) const {
        std::string s;
        const CrtScreen& sc = crt.Screen();
        for (int c = 0; c <= sc.LastColumn(); ++c) s.push_back(static_cast<char>(sc.Cell(c, line).Char));
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    int X() const { return crt.Screen().CursorColumn; }
    int Y() const { return crt.Screen().CursorLine; }
    // Visible cells carrying the cursor bit.
    int CursorMarks() const {
        int n = 0;
        const CrtScreen& sc = crt.Screen();
        for (int l = 0; l <= sc.LastLine(); ++l)
            for (int c = 0; c <= sc.LastColumn(); ++c) n += (sc.Cell(c, l).Attribute & kAttrCursor) != 0;
        return n;
    }
    CrtConsoleStores stores;
    CrtConsole crt;
};

}  // namespace navo::testing
