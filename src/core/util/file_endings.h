#pragma once
// The endings the names of one kind of file take, compared without regard to case, with the
// words that refuse a name without one. The writer that checks a name and a caller that
// checks it before the writer runs read the same endings.

#include <array>
#include <string_view>

namespace navo {

struct FileEndings {
    std::array<std::string_view, 3> Endings{};  // with their dots (".iop"); unused ones empty
    std::string_view MustBe;                    // "Must be .IOP or .IOPANEL"

    // Whether `path` ends in one of the endings; any name when there are none.
    bool Accepts(std::string_view path) const;
};

// A file of any name.
inline constexpr FileEndings kAnyEnding{};

}  // namespace navo
