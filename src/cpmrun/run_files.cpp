#include "cpmrun/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/host/replacing_file.h"
#include "core/host/standard_streams.h"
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
    bool NotGiven = false;  // it names a descriptor that was not open when the program started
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

// A descriptor of the program's own, named or given, is the file it was open on at the
// start; a descriptor path naming any other number names no file of the user's, though by
// the time it is opened that number may be the run's own (the first image it mounts).
Found Find(const FileUse& use) {
    Found f;
    f.Through = use.Path.empty() ? use.Descriptor : OwnDescriptorOf(use.Path);
    if (f.Through >= 0) {
        f.NotGiven = !use.Path.empty() && !OpenAtStart(f.Through);
        if (f.NotGiven) f.Error = EBADF;
        else if (::fstat(f.Through, &f.St) != 0) f.Error = errno;
        return f;
    }
    if (::stat(use.Path.c_str(), &f.St) != 0) f.Error = errno;
    if (f.Error == ENOENT) f.NewPath = NewFilePath(use.Path);
    return f;
}

bool SameFile(const Found& a, const Found& b) {
    if (a.Regular() && b.Regular()) return a.St.st_dev == b.St.st_dev && a.St.st_ino == b.St.st_ino;
    return a.Error == ENOENT && b.Error == ENOENT && !a.NewPath.empty() && a.NewPath == b.NewPath;
}

bool IsStandard(const FileUse& use, int descriptor) { return use.Path.empty() && use.Descriptor == descriptor; }

// Points a standard stream's descriptor at /dev/null.
void PointAtNothing(int descriptor) {
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    ::dup2(null, descriptor);
    ::close(null);
}

// One line of the refusal on `stream`; none where there is no stream it may write to.
// Standard error names the program before each line itself; standard output, which takes
// the line when standard error cannot, is named here.
void Tell(std::FILE* stream, const std::string& line) {
    if (stream == nullptr) return;
    std::fprintf(stream, "%s%s\n", stream == stdout ? "navo-cpmrun: " : "", line.c_str());
    std::fflush(stream);
}

// Why an output cannot be written at all, found before the run; empty when it may be.
std::string OutputRefusal(const FileUse& use, const Found& f) {
    // The name as its writer would refuse it, whatever lies at the path.
    if (!use.Endings->Accepts(use.Path)) return "not a proper file extension: " + use.Endings->MustBe();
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

void RunFiles::Add(FileRole role, std::string name, std::string path, const FileEndings& endings) {
    uses_.push_back({role, std::move(name), std::move(path), -1, &endings});
}

void RunFiles::AddDescriptor(FileRole role, std::string name, int descriptor) {
    uses_.push_back({role, std::move(name), {}, descriptor});
}

int RunFiles::Check() const {
    std::vector<Found> found;
    for (const FileUse& use : uses_) found.push_back(Find(use));

    // Every pair of the same file where one of the two is written: an output over an input,
    // or one output over another.
    std::vector<std::pair<std::size_t, std::size_t>> clashes;
    bool outputClashes = false, errorClashes = false;
    for (std::size_t i = 0; i < uses_.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const FileRole a = uses_[j].Role, b = uses_[i].Role;
            if (!Writes(a) && !Writes(b)) continue;  // two inputs
            if (a == FileRole::Answer && b == FileRole::Answer) continue;
            if (Writes(a) && Writes(b) && found[i].Through >= 0 && found[j].Through >= 0) continue;
            if (!SameFile(found[i], found[j])) continue;
            clashes.emplace_back(j, i);
            for (const std::size_t k : {i, j}) {
                outputClashes |= IsStandard(uses_[k], STDOUT_FILENO);
                errorClashes |= IsStandard(uses_[k], STDERR_FILENO);
            }
        }
    }
    // The refusal goes to standard error, unless standard error is itself a file that
    // clashes: then to standard output, unless that clashes too (the exit code alone tells).
    // A standard stream that clashes is pointed at /dev/null first, so that nothing written
    // on the way out lands in the file.
    if (outputClashes) PointAtNothing(STDOUT_FILENO);
    if (errorClashes) PointAtNothing(STDERR_FILENO);
    std::FILE* const told = !errorClashes ? stderr : !outputClashes ? stdout : nullptr;

    for (std::size_t i = 0; i < uses_.size(); ++i) {
        if (!found[i].NotGiven) continue;
        Tell(told, uses_[i].Name + ": descriptor " + std::to_string(found[i].Through) +
                       " was not open when the program started: nothing was run");
        return Writes(uses_[i].Role) ? kExitOutputFailed : kExitNoInput;
    }
    for (std::size_t i = 0; i < uses_.size(); ++i) {
        if (uses_[i].Role != FileRole::Output || uses_[i].Path.empty()) continue;
        if (const std::string why = OutputRefusal(uses_[i], found[i]); !why.empty()) {
            Tell(told, uses_[i].Name + ": " + why + ": nothing was run");
            return kExitOutputFailed;
        }
    }
    if (clashes.empty()) return 0;
    const auto [j, i] = clashes.front();
    Tell(told, uses_[j].Name + " and " + uses_[i].Name + " name the same file: " + Clash(uses_[j].Role, uses_[i].Role));
    return kExitUsage;
}

}  // namespace navo::cpmrun
