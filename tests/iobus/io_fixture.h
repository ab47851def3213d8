#pragma once
// A machine with an I/O bus attached, on a fake host, and small fakes of the services the
// bus reaches: a console device, the console window factory, the other port maps, the
// hand-operated panels and the main window's view.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/cpu_access.h"
#include "core/cpu_reset.h"
#include "core/execute_step.h"
#include "core/machine.h"
#include "core/run_loop.h"
#include "iobus/io_boards.h"
#include "iobus/io_system.h"
#include "iobus/bus_reset.h"
#include "testkit/fake_platform.h"
#include "testkit/machine_fixture.h"

namespace navo::testing {

// A console device as a terminal window behaves: typed bytes wait in a queue and raise
// the receive request; written bytes are kept and the transmit request raised again.
class TestConsole : public DeviceConsole {
public:
    explicit TestConsole(IoSystem& io) : DeviceConsole(io.Devices) {}

    void Offer(std::string_view bytes) {
        for (char ch : bytes) Input.push_back(static_cast<uint8_t>(ch));
        if (!Input.empty()) SetStatus(StatusRxFull);
    }
    uint8_t InputByte() override {
        if (!Input.empty()) {
            Last = Input.front();
            Input.pop_front();
        }
        SetStatus(Input.empty() ? StatusRxEmpty : StatusRxFull);
        return Last;
    }
    void OutPutByte(uint8_t& value) override {
        Output.push_back(static_cast<char>(value));
        SetStatus(StatusTxEmpty);
    }
    void Show() override { ++Shows; }
    bool HostLineOpen() override { return LineOpen; }
    void SetOnLine(bool onLine) override { OnLineCalls.push_back(onLine); }

    std::deque<uint8_t> Input;
    uint8_t Last = 0;
    std::string Output;
    int Shows = 0;
    bool LineOpen = false;
    std::vector<bool> OnLineCalls;
};

// Hands out one TestConsole per (type, device), made on first request; kinds listed in
// `Missing` cannot be made.
class TestConsoleFactory : public ConsoleWindowFactory {
public:
    explicit TestConsoleFactory(IoSystem& io) : io_(io) {}
    ConsoleDevice* ConsoleWindow(int type, int device) override {
        ++Requests;
        for (int missing : Missing)
            if (missing == type) return nullptr;
        auto& slot = windows_[{type, device}];
        if (!slot) slot = std::make_unique<TestConsole>(io_);
        return slot.get();
    }
    TestConsole* Window(int type, int device) {
        auto it = windows_.find({type, device});
        return it == windows_.end() ? nullptr : it->second.get();
    }
    std::vector<int> Missing;
    int Requests = 0;

private:
    IoSystem& io_;
    std::map<std::pair<int, int>, std::unique_ptr<TestConsole>> windows_;
};

// Records the calls a port map receives; inputs answer `Answer`.
class RecordingMap : public D80IdePorts, public BoardPorts {
public:
    uint8_t D80IdeIn(uint8_t port) override { return Record("D80In", port, 0); }
    void D80IdeOut(uint8_t port, uint8_t& value) override { Record("D80Out", port, value); }
    uint8_t RealHardIn(uint8_t port) override { return Record("HardIn", port, 0); }
    void RealHardOut(uint8_t port, uint8_t& value) override { Record("HardOut", port, value); }
    void LoadTUARTSettings() override { Calls.push_back("LoadTUARTSettings"); }
    void SaveTUARTSettings() override { Calls.push_back("SaveTUARTSettings"); }
    void LoadTUARTInterrupts() override { Calls.push_back("LoadTUARTInterrupts"); }
    void SaveTUARTInterrupts() override { Calls.push_back("SaveTUARTInterrupts"); }
    void ResetMIOBoard() override { Calls.push_back("ResetMIOBoard"); }
    void ResetPIOBoards() override { Calls.push_back("ResetPIOBoards"); }
    void ResetTUART() override { Calls.push_back("ResetTUART"); }

    std::vector<std::string> Calls;
    uint8_t Answer = 0x5A;

private:
    uint8_t Record(const char* what, uint8_t port, uint8_t value) {
        char text[32];
        std::snprintf(text, sizeof text, "%s %02X %02X", what, port, value);
        Calls.push_back(text);
        return Answer;
    }
};

// Hand-operated panels: input panels answer `Switches`; monitoring panels add `Change`.
class FakePanels : public HandPanelPorts {
public:
    uint8_t InputFromPanel(uint8_t panel) override {
        Calls.push_back("InputFrom " + std::to_string(panel));
        return Switches;
    }
    void OutputToPanel(uint8_t panel, uint8_t value) override {
        Calls.push_back("OutputTo " + std::to_string(panel) + " " + std::to_string(value));
    }
    uint8_t DisplayInputOnPanel(uint8_t panel, uint8_t value) override {
        Calls.push_back("DisplayInput " + std::to_string(panel) + " " + std::to_string(value));
        return static_cast<uint8_t>(value + Change);
    }
    uint8_t DisplayOutputOnPanel(uint8_t panel, uint8_t value) override {
        Calls.push_back("DisplayOutput " + std::to_string(panel) + " " + std::to_string(value));
        return static_cast<uint8_t>(value + Change);
    }
    void ClosePanelWindow() override { Calls.push_back("Close"); }

