#include "core/file_kinds.h"

#include <cctype>
#include <cstdio>

namespace navo {

namespace {

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Drive number of "DRV01" to "DRV16", else 0.
int DriveOfKind(std::string_view kind) {
    if (kind.size() != 5 || kind.substr(0, 3) != "DRV") return 0;
    if (!std::isdigit(static_cast<unsigned char>(kind[3])) || !std::isdigit(static_cast<unsigned char>(kind[4])))
        return 0;
    const int drive = (kind[3] - '0') * 10 + (kind[4] - '0');
    return (drive >= 1 && drive <= 16) ? drive : 0;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

ResolvedFileKind ResolveFileKind(std::string_view extension) {
    ResolvedFileKind r;
    r.Kind = UpperCase(extension);
    r.Drive = DriveOfKind(r.Kind);
    const std::string tableKind = r.Drive != 0 ? "IMG" : r.Kind;
    if (r.Drive != 0) r.Kind = "DRV";
    for (const FileKind& k : kFileKinds) {
        if (k.Kind != tableKind) continue;
        r.Filter = k.Filter;
        r.DefaultExt = k.DefaultExt;
        r.TitleWord = k.TitleWord;
        r.PathsKey = k.PathsKey;
        if (r.Drive != 0) {
            char key[16];
            std::snprintf(key, sizeof key, "DRIVE%02d", r.Drive);
            r.PathsKey = key;
        }
        return r;
    }
    // Unknown kinds: a filter built from the extension as the caller wrote it.
    const std::string e(extension);
    r.Filter = "File (*." + e + ")|*." + e + "|" + std::string(kAllFilesFilter);
    r.DefaultExt = e;
    r.PathsKey = "ELSE";
    return r;
}

std::vector<std::string> QtNameFilters(std::string_view filter) {
    const std::vector<std::string_view> parts = Split(filter, '|');
    std::vector<std::string> result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the last parentheses, separated by blanks. "*.*" is
        // every file, those without a dot too, as it is on the system the kinds come from:
        // to Qt it would be only names with a dot.
        std::string patterns;
        for (const std::string_view pattern : Split(parts[i + 1], ';')) {
            if (!patterns.empty()) patterns += ' ';
            patterns += pattern == "*.*" ? std::string_view("*") : pattern;
        }
        result.push_back(std::string(parts[i]) + " (" + patterns + ")");
    }
    return result;
}

}  // namespace navo
