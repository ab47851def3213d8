// The memory image writers: Intel hex with symbol lines, binary images, S-records and
// hex dumps. Each builds the whole file, then replaces the old one.
#include <cstdio>

#include "core/file_utils.h"
#include "core/host/binary_io.h"
#include "core/util/join.h"
#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "disassembler/file_texts.h"
#include "disassembler/memory_files.h"

namespace navo {

namespace t = filetexts;

namespace {

// Turns a range of one memory bank into file text and leaves the writing and the failure message
// to WriteText. ForEachRecord cuts the range for Intel hex and S-records, whose line functions add
// the checksums; the dump steps through the range itself, and the binary image is the bare bytes.
// Both record formats close with the execution address, taken from the same Goto text that a load
// fills in. The record and symbol lines are shaped so that ParseIntelHex and ParseSRecords can
// read them back.
constexpr const char* kCrLf = "\r\n";

// Runs of at most 16 bytes over first to last; with mod16 the first run ends at the end of
// its 16-byte line so that the others start at multiples of 16.
template <typename Emit>
void ForEachRecord(int32_t first, int32_t last, bool mod16, Emit emit) {
    int32_t a = first;
    if (mod16 && a % 16 != 0 && a <= last) {
        // Setting the low four bits gives the last address of the 16-byte line: a start of 8005h
        // ends the first run at 800Fh, and the next begins at 8010h.
        const int32_t end = std::min(a | 15, last);
        emit(a, end);
        a = end + 1;
    }
    while (a <= last) {
        const int32_t end = std::min(a + 15, last);
        emit(a, end);
        a = end + 1;
    }
}

}  // namespace

// The count must fit the two digits of the length field, which the runs of at most 16 bytes from
// ForEachRecord ensure. The sum takes in count, both address bytes and data; the type 00 adds
// nothing.
std::string IntelHexRecord(const BankedMemory& mem, int32_t start, int32_t end, int bank) {
    const int32_t count = end - start + 1;
    unsigned sum = static_cast<unsigned>(count + (start >> 8) + (start & 0xFF));
    // Joined, not ":" + a text, which draws a false -Wrestrict from GCC 12 at -O3.
    std::string text = Join({":", HexByteFmt(count), HexWordFmt(start), "00"});
    for (int32_t a = start; a <= end; ++a) {
        const uint8_t b = mem.At(static_cast<uint32_t>(a), bank);
        sum += b;
        text += HexByteFmt(b);
    }
    // Two's complement, so that all bytes of the record add up to 0 modulo 100h. The byte 3Eh at
    // 0100h sums to 40h and gives ":010100003EC0". The outer mask turns 100h into 00 when the sum
    // is already 0.
    return text + HexByteFmt(static_cast<int32_t>((0x100 - (sum & 0xFF)) & 0xFF));
}

std::string SRecordLine(const BankedMemory& mem, int32_t start, int32_t end, int bank) {
    // The count covers what follows it: two address bytes, the data and the checksum, so 16 data
    // bytes give 13h.
    const int32_t count = 3 + end - start + 1;
    unsigned sum = static_cast<unsigned>(count + ((start >> 8) & 0xFF) + (start & 0xFF));
    std::string text = "S1" + HexByteFmt(count) + HexWordFmt(start);
    for (int32_t a = start; a <= end; ++a) {
        const uint8_t b = mem.At(static_cast<uint32_t>(a), bank);
        sum += b;
        text += HexByteFmt(b);
    }
    // One's complement here, unlike Intel hex: 3Eh at 0100h has count 4 and sum 43h, which gives
    // the checksum BCh.
    return text + HexByteFmt(static_cast<int32_t>(~sum & 0xFF));
}

std::string DumpLine(const BankedMemory& mem, int32_t address, int32_t count, int bank) {
    int32_t n = std::min(count, 16);
    // Memory ends at FFFFh, so a line at FFF8h holds 8 bytes instead of running on to 10000h.
    if (address > 0xFFF0) n = 0x10000 - address;
    std::string text = HexWordFmt(address);
    std::string characters;
    for (int32_t k = 0; k < n; ++k) {
        const uint8_t b = mem.At(static_cast<uint32_t>(address + k), bank);
        text.append(" ").append(HexByteFmt(b));  // not " " + a text: a false -Wrestrict from GCC 12 at -O3
        // Each byte gives exactly one character, with a dot for the unprintable ones, so the
        // characters can be matched to the hex pairs by position.
        characters += (b >= 0x20 && b <= 0x7E) ? static_cast<char>(b) : '.';
    }
    return text + " " + characters;
}

// The mask keeps the result within four hex digits; the callers rely on this when they add exec >>
// 8 to a checksum as a single byte.
int32_t MemoryFiles::ExecutionAddress() {
    return static_cast<int32_t>(HexTextToValue(m_.Goto.Address, 4)) & 0xFFFF;
}

bool MemoryFiles::WriteText(const std::string& fileName, const std::string& text, const char* failurePrefix) {
    std::string error;
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    // The size is passed along with the pointer, so zero bytes inside the text are written too.
    // SaveBinaryFile depends on that.
    if (WriteFileReplacing(fileName, {data, text.size()}, error)) return true;
    host_.MessageBox(std::string(failurePrefix) + ErrorReportText(1, t::kSource, error), t::kErrorTitle);
    return false;
}

bool MemoryFiles::SaveIntelHexFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank,
                                   bool mod16) {
    std::string text;
    const SymbolTable& symbols = dis_.Symbols;
    if (symbols.SymbolsLoaded && values_.LoadSymbols) {
        for (int32_t i = 1; i <= symbols.SymbolCount(); ++i) {
            const SymbolRecord& r = symbols.Record(i);
            char number[16];
            std::snprintf(number, sizeof number, "%03d", i);
            // A name of blanks only gives npos, and npos + 1 wraps to 0, which leaves an empty
            // name.
            std::string name = r.Name.substr(0, r.Name.find_last_not_of(' ') + 1);
            std::string upper = name;
            for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (upper == "BLOCK01") {
                text += std::string(" ") + number + " " + r.Name.substr(0, 7) + " " + HexPlain(r.Value) + kCrLf;
            } else {
                // ParseIntelHex takes a symbol line only if two blanks remain after trimming:
                // those around the name. It filters the trailing H out of the value.
                text += std::string(" ") + number + " " + name + " " + HexWord(r.Value) + "H" + kCrLf;
            }
        }
        text += std::string("$") + kCrLf;
    }
    ForEachRecord(start, SaveRangeLast(start, size), mod16, [&](int32_t first, int32_t last) {
        text += IntelHexRecord(m_.Mem, first, last, bank) + kCrLf;
    });
    const int32_t exec = ExecutionAddress();
    // A record of length 00 carries the execution address in its address field; ParseIntelHex
    // knows it by that length. 8000h gives ":0080000080".
    text += ":00" + HexWordFmt(exec) + "00" + HexByteFmt((0x100 - (((exec >> 8) + (exec & 0xFF)) & 0xFF)) & 0xFF) + kCrLf;
    return WriteText(fileName, text, t::kWritingIHex);
}

