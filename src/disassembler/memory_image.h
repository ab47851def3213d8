#pragma once
// A memory image text file as its reader read it, before anything is stored: in file
// order, the runs of bytes with their addresses, the texts the go-to address
// receives and (Intel hex) the symbols; then how the reading ended.
//
// The readers are tolerant, as the files people keep need: a data field that is not hex
// reads as 0, checksums are not examined, and lines that are not records are skipped.
// Reading ends at the end of the file, at data that runs past FFFFh (the run is cut at
// FFFFh and nothing after it is read), or at a line the reader cannot take at all (the
// .ent execution line without a blank).

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace navo {

struct ImageChunk {
    int32_t Address = 0;
    std::vector<uint8_t> Bytes;  // never empty, never past FFFFh
};

struct ImageExecution {
    std::string Text;  // up to four characters, as the file has them
};

struct ImageSymbol {
    std::string Name;
    int32_t Value = 0;
};

using ImageItem = std::variant<ImageChunk, ImageExecution, ImageSymbol>;

enum class ImageEnd {
    FileEnd,          // read to the end
    PastEndOfMemory,  // data ran past FFFFh: the last chunk stops at FFFFh
    Failure,          // the line named below could not be read
};

struct ParsedImage {
    std::vector<ImageItem> Items;
    ImageEnd End = ImageEnd::FileEnd;
    int FailureLine = 0;  // 1 = the first line
    std::string FailureReason;
};

// Intel hex with symbol lines. Records are read only with loadCode, symbol lines only with
// loadSymbols. A record's length and data pairs read as 0 when not hex; a record whose
// address is not four hex digits is skipped. A zero-length record gives the execution
// address; extended address records (types 02, 04) move the records after them, start
// address records (03, 05) are skipped, every other record is data.
ParsedImage ParseIntelHex(std::span<const uint8_t> file, bool loadCode, bool loadSymbols);
// Motorola S-records: S1, S2 and S3 data at 16-, 24- and 32-bit addresses, S9, S8 and S7
// ends with the execution address (S8 and S7 only below 10000h); other lines are skipped.
ParsedImage ParseSRecords(std::span<const uint8_t> file);
// The .ent format: 16 bytes per data line (a blank line stores nothing), an "en" line with
// the execution address after its first blank.
ParsedImage ParseEntFile(std::span<const uint8_t> file);

}  // namespace navo
