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

std::vector<std::string_view> SplitBars(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return parts;
        start = bar + 1;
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
    const std::vector<std::string_view> parts = SplitBars(filter);
    std::vector<std::string> result;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string description(parts[i]);
        std::string patterns(parts[i + 1]);
        for (char& c : patterns)
            if (c == ';') c = ' ';
        // A description that ends with its own pattern list in parentheses keeps its
        // wording; the list inside is written the way Qt reads it.
        const std::string own = "(" + std::string(parts[i + 1]) + ")";
        if (description.size() >= own.size() &&
            description.compare(description.size() - own.size(), own.size(), own) == 0) {
            description.erase(description.size() - own.size());
            result.push_back(description + "(" + patterns + ")");
        } else {
            result.push_back(description + " (" + patterns + ")");
        }
    }
    return result;
}

}  // namespace navo
