#pragma once
// The port remap editor without its window: working copies of the input and output remap
// tables, per side the selected port line, value line and map, the "Sync" box, and the
// commands. OK writes both copies back; Cancel drops them.

#include <array>
#include <string>

#include "iobus/port_remap.h"

namespace navo {

class PortRouter;

enum RemapSide : int { RemapInput = 0, RemapOutput = 1 };

// "05-", "05-10(1)", "05-(3)", "7F-41(RET)": the port, the target when it differs, the tag.
std::string RemapEntryText(int port, const PortRemapEntry& e);
// The map box's item text: "0-Navo+D80Ide32".
std::string RemapMapItemText(int map);

class PortRemapModel {
public:
    explicit PortRemapModel(PortRouter& router);

    struct Side {
        std::array<PortRemapEntry, 256> Copy{};
        int Port = -1;   // selected port line; -1 none
        int Value = -1;  // selected value line
        int Map = -1;    // chosen map item 0 to 6; -1 none (SystemIOmap outside 0 to 6)
        std::string Label;
        bool LabelRight = false;  // a value's text is aligned right
    };
    std::array<Side, 2> Sides;
    bool Sync = true;

    std::string LineText(int side, int port) const { return RemapEntryText(port, Sides[side].Copy[port]); }

    void ClickPort(int side, int port);
    void ClickValue(int side, int value);
    void ChooseMap(int side, int map);

    void Remap(int side);
    void RemapAll(int side);
    void Clear(int side);
    void ClearAll(int side);
    void SetZero(int side);       // "0x00": map 254, target kept
    void SetOnes(int side);       // "0xFF": map 255
    void ReturnValue(int side);   // "Return Value": target = value, map 252
    void PutAllInMap(int side);   // every port to the map box's map, targets kept
    void MapAll(int side, uint8_t code);  // "Map ALL Ports": 253, 254 or 255

    // Both copies into the live tables.
    void Ok();

private:
    // Applies `change` to this side's copy, then with Sync to the other's.
    template <class F>
    void Each(int side, F change);

    PortRouter& router_;
};

}  // namespace navo