    std::vector<std::string> Calls;
    uint8_t Switches = 0x3C;
    uint8_t Change = 0;
};

// The disk interface's two port ranges: inputs answer `Answers` (else the port number),
// outputs and resets are recorded.
class FakeNdi : public DiskInterfacePorts {
public:
    uint8_t In(uint8_t port) override { return Answer(Answers, port); }
    void Out(uint8_t port, uint8_t value) override { Record("NdiOut", port, value); }
    PortRange& D80IdeDiskPorts() override { return d80ide_; }

    std::vector<std::string> Calls;
    std::map<uint8_t, uint8_t> Answers;       // native map ports
    std::map<uint8_t, uint8_t> D80IdeAnswers;  // D80IDE map ports

private:
    static uint8_t Answer(const std::map<uint8_t, uint8_t>& answers, uint8_t port) {
        const auto it = answers.find(port);
        return it != answers.end() ? it->second : port;
    }
    void Record(const char* what, uint8_t port, uint8_t value) {
        char text[32];
        std::snprintf(text, sizeof text, "%s %02X %02X", what, port, value);
        Calls.push_back(text);
    }
    class D80Ide : public PortRange {
    public:
        explicit D80Ide(FakeNdi& ndi) : ndi_(ndi) {}
        uint8_t In(uint8_t port) override { return Answer(ndi_.D80IdeAnswers, port); }
        void Out(uint8_t port, uint8_t value) override { ndi_.Record("D80DiskOut", port, value); }

