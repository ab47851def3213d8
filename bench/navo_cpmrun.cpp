// navo-cpmrun: runs a CP/M program headless through the machine's run loop and reports
// its speed. A test and measuring tool.
//
//   navo-cpmrun [--cpu z80|8080] [--max-instructions N] FILE.COM

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/util/binary_io.h"
#include "cpm_runner.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: navo-cpmrun [--cpu z80|8080] [--max-instructions N] FILE.COM\n");
    return 64;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cpu = "z80";
    uint64_t maxInstructions = UINT64_MAX;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--cpu" && i + 1 < argc) {
            cpu = argv[++i];
        } else if (arg == "--max-instructions" && i + 1 < argc) {
            char* end = nullptr;
            maxInstructions = std::strtoull(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0') return Usage();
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
    runner.machine().InstructionSet = cpu == "8080" ? navo::InstructionSet8080 : navo::InstructionSetZ80;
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
