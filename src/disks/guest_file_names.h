#pragma once
// Guest-side names of dropped host files: the host file name as it is (Generic), a CP/M
// name with user number ("05:GAME    .COM", 15 characters) or an ISIS name
// ("PROG  .BIN", 10 characters). A name that does not fit the style is corrected with the
// user's help: the input box offers the suggested name, and a typed name is checked again.
//
//   GuestNaming naming(host);
//   naming.DropFor = kDropForCpm2;
//   std::string name = naming.GetValidCPMName("/home/me/read me.txt");  // asks; "" = skip

#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform.h"

namespace navo {

// Naming styles (the "DropFor" setting).
enum DropForStyles : int16_t {
    kDropForGeneric = 0,
    kDropForCpm1 = 1,
    kDropForCpm2 = 2,
    kDropForCpm3 = 3,
    kDropForIsis = 4,
};

// Path helpers. A host path splits at its last "/"; a name without one (as typed at a
// prompt) splits at its first ":" ("5:GAME.COM").
std::string GetFileNamePart(std::string_view path);
std::string GetFileBaseName(std::string_view path);
std::string GetFileExtension(std::string_view path);
// "05" for "5:GAME.COM", "12" for "12:X", "" without a prefix.
std::string GetUserNumberPrefix(std::string_view name);

class GuestNaming {
public:
    explicit GuestNaming(Platform& host) : host_(host) {}

    int16_t DropFor = kDropForCpm2;
    // The user number of names without a prefix (the main window's user-number list);
    // outside 0 to 15 it counts as 0.
    int UserNumber = 0;

    bool IsCpmStyle() const { return DropFor >= kDropForCpm1 && DropFor <= kDropForCpm3; }
    // "CPM" or "ISIS", as the prompts show the style.
    std::string_view DropStyleName() const { return DropFor == kDropForIsis ? "ISIS" : "CPM"; }

    // Builds the guest name of one name (or its suggested correction) into `result`; true
    // when the name was valid as given. The Generic style builds nothing (false).
    bool MakeCPMName(std::string& result, std::string_view name) const;
    // The guest name of a host path, asking until a valid one is given; "" = skip.
    std::string GetValidCPMName(std::string_view path);
    // The same for a name as typed (its user prefix kept).
    std::string ValidNameOf(std::string name);

private:
    Platform& host_;
};

}  // namespace navo
