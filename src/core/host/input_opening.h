// The one way the program opens an outside file to read it: the opening never waits. A
// named pipe that no program writes to, or a device that is slow to answer, would hold a
// plain open() for ever; here it is opened without waiting and its kind is looked at on the
// descriptor itself before a byte is read.
//
// - A file read whole (settings, definitions, memory images, programs) must be a regular
//   file: a pipe, a device, a socket or a folder is refused at once, before it is opened
//   (opening a device can act on it), with a reason that says what it is.
// - A stream read as its bytes come (a console script, a paste; /dev/stdin of a pipeline)
//   may also be a pipe or a device; only a folder and a socket are refused. A pipe that no
//   program writes to reads as empty, and one whose writer is slow is read as it writes.
//
//   const OpenedInput in = OpenForReading(path, InputKinds::Regular);
//   if (in.Fd < 0) report(in.Message);
#pragma once

#include <filesystem>
#include <streambuf>
#include <string>
#include <string_view>

namespace navo {

enum class InputKinds {
    Regular,  // a regular file only
    Stream,   // also a pipe or a device
};

struct OpenedInput {
    int Fd = -1;          // the caller closes it; -1 when refused. A regular file's waits again;
                          // a stream's does not: HostRead (host_calls.h) reads it
    int Error = 0;        // errno of the refusal
    std::string Cause;    // the refusal in words: the file's kind, or the host's text for Error
    std::string Message;  // the refusal naming the file: Cannot read the file "p": a named pipe, not a regular file.
};

// Opens the file for reading without waiting, or refuses it (see above). errno holds the
// refusal's number too.
OpenedInput OpenForReading(const std::string& path, InputKinds kinds);

// A file that is neither a regular file nor a folder, in words ("a named pipe"); empty for
// a regular file, a folder, or a path that does not exist.
std::string_view SpecialFileKind(std::filesystem::file_type type);

// Makes a descriptor opened with O_NONBLOCK wait again in its reads and writes. 0, or the
// errno of the failure.
int WaitingAgain(int fd);

// An opened input as a std::istream's buffer, read as its bytes come, a block at a time;
// it closes the descriptor. bad() of the stream tells a failed read.
class InputStreamBuffer : public std::streambuf {
public:
    explicit InputStreamBuffer(int fd) : fd_(fd) {}
    ~InputStreamBuffer() override;
    InputStreamBuffer(const InputStreamBuffer&) = delete;
    InputStreamBuffer& operator=(const InputStreamBuffer&) = delete;

protected:
    int_type underflow() override;

private:
    int fd_;
    char buffer_[65536];
};

}  // namespace navo
