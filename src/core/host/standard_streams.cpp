#include "core/host/standard_streams.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "core/host/host_calls.h"

namespace navo {

namespace {

// The descriptors open when the program started, in ascending order; noted is false until
// OpenClosedStandardStreams has listed them.
struct StartDescriptors {
    bool Noted = false;
    std::vector<int> Open;
};

StartDescriptors& AtStart() {
    static StartDescriptors start;
    return start;
}

// Lists the process's open descriptors, leaving out the one the listing itself takes.
void NoteStartDescriptors() {
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) return;
    StartDescriptors& start = AtStart();
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const int descriptor = DescriptorOfName(entry->d_name);
        if (descriptor >= 0 && descriptor != own) start.Open.push_back(descriptor);
    }
    ::closedir(folder);
    std::sort(start.Open.begin(), start.Open.end());
    start.Noted = true;
}

// The cause of standard output's first write that failed, 0 while none has.
int standardOutputError = 0;

// Standard error's lines: what each begins with, and whether the next byte begins one.
struct StandardErrorLines {
    std::string Prefix;  // "PROGRAM: "
    bool AtLineStart = true;
};

// The program's one standard error, kept for the whole program; no prefix until the program
// makes it (WriteStandardErrorThroughHostCalls).
StandardErrorLines& ErrorLines() {
    static StandardErrorLines lines;
    return lines;
}

// The streams' writes: the count taken, 0 when none could be (the stream's error).
// Standard error's bytes go out in one write with the program's name before each line they
// begin; the count taken is of the caller's bytes.
ssize_t WriteStandardError(void* cookie, const char* data, std::size_t size) {
    StandardErrorLines& lines = *static_cast<StandardErrorLines*>(cookie);
    const bool startedLine = lines.AtLineStart;
    std::string out;
    out.reserve(size + lines.Prefix.size());
    for (std::size_t i = 0; i < size; ++i) {
        if (lines.AtLineStart) out += lines.Prefix;
        out.push_back(data[i]);
        lines.AtLineStart = data[i] == '\n';
    }
    const std::size_t written = HostWriteAll(STDERR_FILENO, out.data(), out.size());
    if (written == out.size()) return static_cast<ssize_t>(size);
    // What was lost is lost; the next message begins a line of its own.
    lines.AtLineStart = true;
    std::size_t taken = 0;
    for (std::size_t at = 0, i = 0; i < size; ++i) {
        at += (i == 0 ? startedLine : data[i - 1] == '\n') ? lines.Prefix.size() + 1 : 1;
        if (at > written) break;
        taken = i + 1;
    }
    return static_cast<ssize_t>(taken);
}

ssize_t WriteStandardOutput(void*, const char* data, std::size_t size) {
    const std::size_t written = HostWriteAll(STDOUT_FILENO, data, size);
    if (written < size && standardOutputError == 0) standardOutputError = errno != 0 ? errno : EIO;
    return static_cast<ssize_t>(written);
}

std::FILE* HostCallsStream(cookie_write_function_t* write, void* cookie = nullptr) {
    const cookie_io_functions_t calls{nullptr, write, nullptr, nullptr};
    return ::fopencookie(cookie, "w", calls);
}

// A C++ stream's way into one of the C library's standard streams, as its default
// synchronised buffer is, but into the stream `stdout` or `stderr` names now rather than the
// one it named when std::cout or std::cerr was made.
class CurrentStandardStream : public std::streambuf {
public:
    // `stream`: stdout or stderr, the variable itself.
    explicit CurrentStandardStream(std::FILE*& stream) : stream_(stream) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(traits_type::to_char_type(c), stream_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        return static_cast<std::streamsize>(std::fwrite(data, 1, static_cast<std::size_t>(size), stream_));
    }
    int sync() override { return std::fflush(stream_) == 0 ? 0 : -1; }

private:
    std::FILE*& stream_;
};

}  // namespace

bool OpenClosedStandardStreams() {
    NoteStartDescriptors();
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is taken, and every lower one is open by now: this one.
        // Not closed on exec, so that a program this one starts has the same three.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened == fd) continue;
        if (opened >= 0) ::close(opened);
        return false;
    }
    return true;
}

bool OpenAtStart(int descriptor) {
    const StartDescriptors& start = AtStart();
    if (!start.Noted) return descriptor >= 0 && ::fcntl(descriptor, F_GETFD) != -1;
    return std::binary_search(start.Open.begin(), start.Open.end(), descriptor);
}

int DescriptorOfName(std::string_view name) {
    if (name.empty() || name.size() > 9 || (name[0] == '0' && name.size() > 1)) return -1;
    int descriptor = 0;
    for (const char c : name) {
        if (c < '0' || c > '9') return -1;
        descriptor = descriptor * 10 + (c - '0');
    }
    return descriptor;
}

bool WriteStandardErrorThroughHostCalls(std::string_view program) {
    std::FILE* stream = HostCallsStream(WriteStandardError, &ErrorLines());
    if (stream == nullptr) return false;
    ErrorLines() = {std::string(program) + ": ", true};
    std::setvbuf(stream, nullptr, _IONBF, 0);
    stderr = stream;
    // std::cerr and std::clog write through it too, so a line written through them is named
    // as well. Kept for the whole program: they may write as the program exits.
    static CurrentStandardStream* const buffer = new CurrentStandardStream(stderr);
    std::cerr.rdbuf(buffer);
    std::clog.rdbuf(buffer);
    return true;
}

bool WriteStandardOutputThroughHostCalls() {
    std::FILE* stream = HostCallsStream(WriteStandardOutput);
    if (stream == nullptr) return false;
    // Line by line on a terminal, in blocks elsewhere, as the C library buffers it.
    std::setvbuf(stream, nullptr, ::isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    std::fflush(stdout);
    stdout = stream;
    // Kept for the whole program: std::cout flushes through it as the program exits.
    static CurrentStandardStream* const buffer = new CurrentStandardStream(stdout);
    std::cout.rdbuf(buffer);
    return true;
}

int FinishStandardOutput(const char* program, int code) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int cause = standardOutputError != 0 ? standardOutputError : errno;
    if (flushed && std::ferror(stdout) == 0) return code;
    // Standard output that does not write through the host calls keeps an earlier write's
    // failure as its error mark alone, without the cause.
    const std::string name = ErrorLines().Prefix.empty() ? std::string(program) + ": " : "";
    std::fprintf(stderr, "%sstandard output: %s\n", name.c_str(), cause != 0 ? std::strerror(cause) : "a write failed");
    return 74;
}

}  // namespace navo
