#pragma once
// The download and upload files, offered to the guest at the native map's ports A0h to
// A3h. Null: those inputs answer UnusedPortValue and the outputs are discarded.

#include <cstdint>

namespace navo {

class TransferFilePorts {
public:
    virtual ~TransferFilePorts() = default;
    virtual uint8_t ReadDownloadByte() = 0;
    virtual uint8_t DownloadNotAtEOF() = 0;
    virtual void RewindDownloadFile(uint8_t value) = 0;
    virtual void WriteUploadByte(uint8_t value) = 0;
    virtual uint8_t UploadNotAtEOF() = 0;
    virtual void RewindUploadFile(uint8_t value) = 0;
};

}  // namespace navo
