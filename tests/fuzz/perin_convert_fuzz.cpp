// Perin's conversion of an input file of any content: the first byte picks the input
// and output encodings and the line-end rule, the rest is the file. Every input converts
// completely, the counts match the file sizes, and decoding, encoding to UCS-4 and back
// gives the same characters again.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "convert_file.h"
#include "fuzz_support.h"

namespace {

using perin::ConversionOutcome;
using perin::ConversionResult;
using perin::LineEndRule;
using perin::TextEncoding;

// The fuzz body masks its index with 3, so this table must hold exactly four entries. Reordering
// them changes what the first byte of a stored input means.
constexpr TextEncoding kEncodings[] = {TextEncoding::UCS2, TextEncoding::UCS4, TextEncoding::UTF8,
                                       TextEncoding::ANSI};
constexpr LineEndRule kRules[] = {LineEndRule::NONE, LineEndRule::LFtoCRLF, LineEndRule::CRLFtoLF};

// UTF8 and ANSI both fall to 1. For UTF-8 that is only the smallest character, so callers branch
// on UTF8 before taking size divided by unit as an exact count.
std::size_t UnitSize(TextEncoding type) {
    switch (type) {
    case TextEncoding::UCS2: return 2;
    case TextEncoding::UCS4: return 4;
    default: return 1;
    }
}

// Runs one conversion between two scratch files and insists that it completes without a message,
// so every call below is a check in itself, even where the returned counts are dropped.
ConversionResult Convert(const std::string& in, const std::string& out, TextEncoding inType,
                         TextEncoding outType, LineEndRule rule) {
    const std::string outPath = (navo::fuzz::ScratchDir() / out).string();
    const ConversionResult result =
        perin::ConvertFile({(navo::fuzz::ScratchDir() / in).string(), outPath, {inType, outType, rule}});
    NAVO_FUZZ_CHECK(result.Outcome == ConversionOutcome::Completed && result.MessageText.empty());
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // An empty input has no choice byte, and data + 1 below would point past its end.
    if (size == 0) return 0;
    const unsigned choice = data[0];
    // Bits 0-1 pick the input encoding, bits 2-3 the output encoding and the high half the rule.
    // For 16h that gives index 2 (UTF8), index 1 (UCS4) and rule 1 (LFtoCRLF).
    const TextEncoding inType = kEncodings[choice & 3];
    const TextEncoding outType = kEncodings[(choice >> 2) & 3];
    const LineEndRule rule = kRules[(choice >> 4) % 3];
    const std::vector<uint8_t> input(data + 1, data + size);
    navo::fuzz::WriteScratchFile("in.txt", input.data(), input.size());

    const ConversionResult result = Convert("in.txt", "out.txt", inType, outType, rule);
    if (inType == TextEncoding::UTF8) {
        // Each UTF-8 character takes at least one byte, so the byte count is an upper bound; the
        // exact number depends on the content.
        NAVO_FUZZ_CHECK(result.CharsIn <= static_cast<int64_t>(input.size()));
    } else {
        // The division drops an incomplete unit at the end: 7 bytes of UCS4 count as one
        // character, and the 3 left over must not be reported as an encoding error.
        NAVO_FUZZ_CHECK(result.CharsIn == static_cast<int64_t>(input.size() / UnitSize(inType)));
        NAVO_FUZZ_CHECK(!result.EncodingError);
    }
    switch (rule) {
    case LineEndRule::NONE: NAVO_FUZZ_CHECK(result.CharsOut == result.CharsIn); break;
    case LineEndRule::LFtoCRLF: NAVO_FUZZ_CHECK(result.CharsOut >= result.CharsIn); break;
    case LineEndRule::CRLFtoLF: NAVO_FUZZ_CHECK(result.CharsOut <= result.CharsIn); break;
    }
    const std::vector<uint8_t> output = navo::fuzz::ReadScratchFile("out.txt");
    if (outType == TextEncoding::UTF8) {
        // The long form of UTF-8 uses one to six bytes a character, which bounds the size from
        // both sides.
        NAVO_FUZZ_CHECK(output.size() >= static_cast<std::size_t>(result.CharsOut) &&
                        output.size() <= 6 * static_cast<std::size_t>(result.CharsOut));
    } else {
        NAVO_FUZZ_CHECK(output.size() == UnitSize(outType) * static_cast<std::size_t>(result.CharsOut));
    }
    // The part of the input that forms complete units: 7 bytes of UCS2 give 6. Only this part can
    // come back from a conversion.
    const std::size_t wholeUnits = input.size() - input.size() % UnitSize(inType);
    if (inType == outType && inType != TextEncoding::UTF8 && rule == LineEndRule::NONE)
        NAVO_FUZZ_CHECK(std::equal(output.begin(), output.end(), input.begin(), input.begin() + wholeUnits));

    // The characters survive a trip through UCS-4 and back.
    Convert("in.txt", "wide.txt", inType, TextEncoding::UCS4, LineEndRule::NONE);
    Convert("wide.txt", "back.txt", TextEncoding::UCS4, inType, LineEndRule::NONE);
    const std::vector<uint8_t> back = navo::fuzz::ReadScratchFile("back.txt");
    // Arbitrary bytes need not be well-formed UTF-8, so the rewritten file may differ from the
    // input. The characters are compared instead, by widening both files to UCS-4.
    if (inType == TextEncoding::UTF8) {
        Convert("back.txt", "wide2.txt", TextEncoding::UTF8, TextEncoding::UCS4, LineEndRule::NONE);
        NAVO_FUZZ_CHECK(navo::fuzz::ReadScratchFile("wide2.txt") == navo::fuzz::ReadScratchFile("wide.txt"));
    } else {
        // The size is compared first, because this form of std::equal takes its length from back
        // alone and would otherwise read past the input.
        NAVO_FUZZ_CHECK(back.size() == wholeUnits && std::equal(back.begin(), back.end(), input.begin()));
    }
    return 0;
}
