// navo-disasm-bench: how fast the disassembler lists a whole bank of 64 KB while the
// symbol table is full (4000 symbols), and what the table's value index gains over a scan.
//
//   navo-disasm-bench [ROUNDS]
//
// Memory holds seeded random bytes (every page of the opcode table is met); the symbols
// are seeded random values, half of them at addresses of the bank. Each round lists the
// bank from 0000h to FFFFh in the Zilog set (both sets are built per line) with symbols
// loaded, then writes the same range as a listing file. Before timing, every value's
// index lookup is compared with a plain first-match scan, so the index keeps "first added
// wins".

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "core/headless_platform.h"
#include "core/machine.h"
#include "core/util/join.h"
#include "disassembler/disassembler.h"
#include "disassembler/memory_files.h"

namespace {

using Clock = std::chrono::steady_clock;

class QuietHost : public navo::MemoryFileHost {
public:
    navo::MsgResult MessageBox(std::string_view text, std::string_view, navo::MsgButtons, navo::MsgIcon) override {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        return navo::MsgResult::Ok;
    }
    void ShowProgress(std::string_view) override {}
    void SetProgressRange(int32_t, int32_t) override {}
    void SetProgressValue(int32_t) override {}
    void CloseProgress() override {}
    void Yield() override {}
};

// The first record of the value, bank and kind, found by reading every record.
int32_t ScanByValue(const navo::SymbolTable& t, int32_t value, uint8_t bank, int16_t kind) {
    for (int32_t i = 1; i <= t.SymbolCount(); ++i) {
        const navo::SymbolRecord& r = t.Record(i);
        if (r.Value == value && r.Bank == bank && r.Kind == kind) return i;
    }
    return -1;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: navo-disasm-bench [ROUNDS]\n");
        return 64;
    }
    navo::HeadlessPlatform platform;
    navo::Machine m(platform);
    navo::Disassembler dis(m);
    dis.InitDisassembler();
    std::mt19937 random(2024);
    for (uint32_t a = 0; a < 0x10000; ++a) m.Mem.At(a, 0) = static_cast<uint8_t>(random());
    for (int i = 0; i < navo::kMaxSymbols; ++i) {
        const int32_t value = i % 2 == 0 ? static_cast<int32_t>(random() & 0xFFFF) : static_cast<int32_t>(random() & 0xFF);
        const auto kind = static_cast<int16_t>(random() % 5);
        // Joined, not "S" + a text, which draws a false -Wrestrict from GCC 12 at -O3.
        dis.Symbols.AddSymbol(navo::Join({"S", std::to_string(i)}), value, 0, kind);
    }

    for (int16_t kind = 0; kind <= 4; ++kind) {
        for (int32_t value = 0; value <= 0xFFFF; ++value) {
            if (dis.Symbols.FindSymbolByValue(value, 0, kind) != ScanByValue(dis.Symbols, value, 0, kind)) {
                std::fprintf(stderr, "navo-disasm-bench: the index and the scan differ at %X kind %d\n", value, kind);
                return 1;
            }
        }
    }

    constexpr int kLookups = 1 << 20;
    auto start = Clock::now();
    int64_t found = 0;
    for (int i = 0; i < kLookups; ++i) found += dis.Symbols.FindSymbolByValue(i & 0xFFFF, 0, navo::SymbolWord);
    const double indexed = Seconds(start);
    start = Clock::now();
    int64_t scanned = 0;
    for (int i = 0; i < kLookups; i += 64) scanned += ScanByValue(dis.Symbols, i & 0xFFFF, 0, navo::SymbolWord);
    const double scan = Seconds(start) * 64;

    uint64_t lines = 0;
    start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        int32_t address = 0;
        do {
            dis.DisassembleInstruction(address, -1, 0);
            ++lines;
            if (dis.NextAddress <= address) break;
            address = dis.NextAddress;
        } while (true);
    }
    const double listing = Seconds(start);

    QuietHost host;
    navo::LoadSaveValues values;
    navo::MemoryFiles files(m, dis, host, values);
    const std::string file = (std::filesystem::temp_directory_path() / "navo_disasm_bench.dlst").string();
    start = Clock::now();
    for (int r = 0; r < rounds; ++r) files.SaveDisassemblyFile(file, 0, 0x10000, 0, 1);
    const double writing = Seconds(start);
    const auto fileSize = std::filesystem::file_size(file);
    std::filesystem::remove(file);

    std::printf("symbols=%d lookups: indexed %.1f ns, scan %.1f ns (checksum %lld)\n", dis.Symbols.SymbolCount(),
                indexed / kLookups * 1e9, scan / kLookups * 1e9, static_cast<long long>(found + scanned));
    std::printf("listing: %llu lines in %.3f s, %.2f ms per 64 KB, %.0f lines/s\n",
                static_cast<unsigned long long>(lines), listing, listing / rounds * 1e3, lines / listing);
    std::printf("listing file: %.2f ms per 64 KB (%llu bytes)\n", writing / rounds * 1e3,
                static_cast<unsigned long long>(fileSize));
    return 0;
}