    private:
        FakeNdi& ndi_;
    };
    D80Ide d80ide_{*this};
};

// The machine's front panel for the bus: records the selectors' check marks, the common
// pages and the input-wait lamp, and passes the status line, the refreshes and the other
// lamps on to the host's panel, so that the host's records stay whole. Attach it with
// Machine::AttachPanel; once gone, the host is the machine's panel again.
class FakeFrontPanel : public FrontPanel {
public:
    FakeFrontPanel(Machine& m, FrontPanel& host) : m_(m), host_(host) {}
    FakeFrontPanel(const FakeFrontPanel&) = delete;
    FakeFrontPanel& operator=(const FakeFrontPanel&) = delete;
    ~FakeFrontPanel() override {
        if (m_.Panel == this) m_.AttachPanel(&host_);
    }
    void SetStatusText(std::string_view text) override { host_.SetStatusText(text); }
    void StopRefresh(RunButton button) override { host_.StopRefresh(button); }
    void RefreshFrontPanel() override { host_.RefreshFrontPanel(); }
    void SetSodLamp(bool on) override { host_.SetSodLamp(on); }
    void SetIOWaitLamp(bool on) override { host_.SetIOWaitLamp(on); }
    void SetInputWaitLamp(bool on) override { WaitLights.push_back(on); }
    void ShowIOMap(int item) override { MapItems.push_back(item); }
    void ShowPortValue(uint8_t value) override { PortValues.push_back(value); }
    void ShowCPU(int cpu) override { Cpus.push_back(cpu); }
    void ShowCommonStart(uint8_t page) override { CommonStarts.push_back(page); }
    void ShowCommonEnd(uint8_t page) override { CommonEnds.push_back(page); }
    std::vector<int> MapItems, PortValues, Cpus, CommonStarts, CommonEnds;
    std::vector<bool> WaitLights;

private:
    Machine& m_;
    FrontPanel& host_;
};

// The download and upload files, recording what the guest asks.
class FakeTransfers : public TransferFilePorts {
public:
    uint8_t ReadDownloadByte() override { return Log("ReadDownloadByte", 0xD1); }
    uint8_t DownloadNotAtEOF() override { return Log("DownloadNotAtEOF", 0xD2); }
    void RewindDownloadFile(uint8_t v) override { Log("RewindDownloadFile " + std::to_string(v), 0); }
    void WriteUploadByte(uint8_t v) override { Log("WriteUploadByte " + std::to_string(v), 0); }
    uint8_t UploadNotAtEOF() override { return Log("UploadNotAtEOF", 0xD3); }
    void RewindUploadFile(uint8_t v) override { Log("RewindUploadFile " + std::to_string(v), 0); }
    std::vector<std::string> Calls;

private:
    uint8_t Log(std::string call, uint8_t answer) {
        Calls.push_back(std::move(call));
        return answer;
    }
};

// The boards and windows the real-hardware map reaches besides devices: every call goes
// to one log as "Name member [value]"; inputs answer a byte made from the name's first
// letter and the member.
class BoardLog {
public:
    std::vector<std::string> Calls;
    uint8_t Record(const std::string& call, uint8_t answer) {
        Calls.push_back(call);
        return answer;
    }
};

class FakeFdc16 : public Fdc16BoardPorts {
public:
    explicit FakeFdc16(BoardLog& log) : log_(log) {}
    uint8_t FDC16In(uint8_t port) override { return log_.Record("FDC16 In " + std::to_string(port), uint8_t(0x80 | port)); }
    void FDC16Out(uint8_t port, uint8_t v) override {
        log_.Record("FDC16 Out " + std::to_string(port) + " " + std::to_string(v), 0);
    }

private:
    BoardLog& log_;
};

class FakeIntellec : public IntellecFdcPorts {
public:
    FakeIntellec(BoardLog& log, std::string name, uint8_t base) : log_(log), name_(std::move(name)), base_(base) {}
    uint8_t Status() override { return log_.Record(name_ + " Status", base_); }
    uint8_t ResultType() override { return log_.Record(name_ + " ResultType", uint8_t(base_ + 1)); }
    uint8_t ResultByte() override { return log_.Record(name_ + " ResultByte", uint8_t(base_ + 3)); }
    void SetIOPBlow(uint8_t v) override { Set("IOPBlow", v); }
    void SetIOPBhigh(uint8_t v) override { Set("IOPBhigh", v); }
    void SetStopOperation(uint8_t v) override { Set("StopOperation", v); }
    void SetReset(uint8_t v) override { Set("Reset", v); }
    void SetInterruptsMasked(bool masked) override { Set("InterruptsMasked", masked); }

private:
    void Set(const char* what, int v) { log_.Record(name_ + " " + what + " " + std::to_string(v), 0); }
    BoardLog& log_;
    std::string name_;
    uint8_t base_;
};

class FakeDSfdc1 : public DSfdc1Ports {
public:
    explicit FakeDSfdc1(BoardLog& log) : log_(log) {}
    uint8_t Status() override { return log_.Record("DSfdc1 Status", 0x7F); }
    uint8_t DMAlow() override { return log_.Record("DSfdc1 DMAlow", 0x7D); }
    uint8_t DMAhigh() override { return log_.Record("DSfdc1 DMAhigh", 0x7E); }
    void SetCommand(uint8_t v) override { Set("Command", v); }
    void SetDMAlow(uint8_t v) override { Set("DMAlow", v); }
    void SetDMAhigh(uint8_t v) override { Set("DMAhigh", v); }
    void SetHomeDrive(uint8_t v) override { Set("HomeDrive", v); }
    void SetIreset(bool v) override { Set("Ireset", v); }
    void SetBootstrap(bool v) override { Set("Bootstrap", v); }
    void SetDZprot(bool v) override { Set("DZprot", v); }

private:
    void Set(const char* what, int v) { log_.Record(std::string("DSfdc1 ") + what + " " + std::to_string(v), 0); }
    BoardLog& log_;
};

class FakeFif : public FifPorts {
public:
    explicit FakeFif(BoardLog& log) : log_(log) {}
    uint8_t Port0() override { return log_.Record("FIF0 Port0", 0x2A); }
    void SetPort0(uint8_t v) override { log_.Record("FIF0 Port0 " + std::to_string(v), 0); }

private:
    BoardLog& log_;
};

// The cassette window: ready states as fields; the host's OpenWindows say whether it is open.
class FakeCassette : public CassettePorts {
public:
    explicit FakeCassette(BoardLog& log) : log_(log) {}
    bool IsInputReady() override { return InputReady; }
    bool IsOutputReady() override { return OutputReady; }
    uint8_t StatusByte() override { return log_.Record("Cassette StatusByte", 0xCB); }
    uint8_t InputByte() override { return log_.Record("Cassette InputByte", 0xCA); }
    void OutPutByte(uint8_t& v) override { log_.Record("Cassette OutPutByte " + std::to_string(v), 0); }
    void ControlACR(uint8_t v) override { log_.Record("Cassette ControlACR " + std::to_string(v), 0); }
    bool InputReady = false;
    bool OutputReady = false;

private:
    BoardLog& log_;
};

// The settings of one host stored into another, as a restart under the same profile sees them.
inline void CopySettings(const FakePlatform& from, Platform& to) {
    for (const auto& [key, value] : from.Settings()) {
        const std::size_t slash = key.find('/');
        to.WriteSetting(key.substr(0, slash), key.substr(slash + 1), value);
    }
}

// A machine on a fake host with the I/O bus attached.
class IoTest : public MachineTest {
protected:
    IoTest() : io(m) { m.AttachPorts(&io.Router); }
    ~IoTest() override { m.AttachPorts(nullptr); }

    bool Pending(int stub) const { return m.Ints.InterruptStubs[stub].Pending(); }

    IoSystem io;
};

}  // namespace navo::testing
