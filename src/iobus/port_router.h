#pragma once
// The port router: every IN and OUT of the guest (and every port command of the debug
// console) comes here. It charges the port wait states, lets a hand-operated panel take
// the port, translates the port through its remap entry into a target port and a map
// code, hands it to the map that the code and the port's range choose (the native map,
// or the D80IDE-compatible and real-hardware maps through their services), lets a
// monitoring panel show the byte and finally tests the I/O watch points.
//
// It owns the remap and panel-binding tables, the map names, SystemIOmap and
// UnusedPortValue, and the main window's selectors that set them.

#include <array>
#include <cstdint>
#include <string>

#include "core/machine.h"
#include "core/port_bus.h"
#include "iobus/board_ports.h"
#include "iobus/d80ide_ports.h"
#include "iobus/hand_panel_ports.h"
#include "iobus/port_remap.h"

namespace navo {

class NativeMap;

class PortRouter : public PortBus {
public:
    // `native` is the map of codes 5 and 7 to 251 and of the native ranges.
    PortRouter(Machine& m, NativeMap& native);
    PortRouter(const PortRouter&) = delete;
    PortRouter& operator=(const PortRouter&) = delete;

    // Each adds the I/O wait states (the IN or OUT instruction has charged the access's own
    // T-states); in fast mode an input yields before it is served and an output after it.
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

    // The main window's choices (menu, settings, remap files, guest ports C2h/C3h); each
    // tells the machine's front panel. A map code outside 0 to 6 is kept but routes code-250 ports to the
    // native map, and no menu item is checked; a port value other than 0 means FFh; a
    // CPU other than 1 is the Z80.
    void SelectIOMap(int value);
    void SelectPortValue(int value);
    void SelectCPU(int value);

    // A port access that nothing serves: counted as one that led nowhere
    // (Machine::AccessesLedNowhere); gives `answer`, what a read then reads.
    uint8_t Nowhere(uint8_t answer);

    // The other maps and the panels, attached by the assembled machine; a null map is an
    // absent board (its ports answer UnusedPortValue), null panels bind no port.
    D80IdePorts* D80Ide = nullptr;
    BoardPorts* RealHard = nullptr;
    HandPanelPorts* Panels = nullptr;

private:
    uint8_t MapIn(uint8_t port);
    void MapOut(uint8_t port, uint8_t& value);
    void FireIOPoint(const char* word, uint8_t port, uint8_t value);

    Machine& m_;
    NativeMap& native_;
};

}  // namespace navo
