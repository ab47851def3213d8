// The options of the machine itself: processor, I/O map, instruction limit, settings, help.

#include <cerrno>
#include <cstdlib>

#include "cpmrun/options.h"
#include "cpmrun/session.h"

namespace navo::cpmrun {

// Accepts plain decimal digits only. The first character is checked because strtoull itself skips
// leading spaces and takes a sign, so "-1" would wrap to a huge number. `value` is written before
// the range check: "256" with max 255 returns false but leaves 256 in it.
bool ParseUnsigned(const std::string& text, uint64_t max, uint64_t& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    // strtoull tells an overflow through errno and never clears it. With max at UINT64_MAX the
    // range check cannot catch one, as the clamped result equals max.
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0' && value <= max;
}

// Each handler returns an empty string when it accepts its argument, otherwise a text saying what
// was expected.
void AddCoreOptions(OptionTable& table, Session&) {
    table.Add({"--help", "", kNoFile, "print this help and exit",
               [](Session& s, const std::vector<std::string>&) {
                   s.HelpAsked = true;
                   return std::string();
               }});
    table.Add({"--cpu", "z80|8080", kNoFile, "the processor (default: the stored one, z80 in a fresh profile)",
               [](Session& s, const std::vector<std::string>& a) {
                   if (a[0] != "z80" && a[0] != "8080") return std::string("z80 or 8080");
                   s.Cpu = a[0];
                   return std::string();
               }});
    table.Add({"--io-map", "N", kNoFile,
               "system I/O map 0 to 6 (other codes up to 255 are the native map; default: the stored one)",
               [](Session& s, const std::vector<std::string>& a) {
                   uint64_t map = 0;
                   if (!ParseUnsigned(a[0], 255, map)) return std::string("a number 0 to 255");
                   // The map is captured by value, since the handler's local is gone once the
                   // stored step runs.
                   s.InitSteps.push_back([map](Session& s) {
                       s.Io.Router.SelectIOMap(static_cast<int>(map));
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--max-instructions", "N", kNoFile, "end the run after N instructions (exit code 3)",
               [](Session& s, const std::vector<std::string>& a) {
                   if (!ParseUnsigned(a[0], UINT64_MAX, s.MaxInstructions))
                       return std::string("a decimal number up to 18446744073709551615");
                   return std::string();
               }});
    table.Add({"--settings", "FILE.ini", InputFile(),
               "read a settings file (as a profile's INI) before initialisation; options override its main settings",
               [](Session& s, const std::vector<std::string>& a) {
                   s.SettingsFiles.push_back(a[0]);
                   return std::string();
               }});
    table.Add({"--setting", "SECTION/KEY=VALUE", kNoFile, "store one setting before initialisation (after the files)",
               [](Session& s, const std::vector<std::string>& a) {
                   const std::size_t slash = a[0].find('/');
                   const std::size_t equals = a[0].find('=');
                   // The key needs at least one character: "a/=1" has slash 1 and equals 2, below
                   // 3, and is refused, while "a/b=1" passes. An equals sign before the slash is
                   // refused too.
                   if (slash == 0 || slash == std::string::npos || equals == std::string::npos || equals < slash + 2)
                       return std::string("SECTION/KEY=VALUE");
                   // Only the first slash and first equals sign divide the text, so "a/b=1=2"
                   // stores "1=2" under key "b"; the value may be empty.
                   s.SettingValues.push_back({a[0].substr(0, slash), a[0].substr(slash + 1, equals - slash - 1),
                                              a[0].substr(equals + 1)});
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
