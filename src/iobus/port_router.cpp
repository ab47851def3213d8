/*
 * Takes a port access through wait states, panel bindings, remap tables and watch points. MapIn
 * and MapOut resolve an entry the same way but from separate tables, so one port number can lead
 * to different maps for IN and OUT. Panels and watch points go by the port number the caller gave;
 * the map handlers get only the entry's target port. The Select methods change settings that later
 * accesses read.
 */
#include "iobus/port_router.h"

#include "core/stop_status.h"
#include "core/util/number_format.h"
#include "iobus/io_texts.h"
#include "iobus/native_map.h"

namespace navo {

// The table reset is needed: a default remap entry has target port 0, so without it every port
// would be served as port 0. m_.Mem is told UnusedPortValue here and again in SelectPortValue;
// assigning the field directly skips that.
PortRouter::PortRouter(Machine& m, NativeMap& native) : m_(m), native_(native) {
    ResetIORemapTables();
    ClearPanelPortTables();
    InitIOMapNames();
    m_.Mem.SetUnusedPortValue(UnusedPortValue);
}

uint8_t PortRouter::InPort(uint8_t port) {
    m_.TStates += WaitIORead;
    if (m_.Run.FastMode) m_.Host.YieldInPortAccess();

    const PanelPortEntry& bound = InPortPanels[port];
    // A replacing panel answers alone: neither the map nor the watch points see this input.
    if (bound.Panel != kNoPanel && !bound.MonitorOnly && Panels != nullptr)
        return Panels->InputFromPanel(static_cast<uint8_t>(bound.Panel));

    uint8_t value = MapIn(port);
    // The handler may have yielded; look at the binding as it stands now.
    const PanelPortEntry& shown = InPortPanels[port];
    // What the panel returns replaces the byte, for the guest and for the watch points below.
    if (shown.Panel != kNoPanel && Panels != nullptr)
        value = Panels->DisplayInputOnPanel(static_cast<uint8_t>(shown.Panel), value);
    if (m_.Run.IOPointsEnabled) CheckInBreak(port, value);
    return value;
}

void PortRouter::OutPort(uint8_t port, uint8_t value) {
    m_.TStates += WaitIOWrite;

    const PanelPortEntry& bound = OutPortPanels[port];
    if (bound.Panel != kNoPanel && Panels != nullptr) {
        const uint8_t panel = static_cast<uint8_t>(bound.Panel);
        if (!bound.MonitorOnly) {
            Panels->OutputToPanel(panel, value);
        } else {
            // The panel comes before the map here, so the byte it returns is the one written to
            // the port. MapOut takes value by reference, and the watch points then test what the
            // handler left in it.
            value = Panels->DisplayOutputOnPanel(panel, value);
            MapOut(port, value);
        }
    } else {
        MapOut(port, value);
    }
    if (m_.Run.IOPointsEnabled) CheckOutBreak(port, value);
    if (m_.Run.FastMode) m_.Host.YieldInPortAccess();
}

namespace {
// The map a code-250 entry uses: SystemIOmap when it names a map, else the native map.
inline uint8_t ResolveMap(uint8_t map, uint8_t systemMap) {
    // A code-250 entry gives 2 while SystemIOmap is 2, but 5 while SystemIOmap is 9 or itself 250.
    // Code 250 thus never reaches HandlerOfMap.
    if (map != IOMapSystem) return map;
    return systemMap < kIOMapCount ? systemMap : static_cast<uint8_t>(IOMapNavo);
}
}  // namespace

uint8_t PortRouter::MapIn(uint8_t port) {
    const PortRemapEntry r = InPortRemap[port];
    const uint8_t t = r.Port;
    // Mixed maps choose by the target port: with SystemIOmap 2, a code-250 entry with Port 65h
    // falls in the range from 60h and goes to the real-hardware map, one with Port 25h to the
    // native map.
    switch (HandlerOfMap(ResolveMap(r.Map, SystemIOmap), t)) {
        case PortHandler::Navo: return native_.NavoIn(t);
        case PortHandler::D80Ide: return D80Ide != nullptr ? D80Ide->D80IdeIn(t) : UnusedPortValue;
        case PortHandler::RealHard: return RealHard != nullptr ? RealHard->RealHardIn(t) : UnusedPortValue;
        // Here the target port is the data: entry {3Ch, 252} reads as 3Ch.
        case PortHandler::ReturnPort: return Nowhere(t);
        case PortHandler::Zero: return Nowhere(0x00);
        case PortHandler::Ones: return Nowhere(0xFF);
        case PortHandler::Unused: break;
    }
    return Nowhere(UnusedPortValue);
}

void PortRouter::MapOut(uint8_t port, uint8_t& value) {
    const PortRemapEntry r = OutPortRemap[port];
    const uint8_t t = r.Port;
    switch (HandlerOfMap(ResolveMap(r.Map, SystemIOmap), t)) {
        case PortHandler::Navo: native_.NavoOut(t, value); break;
        case PortHandler::D80Ide:
            if (D80Ide != nullptr) D80Ide->D80IdeOut(t, value);
            break;
        case PortHandler::RealHard:
            if (RealHard != nullptr) RealHard->RealHardOut(t, value);
            break;
        default: Nowhere(0); break;  // constants and unused ports discard the byte
    }
}

uint8_t PortRouter::Nowhere(uint8_t answer) {
    ++m_.AccessesLedNowhere;
    return answer;
}

void PortRouter::ResetIORemapTables() {
    for (int p = 0; p < 256; ++p) {
        InPortRemap[p] = {static_cast<uint8_t>(p), IOMapSystem};
        OutPortRemap[p] = {static_cast<uint8_t>(p), IOMapSystem};
    }
}

void PortRouter::ClearPanelPortTables() {
    InPortPanels.fill(PanelPortEntry{});
    OutPortPanels.fill(PanelPortEntry{});
}

void PortRouter::InitIOMapNames() {
    for (int i = 0; i < kIOMapCount; ++i) IOMapNames[i] = std::string(kIOMapNames[i]);
}

void PortRouter::FireIOPoint(const char* word, uint8_t port, uint8_t value) {
    StopAtDebugPoint(m_, std::string(word) + HexByte(port) + "=" + HexByte(value) + texts::kStatusPC + PCText(m_));
}

void PortRouter::CheckInBreak(uint8_t port, uint8_t value) {
    // The loop does not end at a hit: two matching points on one port plus AllIn give three
    // FireIOPoint calls for one access.
    for (const IOPointEntry& point : m_.Points.IOPoint) {
        if (!point.InEnable || point.Port != port) continue;
        if (!point.InMatch) {
            FireIOPoint(texts::kWatchIn, port, value);
        } else if (point.InData == value) {
            FireIOPoint(texts::kWatchInMatch, port, value);
        }
    }
    if (m_.Points.AllIn) FireIOPoint(texts::kWatchInAll, port, value);
}

void PortRouter::CheckOutBreak(uint8_t port, uint8_t value) {
    for (const IOPointEntry& point : m_.Points.IOPoint) {
        if (!point.OutEnable || point.Port != port) continue;
        if (!point.OutMatch) {
            FireIOPoint(texts::kWatchOut, port, value);
        } else if (point.OutData == value) {
            FireIOPoint(texts::kWatchOutMatch, port, value);
        }
    }
    if (m_.Points.AllOut) FireIOPoint(texts::kWatchOutAll, port, value);
}

void PortRouter::SelectIOMap(int value) {
    // Values beyond a byte cannot come from a guest or a file; they select the native map.
    SystemIOmap = value >= 0 && value <= 0xFF ? static_cast<uint8_t>(value) : static_cast<uint8_t>(IOMapSystem);
    // Code 200 is stored but has no name: the front panel gets -1, and ResolveMap sends code-250
    // entries to map 5.
    const bool named = value >= 0 && value < kIOMapCount;
    m_.Panel->ShowIOMap(named ? value : -1);
}

void PortRouter::SelectPortValue(int value) {
    UnusedPortValue = value == 0 ? 0x00 : 0xFF;
    m_.Mem.SetUnusedPortValue(UnusedPortValue);
    m_.Panel->ShowPortValue(UnusedPortValue);
}

void PortRouter::SelectCPU(int value) {
    m_.InstructionSet = value == 1 ? InstructionSet8080 : InstructionSetZ80;
    m_.Panel->ShowCPU(m_.InstructionSet);
}

}  // namespace navo
