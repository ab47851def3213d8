/*
 * Edits private copies of the router's two 256-entry remap tables and writes them back on OK.
 * Clicks and the map choice only record a port, a value and a map for a side; the commands then
 * build an entry from that selection and put it into the copy through Each, which repeats the
 * change on the other side while Sync is set. A command whose selection is incomplete returns
 * without touching either copy.
 */
#include "ioconfig/port_remap_model.h"

#include "core/util/number_format.h"
#include "iobus/port_router.h"

namespace navo {

// The target is left out when it equals the port, so port 20h with its own target and map 255
// reads "20-(UFF)". The system map adds no tag, and a map without a tag of its own appears as its
// number in hex.
std::string RemapEntryText(int port, const PortRemapEntry& e) {
    std::string text = HexByte(port) + "-";
    if (e.Port != port) text += HexByte(e.Port);
    switch (e.Map) {
        case IOMapSystem: break;
        case IOMapReturnPort: text += "(RET)"; break;
        case IOMapUnused: text += "(UPV)"; break;
        case IOMapZero: text += "(U00)"; break;
        case IOMapOnes: text += "(UFF)"; break;
        // Appended, not "(" + a text, which draws a false -Wrestrict from GCC 12 at -O3.
        default: text.append("(").append(HexPlain(e.Map)).append(")"); break;
    }
    return text;
}

// Indexes the name table unchecked, so the -1 that means no choice must not get here.
std::string RemapMapItemText(int map) { return HexPlain(map) + "-" + std::string(kIOMapNames[map]); }

PortRemapModel::PortRemapModel(PortRouter& router) : router_(router) {
    Sides[RemapInput].Copy = router.InPortRemap;
    Sides[RemapOutput].Copy = router.OutPortRemap;
    // The system map can be any byte (guest port C3h): then no item is chosen.
    const int map = router.SystemIOmap < kIOMapCount ? router.SystemIOmap : -1;
    // With -1, Remap, RemapAll and PutAllInMap do nothing until ChooseMap supplies a map.
    Sides[RemapInput].Map = Sides[RemapOutput].Map = map;
}

void PortRemapModel::ClickPort(int side, int port) {
    Side& s = Sides[side];
    s.Port = port;
    s.Label = LineText(side, port);
    s.LabelRight = false;
}

void PortRemapModel::ClickValue(int side, int value) {
    Side& s = Sides[side];
    s.Value = value;
    s.Label = HexByte(value);
    s.LabelRight = true;
}

void PortRemapModel::ChooseMap(int side, int map) {
    if (map < 0 || map >= kIOMapCount) return;
    Sides[side].Map = map;
    // Sync carries the map choice across, but the selected port and value stay separate for each
    // side.
    if (Sync) Sides[1 - side].Map = map;
}

template <class F>
void PortRemapModel::Each(int side, F change) {
    // Both calls get the same callable, so the other side is changed at this side's selected port,
    // not at its own.
    change(Sides[side].Copy);
    if (Sync) change(Sides[1 - side].Copy);
}

void PortRemapModel::Remap(int side) {
    const Side& s = Sides[side];
    if (s.Port < 0 || s.Value < 0 || s.Map < 0) return;
    // The checks above rule out -1, which the cast would turn into 255.
    const PortRemapEntry e{static_cast<uint8_t>(s.Value), static_cast<uint8_t>(s.Map)};
    Each(side, [&](auto& copy) { copy[s.Port] = e; });
}

void PortRemapModel::RemapAll(int side) {
    const Side& s = Sides[side];
    if (s.Value < 0 || s.Map < 0) return;
    const PortRemapEntry e{static_cast<uint8_t>(s.Value), static_cast<uint8_t>(s.Map)};
    Each(side, [&](auto& copy) { copy.fill(e); });
}

void PortRemapModel::Clear(int side) {
    const int port = Sides[side].Port;
    if (port < 0) return;
    // An entry that targets its own port with the system map is the unmapped state.
    Each(side, [&](auto& copy) { copy[port] = {static_cast<uint8_t>(port), IOMapSystem}; });
}

void PortRemapModel::ClearAll(int side) {
    Each(side, [](auto& copy) {
        for (int p = 0; p < 256; ++p) copy[p] = {static_cast<uint8_t>(p), IOMapSystem};
    });
}

void PortRemapModel::SetZero(int side) {
    const int port = Sides[side].Port;
    // Starts only from the input side, yet with Sync the output copy takes the map too.
    if (side != RemapInput || port < 0) return;
    Each(side, [&](auto& copy) { copy[port].Map = IOMapZero; });
}

void PortRemapModel::SetOnes(int side) {
    const int port = Sides[side].Port;
    if (side != RemapInput || port < 0) return;
    Each(side, [&](auto& copy) { copy[port].Map = IOMapOnes; });
}

void PortRemapModel::ReturnValue(int side) {
    const Side& s = Sides[side];
    if (side != RemapInput || s.Port < 0 || s.Value < 0) return;
    // The target field carries the value to return here, so value 41h on port 7Fh shows as
    // "7F-41(RET)".
    const PortRemapEntry e{static_cast<uint8_t>(s.Value), IOMapReturnPort};
    Each(side, [&](auto& copy) { copy[s.Port] = e; });
}

void PortRemapModel::PutAllInMap(int side) {
    const int map = Sides[side].Map;
    if (map < 0) return;
    Each(side, [&](auto& copy) {
        for (PortRemapEntry& e : copy) e.Map = static_cast<uint8_t>(map);
    });
}

void PortRemapModel::MapAll(int side, uint8_t code) {
    // Other codes are ignored, including 252, whose meaning depends on each entry's target.
    if (code != IOMapUnused && code != IOMapZero && code != IOMapOnes) return;
    Each(side, [&](auto& copy) {
        for (PortRemapEntry& e : copy) e.Map = code;
    });
}

void PortRemapModel::Ok() {
    // The whole tables are assigned, so a change made to the live ones since the constructor ran
    // is overwritten.
    router_.InPortRemap = Sides[RemapInput].Copy;
    router_.OutPortRemap = Sides[RemapOutput].Copy;
}

}  // namespace navo
