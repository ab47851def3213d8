// Saving the dialog's format fields to a disk format file and loading them back. A file
// is read whole and checked before any field changes; it is written under a temporary
// name and put in place only when complete.

#include <cerrno>

#include "core/extension_check.h"
#include "core/file_kinds.h"
#include "core/file_utils.h"
#include "core/host/binary_io.h"
#include "core/util/number_format.h"
#include "core/util/number_parse.h"
#include "diskformats/disk_format_texts.h"
#include "diskformats/drive_props_model.h"
#include "diskformats/drive_record_fields.h"
#include "core/host/replacing_file.h"

namespace navo {
namespace {

namespace t = format_texts;

constexpr std::string_view kReadSource = "ReadFormatFile";
constexpr std::string_view kWriteSource = "WriteFormatFile";

// Both saving and loading hold a chosen name to these endings, through RefuseExtension.
constexpr FileEndings kFormatFileEndings = KindEndings({"FMT"});

}  // namespace

// Writes the fields as layout D, the one that also holds separate physical sector sizes for all
// three zones. The casts narrow with no range check here, so SaveFormatFile runs
// CollectInputErrors before this is reached.
DiskFormatFile DrivePropsModel::FormatFileFromFields() const {
    const auto& c = *this;
    auto dec16 = [this](Ctl x) { return static_cast<int16_t>(Dec(x)); };
    auto dec32 = [this](Ctl x) { return static_cast<int32_t>(Dec(x)); };
    // Boot values are hexadecimal text in their boxes, unlike the other numbers; ReadFormatFile
    // turns them back with HexPlain.
    auto hex = [&c](Ctl x) { return static_cast<int32_t>(HexTextToValue(c[x].Text, 4)); };
    auto list = [&c](Ctl x) { return static_cast<int16_t>(c[x].ListIndex); };
    auto box = [&c](Ctl x) { return static_cast<int16_t>(c[x].Value); };
    DiskFormatFile f;
    f.Layout = FormatLayout::D;
    // The order is stored as its plain list entry. The zone model goes into FormatType, which
    // ReadFormatFile applies last for this layout.
    f.Order = list(Ctl::comboOrder);
    f.OverRideBios = box(Ctl::chkOverRideBios);
    f.Params16bit = box(Ctl::chk16bit);
    f.PhySecSize = dec16(Ctl::comboPhySecSize);
    f.LogSecSize = dec16(Ctl::lstLogSecSize);
    f.LogSecSizeT0 = dec16(Ctl::lstLogSecSizeT0);
    f.LogSecSizeSYS = dec16(Ctl::lstLogSecSizeSYS);
    f.SectorsPerTrack = dec32(Ctl::txtSectorsPerTrack);
    f.SectorsPerTrack0 = dec32(Ctl::txtSectorsPerTrack0);
    f.SectorsPerSystemTrack = dec32(Ctl::txtSectorsPerSystemTrack);
    f.NumberOfTrack0 = dec32(Ctl::txtNumberOfTrack0);
    f.NumberOfSystemTrack = dec32(Ctl::txtNumberOfSystemTrack);
    f.Cylinders = dec32(Ctl::txtCylinders);
    f.Heads = dec32(Ctl::txtHeads);
    f.BootSector = hex(Ctl::txtBootSector);
    f.BootLength = hex(Ctl::txtBootLength);
    f.BootLoadAddress = hex(Ctl::txtBootLoadAddress);
    f.BootExecAddress = hex(Ctl::txtBootExecAddress);
    f.BootBank = hex(Ctl::txtBootBank);
    f.Density = list(Ctl::comboDData);
    f.DensityT0 = list(Ctl::comboDT0);
    f.DensitySys = list(Ctl::comboDSYS);
    f.Kind = list(Ctl::comboDiskKind);
    // The flag word comes from editFlag00_ and not from its check box, which shows bit 0 alone;
    // the other bits would be lost otherwise.
    f.Flag00 = editFlag00_;
    f.KindT0 = list(Ctl::comboDiskKindT0);
    f.KindSYS = list(Ctl::comboDiskKindSYS);
    f.FormatType = list(Ctl::comboHomoHetero);
    f.UsePrePost = box(Ctl::chkUsePrePost);
    // The index in kPrePostBoxes is the position in the file, and ReadFormatFile uses the same
    // index. Reordering that array would put the amounts of existing files into the wrong boxes.
    for (std::size_t i = 0; i < kPrePostBoxes.size(); ++i) f.PrePost[i] = dec32(kPrePostBoxes[i]);
    f.PhySecSizeT0 = dec16(Ctl::comboPhySecSizeT0);
    f.PhySecSizeSYS = dec16(Ctl::comboPhySecSizeSYS);
    return f;
}

// True means stop: the ending was not accepted. Callers test for an empty path first, so no check
// runs when no file was chosen.
bool DrivePropsModel::RefuseExtension(const std::string& path) {
    return !CheckExtensionOrRefuse(host_, path, kFormatFileEndings);
}

// The fields are checked before a name is asked for, so a format that breaks a rule never reaches
// the file. With no files_ the path stays empty and nothing is written.
void DrivePropsModel::SaveFormatFile() {
    std::string message;
    if (!CollectInputErrors(message)) {
        host_.MessageBox(message, t::kErrorInInput, MsgButtons::Ok);
        return;
    }
    const std::string path = files_ != nullptr ? files_->GetFileName("", "Save", "FMT", "Default") : std::string();
    // Takes the answer before it is tested, so an empty answer clears the old name and a refused
    // one is still kept here.
    MemoryFileName = path;
    if (path.empty() || RefuseExtension(path)) return;
    WriteFormatFile(path);
}

bool DrivePropsModel::WriteFormatFile(const std::string& path) {
    const std::vector<uint8_t> bytes = EncodeDiskFormatFile(FormatFileFromFields());
    ReplacingFile out;
    // The steps stop at the first failure, and the error read below belongs to that step. The
    // target is replaced only by Commit, so a failed Create or Write leaves an existing file as it
    // was.
    if (out.Create(path) && out.Write(bytes) && out.Commit()) return true;
    const ReplaceError& e = out.Error();
    host_.MessageBox(ErrorReportText(e.Number, kWriteSource, e.Text), t::kTitleError, MsgButtons::Ok);
    return false;
}

void DrivePropsModel::LoadFormatFile() {
    // Stays raised while the fields are set and is cleared at the single exit. An early return
    // added in between would leave it raised.
    fillingFields_ = true;
    const std::string path = files_ != nullptr ? files_->GetFileName("", "Open", "FMT", "Default") : std::string();
    MemoryFileName = path;
    if (!path.empty() && !RefuseExtension(path) && ReadFormatFile(path)) {
        // Done only after a successful read, so a failed load keeps the shown format name. files_
        // cannot be null here, because a null files_ gives an empty path.
        SetListIndex(Ctl::comboDiskFormat, 0);
        SetCaption(Ctl::lblFormatName, files_->FileTitle());
    }
    fillingFields_ = false;
}

bool DrivePropsModel::ReadFormatFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Cleared so that an errno left by an earlier call is not reported as the cause. A failure
    // that sets none is reported as ENOENT.
    errno = 0;
    if (!ReadWholeFile(path, bytes, error)) {
        const int number = errno != 0 ? errno : ENOENT;
        host_.MessageBox(ErrorReportText(number, kReadSource, error), t::kTitleError, MsgButtons::Ok);
        return false;
    }
    const FormatFileReading reading = DecodeDiskFormatFile(bytes);
    if (reading.Verdict == FormatFileVerdict::NotFormatFile) {
        host_.MessageBox(t::kNotFormatFile, t::kErrorReadingFile, MsgButtons::Ok);
        return false;
    }
    // Covers each verdict other than Ok and NotFormatFile. The decoder gives a reason but no
    // system error number, so EINVAL fills that place. No field has been changed up to this point.
    if (reading.Verdict != FormatFileVerdict::Ok) {
        host_.MessageBox(std::string(t::kMayBeCorrupt) + "\r" + ErrorReportText(EINVAL, kReadSource, reading.Reason),
                         t::kTitleError, MsgButtons::Ok);
        return false;
    }

