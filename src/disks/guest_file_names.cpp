/*
 * Splits a host or typed name into user prefix, base and extension, filters the parts down to the
 * characters the guest style takes, and pads them to fixed widths. MakeCPMName does this once and
 * reports whether filtering or cutting changed anything. ValidNameOf repeats it around an input
 * box until a name passes or the answer is empty, and GetValidCPMName first cuts off the
 * directories. DropFor picks the style, and UserNumber fills in only for a missing prefix.
 */
#include "disks/guest_file_names.h"

#include <algorithm>
#include <cctype>

#include "disks/disk_texts.h"
#include "disks/drop_zone_texts.h"

namespace navo {

namespace {

// Characters a CP/M name may not hold besides those outside 21h to 7Eh (bit 7 of a
// directory name byte is an attribute).
constexpr std::string_view kCpmForbidden = " <>.,;:=?*[]_";

// Where the file name starts: after the last "/", else after the first ":", else at 0.
std::size_t NameStart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) return slash + 1;
    // Reached only without a slash, so GetFileNamePart keeps a colon inside a host file name:
    // "/a/5:X.COM" gives "5:X.COM", and the prefix goes only when that shorter name is split
    // again.
    const std::size_t colon = path.find(':');
    return colon != std::string_view::npos ? colon + 1 : 0;
}

// The last "." after the start of the name, npos when there is none.
std::size_t ExtensionDot(std::string_view path) {
    const std::size_t start = NameStart(path);
    const std::size_t dot = path.rfind('.');
    // A dot in a directory name lies before the start and one that opens the name lies on it, so
    // neither counts: ".profile" is all base name.
    return (dot != std::string_view::npos && dot > start) ? dot : std::string_view::npos;
}

std::string CpmFiltered(std::string_view s) {
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x21 || u > 0x7E || kCpmForbidden.find(c) != std::string_view::npos) continue;
        out.push_back(c);
    }
    return out;
}

// Changing the case here, and not after the comparison as for CP/M, makes MakeCPMName turn down a
// lower-case ISIS name: "prog.bin" comes back as the suggestion "PROG  .BIN".
std::string AlnumUpper(std::string_view s) {
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && std::isalnum(u)) out.push_back(static_cast<char>(std::toupper(u)));
    }
    return out;
}

// Cuts as well as pads: at width 8 "LONGFILENAME" becomes "LONGFILE".
std::string Fitted(std::string s, std::size_t width) {
    s.resize(width, ' ');
    return s;
}

std::string_view Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string GetFileNamePart(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string GetFileBaseName(std::string_view path) {
    const std::size_t start = NameStart(path);
    const std::size_t dot = ExtensionDot(path);
    return std::string(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
}

std::string GetFileExtension(std::string_view path) {
    const std::size_t dot = ExtensionDot(path);
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

// Looks at the form only, so "99:X" gives "99"; MakeCPMName checks the range.
std::string GetUserNumberPrefix(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == 1 && IsDigit(name[0])) return std::string{'0', name[0]};  // not "0" + a text: a false -Wrestrict from GCC 12
    if (colon == 2 && IsDigit(name[0]) && IsDigit(name[1])) return std::string(name.substr(0, 2));
    return {};
}

bool GuestNaming::MakeCPMName(std::string& result, std::string_view name) const {
    const bool cpm = IsCpmStyle();
    if (!cpm && DropFor != kDropForIsis) return false;

    std::string user;
    if (cpm) {
        const std::string prefix = GetUserNumberPrefix(name);
        int number = prefix.empty() ? (UserNumber >= 0 && UserNumber <= 15 ? UserNumber : 0) : std::stoi(prefix);
        // A prefix above 15 becomes user 0, not UserNumber.
        if (number > 15) number = 0;
        user = std::string(1, static_cast<char>('0' + number / 10)) + static_cast<char>('0' + number % 10);
    }
    const std::string base = GetFileBaseName(name);
    const std::string extension = GetFileExtension(name);
    const std::string fBase = cpm ? CpmFiltered(base) : AlnumUpper(base);
    const std::string fExtension = cpm ? CpmFiltered(extension) : AlnumUpper(extension);
    const std::size_t baseWidth = cpm ? 8 : 6;
    const std::string fitBase = Fitted(fBase, baseWidth);
    const std::string fitExtension = Fitted(fExtension, 3);

    // The filtered and fitted text must still equal the given text, blanks at the ends aside. So
    // "read me.txt" fails and suggests "00:README  .TXT" for user 0, while the padded "05:GAME
    // .COM" passes, which lets such a suggestion be accepted unchanged.
    const bool valid = fExtension.size() <= 3 && !fBase.empty() && fBase.size() <= baseWidth &&
                       Trimmed(fitBase) == Trimmed(base) && Trimmed(fitExtension) == Trimmed(extension);
    result = Upper(cpm ? user + ":" + fitBase + "." + fitExtension : fitBase + "." + fitExtension);
    return valid;
}

std::string GuestNaming::GetValidCPMName(std::string_view path) {
    if (!IsCpmStyle() && DropFor != kDropForIsis) return GetFileNamePart(path);
    return ValidNameOf(GetFileNamePart(path));
}

std::string GuestNaming::ValidNameOf(std::string name) {
    // MakeCPMName is false for every Generic name, so without this return the loop below would go
    // on asking.
    if (!IsCpmStyle() && DropFor != kDropForIsis) return name;
    const std::string style(DropStyleName());
    const std::string crlf(texts::kCrLf);
    for (;;) {
        std::string suggestion;
        if (MakeCPMName(suggestion, name)) return suggestion;
        const std::string prompt = std::string(texts::kBadName) + name + crlf + std::string(texts::kSuggestedName) +
                                   suggestion + crlf + crlf + std::string(texts::kInputNewValid) + style +
                                   std::string(texts::kCancelToSkip);
        const std::string title = std::string(texts::kInvalidNameTitle) + style + std::string(texts::kNameTitleEnd);
        std::string answer = host_.InputBox(prompt, title, suggestion);
        if (answer.empty()) return {};
        name = std::move(answer);
    }
}

}  // namespace navo
