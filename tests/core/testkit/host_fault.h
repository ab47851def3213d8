// Fails the program's own host calls of one kind (SetHostFault, core/host/host_calls.h) on
// every file whose path holds a given text, while in scope: EIO of a failing disk without a
// broken disk. The first `pass` such calls are made as usual (a mount's own read, say).
#pragma once

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "core/host/host_calls.h"

namespace navo::testing {

class FailingHostCalls {
public:
    FailingHostCalls(std::string pathHolds, HostCall call, int pass = 0, int error = EIO) {
        State& s = Current();
        s = {std::move(pathHolds), call, pass, error, 0};
        before_ = SetHostFault(&Fault);
    }
    ~FailingHostCalls() { SetHostFault(before_); }
    FailingHostCalls(const FailingHostCalls&) = delete;
    FailingHostCalls& operator=(const FailingHostCalls&) = delete;

    // The calls it failed.
    int Failed() const { return Current().Failed; }

private:
    struct State {
        std::string PathHolds;  // what the path of a failing file holds
        HostCall Call = HostCall::Read;
        int Pass = 0;
        int Error = EIO;
        int Failed = 0;
    };
    static State& Current() {
        static State state;
        return state;
    }
    static int Fault(int fd, HostCall call) {
        State& s = Current();
        if (call != s.Call) return 0;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        if (n < 0 || std::string(target, static_cast<std::size_t>(n)).find(s.PathHolds) == std::string::npos) return 0;
        if (s.Pass > 0) {
            --s.Pass;
            return 0;
        }
        ++s.Failed;
        return s.Error;
    }

    navo::HostFault before_ = nullptr;
};

}  // namespace navo::testing
