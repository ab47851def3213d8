#pragma once
// The host calls that move a file's bytes, as the program's own file layers make them (disk
// images and the transfer and dropped files, replaced files, spool files, standard output,
// streams read as they come). HostPread, HostWrite and HostPwrite are the POSIX calls of the
// same name; a test may put in a fault that fails chosen calls with an error no real file
// gives on demand (EIO of a failing disk), without a broken disk.
//
// HostRead and HostWriteAll wait for a descriptor that takes its bytes in turn (a pipe, a
// terminal, a socket, one another program made non-blocking) in one place, by one rule:
// while the program has not been asked to end (end_signals.h) they wait as long as it takes;
// once it has, a call whose descriptor cannot go on at once gives up (errno EINTR) instead
// of waiting for a reader that stopped reading, or a writer that stopped writing. The wait
// watches the end's notice, so a signal that comes while a call waits ends the wait.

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

// read(2) itself, once, for a caller that polls first and must never wait in the read (a
// console on standard input): EAGAIN and EINTR come back as they are.
ssize_t HostReadOnce(int fd, void* buffer, std::size_t size);

// Reads up to `size` bytes as read(2) does (0 at the end). A descriptor that does not wait
// (O_NONBLOCK, as the program opens its streams) waits here by the rule above; one that
// waits in read(2) itself gives up only after a signal when nothing is there to read.
ssize_t HostRead(int fd, void* buffer, std::size_t size);
// Writes the whole of `data` in order, waiting by the rule above: a regular file takes it in
// one call, anything else PIPE_BUF bytes at a time once it shows room, so no write waits
// past a signal. The count written; less than `size`, with errno set, when a write failed
// or gave up.
std::size_t HostWriteAll(int fd, const void* data, std::size_t size);

}  // namespace navo
