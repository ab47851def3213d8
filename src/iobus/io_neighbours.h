#pragma once
// The parts of the machine that the port bus and machine initialisation reach but that
// live elsewhere: the other port maps, the hand-operated panels, the disk interface, the
// drop zone, the transfer files, the floating-point unit, the I/O properties dialog, the
// disassembler and the main window's view of the bus settings. IoSystem holds one pointer
// per service; a null pointer is an absent device: its input ports answer
// UnusedPortValue, its outputs are discarded and its resets do nothing.

#include <cstdint>
#include <string>

namespace navo {

// The D80IDE-compatible port map.
class D80IdePorts {
public:
    virtual ~D80IdePorts() = default;
    virtual uint8_t D80IdeIn(uint8_t port) = 0;
    virtual void D80IdeOut(uint8_t port, uint8_t value) = 0;
    // Machine reset: the console input wait ends.
    virtual void ClearD80IdeInputWait() = 0;
};

// The real-hardware port map and its emulated boards.
class BoardPorts {
public:
    virtual ~BoardPorts() = default;
    virtual uint8_t RealHardIn(uint8_t port) = 0;
    virtual void RealHardOut(uint8_t port, uint8_t value) = 0;
    // Machine initialisation and reset.
    virtual void LoadTUARTSettings() = 0;
    virtual void LoadTUARTInterrupts() = 0;  // the TUART sense stubs of the interrupt assignments
    virtual void ResetMIOBoard() = 0;
    virtual void ResetPIOBoards() = 0;
    virtual void ResetTUART() = 0;
};

// The hand-operated panel window, as the bus calls it. The implementation creates the
// window when it does not exist yet.
class HandPanelPorts {
public:
    virtual ~HandPanelPorts() = default;
    virtual uint8_t InputFromPanel(uint8_t panel) = 0;
    virtual void OutputToPanel(uint8_t panel, uint8_t value) = 0;
    // Show a byte passing through; return the byte to deliver (changed only by the user).
    virtual uint8_t DisplayInputOnPanel(uint8_t panel, uint8_t value) = 0;
    virtual uint8_t DisplayOutputOnPanel(uint8_t panel, uint8_t value) = 0;
    // Machine initialisation: unload the panel window.
    virtual void ClosePanelWindow() = 0;
};

// Fields of the disk interface's sector request that the native map reads and writes.
enum class NdiRequestField { Drive, Track, Cylinder, Head, Sector, DmaAddress, DmaBank };
// Fields of the active geometry that the native map reads and writes.
enum class NdiGeometryField {
    Heads, SectorsPerTrack, SectorsPerTrack0, SectorsPerSystemTrack, Track0Tracks, SystemTracks,
    Tracks, Cylinders, LogSecSize, LogSecSizeT0, LogSecSizeSys, Order, FormatType,
};

// The disks: the emulator's own disk interface (NDI) as the native map sees it, and the
// resets and settings of the disk subsystem that machine initialisation calls.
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

// Host files dropped onto the drop zone, offered to the guest.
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
    virtual void ResetDropZone() = 0;
};

// The download and upload files.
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

// The floating-point unit.
class FloatingPointPorts {
public:
    virtual ~FloatingPointPorts() = default;
    virtual uint8_t GetFloatStatus() = 0;
    virtual void FloatExecute(uint8_t command) = 0;
    virtual uint8_t GetFloatError() = 0;
    virtual void FloatConvert(uint8_t command) = 0;
    virtual uint8_t FloatRegisterSelect() = 0;
    virtual void SetFloatRegisterSelect(uint8_t value) = 0;
    virtual uint8_t FloatSpare() = 0;
    virtual void SetFloatSpare(uint8_t value) = 0;
    virtual uint8_t FloatBufferByte(int index) = 0;  // 0 to 7
    virtual void SetFloatBufferByte(int index, uint8_t value) = 0;
};

// The values the I/O properties dialog shows and edits for one device.
struct DevicePropsValues {
    std::string Caption;  // "I/O Properties for Device " and the number
    uint8_t InputReadyMask = 0, InputReadyValue = 0, RxFullEIMask = 0, RxFullEIValue = 0;
    uint8_t OutputReadyMask = 0, OutputReadyValue = 0, TxEmptyEIMask = 0, TxEmptyEIValue = 0;
    uint8_t StatusValue = 0;
    int16_t IOtypeNumber = 0;
    std::string IOtypeName;
    uint8_t InInvert = 0, OutInvert = 0;
    std::string SettingsSection;  // "Console" and the number
};

// The modal I/O properties dialog.
class DevicePropsDialog {
public:
    virtual ~DevicePropsDialog() = default;
    // Shows the values; true when the user accepted them (then `values` holds the edits).
    virtual bool ShowIOProps(DevicePropsValues& values) = 0;
};

// The disassembler's tables, cleared by machine initialisation.
class DisassemblerHooks {
public:
    virtual ~DisassemblerHooks() = default;
    virtual void InitDisassembler() = 0;
};

// The main window's view of what the bus and its maps change: the checked menu items and
// the common-memory labels. Every member does nothing by default.
class IoFrontPanel {
public:
    virtual ~IoFrontPanel() = default;
    // The map item to check (0 to 6), or -1 for none.
    virtual void ShowIOMap(int item) {}
    virtual void ShowPortValue(uint8_t unusedPortValue) {}
    virtual void ShowCPU(int instructionSet) {}
    // lblCommonStart / lblCommonEnd: the page in hexadecimal without leading zeros.
    virtual void ShowCommonStart(uint8_t page) {}
    virtual void ShowCommonEnd(uint8_t page) {}
};

}  // namespace navo
