// The IMD image reader: any bytes parse without reading outside the image or the tables;
// a writable image keeps every data record inside the file; every request answers from
// the tables or "not found"; the format areas are walked in ascending order.

#include <span>

#include "disks/imd_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> image(data, size);
    navo::ImdFile f;
    navo::ImdFile::IsIMDfile(image);
    f.ProcessIMDfile(image);

    NAVO_FUZZ_CHECK(f.Tracks() >= 1);
    NAVO_FUZZ_CHECK(f.Heads() == 1 || f.Heads() == 2);
    NAVO_FUZZ_CHECK(f.MaxSectorsPerTrack() <= 255);
    const int64_t fileSize = static_cast<int64_t>(size);
    for (int32_t t = 0; t < f.Tracks(); ++t) {
        const navo::ImdTrackHeader& h = f.TrackHeader(t);
        const int32_t recordSize = h.SizeCode < 7 ? 128 << h.SizeCode : 0;
        for (int k = 0; k < h.SectorCount && k < f.MaxSectorsPerTrack(); ++k) {
            const int64_t p = f.RecordPosition(t, k);
            NAVO_FUZZ_CHECK(p >= 0 && p <= fileSize);
            const uint8_t type = f.SectorType(t, k);
            const bool data = type == 1 || type == 3 || type == 5 || type == 7;
            if (!f.RO() && p != 0 && data) NAVO_FUZZ_CHECK(p + recordSize <= fileSize);
        }
    }

    // Requests on the first and last tracks, just outside them, and one the input names.
    const int32_t named = size > 0 ? data[size - 1] : 0;
    for (bool zeroBased : {true, false}) {
        f.ZeroBaseAdjust = zeroBased;
        for (int32_t code : {0, 255}) {
            f.SetRqLogSectorSize(code);
            for (int32_t t : {0, named, f.Tracks() - 1, f.Tracks()}) {
                f.SetRqTrack(t);
                for (int32_t s = 0; s <= 2; ++s) {
                    f.SetRqLogSector(s);
                    const int64_t offset = f.LogSectorOffset();
                    NAVO_FUZZ_CHECK(offset >= -1 && offset <= fileSize + 8192);
                    if (offset >= 0) NAVO_FUZZ_CHECK(f.LogSectorRoom() <= 8192);
                    f.IMDSectorType();
                    f.IMDSectorFill();
                    f.SetRqPhySector(s);
                    f.PhySectorOffset();
                    f.AMSector();
                    f.AMCylinder();
                    f.AMHead();
                }
                f.SPT();
                f.PhySectorSize();
                f.Density();
                f.TransferRate();
            }
        }
    }
    f.SetRqHead(7);
    f.SetRqCylinder(f.Cylinders() - 1);
    NAVO_FUZZ_CHECK(f.LogSectorOffset() >= -1);

    const int32_t changes = f.NumberOfChanges();
    NAVO_FUZZ_CHECK(changes >= 0 && changes <= 255);
    int32_t previous = 0;
    for (int32_t i = 0; i < changes; ++i) {
        const int32_t t = f.Changes();
        NAVO_FUZZ_CHECK(t > previous);
        previous = t;
    }
    NAVO_FUZZ_CHECK(f.Changes() == 0);
    return 0;
}
