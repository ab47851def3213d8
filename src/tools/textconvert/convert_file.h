#pragma once

#include "text_encoding.h"

#include <cstdint>
#include <functional>
#include <string>

namespace perin {

// The conversion yields to its host after every this many characters.
inline constexpr std::int64_t kYieldInterval = 16384;

struct ConversionRequest {
    std::string InFile;
    std::string OutFile;
    PerinSettings Settings;
};

struct ConversionProgress {
    std::int64_t CharsIn = 0;
    std::int64_t CharsOut = 0;
    bool EncodingError = false;
};

struct ConversionHooks {
    // Lets pending window events run while the conversion goes on.
    std::function<void(const ConversionProgress&)> Yield;
    // Tested before every character; true ends the conversion as if the
    // input had ended there.
    std::function<bool()> CancelRequested;
};

enum class ConversionOutcome {
    Completed,
    Cancelled,
    InputMissing,  // nothing was done; the counters keep what they showed
    Failed,
    Ended,  // an end signal ended the program: the output was dropped, the old file kept
};

struct ConversionResult {
    ConversionOutcome Outcome = ConversionOutcome::Completed;
    std::int64_t CharsIn = 0;   // characters read
    std::int64_t CharsOut = 0;  // characters written, line-end CRs included
    bool EncodingError = false;
    // The message to show when the conversion did not complete (empty
    // otherwise); lines are separated by CR LF.
    std::string MessageTitle;
    std::string MessageText;

    bool HasCounts() const { return Outcome != ConversionOutcome::InputMissing; }
};

// Copies InFile to OutFile character by character, decoding by InType,
// applying CRLFMode and encoding by OutType, in constant memory. An end signal
// (core/host/end_signals.h) ends it before the next character, its output
// dropped; in a program that does not take the end signals itself the
// conversion takes them while it runs, and hands the signal back at its end.
ConversionResult ConvertFile(const ConversionRequest& request, const ConversionHooks& hooks = {});

}  // namespace perin
