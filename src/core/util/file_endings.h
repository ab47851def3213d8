#pragma once
// The endings the names of one kind of file take, compared without regard to case, and the
// words that refuse a name without one. The endings of the program's own kinds of file come
// from the file dialog's table of kinds (KindEndings, core/file_kinds.h), so the dialog that
// offers names, the writer that checks a name and a caller that checks it before the writer
// runs all read the same endings.

#include <array>
#include <string>
#include <string_view>

namespace navo {

struct FileEndings {
    std::array<std::string_view, 3> Endings{};  // with their dots (".iop"); unused ones empty

    // Whether `path` ends in one of the endings; any name when there are none.
    bool Accepts(std::string_view path) const;
    // The words that refuse a name without one: "Must be .IOP or .IOPANEL".
    std::string MustBe() const;
};

// A file of any name.
inline constexpr FileEndings kAnyEnding{};

}  // namespace navo
