#pragma once
// Standard output as one of a run's outputs, with one writer: the console device on standard
// output, the call stub's console calls, the listings and dumps and the debug console's
// screen all write through it. Bytes gather in a buffer and go out with write(2) when it is
// full and at every Flush (a run flushes as the guest waits and yields, and at its end).
//
// The first write that fails (a pipe whose reader has gone: EPIPE, which needs SIGPIPE
// ignored; a full disk: ENOSPC; a failing disk: EIO; a pipe whose reader stopped reading
// once the program was asked to end: EINTR, host_calls.h) is told once through OnFailed
// with its errno, and every byte after it is dropped: a standard output that takes no more
// never holds the run up nor repeats its failure.
//
// While a ReplacementHold is in place (the steps before the guest) a flush hands the bytes
// to the hold instead, which writes them once every one of those steps has succeeded and
// drops them when the run is refused: a refused run writes nothing to standard output
// either. A write that fails then is told the same way; so is a hold that cannot keep them.

#include <functional>
#include <string>
#include <string_view>

namespace navo {

class StandardOutput {
public:
    static constexpr std::size_t kBufferSize = 4096;

    explicit StandardOutput(int fd) : fd_(fd) {}
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;

    int Descriptor() const { return fd_; }
    void Put(char c);
    void Write(std::string_view bytes);
    // Writes out what the buffer holds; false once a write has failed.
    bool Flush();
    // The errno of the failed write, 0 while none has failed.
    int Error() const { return error_; }
    // The failure in words: the host's text for Error(), or why the hold could not keep the
    // bytes.
    std::string Cause() const;

    std::function<void(int error)> OnFailed;

private:
    // Notes the first failure and tells it once.
    void Fail(int error, std::string cause = {});

    int fd_;
    std::string buffer_;
    int error_ = 0;
    std::string cause_;
};

}  // namespace navo
