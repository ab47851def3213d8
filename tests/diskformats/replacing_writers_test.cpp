// The disk format file and the new raw disk image through the table every writer of the
// program passes.

#include "diskformats/new_disk_model.h"
#include "format_fixture.h"
#include "testkit/replacing_file_cases.h"

namespace navo::testing {
namespace {

// The drive properties and new disk models of the format tests, made afresh for each write.
struct Writers : FormatTest, DrivePropsPresenter {
    void TestBody() override {}
    void ShowDriveProps(DrivePropsModel&) override {}

    bool FormatFile(const std::string& path) {
        props.DriveIndex = 1;
        props.Load();
        return props.WriteFormatFile(path);
    }
    bool RawImage(const std::string& path) {
        NewDiskModel dialog{drives, props, *this, host, &files};
        dialog.Load();
        dialog.UserText(NewDiskModel::DiskSizeBox, "16k");
        dialogs.Answers.push_back(path);
        dialog.ClickCreateRaw();
        return dialog.Closed();
    }
};

bool FormatFile(const std::string& path) { return Writers().FormatFile(path); }
bool RawImage(const std::string& path) { return Writers().RawImage(path); }

INSTANTIATE_TEST_SUITE_P(DiskFormats, ReplacingFileTable,
                         ::testing::Combine(::testing::Values(WriterUnderTest{"FormatFile", &FormatFile},
                                                              WriterUnderTest{"RawImage", &RawImage}),
                                            ::testing::ValuesIn(kReplaceCases)),
                         ReplaceCaseName);

}  // namespace
}  // namespace navo::testing
