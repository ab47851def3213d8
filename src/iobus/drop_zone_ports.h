#pragma once
// Host files dropped onto the drop zone, offered to the guest at the native map's ports
// 80h to 89h. Null: those inputs answer UnusedPortValue and the outputs are discarded.

#include <cstdint>

namespace navo {

class DropZonePorts {
public:
    virtual ~DropZonePorts() = default;
    virtual uint8_t DropFileCount() = 0;
    virtual void SelectDropFile(uint8_t index) = 0;
    virtual uint8_t NextDropPathChar() = 0;
    virtual uint8_t NextDropNameChar() = 0;
    virtual uint8_t DropFileSizeByte(int k) = 0;
    virtual uint8_t DropFileAtEOF() = 0;
    virtual uint8_t ReadDropFileByte() = 0;
};

}  // namespace navo
