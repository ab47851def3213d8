#pragma once
// The modal I/O properties dialog of one device number, as the device layer opens it.

#include <cstdint>
#include <string>

namespace navo {

// The values the dialog shows and edits for one device.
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

class DevicePropsDialog {
public:
    virtual ~DevicePropsDialog() = default;
    // Shows the values; true when the user accepted them (then `values` holds the edits).
    virtual bool ShowIOProps(DevicePropsValues& values) = 0;
};

}  // namespace navo
