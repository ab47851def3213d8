#pragma once
// A file's whole content for a test to compare: as bytes (FileBytes) or as a string of the
// same bytes (FileText). A file that cannot be read gives nothing: one that cannot be opened,
// and one whose read fails once open (a /proc file of a process that ended meanwhile reads
// ESRCH, which the stream buffer throws).

#include <cstdint>
#include <fstream>
#include <ios>
#include <iterator>
#include <string>
#include <vector>

namespace navo::testing {

template <typename Bytes = std::vector<uint8_t>>
Bytes FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    try {
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

inline std::string FileText(const std::string& path) { return FileBytes<std::string>(path); }

}  // namespace navo::testing
