/*
 * Splits the command line into words and derives a profile name from the first one, giving an
 * empty name when that word is not plain.
 */
#include "core/command_line.h"

#include "core/util/text_filters.h"

namespace navo {

std::vector<std::string> GetCommandArgs(std::string_view commandLine, int maxWords) {
    std::vector<std::string> words;
    bool inWord = false;
    for (const char ch : commandLine) {
        if (ch == ' ' || ch == '\t') {
            inWord = false;
            continue;
        }
        if (!inWord) {
            // The limit is tested only when a new word starts, so the last permitted word is still
            // read to its end.
            if (static_cast<int>(words.size()) == maxWords) break;
            words.emplace_back();
            inWord = true;
        }
        words.back() += ch;
    }
    return words;
}

bool IsPlainName(std::string_view text) {
    // "/" is refused as well, so a Linux path is never taken for a profile.
    return !text.empty() && text.find_first_of(".\\:/") == std::string_view::npos;
}

std::string ProfileNameFromCommandLine(std::string_view commandLine) {
    const std::vector<std::string> words = GetCommandArgs(commandLine, 1);
    // A word with a path character is refused whole, before cleaning could reduce it to letters
    // and digits.
    if (words.empty() || !IsPlainName(words[0])) return "";
    return CleanAlphaNum(words[0]);
}

}  // namespace navo
