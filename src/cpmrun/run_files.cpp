#include "cpmrun/run_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/util/replacing_file.h"
#include "cpmrun/run_outcome.h"

namespace navo::cpmrun {

namespace {

bool Writes(FileRole role) { return role == FileRole::Output || role == FileRole::Answer || role == FileRole::Image; }

// Why two uses of one file refuse the run.
const char* Clash(FileRole a, FileRole b) {
    if (a == FileRole::Image && b == FileRole::Image) return "one image would have two writers";
    const bool replaces = (Writes(a) && a != FileRole::Image) && (Writes(b) && b != FileRole::Image);
    return replaces ? "one output would replace the other" : "the run would write over a file it reads";
}

// What one named file is on the host.
struct Found {
    int Error = 0;  // errno of stat; ENOENT: it does not exist yet
    struct stat St {};
    int Through = -1;  // the program's own descriptor it writes through, -1 for none
    std::string NewPath;  // a file that does not exist yet: its absolute path, links resolved

    bool Regular() const { return Error == 0 && S_ISREG(St.st_mode); }
};

// Where a file that does not exist yet will be made: the path its writer writes (through a
// link to nothing yet, where the link points), absolute, with the links of its folders
// resolved.
std::string NewFilePath(const std::string& path) {
    std::error_code ec;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(WrittenPathOf(path), ec), ec).string();
}

Found Find(const FileUse& use) {
    Found f;
    if (use.Path.empty()) {
        f.Through = use.Descriptor;
        if (::fstat(use.Descriptor, &f.St) != 0) f.Error = errno;
        return f;
    }
    f.Through = OwnDescriptorOf(use.Path);
    if (::stat(use.Path.c_str(), &f.St) != 0) f.Error = errno;
    if (f.Error == ENOENT) f.NewPath = NewFilePath(use.Path);
    return f;
}

bool SameFile(const Found& a, const Found& b) {
    if (a.Regular() && b.Regular()) return a.St.st_dev == b.St.st_dev && a.St.st_ino == b.St.st_ino;
    return a.Error == ENOENT && b.Error == ENOENT && !a.NewPath.empty() && a.NewPath == b.NewPath;
}

// Why an output cannot be written at all, found before the run; empty when it may be.
std::string OutputRefusal(const FileUse& use, const Found& f) {
    if (f.Error == 0) return S_ISDIR(f.St.st_mode) ? "a folder, not a file" : "";
    if (f.Error != ENOENT) return std::strerror(f.Error);
    // The folder the file will be made in: through a link to nothing yet, the link's target's.
    std::filesystem::path folder = std::filesystem::path(f.NewPath.empty() ? use.Path : f.NewPath).parent_path();
    if (folder.empty()) folder = ".";
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        return errno == ENOENT ? "the folder " + folder.string() + " does not exist"
                               : "the folder " + folder.string() + ": " + std::strerror(errno);
    }
    return S_ISDIR(st.st_mode) ? "" : folder.string() + " is not a folder";
}

}  // namespace

void RunFiles::Add(FileRole role, std::string name, std::string path) {
    uses_.push_back({role, std::move(name), std::move(path)});
}

void RunFiles::AddDescriptor(FileRole role, std::string name, int descriptor) {
    uses_.push_back({role, std::move(name), {}, descriptor});
}

int RunFiles::Check() const {
    std::vector<Found> found;
    for (const FileUse& use : uses_) found.push_back(Find(use));
    for (std::size_t i = 0; i < uses_.size(); ++i) {
        if (uses_[i].Role != FileRole::Output || uses_[i].Path.empty()) continue;
        if (const std::string why = OutputRefusal(uses_[i], found[i]); !why.empty()) {
            std::fprintf(stderr, "navo-cpmrun: %s: %s: nothing was run\n", uses_[i].Name.c_str(), why.c_str());
            return kExitOutputFailed;
        }
    }
    for (std::size_t i = 0; i < uses_.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const FileRole a = uses_[j].Role, b = uses_[i].Role;
            if (!Writes(a) && !Writes(b)) continue;  // two inputs
            if (a == FileRole::Answer && b == FileRole::Answer) continue;
            if (Writes(a) && Writes(b) && found[i].Through >= 0 && found[j].Through >= 0) continue;
            if (!SameFile(found[i], found[j])) continue;
            std::fprintf(stderr, "navo-cpmrun: %s and %s name the same file: %s\n", uses_[j].Name.c_str(),
                         uses_[i].Name.c_str(), Clash(a, b));
            return kExitUsage;
        }
    }
    return 0;
}

}  // namespace navo::cpmrun
