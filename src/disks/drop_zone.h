#pragma once
// The drop zone: host files dropped onto the main window, offered to the guest at the
// native ports 80h to 89h with their host paths, guest names, sizes and bytes. A drop
// replaces the list (at most 255 files); selecting a file opens it and marks the zone in
// use, which refuses new drops until the guest selects entry 0 or the user or a machine
// reset empties it. Stream failures go to the disk report of the disk side.
//
//   DropZone zone(host, disks);      // io.Native.DropZone = &zone
//   zone.Naming.DropFor = kDropForCpm2;
//   zone.TakeDrop({"/home/me/game.com", "/home/me/readme"});
//   zone.ShowList();                 // the double click: the list, Cancel empties it

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/platform.h"
#include "disks/byte_stream.h"
#include "disks/disk_system.h"
#include "iobus/drop_zone_ports.h"
#include "disks/guest_file_names.h"
#include "disks/image_file.h"

namespace navo {

struct DropFileEntry {
    std::string HostPath;
    int32_t Size = 0;  // -1: could not be measured
    std::string GuestName;
};

// A dropped file the drop zone did not take, and why in words ("a folder", ...).
struct RefusedDrop {
    std::string HostPath;
    std::string Reason;
};

inline constexpr int kMaxDropFiles = 255;
// The largest file the CP/M and ISIS styles list.
inline constexpr int32_t kMaxGuestDropSize = 0x7FFFFF;

// The host file's length; -1 after a "Error Getting File Size" box. A list entry holds
// -1 for a length beyond 7FFFFFFFh.
int64_t GetDropFileSize(Platform& host, const std::string& path);

class DropZone : public DropZonePorts {
public:
    DropZone(Platform& host, DiskSystem& disks) : Naming(host), host_(host), disks_(disks) { ResetDropZone(); }
    DropZone(const DropZone&) = delete;
    DropZone& operator=(const DropZone&) = delete;

    GuestNaming Naming;

    bool InUse() const { return inUse_; }
    int Count() const { return count_; }
    int Selected() const { return selected_; }
    // Entry 1 to Count; entry 0 is the empty entry.
    const DropFileEntry& Entry(int n) const { return list_.at(static_cast<std::size_t>(n)); }

    // A drop of host paths in the order delivered: refused with "Drop Zone is in USE"
    // while in use; otherwise the list starts again with the files that can be named.
    // Gives the files it did not take: a box has said why for a folder, a special file (a
    // named pipe, socket or device: never opened, since a pipe would wait for a writer), a
    // file beyond the 255th, one too large or of unknown size; a name the user cancelled at
    // a prompt has no box.
    std::vector<RefusedDrop> TakeDrop(const std::vector<std::string>& paths);
    // Makes a guest name unique in the list, asking for another while it is taken; "" = skip.
    std::string AddDropZoneFile(std::string name);
    // The double click: the list in a box; while not in use its Cancel empties the zone.
    void ShowList();
    // The caption of the current style's menu item.
    std::string_view StyleCaption() const;
    // The host paths of selected files whose bytes the guest could not read (the read or
    // the end test failed: the file gone since the drop, say; or it ended before the size
    // the drop measured: cut short or emptied since), each once, in order; kept across
    // resets.
    const std::vector<std::string>& UnreadFiles() const { return unread_; }

    // ---- DropZonePorts -----------------------------------------------------------------
    uint8_t DropFileCount() override { return static_cast<uint8_t>(count_); }
    void SelectDropFile(uint8_t index) override;
    uint8_t NextDropPathChar() override { return NextChar(list_[selected_].HostPath, pathCursor_); }
    uint8_t NextDropNameChar() override { return NextChar(list_[selected_].GuestName, nameCursor_); }
    uint8_t DropFileSizeByte(int k) override;
    uint8_t DropFileAtEOF() override;
    uint8_t ReadDropFileByte() override;
    // Empty, not in use (machine initialisation).
    void ResetDropZone();

private:
    void OpenDropFile();
    // The CP/M or ISIS name of a file of `length` bytes; "" when it is not taken, with the
    // reason in `why`.
    std::string GuestStyleName(const std::string& path, int64_t length, std::string& why);
    static uint8_t NextChar(const std::string& text, std::size_t& cursor);
    void Report(std::string_view message);
    void NoteUnread();

    Platform& host_;
    DiskSystem& disks_;
    bool inUse_ = false;
    int count_ = 0;
    int selected_ = 0;
    std::array<DropFileEntry, kMaxDropFiles + 1> list_;
    std::size_t pathCursor_ = 0, nameCursor_ = 0;  // 0-based
    ImageFile file_;
    ByteStream stream_;
    std::vector<std::string> unread_;
};

}  // namespace navo
