// A stream of bytes to an open descriptor (a spool file, a printer document on its way):
// the bytes gather in a buffer and go out through HostWriteAll (host_calls.h) when it is
// full, at Flush and at Close, so a byte costs no system call of its own and a pipe or
// device waits for its reader by the host's one rule.
//
//   BufferedWriter out;
//   out.Attach(fd);
//   if (!out.Put(b) || !out.Close()) report(errno);
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace navo {

class BufferedWriter {
public:
    explicit BufferedWriter(std::size_t capacity = 64 * 1024) : capacity_(capacity) {}
    ~BufferedWriter() { Abandon(); }
    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;

    // Takes the descriptor (an earlier one is abandoned); Close or Abandon closes it.
    void Attach(int fd);
    bool IsOpen() const { return fd_ >= 0; }
    // False, with errno set, when the buffer's write failed (its bytes are dropped) or
    // nothing is open (EBADF).
    bool Put(uint8_t byte);
    bool Flush();
    // Writes the rest out and closes; false, with errno set, when either failed. Closed
    // either way.
    bool Close();
    // Closes without writing what the buffer holds.
    void Abandon();

    std::size_t Buffered() const { return buffer_.size(); }

private:
    std::size_t capacity_;
    int fd_ = -1;
    std::vector<uint8_t> buffer_;
};

}  // namespace navo
