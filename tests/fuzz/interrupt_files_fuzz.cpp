// The interrupt wiring readers: a file is read exactly when its magic and its length fit;
// a read file of the current layout encodes back to its own bytes (reserved fields and
// the stubs the controller lacks aside), and the direct-load checks accept any values.

#include "fuzz_support.h"
#include "ioconfig/interrupt_file_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    uint32_t magic = 0;
    if (size >= 4) magic = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    const std::span<const uint8_t> bytes(data, size);

    navo::StubResetValues r;
    const auto irs = navo::ParseResetSettingsFile(bytes, r);
    NAVO_FUZZ_CHECK((irs == navo::InterruptFileResult::Read) ==
                    (magic == navo::kResetSettingsMagic && size >= navo::kResetSettingsFileSize));
    if (irs == navo::InterruptFileResult::Read) {
        const std::vector<uint8_t> back = navo::EncodeResetSettingsFile(r);
        NAVO_FUZZ_CHECK(std::equal(back.begin(), back.begin() + 260, data));
        (void)navo::CheckStubResetValues(r);
    }

    navo::InterruptWiring w;
    const auto ida = navo::ParseAssignmentsFile(bytes, w);
    const bool current = magic == navo::kAssignmentsMagic && size >= navo::kAssignmentsFileSize;
    const bool old = magic == navo::kOldAssignmentsMagic && size >= navo::kOldAssignmentsFileSize;
    NAVO_FUZZ_CHECK((ida == navo::InterruptFileResult::Read) == (current || old));
    if (ida == navo::InterruptFileResult::Read) {
        (void)navo::CheckInterruptWiring(w);
        if (current) {
            std::vector<uint8_t> expected(data, data + navo::kAssignmentsFileSize);
            std::fill(expected.begin() + 68, expected.begin() + 100, 0);
            expected[130] = expected[131] = 0;
            NAVO_FUZZ_CHECK(navo::EncodeAssignmentsFile(w) == expected);
        } else {
            NAVO_FUZZ_CHECK(w.IntelFDC0 == -1 && w.IntelFDC1 == -1);
        }
    }
    return 0;
}
