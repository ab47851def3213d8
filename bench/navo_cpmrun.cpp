// navo-cpmrun: runs a CP/M program headless through the machine's run loop and reports
// its speed. A test and measuring tool.
//
//   navo-cpmrun [--cpu z80|8080] [--io-map N] [--max-instructions N] FILE.COM
//
// The machine is initialised as at start-up, with the I/O bus attached: device 0 is a
// console on standard input and output (data port 20h, status 21h on the native map), and
// --io-map selects the system I/O map as the Options menu does. The CP/M call stub
// (BDOS 2 and 9 through 0005h) works beside it on ports FEh and FFh.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/util/binary_io.h"
#include "cpm_runner.h"
#include "iobus/io_system.h"
#include "iobus/machine_init.h"
#include "stdio_console.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: navo-cpmrun [--cpu z80|8080] [--io-map N] [--max-instructions N] FILE.COM\n"
                 "  --io-map N   system I/O map 0 to 6 (any other code up to 255 is the native map)\n");
    return 64;
}

bool ParseUnsigned(const char* text, uint64_t max, uint64_t& value) {
    char* end = nullptr;
    if (text[0] < '0' || text[0] > '9') return false;
    value = std::strtoull(text, &end, 10);
    return end != nullptr && *end == '\0' && value <= max;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cpu = "z80";
    uint64_t maxInstructions = UINT64_MAX;
    uint64_t ioMap = 0;
    bool ioMapGiven = false;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cpu" && i + 1 < argc) {
            cpu = argv[++i];
        } else if (arg == "--max-instructions" && i + 1 < argc) {
            if (!ParseUnsigned(argv[++i], UINT64_MAX, maxInstructions)) return Usage();
        } else if (arg == "--io-map" && i + 1 < argc) {
            if (!ParseUnsigned(argv[++i], 255, ioMap)) return Usage();
            ioMapGiven = true;
        } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
            file = arg;
        } else {
            return Usage();
        }
    }
    if (file.empty() || (cpu != "z80" && cpu != "8080")) return Usage();

    std::vector<uint8_t> program;
    std::string error;
    if (!navo::ReadWholeFile(file, program, error)) {
        std::fprintf(stderr, "navo-cpmrun: %s\n", error.c_str());
        return 66;
    }

    navo::CpmRunner runner([](char ch) { std::fputc(ch, stdout); });
    navo::Machine& machine = runner.machine();
    navo::IoSystem io(machine);
    navo::StdioConsole console(io.Devices, stdin, stdout);
    navo::StdioConsoleFactory consoles(console, navo::ConsoleTTY, 0);
    io.Devices.ConsoleWindows = &consoles;
    io.Devices.ConsoleTypes[0] = navo::ConsoleTTY;
    navo::InitMachine(machine, io);
    if (ioMapGiven) io.Router.SelectIOMap(static_cast<int>(ioMap));
    runner.AttachPortBus(&io.Router);

    machine.InstructionSet = cpu == "8080" ? navo::InstructionSet8080 : navo::InstructionSetZ80;
    if (!runner.Load(program, error)) {
        std::fprintf(stderr, "navo-cpmrun: %s\n", error.c_str());
        return 65;
    }
    const navo::CpmRunResult result = runner.Run(maxInstructions);
    std::fflush(stdout);

    const double mips = result.Seconds > 0 ? result.Instructions / result.Seconds / 1e6 : 0;
    std::fprintf(stderr, "instructions=%llu tstates=%llu seconds=%.3f mips=%.1f\n",
                 static_cast<unsigned long long>(result.Instructions),
                 static_cast<unsigned long long>(result.TStates), result.Seconds, mips);
    switch (result.End) {
        case navo::CpmRunEnd::Finished: return 0;
        case navo::CpmRunEnd::InstructionLimit: return 3;
        case navo::CpmRunEnd::UnhandledCall:
            std::fprintf(stderr, "navo-cpmrun: %s\n", result.Message.c_str());
            return 2;
        case navo::CpmRunEnd::Stopped: return 1;
    }
    return 1;
}
