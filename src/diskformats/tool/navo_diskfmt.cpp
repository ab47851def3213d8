// navo-diskfmt: the drive format models from a shell. It drives the same models as the
// drive properties and new disk image dialogs, headless: a format is a preset or a disk
// format file, changed field by field, accepted as OK accepts it; then its size, a format
// file, a raw or IMD image, or the format taken from an IMD image. Output is one
// Field=value line each; a refusal prints the dialog's message and exits 1, output that
// could not be written 74. Every line on standard error begins with "navo-diskfmt: "; a wrong
// command line is one line naming what is wrong and pointing to --help (exit 64).
//
//   navo-diskfmt size --preset 2
//   navo-diskfmt imd --preset 2 --set Kind=8 --set Density=1 disk.imd
//   navo-diskfmt raw 1440k 0xE5 disk.img

#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "core/host/binary_io.h"
#include "core/host/standard_streams.h"
#include "disks/imd_file.h"
#include "diskformats/disk_format_file.h"
#include "diskformats/drive_props_model.h"
#include "diskformats/drive_record_fields.h"
#include "diskformats/new_disk_model.h"
#include "diskformats/program_version.h"
#include "core/file_name_service.h"

namespace navo {
namespace {

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 64;

// A wrong command line: one line that names what is wrong, and where the commands are told.
int Usage(const std::string& wrong) {
    std::cerr << wrong << " (see --help)\n";
    return kExitUsage;
}

// The commands, the number of words each takes besides the options, and what they are.
struct Command {
    const char* Name;
    // Compared exactly with the words given. FORMAT in Takes is not counted, because options
    // supply it: imd shows FORMAT OUT but takes one word.
    std::size_t Words;
    const char* Takes;
};
constexpr Command kCommands[] = {
    {"raw", 3, "SIZE FILL OUT"},   {"imd", 1, "FORMAT OUT"},  {"size", 0, "FORMAT"},
    {"fmt-save", 1, "FORMAT OUT"}, {"fmt-show", 1, "FILE"},   {"imd-import", 1, "FILE"},
};

constexpr const char* kHelp =
    "usage: navo-diskfmt COMMAND [ARGUMENTS] [FORMAT]\n"
    "commands:\n"
    "  raw SIZE FILL OUT      a raw image of SIZE bytes (1440k, 512M, &H...) filled with FILL\n"
    "  imd FORMAT OUT         an empty IMD image of the format (--fill FILL, default 0xE5)\n"
    "  size FORMAT            the image size and data tracks of the format\n"
    "  fmt-save FORMAT OUT    the format as a disk format file (.fmt)\n"
    "  fmt-show FILE          the fields of a disk format file\n"
    "  imd-import FILE        the format taken from an IMD image (drive --drive, default 1)\n"
    "FORMAT:\n"
    "  --preset N             preset 0 (Custom) to 11 (default: the drive's record as it starts)\n"
    "  --fmt FILE             a disk format file\n"
    "  --set Field=Value      a field by its drive record name (or BootSector, BootLength,\n"
    "                         BootLoadAddress, BootExecAddress, BootBank, Params16bit), as typed\n"
    "  --drive N              the drive: 0 the new-image template (default), 1 to 16 A: to P:\n";

// Message boxes go to standard error and are kept, so a refusal can end the run.
class ToolPlatform : public HeadlessPlatform {
public:
    MsgResult MessageBox(std::string_view text, std::string_view title, MsgButtons, MsgIcon) override {
        // One line break per CR LF or lone CR, none at the end.
        std::string shown;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // The CR of a CR LF pair is dropped and its LF copied by the next turn, while a lone
            // CR becomes LF itself. With the trimming below, "A\r\nB\r\n" is shown as A and B on
            // two lines.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
            shown += text[i] == '\r' ? '\n' : text[i];
        }
        while (!shown.empty() && shown.back() == '\n') shown.pop_back();
        std::cerr << title << ": " << shown << "\n";
        // Tool::Refused compares this count before and after a step. The answer is Ok whichever
        // buttons were asked for.
        ++Boxes;
        return MsgResult::Ok;
    }
    int Boxes = 0;
};

// Answers file dialogs from a queue in place of a user. The commands push a path just before the
// click that asks for it; with the queue empty the dialog yields no answer.
struct QueuedDialog : FileDialogRunner {
    std::optional<FileDialogAnswer> Run(const FileDialogRequest&) override {
        if (Paths.empty()) return std::nullopt;
        FileDialogAnswer answer{Paths.front()};
        Paths.pop_front();
        return answer;
    }
    std::deque<std::string> Paths;
};

// The drive properties dialog the new disk image dialog would open: accepted as it is.
struct AcceptAsIs : DrivePropsPresenter {
    void ShowDriveProps(DrivePropsModel& p) override {
        p.Load();
        p.ClickOK();
        // If OK did not hide the dialog it was refused, and Cancel ends it before Unload.
        if (!p.Hidden()) p.ClickCancel();
        p.Unload({});
    }
};

// The parsed command line. Preset and Drive are optional so that a missing option differs from a
// given 0, which lets each command choose its own default drive. Fill serves imd only, as raw
// takes its fill byte as a word.
struct Options {
    std::string Command;
    std::vector<std::string> Words;
    std::optional<int> Preset;
    std::string FormatFile;
    std::vector<std::pair<std::string, std::string>> Sets;
    std::optional<int> Drive;
    std::string Fill = "0xE5";
};

// Reads a whole decimal number or gives nothing. stoi throws on text without digits and on
// overflow, and the length test refuses leftovers: "12k" stops after 2 characters, "0x10" after 1.
std::optional<int> Number(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size()) return value;
    } catch (...) {
    }
    return std::nullopt;
}

