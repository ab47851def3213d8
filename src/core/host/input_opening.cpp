#include "core/host/input_opening.h"

#include "core/host/file_error.h"
#include "core/host/host_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ios>
#include <utility>

namespace navo {

namespace {

namespace fs = std::filesystem;

constexpr std::pair<fs::file_type, std::string_view> kSpecialKinds[] = {
    {fs::file_type::fifo, "a named pipe"},
    {fs::file_type::socket, "a socket"},
    {fs::file_type::character, "a character device"},
    {fs::file_type::block, "a block device"},
    {fs::file_type::unknown, "a special file"},
};

fs::file_type TypeOf(mode_t mode) {
    if (S_ISREG(mode)) return fs::file_type::regular;
    if (S_ISDIR(mode)) return fs::file_type::directory;
    if (S_ISFIFO(mode)) return fs::file_type::fifo;
    if (S_ISSOCK(mode)) return fs::file_type::socket;
    if (S_ISCHR(mode)) return fs::file_type::character;
    if (S_ISBLK(mode)) return fs::file_type::block;
    return fs::file_type::unknown;
}

// Whether a file of this kind may be read so: 0, or the errno of its refusal with the
// refusal in words in `cause`.
int KindRefusal(mode_t mode, InputKinds kinds, std::string& cause) {
    const fs::file_type type = TypeOf(mode);
    if (type == fs::file_type::regular) return 0;
    if (type == fs::file_type::directory) {
        cause = std::strerror(EISDIR);
        return EISDIR;
    }
    // A socket has no bytes to open; the host would say "No such device or address".
    if (kinds == InputKinds::Stream && type != fs::file_type::socket) return 0;
    cause = std::string(SpecialFileKind(type)) + ", not a regular file";
    return ENOTSUP;
}

OpenedInput Refused(const std::string& path, const char* what, int number, std::string cause) {
    OpenedInput in;
    in.Error = number;
    in.Cause = cause.empty() ? std::strerror(number) : std::move(cause);
    in.Message = FileErrorDescription(what, path, number, in.Cause.c_str());
    errno = number;
    return in;
}

}  // namespace

std::string_view SpecialFileKind(fs::file_type type) {
    for (const auto& [kind, words] : kSpecialKinds)
        if (kind == type) return words;
    return {};
}

int WaitingAgain(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? errno : 0;
}

OpenedInput OpenForReading(const std::string& path, InputKinds kinds) {
    constexpr const char* kCannotRead = "Cannot read the file";
    std::string cause;
    // Refused before it is opened where the path tells its kind (opening a device can act
    // on it), and again on the descriptor, which is the file read whatever the path names now.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (const int refusal = KindRefusal(st.st_mode, kinds, cause); refusal != 0)
            return Refused(path, kCannotRead, refusal, cause);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return Refused(path, "Cannot open the file", errno, {});
    int refusal = ::fstat(fd, &st) != 0 ? errno : KindRefusal(st.st_mode, kinds, cause);
    // A stream's descriptor stays without waiting: HostRead waits for its bytes by the host's
    // rule, and tells a named pipe without a writer (ended, though poll() would wait) at once.
    if (refusal == 0 && kinds == InputKinds::Regular) refusal = WaitingAgain(fd);
    if (refusal != 0) {
        ::close(fd);
        return Refused(path, kCannotRead, refusal, cause);
    }
    OpenedInput in;
    in.Fd = fd;
    return in;
}

InputStreamBuffer::~InputStreamBuffer() {
    if (fd_ >= 0) ::close(fd_);
}

InputStreamBuffer::int_type InputStreamBuffer::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const ssize_t n = HostRead(fd_, buffer_, sizeof buffer_);
    // A failed read throws here, which the stream turns into its bad state. A stream that
    // waits for its writer once the program was asked to end ends there.
    if (n < 0 && errno != EINTR) throw std::ios_base::failure(std::strerror(errno));
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(buffer_[0]);
}

}  // namespace navo
