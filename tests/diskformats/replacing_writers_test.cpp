// The disk format file and the new raw disk image through the table every writer of the
// program passes.

#include "diskformats/new_disk_model.h"
#include "format_fixture.h"
#include "testkit/replacing_file_cases.h"

namespace navo::testing {
namespace {

// The models of the drive properties and the new disk dialog on a fake host.
struct Models : DrivePropsPresenter {
    void ShowDriveProps(DrivePropsModel&) override {}
    FakePlatform host;
    DriveTable drives{};
    MainSettings boot;
    ScriptedFileDialog dialogs;
    FileNameService files{host, dialogs};
    DrivePropsModel props{drives, boot, host, &files};
};

bool FormatFile(const std::string& path) {
    Models m;
    m.props.DriveIndex = 1;
    m.props.Load();
    return m.props.WriteFormatFile(path);
}

bool RawImage(const std::string& path) {
    Models m;
    NewDiskModel dialog{m.drives, m.props, m, m.host, &m.files};
    dialog.Load();
    dialog.UserText(NewDiskModel::DiskSizeBox, "16k");
    m.dialogs.Answers.push_back(path);
    dialog.ClickCreateRaw();
    return dialog.Closed();
}

INSTANTIATE_TEST_SUITE_P(DiskFormats, ReplacingFileTable,
                         ::testing::Combine(::testing::Values(WriterUnderTest{"FormatFile", &FormatFile},
                                                              WriterUnderTest{"RawImage", &RawImage}),
                                            ::testing::ValuesIn(kReplaceCases)),
                         ReplaceCaseName);

}  // namespace
}  // namespace navo::testing