// Returns an empty string when the line is well formed, "help" when help is asked for, and
// otherwise the complaint to print. Words are only collected here; Tool::Run checks the command
// and their number.
std::string ParseOptions(int argc, char** argv, Options& o) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument as the value, even if it begins with two dashes, and moves
        // i past it. The reference a still names the option afterwards, since args does not
        // change.
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--help" || a == "-h") return "help";
        if (a == "--preset" || a == "--drive") {
            const auto v = next();
            const auto n = v ? Number(*v) : std::nullopt;
            if (!n) return a + " needs a number";
            (a == "--preset" ? o.Preset : o.Drive) = *n;
        } else if (a == "--fmt" || a == "--fill") {
            const auto v = next();
            if (!v) return a + " needs a value";
            (a == "--fmt" ? o.FormatFile : o.Fill) = *v;
        } else if (a == "--set") {
            const auto v = next();
            // The first equals sign splits the pair, so A=B=C gives field A and value B=C. A
            // missing argument ends up in the same complaint as a missing sign.
            const std::size_t eq = v ? v->find('=') : std::string::npos;
            if (eq == std::string::npos) return "--set needs Field=Value";
            // Kept in command-line order, which is the order they are applied in, so a repeated
            // field is set again by the later one.
            o.Sets.emplace_back(v->substr(0, eq), v->substr(eq + 1));
        } else if (a.rfind("--", 0) == 0) {
            // Only a double dash marks an option; an argument such as -5 is taken as the command
            // or a word.
            return "unknown option " + a;
        } else if (o.Command.empty()) {
            o.Command = a;
        } else {
            o.Words.push_back(a);
        }
    }
    // Checked here because the number later indexes the drive table directly.
    if (o.Drive && (*o.Drive < 0 || *o.Drive > 16)) return "--drive takes 0 to 16";
    return {};
}

// Runs one command on one set of models. For size and imd, Format loads the dialog and changes its
// controls, then Accept presses OK, and only after that is a result printed or an image made. The
// properties model and the new disk model share the same drive table, which is how an accepted
// template format reaches the IMD writer.
class Tool {
public:
    // Keeps a reference to the options, so they must outlive the tool. The sector tables of all
    // records are set up before a command can load one.
    explicit Tool(const Options& o) : o_(o) {
        newDisk_.Version = ProgramVersionText();
        for (DriveRecord& r : drives_) InitSectorTables(r);
    }

    int Run() {
        const std::string& c = o_.Command;
        if (c.empty()) return Usage("no command");
        const Command* command = nullptr;
        for (const Command& known : kCommands)
            if (c == known.Name) command = &known;
        if (command == nullptr) return Usage("unknown command " + c);
        // The exact count is what lets the commands index Words without a check of their own.
        if (o_.Words.size() != command->Words)
            return Usage("wrong arguments for " + c + ": it takes " + command->Takes);
        if (c == "raw") return Raw();
        if (c == "imd") return Imd();
        if (c == "size") return Size();
        if (c == "fmt-save") return FmtSave();
        if (c == "fmt-show") return FmtShow(o_.Words[0]);
        // The name was found in kCommands and the five others are handled above, so this is
        // imd-import.
        return ImdImport();
    }

private:
    // Any message box shown since the count was taken is a refusal, whatever it says.
    bool Refused(int boxesBefore) const { return host_.Boxes != boxesBefore; }

