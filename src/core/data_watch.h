#pragma once
// Data watch points: the tests of a processor data read or write, made while
// DataPointsEnabled is set. A hit stops the machine after the current instruction.

#include <cstdint>

#include "core/machine.h"

namespace navo {

void CheckReadWatch(Machine& m, uint32_t address, uint32_t value);
void CheckWriteWatch(Machine& m, uint32_t address, uint32_t value);

}  // namespace navo
