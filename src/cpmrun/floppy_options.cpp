// The floppy controllers: the 16/64FDC board with its WD179x and the other controllers are
// the machine's, on the real-hardware map and behind the disks; --remap routes chosen ports through another map,
// so a guest under the mixed map 2 reaches the board ports beyond its range; --dsfdc1-options
// sets the DSfdc1 options that only the I/O configuration would otherwise set.

#include <charconv>

#include "cpmrun/options.h"
#include "cpmrun/session.h"

namespace navo::cpmrun {

namespace {

bool ParseHexByte(std::string_view text, unsigned& value) {
    if (text.empty() || text.size() > 2) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void AddFloppyOptions(OptionTable& table, Session& session) {
    table.Add({"--dsfdc1-options", "HEX", kNoFile,
               "after initialisation set the DSfdc1's option byte (not kept in the settings): 01 boot on "
               "reset, 02 a read of 7Eh resets the machine, 04 a read of 7Dh does, 80 writes move nothing",
               [](Session& s, const std::vector<std::string>& a) {
                   unsigned options = 0;
                   if (!ParseHexByte(a[0], options)) return std::string("a hex byte 00 to FF");
                   s.InitSteps.push_back([options](Session& s) {
                       s.System.Floppies.DSfdc1.FDCOptions = static_cast<uint8_t>(options);
                       return true;
                   });
                   return std::string();
               }});
    table.Add({"--remap", "LO[-HI]=MAP", kNoFile,
               "after initialisation route the hex ports LO to HI to themselves through map MAP (0 to 6), "
               "as a remap file does; repeatable",
               [](Session& s, const std::vector<std::string>& a) {
                   const std::string& arg = a[0];
                   const std::string error = "LO[-HI]=MAP with hex ports 00 to FF, LO <= HI, and a map 0 to 6";
                   const std::size_t eq = arg.find('=');
                   if (eq == std::string::npos) return error;
                   const std::string range = arg.substr(0, eq);
                   const std::size_t dash = range.find('-');
                   unsigned lo = 0, hi = 0;
                   if (!ParseHexByte(range.substr(0, dash), lo)) return error;
                   hi = lo;
                   if (dash != std::string::npos && !ParseHexByte(range.substr(dash + 1), hi)) return error;
                   uint64_t map = 0;
                   if (hi < lo || !ParseUnsigned(arg.substr(eq + 1), kIOMapCount - 1, map)) return error;
                   s.InitSteps.push_back([lo, hi, map](Session& s) {
                       for (unsigned p = lo; p <= hi; ++p) {
                           const PortRemapEntry e{static_cast<uint8_t>(p), static_cast<uint8_t>(map)};
                           s.Io.Router.InPortRemap[p] = e;
                           s.Io.Router.OutPortRemap[p] = e;
                       }
                       return true;
                   });
                   return std::string();
               }});
}

}  // namespace navo::cpmrun
