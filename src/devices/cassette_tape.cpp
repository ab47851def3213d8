#include "devices/cassette_tape.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/platform.h"
#include "core/settings_table.h"
#include "core/host/input_opening.h"
#include "devices/device_files.h"
#include "devices/device_texts.h"
#include "iobus/device_props_dialog.h"

namespace navo {

namespace {

constexpr int kFileError = 75;

std::string ErrorPart(int hostError) { return FileErrorText(kFileError, HostErrorDescription(hostError)); }

}  // namespace

CassetteTape::CassetteTape(Platform& host) : host_(host) {}

CassetteTape::~CassetteTape() { CloseFile(); }

uint8_t CassetteTape::StatusByte() {
    const uint8_t irv = InputReady ? InputReadyValue : static_cast<uint8_t>(~InputReadyValue);
    const uint8_t orv = OutputReady ? OutputReadyValue : static_cast<uint8_t>(~OutputReadyValue);
    return static_cast<uint8_t>((orv & ~OutputReadyMask) |
                                (OutputReadyMask & ((irv & ~InputReadyMask) | (InputReadyMask & StatusValue))));
}

void CassetteTape::SetStatus(int32_t code) {
    switch (code) {
        case 0: InputReady = true; break;
        case 1: OutputReady = true; break;
        case 2: InputReady = false; break;
        case 3: OutputReady = false; break;
        case 4: OnLine = true; break;
        case 5: OnLine = false; break;
        default: break;
    }
}

void CassetteTape::RefreshTapeState(bool loaded, bool recording, bool running) {
    TapeLoaded = loaded;
    Recording = recording;
    TapeRunning = running;
    InputReady = loaded && running && !recording;
    OutputReady = loaded && running && recording;
    Changed();
}

std::string CassetteTape::Label() const { return TapeLoaded ? TapeTitle : texts::kNoCassette; }

void CassetteTape::CloseFile() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
}

// A read or write failure stops the tape, so one failure gives one message.
void CassetteTape::Stop() {
    CloseFile();
    RefreshTapeState(TapeLoaded, false, false);
}

bool CassetteTape::OpenTape(bool forWriting, bool truncate) {
    CloseFile();
    std::string cause;  // why it did not open, where the host's number says too little
    if (!forWriting) {
        // Without waiting, and a regular file only: a named pipe would hold the program in
        // its opening until a writer comes.
        const OpenedInput in = OpenForReading(TapeFileName, InputKinds::Regular);
        cause = in.Cause;
        if (in.Fd >= 0 && (file_ = ::fdopen(in.Fd, "rb")) == nullptr) ::close(in.Fd);
    } else {
        // Writable at any position (a rewind while recording overwrites from the start).
        if (!truncate) file_ = std::fopen(TapeFileName.c_str(), "r+b");
        if (file_ == nullptr && (truncate || errno == ENOENT)) file_ = std::fopen(TapeFileName.c_str(), "w+b");
        if (file_ != nullptr && std::fseek(file_, 0, SEEK_END) != 0) CloseFile();
    }
    if (file_ == nullptr) {
        if (cause.empty()) cause = HostErrorDescription(errno);
        RefreshTapeState(false, false, false);
        host_.MessageBox(FileErrorText(kFileError, cause) + "\r\n" + TapeFileName, "Error");
        return false;
    }
    return true;
}

// ---- Buttons ---------------------------------------------------------------------------------

void CassetteTape::LoadTape(const std::string& path) {
    if (path.empty()) return;
    TapeFileName = path;
    TapeTitle = std::filesystem::path(path).filename().string();
    CloseFile();
    RefreshTapeState(false, false, false);
    if (OpenTape(false, false)) RefreshTapeState(true, false, true);
}

void CassetteTape::NewTape(const std::string& path) {
    if (path.empty()) return;
    TapeFileName = path;
    TapeTitle = std::filesystem::path(path).filename().string();
    CloseFile();
    RefreshTapeState(false, false, false);
    if (OpenTape(true, true)) RefreshTapeState(true, true, true);
}

void CassetteTape::Record() {
    if (Recording) {
        CloseFile();
        RefreshTapeState(true, false, false);
        return;
    }
    if (TapeFileName.empty()) {
        host_.MessageBox(texts::kNoTape, "Error");
        return;
    }
    if (OpenTape(true, false)) RefreshTapeState(true, true, true);
}

void CassetteTape::Rewind() {
    if (TapeFileName.empty()) {
        host_.MessageBox(texts::kNoTape, "Error");
        return;
    }
    if (OpenTape(false, false)) RefreshTapeState(true, false, true);
}

void CassetteTape::UnloadTape() {
    CloseFile();
    RefreshTapeState(false, false, false);
    TapeFileName.clear();
    TapeTitle.clear();
}

// ---- Ports -------------------------------------------------------------------------------------