bool MemoryFiles::SaveSRecordFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank,
                                  bool mod16) {
    std::string text;
    ForEachRecord(start, SaveRangeLast(start, size), mod16, [&](int32_t first, int32_t last) {
        text += SRecordLine(m_.Mem, first, last, bank) + kCrLf;
    });
    const int32_t exec = ExecutionAddress();
    // The 3 counts two address bytes and the checksum; 8000h gives "S90380007C".
    text += "S903" + HexWordFmt(exec) + HexByteFmt(~(3 + (exec >> 8) + (exec & 0xFF)) & 0xFF) + kCrLf;
    return WriteText(fileName, text, t::kWritingSrec);
}

bool MemoryFiles::SaveBinaryFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank) {
    std::string bytes;
    for (int32_t a = start, last = SaveRangeLast(start, size); a <= last; ++a)
        bytes += static_cast<char>(m_.Mem.At(static_cast<uint32_t>(a), bank));
    return WriteText(fileName, bytes, t::kWritingBinary);
}

bool MemoryFiles::SaveDumpFile(const std::string& fileName, int32_t start, int32_t size, uint8_t bank, bool mod16) {
    int32_t first = start;
    int32_t last = SaveRangeLast(start, size);
    if (mod16) {
        first = start & ~15;
        // The range grows to whole 16-byte lines at both ends: start 8005h with size 10h dumps
        // 8000h to 801Fh. The limit keeps the rounded end inside memory.
        last = std::min((start + size + 15) / 16 * 16 - 1, 0xFFFF);
    }
    std::string text;
    for (int32_t a = first; a <= last; a += 16) text += DumpLine(m_.Mem, a, 16, bank) + kCrLf;
    return WriteText(fileName, text, t::kWritingBinary);
}

}  // namespace navo
