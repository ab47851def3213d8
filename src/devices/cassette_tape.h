// The cassette recorder of the emulated boards: one tape for the whole machine, a plain
// host file of raw bytes played to the guest byte by byte or recorded from it. It keeps
// its own ready states, masks and status value, set in its own I/O properties; the
// real-hardware map reaches it through CassettePorts. The model behind the tape window.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "iobus/cassette_ports.h"
#include "iobus/console_window_common.h"

namespace navo {

class DevicePropsDialog;
class Platform;

class CassetteView {
public:
    virtual ~CassetteView() = default;
    virtual void ModelChanged() = 0;
};

class CassetteTape : public CassettePorts {
public:
    explicit CassetteTape(Platform& host);
    ~CassetteTape() override;
    CassetteTape(const CassetteTape&) = delete;
    CassetteTape& operator=(const CassetteTape&) = delete;

    void SetView(CassetteView* view) { view_ = view; }

    // ---- The ports ----
    bool IsInputReady() override { return InputReady; }
    bool IsOutputReady() override { return OutputReady; }
    uint8_t StatusByte() override;
    uint8_t InputByte() override;
    void OutPutByte(uint8_t& value) override;
    void ControlACR(uint8_t value) override;
    bool IsOnLine() const { return OnLine; }
    void SetStatus(int32_t code);

    // ---- Life cycle ----
    void Load();
    void Unload();

    // ---- The buttons; each takes the file the dialog chose ("" = cancelled) ----
    void LoadTape(const std::string& path);
    void NewTape(const std::string& path);
    void Record();
    void Rewind();
    void UnloadTape();
    std::string Label() const;
    // Its own I/O properties in the device properties dialog (null: none to show).
    void IOPropertiesCommand(DevicePropsDialog* dialog, const std::string& windowCaption);

    // ---- State ----
    bool InputReady = false;
    bool OutputReady = false;
    bool OnLine = false;
    uint8_t InputReadyMask = 0xFE;
    uint8_t InputReadyValue = 0;
    uint8_t OutputReadyMask = 0x7F;
    uint8_t OutputReadyValue = 0;
    uint8_t StatusValue = 0;
    int16_t IOtypeNumber = 8;
    std::string IOtypeName = "ACR";
    ConsoleLineSettings Line;
    std::string TapeFileName;
    std::string TapeTitle;
    bool TapeLoaded = false;
    bool Recording = false;
    bool TapeRunning = false;
    // A recorded byte that cannot be written shows its message, stops the tape and tells
    // the host that the tape takes no more output until the user records again
    // (Platform::DeviceFailed).

private:
    void RefreshTapeState(bool loaded, bool recording, bool running);
    void CloseFile();
    // Opens the tape for playing at its start or for recording at its end (`truncate`:
    // emptied first); false with the message shown.
    bool OpenTape(bool forWriting, bool truncate);
    void Stop();
    void Changed() {
        if (view_ != nullptr) view_->ModelChanged();
    }

    Platform& host_;
    CassetteView* view_ = nullptr;
    std::FILE* file_ = nullptr;
};

// The tape as the real-hardware map reaches it. Each use first makes the tape ready:
// through `BeforeUse` when set (navo makes the tape window there, which loads the tape),
// else by loading the tape's settings on the first use.
class CassetteMapPorts : public CassettePorts {
public:
    explicit CassetteMapPorts(CassetteTape& tape) : tape_(tape) {}

    CassetteTape& Tape() { return tape_; }
    std::function<void()> BeforeUse;

    bool IsInputReady() override { return Ready().IsInputReady(); }
    bool IsOutputReady() override { return Ready().IsOutputReady(); }
    uint8_t StatusByte() override { return Ready().StatusByte(); }
    uint8_t InputByte() override { return Ready().InputByte(); }
    void OutPutByte(uint8_t& value) override { Ready().OutPutByte(value); }
    void ControlACR(uint8_t value) override { Ready().ControlACR(value); }

private:
    CassetteTape& Ready();

    CassetteTape& tape_;
    bool loaded_ = false;
};

}  // namespace navo
