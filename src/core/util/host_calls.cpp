#include "core/util/host_calls.h"

#include <unistd.h>

#include <cerrno>

namespace navo {

namespace {

HostFault g_fault = nullptr;

// True, with errno set, when the fault fails this call.
bool Faulted(int fd, HostCall call) {
    if (g_fault == nullptr) return false;
    const int error = g_fault(fd, call);
    if (error == 0) return false;
    errno = error;
    return true;
}

}  // namespace

HostFault SetHostFault(HostFault fault) {
    const HostFault before = g_fault;
    g_fault = fault;
    return before;
}

ssize_t HostPread(int fd, void* buffer, std::size_t size, off_t offset) {
    return Faulted(fd, HostCall::Read) ? -1 : ::pread(fd, buffer, size, offset);
}

ssize_t HostWrite(int fd, const void* data, std::size_t size) {
    return Faulted(fd, HostCall::Write) ? -1 : ::write(fd, data, size);
}

ssize_t HostPwrite(int fd, const void* data, std::size_t size, off_t offset) {
    return Faulted(fd, HostCall::Write) ? -1 : ::pwrite(fd, data, size, offset);
}

}  // namespace navo
