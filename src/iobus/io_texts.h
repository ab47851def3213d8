// The I/O bus's own texts: the words of its watch-point stops and the caption of the I/O
// properties dialog, in one place so that the bus and the tests share them. The status
// texts around them come from the core's table.
#pragma once

#include "core/core_texts.h"

namespace navo::texts {

// I/O watch points: the word before port=value.
inline constexpr const char* kWatchIn = "In ";
inline constexpr const char* kWatchInMatch = "InMatch ";
inline constexpr const char* kWatchInAll = "InAll ";
inline constexpr const char* kWatchOut = "Out ";
inline constexpr const char* kWatchOutMatch = "OutMatch ";
inline constexpr const char* kWatchOutAll = "OutAll ";

// The I/O properties dialog of one device: followed by the device number.
inline constexpr const char* kDevicePropsCaption = "I/O Properties for Device ";

}  // namespace navo::texts