    // Opens the dialog on the drive and writes the format into it; false on a refusal.
    std::optional<int> Format(int defaultDrive) {
        props_.DriveIndex = static_cast<int16_t>(o_.Drive.value_or(defaultDrive));
        props_.Load();
        // Counted after Load, so a box shown while loading is not taken as a refusal of the
        // format.
        const int boxes = host_.Boxes;
        // The order gives precedence: the preset first, then the format file, then the single
        // fields. With --preset 2 --set Kind=8 the preset is written first and Kind is changed on
        // top of it.
        if (o_.Preset) props_.UserSelect(Ctl::comboDiskFormat, *o_.Preset);
        if (!o_.FormatFile.empty()) {
            dialog_.Paths.push_back(o_.FormatFile);
            props_.ClickLoadFromFile();
        }
        if (Refused(boxes)) return kExitRefused;
        for (const auto& [field, value] : o_.Sets)
            if (!Set(field, value)) return WrongField(field, value);
        // Nothing returned means the command may go on; otherwise the value is the exit code, 1
        // for a refusal by the dialog and 64 for a wrong --set.
        return std::nullopt;
    }

    static int WrongField(const std::string& field, const std::string& value) {
        return Usage("--set " + field + "=" + value + ": no field " + field + " or a wrong value");
    }

    // Looks for the name among the boot fields, then the two check boxes named by hand, then the
    // record bindings. False means an unknown name or a value that is not a number where one is
    // needed; text fields pass as typed.
    bool Set(const std::string& field, const std::string& value) {
        for (const BootFieldBinding& b : kBootFields)
            if (b.Name == field) {
                props_.UserText(b.Control, value);
                return true;
            }
        Ctl control;
        if (field == "Params16bit") control = Ctl::chk16bit;
        else if (field == "Flag00") control = Ctl::chkDSIDMflag;
        else if (const RecordFieldBinding* b = RecordFieldNamed(field)) control = b->Control;
        else return false;
        switch (Info(control).Kind) {
            case ControlKind::List: {
                // A list takes the index of its entry, not the text shown.
                const auto n = Number(value);
                if (!n) return false;
                props_.UserSelect(control, *n);
                return true;
            }
            case ControlKind::CheckBox: {
                const auto n = value == "True" ? std::optional<int>(1) : value == "False" ? 0 : Number(value);
                if (!n) return false;
                // 0 and 2 are kept and any other number counts as ticked, so -1 and 7 both give 1.
                props_.UserCheck(control, *n == 0 ? 0 : (*n == 2 ? 2 : 1));
                return true;
            }
            default: props_.UserText(control, value); return true;
        }
    }

    // OK on the dialog: the record takes the fields; false (message shown) when refused.
    bool Accept() {
        // The outcome is read after Unload, so both the hidden state and the dialog result have to
        // survive it. A result of -1 counts as refused even when the dialog is hidden.
        props_.ClickOK();
        props_.Unload({});
        return props_.Hidden() && props_.DriveDialogResult != -1;
    }

    void PrintRecord(const DriveRecord& r) {
        std::cout << "DiskFormatName=" << r.DiskFormatName << "\n";
        // A binding points to a 16-bit, a 32-bit or a flag member, and the first pointer that is
        // set decides; the flag is read when both others are null. Flags print as True or False,
        // which Set takes back.
        for (const RecordFieldBinding& b : kRecordFields) {
            std::cout << b.Name << "=";
            if (b.I16 != nullptr) std::cout << r.*(b.I16);
            else if (b.I32 != nullptr) std::cout << r.*(b.I32);
            else std::cout << (r.*(b.Flag) ? "True" : "False");
            std::cout << "\n";
        }
        std::cout << "Flag00=" << r.Flag00 << "\n";
    }

    int Size() {
        if (const auto exit = Format(kTemplateDrive)) return *exit;
        if (!Accept()) return kExitRefused;
        std::cout << "NewDiskSize=" << props_.NewDiskSize << "\nDataTracks=" << props_[Ctl::lblDataTracks].Text << "\n";
        return 0;
    }