    const DiskFormatFile& f = reading.File;
    // Layouts C and D hold sector sizes in bytes, a kind for each zone, the format type and the
    // pre/postambles. For other layouts these are derived from what the file does hold.
    const bool zoned = f.Layout == FormatLayout::C || f.Layout == FormatLayout::D;
    const bool byteSizes = zoned;
    // Track order 3 is order 0 with the heterogeneous zone model.
    SetListIndex(Ctl::comboOrder, f.Order == 3 ? 0 : f.Order);
    // Provisional for layouts C and D, where the file's own FormatType replaces it further down.
    SetListIndex(Ctl::comboHomoHetero, f.Order == 3 ? 1 : 0);
    SetCheck(Ctl::chkOverRideBios, f.OverRideBios);
    SetCheck(Ctl::chk16bit, f.Params16bit);
    if (f.Layout == FormatLayout::D) SetText(Ctl::comboPhySecSize, std::to_string(f.PhySecSize));
    const std::pair<Ctl, int16_t> logSizes[] = {
        {Ctl::lstLogSecSize, f.LogSecSize}, {Ctl::lstLogSecSizeT0, f.LogSecSizeT0}, {Ctl::lstLogSecSizeSYS, f.LogSecSizeSYS}};
    for (const auto& [box, value] : logSizes) {
        // A stored 512 is shown as the text "512" in layouts C and D; in the others a stored 2
        // selects list entry 2.
        if (byteSizes) SetText(box, std::to_string(value));
        else SetListIndex(box, value);
    }
    const std::pair<Ctl, int32_t> geometry[] = {
        {Ctl::txtSectorsPerTrack, f.SectorsPerTrack},     {Ctl::txtSectorsPerTrack0, f.SectorsPerTrack0},
        {Ctl::txtSectorsPerSystemTrack, f.SectorsPerSystemTrack}, {Ctl::txtNumberOfTrack0, f.NumberOfTrack0},
        {Ctl::txtNumberOfSystemTrack, f.NumberOfSystemTrack}, {Ctl::txtCylinders, f.Cylinders},
        {Ctl::txtHeads, f.Heads}};
    for (const auto& [box, value] : geometry) SetText(box, std::to_string(value));
    // Boot values are main settings and not part of a drive record. For any other drive index the
    // file's values are dropped and the boxes keep their contents.
    if (DriveIndex == 1) {
        SetText(Ctl::txtBootSector, HexPlain(f.BootSector));
        SetText(Ctl::txtBootLength, HexPlain(f.BootLength));
        SetText(Ctl::txtBootLoadAddress, HexPlain(f.BootLoadAddress));
        SetText(Ctl::txtBootExecAddress, HexPlain(f.BootExecAddress));
        SetText(Ctl::txtBootBank, HexPlain(f.BootBank));
    }
    SetListIndex(Ctl::comboDData, f.Density);
    SetListIndex(Ctl::comboDT0, f.DensityT0);
    SetListIndex(Ctl::comboDSYS, f.DensitySys);
    SetListIndex(Ctl::comboDiskKind, f.Kind);
    // Replaced whole before ShowIDMFlag runs, so bits the check box does not show survive a load
    // and a later save.
    editFlag00_ = f.Flag00;
    ShowIDMFlag();
    if (zoned) {
        SetListIndex(Ctl::comboDiskKindT0, f.KindT0);
        SetListIndex(Ctl::comboDiskKindSYS, f.KindSYS);
        SetListIndex(Ctl::comboHomoHetero, f.FormatType);
        // A greyed box is taken as checked, as the record stores it.
        SetCheck(Ctl::chkUsePrePost, f.UsePrePost != 0 ? 1 : 0);
        for (std::size_t i = 0; i < kPrePostBoxes.size(); ++i) SetText(kPrePostBoxes[i], std::to_string(f.PrePost[i]));
    } else {
        // One kind serves all zones here. The data zone's list must already be set, as its entry
        // is copied.
        SetListIndex(Ctl::comboDiskKindT0, At(Ctl::comboDiskKind).ListIndex);
        SetListIndex(Ctl::comboDiskKindSYS, At(Ctl::comboDiskKind).ListIndex);
        SetCheck(Ctl::chkUsePrePost, 0);
        // Zeros are written out because amounts of the previous format would otherwise stay in the
        // boxes.
        for (Ctl box : kPrePostBoxes) SetText(box, "0");
    }
    if (f.Layout == FormatLayout::D) {
        SetText(Ctl::comboPhySecSizeT0, std::to_string(f.PhySecSizeT0));
        SetText(Ctl::comboPhySecSizeSYS, std::to_string(f.PhySecSizeSYS));
    } else {
        // Without stored physical sizes each zone's physical size equals its logical one, so 256
        // gives 256. This copies the shown text, so it must follow the loop that sets the logical
        // sizes, whether by text or by entry.
        SetText(Ctl::comboPhySecSize, At(Ctl::lstLogSecSize).Text);
        SetText(Ctl::comboPhySecSizeT0, At(Ctl::lstLogSecSizeT0).Text);
        SetText(Ctl::comboPhySecSizeSYS, At(Ctl::lstLogSecSizeSYS).Text);
    }
    SetZoneFieldColors();
    return true;
}

}  // namespace navo
