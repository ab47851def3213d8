#pragma once
// Codes as words for the disk report: each decoder gives an empty text or a run of texts
// that each begin with ":".

#include <cstdint>
#include <string>

namespace navo {

std::string WDCommandText(uint8_t command);
std::string WDStatusText(uint8_t command, uint8_t status);
std::string NdiRequestText(uint8_t command);
std::string NdiResultText(uint8_t status);
std::string DriveTypeText(uint8_t kind);
std::string DensityText(uint8_t density);

}  // namespace navo
