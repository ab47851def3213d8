// Every input navo-cpmrun reads, given each kind of file: a file read whole is read when it
// is a regular file and refused at once with its reason otherwise (a named pipe nobody
// writes to would hold its opening for ever); a console script and a paste are streams,
// which may be a pipe or a device.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/run_program.h"
#include "testkit/socket_file.h"

namespace navo::testing {
namespace {

namespace fs = std::filesystem;

enum class Kind { Regular, Pipe, Folder, Null, Zero, Socket };

struct KindCase {
    Kind Is;
    const char* Prefix;  // of the file's name
    const char* Cause;   // of a refusal of a file read whole
};

constexpr KindCase kKinds[] = {
    {Kind::Regular, "g", ""},
    {Kind::Pipe, "p", "a named pipe, not a regular file"},
    {Kind::Folder, "d", "Is a directory"},
    {Kind::Null, "n", "a character device, not a regular file"},
    {Kind::Zero, "z", "a character device, not a regular file"},
    {Kind::Socket, "s", "a socket, not a regular file"},
};

// The readers: the option with {f} for the file (and {end} for a program that ends at once),
// the file's extension, and the exit code of a refusal. A stream takes a pipe or a device.
struct Reader {
    const char* Args;
    const char* Extension;
    int RefusedCode;
    bool Stream;
};

constexpr Reader kReaders[] = {
    {"--no-run --load {f}", "hex", 1, false},
    {"--no-run --load {f}", "bin", 1, false},
    {"--no-run --load {f}", "dad", 1, false},
    {"--no-run --load {f}", "rwe", 1, false},
    {"--no-run --load {f}", "iom", 1, false},
    {"--settings {f} {end}", "ini", 66, false},
    {"--panels {f} {end}", "iop", 66, false},
    {"--load-ida {f} {end}", "ida", 66, false},
    {"--load-irs {f} {end}", "irs", 66, false},
    {"--device-props 3 {f} {end}", "pio", 66, false},
    {"--crt 3 --crt-load {f} {end}", "tab", 66, false},
    {"{f}", "com", 66, false},
    {"--console-script {f} {end}", "txt", 66, true},
    {"--tty 3 --paste {f} {end}", "txt", 66, true},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class CpmRunInputKinds : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::TempDir() + "navo_kinds_XXXXXX";
        ASSERT_NE(::mkdtemp(name.data()), nullptr) << name;
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }

    // The file of this kind and extension, made on first use.
    std::string Make(const KindCase& kind, const std::string& extension) const {
        const std::string path = Path(std::string(kind.Prefix) + "." + extension);
        if (fs::symlink_status(path).type() != fs::file_type::not_found) return path;
        switch (kind.Is) {
            case Kind::Regular: ADD_FAILURE() << path << " was not written by the setup"; break;
            case Kind::Pipe: EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
            case Kind::Folder: fs::create_directory(path); break;
            case Kind::Null: fs::create_symlink("/dev/null", path); break;
            case Kind::Zero: fs::create_symlink("/dev/zero", path); break;
            case Kind::Socket: EXPECT_TRUE(MakeSocketFile(path)) << path; break;
        }
        return path;
    }

    std::string dir_;
};

TEST_F(CpmRunInputKinds, EachInputIsReadOrRefusedAtOnce) {
    // The regular files: the binary ones as navo-cpmrun writes them.
    const std::string end = Path("end.com");
    Write("end.com", std::string("\xC3\x00\x00", 3));
    Write("g.com", std::string("\xC3\x00\x00", 3));
    Write("g.hex", ":00000001FF\r\n");
    Write("g.bin", "\xC9");
    Write("g.ini", "[Main]\n");
    Write("g.txt", "d 100 102\n");
    const RunResult saved = RunCpmRun(
        Words(Replace("--no-run --load {d}/end.com --save {d}/g.dad --save {d}/g.iom --save {d}/g.rwe "
                      "--save-ida {d}/g.ida --save-irs {d}/g.irs --save-panels {d}/g.iop --save-device-props 3 {d}/g.pio "
                      "--crt 4 --crt-save {d}/g.tab",
                      "{d}", dir_)),
        RunOptions());
    ASSERT_EQ(saved.Code, 0) << saved.Err;

    for (const Reader& reader : kReaders) {
        for (const KindCase& kind : kKinds) {
            const std::string path = Make(kind, reader.Extension);
            const std::string args = Replace(Replace(reader.Args, "{f}", path), "{end}", end);
            SCOPED_TRACE(args);
            int code = reader.RefusedCode;
            std::string says = std::string("Cannot read the file \"") + path + "\": " + kind.Cause + ".";
            if (kind.Is == Kind::Regular || (reader.Stream && kind.Is != Kind::Folder && kind.Is != Kind::Socket)) {
                // Read: /dev/zero as a stream to its bound (a script line, a paste), the rest whole.
                code = kind.Is == Kind::Zero ? 1 : 0;
                says.clear();
            }
            // Refused at once: a run that waits is ended at the limit of the run and fails here.
            const RunResult r = RunCpmRun(Words(args), RunOptions());
            EXPECT_FALSE(r.TimedOut);
            EXPECT_EQ(r.Code, code) << r.Err;
            if (says.empty()) {
                EXPECT_EQ(r.Err.find("Cannot read the file"), std::string::npos) << r.Err;
            } else {
                EXPECT_NE(r.Err.find(says), std::string::npos) << r.Err;
            }
        }
    }
}

}  // namespace
}  // namespace navo::testing
