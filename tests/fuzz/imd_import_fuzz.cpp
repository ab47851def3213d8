// A drive's format taken from its IMD image: whatever the image holds, the fields are
// filled (the checks then mark what does not fit), the format is named "Set by IMD
// file", and OK stores it or refuses it with one message.

#include <memory>
#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "disks/imd_file.h"
#include "diskformats/drive_props_model.h"
#include "fuzz_support.h"

namespace {

class QuietPlatform : public navo::HeadlessPlatform {
public:
    navo::MsgResult MessageBox(std::string_view, std::string_view title, navo::MsgButtons, navo::MsgIcon) override {
        Titles.emplace_back(title);
        return navo::MsgResult::Ok;
    }
    std::vector<std::string> Titles;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> image = {'I', 'M', 'D', ' '};
    image.insert(image.end(), data, data + size);
    auto img = std::make_shared<navo::ImdFile>();
    img->ProcessIMDfile(image);

    QuietPlatform host;
    navo::DriveTable drives{};
    drives[3].IMDFile = img;
    drives[3].IsIMD = true;
    navo::MainSettings boot;
    navo::DrivePropsModel props(drives, boot, host, nullptr);
    props.DriveIndex = 3;
    props.Load();
    props.ProcessIMDfile(3);
    NAVO_FUZZ_CHECK(host.Titles.size() <= 1);
    NAVO_FUZZ_CHECK(props[navo::Ctl::lblFormatName].Text == "Set by IMD file");
    NAVO_FUZZ_CHECK(props[navo::Ctl::comboDiskFormat].ListIndex == 0);
    NAVO_FUZZ_CHECK(props[navo::Ctl::txtCylinders].Text == std::to_string(img->Cylinders()));
    NAVO_FUZZ_CHECK(props[navo::Ctl::chkUsePrePost].Value == 0 && props.EditFlag00() == 0);

    const std::size_t boxes = host.Titles.size();
    props.ClickOK();
    if (props.Hidden()) {
        NAVO_FUZZ_CHECK(host.Titles.size() == boxes);
        NAVO_FUZZ_CHECK(drives[3].Cylinders == img->Cylinders());
        NAVO_FUZZ_CHECK(drives[3].DiskFormatName == "Set by IMD file");
    } else {
        NAVO_FUZZ_CHECK(host.Titles.size() == boxes + 1 && host.Titles.back() == "Error in Input");
    }
    return 0;
}
