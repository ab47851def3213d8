#include "disassembler/text_file_lines.h"

namespace navo {

std::vector<std::string_view> SplitTextLines(std::span<const uint8_t> data) {
    std::vector<std::string_view> lines;
    const char* text = reinterpret_cast<const char*>(data.data());
    std::size_t start = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text + start, i - start);
        if (text[i] == '\r' && i + 1 < data.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < data.size()) lines.emplace_back(text + start, data.size() - start);
    return lines;
}

}  // namespace navo
