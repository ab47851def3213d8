#pragma once
// A file's whole content for a test to compare: as bytes (FileBytes) or as a string of the
// same bytes (FileText). A file that cannot be read gives nothing.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace navo::testing {

template <typename Bytes = std::vector<uint8_t>>
Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string FileText(const std::string& path) { return FileBytes<std::string>(path); }

}  // namespace navo::testing
