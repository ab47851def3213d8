/*
 * Converts panel files between bytes and a PanelsFile in memory. The read and write helpers come
 * in pairs that must list the same fields in the same order and widths, because the format has no
 * field tags. Parsing chooses the layout by the magic number and hands over its result only when
 * the whole file was read; encoding writes just the current layout.
 */
#include "iobus/hand_panel_files.h"

#include <bit>
#include <string>
#include <utility>

#include "core/host/binary_io.h"
#include "core/util/windows1252.h"

namespace navo {

namespace {

// Flags take two bytes; a file holding 1 for true is encoded again as FFFFh.
constexpr uint16_t kTrue = 0xFFFF;

uint16_t Flag(bool value) { return value ? kTrue : 0; }

PanelPortEntry ReadEntry(ByteReader& r) {
    PanelPortEntry e;
    e.Panel = r.U16();
    e.MonitorOnly = r.U16() != 0;
    e.DoIOWait = r.U16() != 0;
    return e;
}

void WriteEntry(ByteWriter& w, const PanelPortEntry& e) {
    w.U16(e.Panel);
    w.U16(Flag(e.MonitorOnly));
    w.U16(Flag(e.DoIOWait));
}

IOPanelRecord ReadRecord(ByteReader& r) {
    IOPanelRecord p;
    p.Spare = r.U16();
    // Counts Windows-1252 bytes, not those of the UTF-8 caption kept in memory; a length of 5
    // makes a record of 46 bytes.
    const uint16_t length = r.U16();
    const std::vector<uint8_t> caption = r.Bytes(length);
    p.Caption = Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(caption.data()), caption.size()));
    p.Top = std::bit_cast<float>(r.U32());
    p.Left = std::bit_cast<float>(r.U32());
    p.InPort = r.U8();
    p.OutPort = r.U8();
    p.Value = r.U8();
    p.Input = r.U16() != 0;
    p.Output = r.U16() != 0;
    p.AllowModify = r.U16() != 0;
    p.iLEDoffColor = r.U32();
    p.iLEDonColor = r.U32();
    p.oLEDoffColor = r.U32();
    p.oLEDonColor = r.U32();
    p.HexLabel = r.U16() != 0;
    p.DecimalLabel = r.U16() != 0;
    return p;
}

void WriteRecord(ByteWriter& w, const IOPanelRecord& p) {
    std::string caption = Utf8ToWindows1252(p.Caption);
    // Cut after the conversion, where each character is one byte, so the length fits its 16-bit
    // field and no character is split.
    if (caption.size() > 0xFFFF) caption.resize(0xFFFF);
    w.U16(p.Spare);
    w.U16(static_cast<uint16_t>(caption.size()));
    w.Bytes(std::span(reinterpret_cast<const uint8_t*>(caption.data()), caption.size()));
    w.U32(std::bit_cast<uint32_t>(p.Top));
    w.U32(std::bit_cast<uint32_t>(p.Left));
    w.U8(p.InPort);
    w.U8(p.OutPort);
    w.U8(p.Value);
    w.U16(Flag(p.Input));
    w.U16(Flag(p.Output));
    w.U16(Flag(p.AllowModify));
    w.U32(p.iLEDoffColor);
    w.U32(p.iLEDonColor);
    w.U32(p.oLEDoffColor);
    w.U32(p.oLEDonColor);
    w.U16(Flag(p.HexLabel));
    w.U16(Flag(p.DecimalLabel));
}

}  // namespace

PanelsFileResult ParsePanelsFile(std::span<const uint8_t> bytes, PanelsFile& file) {
    ByteReader r(bytes);
    const uint32_t magic = r.U32();
    if (!r.Ok()) return PanelsFileResult::CutShort;
    if (magic != kPanelsFileMagic && magic != kOldPanelsFileMagic) return PanelsFileResult::WrongMagic;

    // Filled separately so that a file that ends early leaves the caller's data alone.
    PanelsFile read;
    read.Count = r.U8();
    read.Width = std::bit_cast<float>(r.U32());
    read.Height = std::bit_cast<float>(r.U32());
    read.Records.reserve(read.Count + 1u);
    if (magic == kPanelsFileMagic) {
        for (PanelPortEntry& e : read.InPortPanels) e = ReadEntry(r);
        for (PanelPortEntry& e : read.OutPortPanels) e = ReadEntry(r);
        // N is the last index, so N = 0 still reads one record. The int counter gets past 255,
        // where a byte would wrap, and the Ok test ends the loop early on a short file.
        for (int i = 0; i <= read.Count && r.Ok(); ++i) read.Records.push_back(ReadRecord(r));
    } else {
        for (int i = 0; i <= read.Count && r.Ok(); ++i) {
            const IOPanelRecord& p = read.Records.emplace_back(ReadRecord(r));
            const PanelPortEntry out = ReadEntry(r);
            const PanelPortEntry in = ReadEntry(r);
            // If several records name the same port, the last one wins.
            if (p.Output) read.OutPortPanels[p.OutPort] = out;
            if (p.Input) read.InPortPanels[p.InPort] = in;
        }
    }
    if (!r.Ok()) return PanelsFileResult::CutShort;
    file = std::move(read);
    return PanelsFileResult::Read;
}

std::vector<uint8_t> EncodePanelsFile(const PanelsFile& file) {
    ByteWriter w;
    w.U32(kPanelsFileMagic);
    // Taken from Records, not from Count: 3 records write 2, and 256 write 255, the most a byte
    // holds.
    w.U8(static_cast<uint8_t>(file.Records.empty() ? 0 : file.Records.size() - 1));
    w.U32(std::bit_cast<uint32_t>(file.Width));
    w.U32(std::bit_cast<uint32_t>(file.Height));
    // The 13 bytes before this and 512 entries of 6 bytes add up to kPanelsFileHeaderSize, 3085.
    for (const PanelPortEntry& e : file.InPortPanels) WriteEntry(w, e);
    for (const PanelPortEntry& e : file.OutPortPanels) WriteEntry(w, e);
    for (const IOPanelRecord& p : file.Records) WriteRecord(w, p);
    return w.Data();
}

}  // namespace navo
