// The tape reader: any file plays back byte for byte in 8-bit mode and then answers 1Ah
// with input not ready; in 7-bit mode each byte comes back with bit 7 from the parity;
// recorded back onto a new tape it gives the same file.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/headless_platform.h"
#include "devices/cassette_tape.h"
#include "fuzz_support.h"

namespace {

std::string TempPath(const char* what) { return (navo::fuzz::ScratchDir() / (std::string("tape") + what)).string(); }

bool WriteFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string in = TempPath(".cas"), out = TempPath("-copy.cas");
    if (!WriteFile(in, data, size)) return 0;
    navo::HeadlessPlatform host;
    navo::CassetteTape tape(host);
    tape.Load();
    tape.LoadTape(in);
    NAVO_FUZZ_CHECK(tape.TapeRunning && tape.StatusByte() == 0x80);
    std::string played;
    for (std::size_t i = 0; i < size; ++i) {
        played.push_back(static_cast<char>(tape.InputByte()));
        NAVO_FUZZ_CHECK(tape.IsInputReady());
    }
    NAVO_FUZZ_CHECK(played == std::string(reinterpret_cast<const char*>(data), size));
    NAVO_FUZZ_CHECK(tape.InputByte() == 0x1A && !tape.IsInputReady() && tape.StatusByte() == 0x81);

    tape.Rewind();
    tape.Line.SetASCII(true);
    tape.Line.SetParity(2);
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t b = tape.InputByte();
        NAVO_FUZZ_CHECK((b & 0x7F) == (data[i] & 0x7F) && __builtin_popcount(b) % 2 == 0);
    }
    tape.Line.SetASCII(false);

    tape.NewTape(out);
    for (uint8_t c : played) tape.OutPutByte(c);
    tape.Rewind();
    std::string again;
    for (std::size_t i = 0; i <= size; ++i) again.push_back(static_cast<char>(tape.InputByte()));
    NAVO_FUZZ_CHECK(again == played + "\x1a");
    tape.UnloadTape();
    std::remove(in.c_str());
    std::remove(out.c_str());
    return 0;
}
