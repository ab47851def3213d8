#include "core/number_dialogs.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace navo {

std::optional<int32_t> NumberInRange(std::string_view answer, int32_t min, int32_t max) {
    std::string text(answer);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    text.erase(0, start);
    if (text.empty()) return std::nullopt;
    // Plain decimal notation only: digits, one point, a leading sign.
    bool digit = false;
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else if (!((c == '-' || c == '+') && i == 0)) {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    const double value = std::strtod(text.c_str(), nullptr);
    if (value < min || value > max) return std::nullopt;
    return static_cast<int32_t>(std::nearbyint(value));  // the default rounding: halves to even
}

std::optional<int32_t> AskNumber(Platform& host, const NumberDialog& dialog, int32_t current) {
    const std::string proposed = std::to_string(current);
    for (;;) {
        const std::string answer = host.InputBox(dialog.Prompt, dialog.Title, proposed);
        if (answer.empty()) return std::nullopt;
        if (const std::optional<int32_t> n = NumberInRange(answer, dialog.Min, dialog.Max)) return n;
    }
}

}  // namespace navo
