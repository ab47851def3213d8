#pragma once

#include "input_file.h"
#include "output_file.h"
#include "text_encoding.h"

#include <cstdint>

namespace perin {

enum class ReadStatus {
    Char,    // a whole character was read
    End,     // the input ended, possibly in the middle of a character
    Failed,  // the input could not be read (see InputFile::Error)
};

// Reads one character of `type` into `CurChar`. Malformed UTF-8 sets
// `encodingError` but still yields a character.
ReadStatus ReadChar(InputFile& in, TextEncoding type, std::int32_t& CurChar, bool& encodingError);

// Writes `CurChar` in `type`; false when the output failed (see
// OutputFile::Error).
bool WriteChar(OutputFile& out, TextEncoding type, std::int32_t CurChar);

}  // namespace perin