    // Saves straight from the controls without pressing OK, so the drive record does not take the
    // format. The file is then read back through FmtShow, and what is printed is what was stored.
    int FmtSave() {
        if (const auto exit = Format(kTemplateDrive)) return *exit;
        // Counted afresh, so that only boxes from the save decide.
        const int boxes = host_.Boxes;
        dialog_.Paths.push_back(o_.Words[0]);
        props_.ClickSaveToFile();
        if (Refused(boxes)) return kExitRefused;
        return FmtShow(o_.Words[0]);
    }

    int FmtShow(const std::string& path) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(path, bytes, error)) {
            std::cerr << error << "\n";
            return kExitRefused;
        }
        const FormatFileReading reading = DecodeDiskFormatFile(bytes);
        if (reading.Verdict == FormatFileVerdict::NotFormatFile) {
            std::cerr << "File is NOT a Disk Format File\n";
            return kExitRefused;
        }
        if (reading.Verdict != FormatFileVerdict::Ok) {
            std::cerr << "Disk Format file may be corrupt because " << reading.Reason << "\n";
            return kExitRefused;
        }
        const DiskFormatFile& f = reading.File;
        // The layout value is the index into kFormatLayouts, so that table has to keep the order
        // of the enumeration.
        std::cout << "Layout=" << kFormatLayouts[static_cast<std::size_t>(f.Layout)].Name << "\n";
        const std::pair<const char*, int32_t> fields[] = {
            {"Order", f.Order}, {"OverRideBios", f.OverRideBios}, {"Params16bit", f.Params16bit},
            {"PhySecSize", f.PhySecSize}, {"LogSecSize", f.LogSecSize}, {"LogSecSizeTrack0", f.LogSecSizeT0},
            {"LogSecSizeSystemTrack", f.LogSecSizeSYS}, {"SectorsPerTrack", f.SectorsPerTrack},
            {"SectorsPerTrack0", f.SectorsPerTrack0}, {"SectorsPerSystemTrack", f.SectorsPerSystemTrack},
            {"NumberOfTrack0", f.NumberOfTrack0}, {"NumberOfSystemTrack", f.NumberOfSystemTrack},
            {"Cylinders", f.Cylinders}, {"Heads", f.Heads}, {"BootSector", f.BootSector},
            {"BootLength", f.BootLength}, {"BootLoadAddress", f.BootLoadAddress},
            {"BootExecAddress", f.BootExecAddress}, {"BootBank", f.BootBank}, {"Density", f.Density},
            {"DensityT0", f.DensityT0}, {"DensitySys", f.DensitySys}, {"Kind", f.Kind}, {"Flag00", f.Flag00},
            {"KindT0", f.KindT0}, {"KindSYS", f.KindSYS}, {"FormatType", f.FormatType},
            {"UsePrePost", f.UsePrePost}, {"PhySecSizeT0", f.PhySecSizeT0}, {"PhySecSizeSYS", f.PhySecSizeSYS},
        };
        for (const auto& [name, value] : fields) std::cout << name << "=" << value << "\n";
        for (std::size_t i = 0; i < kPrePostBoxes.size(); ++i) {
            const Ctl box = kPrePostBoxes[i];
            // PrePost[i] belongs to box i. Searching the bindings for the same control finds the
            // record's name for it, the one --set understands.
            for (const RecordFieldBinding& b : kRecordFields)
                if (b.Control == box) std::cout << b.Name << "=" << f.PrePost[i] << "\n";
        }
        return 0;
    }

    // Works on the new disk model alone. Load comes first because it resets both boxes to their
    // defaults, which would wipe the typed size and fill.
    int Raw() {
        newDisk_.Load();
        newDisk_.UserText(NewDiskModel::DiskSizeBox, o_.Words[0]);
        newDisk_.UserText(NewDiskModel::FillByteBox, o_.Words[1]);
        dialog_.Paths.push_back(o_.Words[2]);
        newDisk_.ClickCreateRaw();
        // Closed turns true here only after a finished image; refused input, no path and a failed
        // write all leave the dialog open.
        if (!newDisk_.Closed()) return kExitRefused;
        // Records have 128 bytes, as in the writer: 1474560 bytes give 11520.
        std::cout << "ImageSize=" << newDisk_.ImageSize << "\nFillValue=" << newDisk_.FillValue
                  << "\nRecords=" << newDisk_.ImageSize / 128 << "\n";
        return 0;
    }

    int Imd() {
        // A value other than the default can only come from a given --drive, so reading it for the
        // message is valid.
        if (o_.Drive.value_or(kTemplateDrive) != kTemplateDrive)
            return Usage("--drive " + std::to_string(*o_.Drive) + ": IMD images are made from the template (drive 0)");
        if (const auto exit = Format(kTemplateDrive)) return *exit;
        // OK has to be accepted before the image is made, because the IMD writer takes its format
        // from the template record and not from the controls.
        if (!Accept()) return kExitRefused;
        newDisk_.Load();
        newDisk_.UserText(NewDiskModel::FillByteBox, o_.Fill);
        dialog_.Paths.push_back(o_.Words[0]);
        newDisk_.ClickCreateIMD();
        if (!newDisk_.Closed()) return kExitRefused;
        std::vector<uint8_t> bytes;
        std::string error;
        // The image is read back to learn its size, as the writer reports no byte count.
        ReadWholeFile(o_.Words[0], bytes, error);
        const DriveRecord& r = drives_[kTemplateDrive];
        // Heads is widened first, so the product is formed in 64 bits; 2 heads and 77 cylinders
        // give 154 tracks.
        std::cout << "Bytes=" << bytes.size() << "\nTracks=" << int64_t{r.Heads} * r.Cylinders << "\n";
        return 0;
    }

    int ImdImport() {
        // Imports go to drive 1 unless told otherwise, not to the template the other commands
        // start from.
        const int drive = o_.Drive.value_or(1);
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(o_.Words[0], bytes, error)) {
            std::cerr << error << "\n";
            return kExitRefused;
        }
        if (!ImdFile::IsIMDfile(bytes)) {
            std::cerr << o_.Words[0] << " is not an IMD image\n";
            return kExitRefused;
        }
        auto img = std::make_shared<ImdFile>();
        img->ProcessIMDfile(bytes);
        // ProcessIMDfile of the properties model receives just the drive number, so the image has
        // to hang on the record before it is called.
        drives_[drive].IMDFile = img;
        drives_[drive].IsIMD = true;
        props_.DriveIndex = static_cast<int16_t>(drive);
        props_.Load();
        props_.ProcessIMDfile(drive);
        // Applied after the import, so a given field overrides what was taken from the image.
        for (const auto& [field, value] : o_.Sets)
            if (!Set(field, value)) return WrongField(field, value);
        // Copied before OK, so the line printed at the end shows the count the controls held for
        // the imported format.
        const std::string dataTracks = props_[Ctl::lblDataTracks].Text;
        if (!Accept()) return kExitRefused;
        PrintRecord(drives_[drive]);
        std::cout << "DataTracks=" << dataTracks << "\n";
        return 0;
    }

    const Options& o_;
    // Members are built in the order they are declared: the file service takes the host and the
    // dialog queue, and the two models take what stands above them. Keep users below what they
    // use.
    ToolPlatform host_;
    DriveTable drives_{};
    MainSettings boot_;
    QueuedDialog dialog_;
    FileNameService files_{host_, dialog_};
    DrivePropsModel props_{drives_, boot_, host_, &files_};
    AcceptAsIs presenter_;
    NewDiskModel newDisk_{drives_, props_, presenter_, host_, &files_};
};

}  // namespace
}  // namespace navo

int main(int argc, char** argv) {
    // Comes before any file is opened: POSIX hands out the lowest free descriptor, so with
    // standard output closed an image file could get its number and receive the printed lines.
    if (!navo::OpenClosedStandardStreams()) return navo::kExitRefused;
    navo::WriteStandardErrorThroughHostCalls("navo-diskfmt");  // every line named
    navo::WriteStandardOutputThroughHostCalls();  // a failed write of the result keeps its cause
    navo::Options options;
    const std::string error = navo::ParseOptions(argc, argv, options);
    // Tested before the general case, because "help" is also a non-empty string and would be
    // reported as a wrong command line.
    if (error == "help") {
        std::fputs(navo::kHelp, stdout);
        return navo::FinishStandardOutput("navo-diskfmt", 0);
    }
    if (!error.empty()) return navo::Usage(error);
    const int code = navo::Tool(options).Run();
    // Pushes out the buffered lines first, so that a failed write is known when the exit code is
    // settled.
    std::cout.flush();
    return navo::FinishStandardOutput("navo-diskfmt", code);
}