uint8_t CassetteTape::InputByte() {
    if (Recording || !TapeRunning) return Line.Apply(0x1A);
    const int c = file_ != nullptr ? std::fgetc(file_) : EOF;
    if (c != EOF) {
        InputReady = true;
        return Line.Apply(static_cast<uint8_t>(c));
    }
    if (file_ == nullptr || std::ferror(file_)) {
        const int e = file_ == nullptr ? EBADF : errno;
        host_.MessageBox("While attempting to read Cassette Tape File \r\n" + ErrorPart(e), texts::kCassetteErrorTitle);
        Stop();
    }
    InputReady = false;
    Changed();
    return Line.Apply(0x1A);
}

void CassetteTape::OutPutByte(uint8_t& value) {
    if (!Recording || !TapeRunning) return;
    if (Line.Ascii) value &= 0x7F;
    const uint8_t b = value;
    if (file_ == nullptr || std::fputc(b, file_) == EOF) {
        const int e = file_ == nullptr ? EBADF : errno;
        host_.MessageBox("While attempting to write Cassette Tape File \r\n" + ErrorPart(e),
                         texts::kCassetteErrorTitle);
        Stop();
        host_.DeviceFailed({FailedWay::Output, texts::kCassetteTapeName, true});
    }
}

void CassetteTape::ControlACR(uint8_t value) {
    const char* action = nullptr;
    int result = 0;
    switch (value) {
        case 0xFF:
            action = "Rewind";
            result = file_ != nullptr ? std::fseek(file_, 0, SEEK_SET) : -1;
            break;
        case 0xFE:
            action = "Seek EOF";
            result = file_ != nullptr ? std::fseek(file_, 0, SEEK_END) : -1;
            break;
        case 0xFD:
            // Closing the file stops the tape, as the Record button's stop does.
            CloseFile();
            RefreshTapeState(TapeLoaded, false, false);
            return;
        default: return;
    }
    if (result != 0) {
        const int e = file_ == nullptr ? EBADF : errno;
        host_.MessageBox(std::string("While attempting to ") + action + " Cassette Tape File \r\n" + ErrorPart(e),
                         texts::kCassetteErrorTitle);
    }
}

void CassetteTape::IOPropertiesCommand(DevicePropsDialog* dialog, const std::string& windowCaption) {
    if (dialog == nullptr) return;
    const bool input = InputReady, output = OutputReady;
    DevicePropsValues v;
    v.Caption = "I/O Properties for " + windowCaption;
    v.InputReadyMask = InputReadyMask;
    v.InputReadyValue = InputReadyValue;
    v.OutputReadyMask = OutputReadyMask;
    v.OutputReadyValue = OutputReadyValue;
    v.StatusValue = StatusValue;
    v.IOtypeNumber = IOtypeNumber;
    v.IOtypeName = IOtypeName;
    v.SettingsSection = texts::kCassetteSection;
    if (!dialog->ShowIOProps(v)) return;
    InputReadyMask = v.InputReadyMask;
    InputReadyValue = v.InputReadyValue;
    OutputReadyMask = v.OutputReadyMask;
    OutputReadyValue = v.OutputReadyValue;
    StatusValue = v.StatusValue;
    IOtypeNumber = v.IOtypeNumber;
    IOtypeName = v.IOtypeName;
    SetStatus(input ? 0 : 2);
    SetStatus(output ? 1 : 3);
}

// ---- Life cycle -----------------------------------------------------------------------------------

void CassetteTape::Load() {
    const char* sec = texts::kCassetteSection;
    // The I/O properties the device properties dialog saves.
    using F = SettingForm;
    const SettingsField props[] = {
        {"InputReadyMask", F::Decimal, InputReadyMask, 0xFE},
        {"InputReadyValue", F::Decimal, InputReadyValue, 0},
        {"OutputReadyMask", F::Decimal, OutputReadyMask, 0x7F},
        {"OutputReadyValue", F::Decimal, OutputReadyValue, 0},
        {"IOtypeNumber", F::Decimal, IOtypeNumber, 8},
        {"IOtypeName", F::Text, IOtypeName, "ACR"},
        {"StatusValue", F::Decimal, StatusValue, 0},
    };
    ReadSection(host_, sec, props);
    Line.Load(host_, sec);
    SetStatus(3);
    SetStatus(2);
    RefreshTapeState(false, false, false);
    TapeFileName.clear();
    TapeTitle.clear();
}

void CassetteTape::Unload() {
    Line.Save(host_, texts::kCassetteSection);
    CloseFile();
    RefreshTapeState(false, false, false);
    TapeFileName.clear();
    TapeTitle.clear();
}

// ---- As the map reaches it ----------------------------------------------------------------------

CassetteTape& CassetteMapPorts::Ready() {
    if (BeforeUse) {
        BeforeUse();
    } else if (!loaded_) {
        tape_.Load();
        loaded_ = true;
    }
    return tape_;
}

}  // namespace navo
