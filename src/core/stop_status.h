#pragma once
// What every stop path shows: PC as the status texts give it, and the stop at a
// breakpoint or watch point.

#include <string>
#include <string_view>

#include "core/machine.h"

namespace navo {

// PC as every status text shows it: the bank BankOfAddress gives, "/" and the address.
std::string PCText(const Machine& m);
// Stops the machine at a breakpoint or watch point: Running off, "Cont" on the run
// button, the status text.
void StopAtDebugPoint(Machine& m, std::string_view status);

}  // namespace navo
