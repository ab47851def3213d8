#pragma once
// The program's version as "major.minor.revision", as the IMD images it writes name it.

#include <string>

namespace navo {

std::string ProgramVersionText();

}  // namespace navo
