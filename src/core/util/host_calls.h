#pragma once
// The host calls that move a file's bytes, as the program's own file layers make them (disk
// images and the transfer and dropped files, replaced files, standard output). Each is the
// POSIX call of the same name; a test may put in a fault that fails chosen calls with an error
// no real file gives on demand (EIO of a failing disk), without a broken disk.

#include <sys/types.h>

#include <cstddef>

namespace navo {

enum class HostCall { Read, Write };

// The error a call on descriptor `fd` is to fail with instead of being made; 0 makes it.
using HostFault = int (*)(int fd, HostCall call);
// Replaces the fault (null: none); gives the one it replaced.
HostFault SetHostFault(HostFault fault);

ssize_t HostPread(int fd, void* buffer, std::size_t size, off_t offset);
ssize_t HostWrite(int fd, const void* data, std::size_t size);
ssize_t HostPwrite(int fd, const void* data, std::size_t size, off_t offset);

}  // namespace navo
