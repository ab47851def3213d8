#pragma once
// The command line: its words and the settings profile chosen by the first one.

#include <string>
#include <string_view>
#include <vector>

namespace navo {

// The words of the command line (blanks and tabs separate them), at most maxWords.
std::vector<std::string> GetCommandArgs(std::string_view commandLine, int maxWords);
// True when the text is not empty and holds none of ".", "\", ":" and "/".
bool IsPlainName(std::string_view text);
// The profile named by the first word: letters upper-cased, digits kept, the rest
// dropped; "" when there is no plain first word.
std::string ProfileNameFromCommandLine(std::string_view commandLine);

}  // namespace navo
