// The disk format file reader behind "Load Format from File": a file is either taken
// whole or refused with one message box and every field of the dialog left as it was.
// A layout D file that is taken encodes back to the same bytes.

#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "diskformats/disk_format_file.h"
#include "diskformats/drive_props_model.h"
#include "fuzz_support.h"

namespace {

class QuietPlatform : public navo::HeadlessPlatform {
public:
    navo::MsgResult MessageBox(std::string_view, std::string_view, navo::MsgButtons, navo::MsgIcon) override {
        ++Boxes;
        return navo::MsgResult::Ok;
    }
    int Boxes = 0;
};

std::vector<std::string> Snapshot(const navo::DrivePropsModel& props) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < navo::kDrivePropsControlCount; ++i) {
        const navo::ControlState& s = props[static_cast<navo::Ctl>(i)];
        all.push_back(s.Text + "|" + std::to_string(s.ListIndex) + "|" + std::to_string(s.Value) + "|" +
                      std::to_string(s.ForeColour) + "|" + std::to_string(s.BackColour));
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const navo::FormatFileReading reading = navo::DecodeDiskFormatFile(bytes);
    if (reading.Verdict == navo::FormatFileVerdict::Ok && reading.File.Layout == navo::FormatLayout::D)
        NAVO_FUZZ_CHECK(navo::EncodeDiskFormatFile(reading.File) == bytes);
    if (reading.Verdict == navo::FormatFileVerdict::Ok) {
        const navo::FormatLayoutInfo& info = navo::kFormatLayouts[static_cast<std::size_t>(reading.File.Layout)];
        NAVO_FUZZ_CHECK(size == info.Length);
    }

    QuietPlatform host;
    navo::DriveTable drives{};
    navo::MainSettings boot;
    navo::DrivePropsModel props(drives, boot, host, nullptr);
    props.DriveIndex = static_cast<int16_t>(size % 2 == 0 ? 1 : 2);  // boot values taken on A: only
    props.Load();
    props.UserSelect(navo::Ctl::comboDiskFormat, 7);
    const auto before = Snapshot(props);
    const std::string path = navo::fuzz::WriteScratchFile("in.fmt", data, size);
    const bool taken = props.ReadFormatFile(path);
    NAVO_FUZZ_CHECK(taken == (reading.Verdict == navo::FormatFileVerdict::Ok));
    if (!taken) {
        NAVO_FUZZ_CHECK(host.Boxes == 1);
        NAVO_FUZZ_CHECK(Snapshot(props) == before);
        return 0;
    }
    NAVO_FUZZ_CHECK(host.Boxes == 0);
    // OK either stores the fields or refuses them with one message.
    props.ClickOK();
    NAVO_FUZZ_CHECK(props.Hidden() ? host.Boxes == 0 : host.Boxes == 1);
    return 0;
}
