// The .pio reader: a file is taken exactly when its magic, its length and every option
// number fit; a taken file leaves every group at a bit and level the dialog offers, with
// the mask and value that follow from them, and a refused one leaves the type alone.

#include "core/headless_platform.h"
#include "fuzz_support.h"
#include "ioconfig/io_props_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    navo::HeadlessPlatform host;
    navo::IOPropsModel m;
    navo::DevicePropsValues v;
    v.IOtypeNumber = 3;
    m.Fill(v);
    const bool read = m.LoadFromBytes(host, {data, size}, "fuzz.pio");
    if (read) {
        NAVO_FUZZ_CHECK(m.V.IOtypeNumber == 0 && m.V.IOtypeName == "fuzz.pio");
    } else {
        NAVO_FUZZ_CHECK(m.V.IOtypeNumber == 3);
    }
    for (int g = 0; g < navo::kPropsGroupCount; ++g) {
        NAVO_FUZZ_CHECK(m.Bit[g] >= 0 && m.Bit[g] <= (navo::IsEnableGroup(g) ? navo::kBitNA : 7));
        NAVO_FUZZ_CHECK(m.Mask(g) == navo::GroupMask(g, m.Bit[g]));
        NAVO_FUZZ_CHECK(m.Value(g) == navo::GroupValue(g, m.Bit[g], m.State[g]));
    }
    if (read && size >= 32 && data[3] == 0x8D) {
        // A taken current file saves back as the same options.
        const std::vector<uint8_t> back = m.EncodeFile();
        NAVO_FUZZ_CHECK(back.size() == navo::kIOPropsFileSize);
        for (int offset : {8, 10, 12, 14, 20, 22, 24, 26}) NAVO_FUZZ_CHECK(back[offset] == data[offset]);
    }
    return 0;
}
