// Limits the files this process writes to a size while in scope, so that a writer fails
// part-way also for the superuser (whom folder permissions do not stop). The host's
// SIGXFSZ is ignored meanwhile, so the write fails with EFBIG instead.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace navo::testing {

class FileSizeLimit {
public:
    explicit FileSizeLimit(std::size_t bytes) : oldSignal_(::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit cut = old_;
        cut.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &cut);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    sighandler_t oldSignal_;
};

}  // namespace navo::testing
