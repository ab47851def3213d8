#pragma once
// The disks as the I/O bus reaches them: the emulator's own register-level disk interface
// (NDI) at the native map's ports, and the resets and settings of the disk subsystem that
// machine initialisation calls. Null in the native map: the disk ports answer
// UnusedPortValue, their outputs are discarded and the resets do nothing.

#include <cstdint>

namespace navo {

// Fields of the disk interface's sector request that the native map reads and writes.
enum class NdiRequestField { Drive, Track, Cylinder, Head, Sector, DmaAddress, DmaBank };
// Fields of the active geometry that the native map reads and writes.
enum class NdiGeometryField {
    Heads, SectorsPerTrack, SectorsPerTrack0, SectorsPerSystemTrack, Track0Tracks, SystemTracks,
    Tracks, Cylinders, LogSecSize, LogSecSizeT0, LogSecSizeSys, Order, FormatType,
};

class DiskInterfacePorts {
public:
    virtual ~DiskInterfacePorts() = default;

    virtual void ResetDisks() = 0;            // drive settings reread, images and transfer files closed
    virtual void ResetDiskInterface() = 0;    // NDI registers to power-on values, 16/64FDC board reset
    virtual void ResetDiskControllers() = 0;  // Intellec, FIF and DSfdc1 controllers
    virtual void LoadIntellecFDCSettings() = 0;

    virtual uint8_t NdiRegisterSelect() = 0;
    virtual void SetNdiRegisterSelect(uint8_t value) = 0;
    virtual uint8_t DiskPortIn(uint8_t reg, int byteIndex) = 0;
    virtual void DiskPortOut(uint8_t reg, int byteIndex, uint8_t value) = 0;
    virtual int32_t RequestField(NdiRequestField field) = 0;
    virtual void SetRequestField(NdiRequestField field, int32_t value) = 0;
    virtual uint8_t NdiResult() = 0;
    // Executes one command on the request; returns the result code.
    virtual uint8_t DiskCommand(uint8_t command, bool useDma, bool raiseInterrupt, int fourth) = 0;
    virtual int32_t Geometry(NdiGeometryField field) = 0;
    // A guest's geometry write: stores the field, sets its BIOS-override flag, and turns
    // the pre/postamble switch off with its override flag set.
    virtual void WriteGeometry(NdiGeometryField field, int32_t value) = 0;
};

}  // namespace navo
