#pragma once
// The I/O port bus: every IN and OUT of the guest (and every port command of the debug
// console) comes here. It charges the port time, lets a hand-operated panel take the
// port, translates the port through its remap entry into a target port and a map code,
// hands it to the map that the code and the port's range choose (the native map here,
// the D80IDE-compatible and real-hardware maps through their services), lets a
// monitoring panel show the byte and finally tests the I/O watch points.
//
// It also owns the device layer of the 16 device numbers, the native map's registers, the
// clock, the block-move DMA and the wiring read from the settings. The program does
//   IoSystem io(machine); machine.AttachPorts(&io);

#include <array>
#include <cstdint>
#include <string>

#include "core/machine.h"
#include "core/port_bus.h"
#include "iobus/block_move_dma.h"
#include "iobus/calendar_clock.h"
#include "iobus/console_device.h"
#include "iobus/device_record.h"
#include "iobus/io_neighbours.h"
#include "iobus/io_settings.h"
#include "iobus/port_remap.h"

namespace navo {

// The window that serves a device number, with the console type it was set up for. The
// device layer uses it only while ConsoleTypes still names that type.
struct ConsoleSlot {
    ConsoleDevice* Window = nullptr;
    int32_t Type = ConsoleGeneric;
};

class IoSystem : public PortBus {
public:
    explicit IoSystem(Machine& m);
    IoSystem(const IoSystem&) = delete;
    IoSystem& operator=(const IoSystem&) = delete;

    Machine& machine() { return m_; }

    // ---- Port bus ----------------------------------------------------------------------
    // Each adds 3 plus the I/O wait states; in fast mode an input yields before it is
    // served and an output after it.
    uint8_t InPort(uint8_t port) override;
    void OutPort(uint8_t port, uint8_t value) override;

    std::array<PortRemapEntry, 256> InPortRemap;
    std::array<PortRemapEntry, 256> OutPortRemap;
    std::array<PanelPortEntry, 256> InPortPanels;
    std::array<PanelPortEntry, 256> OutPortPanels;
    std::array<std::string, kIOMapCount> IOMapNames;
    uint8_t SystemIOmap = IOMapNavoHard32;  // the map of every code-250 entry
    uint8_t UnusedPortValue = 0xFF;         // what unused ports return: 0 or FFh
    int32_t WaitIORead = 0;                 // extra T-states per port input
    int32_t WaitIOWrite = 0;                // extra T-states per port output

    // Every port to itself through the system map.
    void ResetIORemapTables();
    // No port bound to a panel.
    void ClearPanelPortTables();
    void InitIOMapNames();
    // The I/O watch-point tests; may stop the machine.
    void CheckInBreak(uint8_t port, uint8_t value);
    void CheckOutBreak(uint8_t port, uint8_t value);

    // The main window's choices (menu, settings, remap files, guest ports C2h/C3h). A map
    // code outside 0 to 6 is kept but routes code-250 ports to the native map, and no
    // menu item is checked; a port value other than 0 means FFh; a CPU other than 1 is
    // the Z80.
    void SelectIOMap(int value);
    void SelectPortValue(int value);
    void SelectCPU(int value);

    // ---- Device layer of the 16 device numbers -----------------------------------------
    std::array<DeviceRecord, kDeviceCount> DeviceTable;
    std::array<int32_t, kDeviceCount> ConsoleTypes{};  // ConsoleTypeCode per device
    std::array<ConsoleSlot, kDeviceCount> Consoles{};   // the window serving each device

    // Register access for the port maps and boards. Device numbers outside 0 to 15 read
    // as 0, report not ready and ignore writes.
    uint8_t DeviceReadRegister(int device, int reg);
    void DeviceWriteRegister(int device, int reg, uint8_t value);
    bool DeviceIsInputReady(int device);
    bool DeviceIsOutputReady(int device);

    // Generic operations, for the windows and the generic device.
    bool GenericIsInputReady(int device);   // Pending of the receive stub
    bool GenericIsOutputReady(int device);  // Pending of the transmit stub
    uint8_t DeviceStatusByte(int device);
    void DeviceSetStatus(int device, int32_t code);
    void DeviceWriteControl(int device, uint8_t control);
    void DeviceWriteVector(int device, uint8_t vector);
    uint8_t DeviceReadVector(int device);
    void DeviceEnableRxFullInt(int device, bool enable);
    void DeviceEnableTxReadyInt(int device, bool enable);
    void DeviceLoadHook(int device) {}
    bool DeviceIsOnLine(int device);

    // Reads the 16 records from the sections "Console0" to "Console15".
    void LoadConsoleSettings();
    // Opens the I/O properties dialog for one device and takes its values when accepted.
    void ShowDeviceProps(int device);

    // The window that serves a device for its current console type, or null (generic).
    ConsoleDevice* ConsoleWindowOf(int device) const;
    // Records the window of `type` that serves `device` (null: none).
    void AttachConsole(int device, int32_t type, ConsoleDevice* window);
    // Forgets a window that is going away, wherever it is recorded.
    void DetachConsole(ConsoleDevice* window);

    // ---- Native map --------------------------------------------------------------------
    uint8_t NavoIn(uint8_t port);
    void NavoOut(uint8_t port, uint8_t value);

    uint8_t Port125Toggle = 0;
    uint32_t PageRegister156 = 0;
    uint32_t PageRegister157 = 0;
    uint8_t ByteRegister158 = 0;
    // The program's version, read by the guest at ports C4h to C6h.
    uint8_t VersionMajor;
    uint8_t VersionMinor;
    uint8_t VersionRevision;

    // ---- Clock and block-move DMA ------------------------------------------------------
    ClockRegisters Clock;
    ClockTimeSource ClockSource;  // the host's local time unless a test sets another
    BlockMoveDMA DMA;
    void LatchClock(bool refresh) { navo::LatchClock(Clock, refresh, ClockSource); }
    void RunBlockMove() { navo::RunBlockMove(DMA, m_.Mem); }

    // ---- Wiring from the settings ------------------------------------------------------
    BoardSettings Boards;
    InterruptAssignments Assignments;

    // ---- Services of other parts; null = absent -----------------------------------------
    ConsoleWindowFactory* ConsoleWindows = nullptr;
    D80IdePorts* D80Ide = nullptr;
    BoardPorts* RealHard = nullptr;
    HandPanelPorts* Panels = nullptr;
    DiskInterfacePorts* Ndi = nullptr;
    DropZonePorts* DropZone = nullptr;
    TransferFilePorts* Transfers = nullptr;
    FloatingPointPorts* Fpu = nullptr;
    DevicePropsDialog* PropsDialog = nullptr;
    DisassemblerHooks* Disassembler = nullptr;
    IoFrontPanel* FrontPanel = nullptr;

private:
    uint8_t MapIn(uint8_t port);
    void MapOut(uint8_t port, uint8_t value);
    uint8_t NavoDeviceIn(int device, int reg);
    void NavoDeviceOut(int device, int reg, uint8_t value);
    uint8_t NavoTimerIn(int timer, int offset);
    void NavoTimerOut(int timer, int offset, uint8_t value);
    uint8_t NavoDiskIn(uint8_t port);
    void NavoDiskOut(uint8_t port, uint8_t value);
    void FireIOPoint(const char* word, uint8_t port, uint8_t value);

    Machine& m_;
};

}  // namespace navo
