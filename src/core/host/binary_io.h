// Little-endian reading and writing of the program's binary files, field by
// field over a byte buffer, and whole-file load and safe replace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/host/input_opening.h"

namespace navo {

// Reads fields from a byte buffer it does not own. A read that runs past the
// end returns 0 (Bytes: an empty vector), moves to the end and clears Ok()
// for good, so a reader can parse a whole record and test Ok() once.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

    uint8_t U8() {
        if (!Take(1)) return 0;
        return data_[pos_ - 1];
    }
    uint16_t U16() {
        if (!Take(2)) return 0;
        const uint8_t* p = &data_[pos_ - 2];
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    uint32_t U32() {
        if (!Take(4)) return 0;
        const uint8_t* p = &data_[pos_ - 4];
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    std::vector<uint8_t> Bytes(std::size_t count) {
        if (!Take(count)) return {};
        const auto first = data_.begin() + static_cast<std::ptrdiff_t>(pos_ - count);
        return {first, first + static_cast<std::ptrdiff_t>(count)};
    }

    std::size_t Remaining() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ == data_.size(); }
    bool Ok() const { return ok_; }

private:
    bool Take(std::size_t count) {
        if (count > Remaining()) {
            ok_ = false;
            pos_ = data_.size();
            return false;
        }
        pos_ += count;
        return true;
    }

    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Appends little-endian fields to a buffer it owns.
class ByteWriter {
public:
    ByteWriter() = default;
    // A writer that knows how large its file will be takes the room once.
    explicit ByteWriter(std::size_t size) { data_.reserve(size); }

    void U8(uint8_t value) { data_.push_back(value); }
    void U16(uint16_t value) {
        data_.push_back(static_cast<uint8_t>(value));
        data_.push_back(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) data_.push_back(static_cast<uint8_t>(value >> shift));
    }
    void I16(int16_t value) { U16(static_cast<uint16_t>(value)); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(std::span<const uint8_t> bytes) { data_.insert(data_.end(), bytes.begin(), bytes.end()); }

    const std::vector<uint8_t>& Data() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

// The most a file read whole may hold: far more than any file the program reads whole
// (settings, definitions, memory images), so that a regular file too large to be one is
// refused after this much instead of filling memory.
inline constexpr std::size_t kMaxWholeFile = std::size_t{64} << 20;

// Loads the whole file into out. The file is opened without waiting and must be a regular
// file (input_opening.h): a pipe, a device, a socket or a folder is refused at once. On
// failure (a file of more than kMaxWholeFile bytes too) returns false, leaves out empty,
// puts a message naming the file and the cause into error and the cause's number in errno.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, std::string& error);
// The same for at most `limit` bytes from the file's start: the reading stops there, so a
// file that keeps growing, or a stream (InputKinds::Stream: a pipe that keeps writing, a
// device), costs no more. A caller that refuses longer files asks for one byte more than
// it takes.
bool ReadFileStart(const std::string& path, std::size_t limit, std::vector<uint8_t>& out, std::string& error,
                   InputKinds kinds = InputKinds::Regular);

// Replaces the file with data through ReplacingFile (replacing_file.h). Any
// failure leaves the old file as it was, removes the temporary file and
// returns false with a message naming path in error. While a ReplacementHold is in
// place the file is made ready and its rename waits for the hold's Commit.
bool WriteFileReplacing(const std::string& path, std::span<const uint8_t> data, std::string& error);

}  // namespace navo
