// Data watch points: the processor's data accesses, tested while DataPointsEnabled is set.
// A hit stops the machine after the current instruction; the access itself completes.

#include <string>

#include "core/core_texts.h"
#include "core/data_watch.h"
#include "core/stop_status.h"
#include "core/util/number_format.h"

namespace navo {

namespace {

// Member pointers select the read or the write fields of an entry, so one loop serves both
// directions.
struct WatchKind {
    bool DataPointEntry::*Enable;
    bool DataPointEntry::*Match;
    uint32_t DataPointEntry::*Data;
    const char* MatchWord;
    const char* PlainWord;
};

constexpr WatchKind kReadWatch{&DataPointEntry::ReadEnable, &DataPointEntry::ReadMatch,
                               &DataPointEntry::ReadData, texts::kWatchReadMatch, texts::kWatchRead};
constexpr WatchKind kWriteWatch{&DataPointEntry::WriteEnable, &DataPointEntry::WriteMatch,
                                &DataPointEntry::WriteData, texts::kWatchWriteMatch, texts::kWatchWrite};

// The loop goes on after a hit, so several entries on the same address each report their stop.
void CheckWatch(Machine& m, const WatchKind& kind, uint32_t address, uint32_t value) {
    for (const DataPointEntry& dp : m.Points.DataPoint) {
        if (!(dp.*kind.Enable) || dp.Address != address) continue;
        // With matching on, only the exact value stops: an entry with data 41h ignores an access
        // of 42h. With matching off, every value does.
        if ((dp.*kind.Match) && (dp.*kind.Data) != value) continue;
        // The text is built in the order word, address, "=", value, " PC=" and the program
        // counter; the word tells a value match from a plain access.
        StopAtDebugPoint(m, std::string((dp.*kind.Match) ? kind.MatchWord : kind.PlainWord) +
                                HexWord(static_cast<int32_t>(address)) + "=" +
                                HexPlain(static_cast<int32_t>(value)) + texts::kStatusPC + PCText(m));
    }
}

}  // namespace

// These two only bind the direction; whether watching is enabled is not tested here.
void CheckReadWatch(Machine& m, uint32_t address, uint32_t value) { CheckWatch(m, kReadWatch, address, value); }
void CheckWriteWatch(Machine& m, uint32_t address, uint32_t value) { CheckWatch(m, kWriteWatch, address, value); }

}  // namespace navo
