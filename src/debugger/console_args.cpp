/*
 * Breaks a console line into records and parses single records in place, on request. Split must
 * run first, since it resets the flags and texts that the parsers work on. The public value and
 * bank parsers only fix the number base and pass on to ParseValue or ParseBank, which apply a
 * default text, read the number and then check its bounds. A command can parse one record several
 * times, and AllValuesValid sums up the latest results.
 */
#include "debugger/console_args.h"

#include "core/util/number_parse.h"
#include "disassembler/symbol_table.h"

namespace navo {

namespace {

// The bounds that the most digits of a parse imply, by digit count 1 to 5 and "any other".
constexpr std::array<int32_t, 6> kHexHigh = {0xF, 0xFF, 0xFFF, 0xFFFF, 0xFFFF, 0xFFFF};
// Five octal digits reach only 077777, which is 32767; the last entry, for other counts, extends
// this to 0177777, which is 65535.
constexpr std::array<int32_t, 6> kOctHigh = {07, 077, 0777, 07777, 077777, 0177777};
// Five decimal digits could spell 99999, so that entry is capped at 65535.
constexpr std::array<int32_t, 6> kDecHigh = {9, 99, 999, 9999, 65535, 65535};

// Zero, negative and larger counts take the last entry: with the hexadecimal table, 3 gives 0xFFF
// but 0 and 8 give 0xFFFF.
int32_t HighOf(const std::array<int32_t, 6>& table, int digits) {
    return digits >= 1 && digits <= 5 ? table[static_cast<std::size_t>(digits - 1)] : table[5];
}

}  // namespace

int32_t HexDigitsHigh(int digits) { return HighOf(kHexHigh, digits); }
int32_t OctDigitsHigh(int digits) { return HighOf(kOctHigh, digits); }
int32_t DecDigitsHigh(int digits) { return HighOf(kDecHigh, digits); }

// For "d 10/2 ff" record 0 gets "d", record 1 the value text "10" with bank text "2", record 2
// "ff", and ArgCount becomes 2.
void ConsoleArgs::Split(std::string_view commandLine) {
    records_.fill(ConsoleArgument{});
    ArgCount = -1;
    if (commandLine.empty()) return;
    int word = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = commandLine.find(' ', start);
        // The last record takes the rest of the line, blanks and all.
        if (word == kConsoleArgCount - 1) end = std::string_view::npos;
        // A blank at the end of the line leaves start equal to the length, for which substr gives
        // an empty view rather than throwing; the line then ends in an empty word that is counted.
        const std::string_view text =
            commandLine.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ConsoleArgument& r = records_[static_cast<std::size_t>(word)];
        // Only the first slash divides, so "1/2/3" gives "1" and "2/3". The last record is divided
        // in the same way, although it may hold several words.
        const std::size_t slash = text.find('/');
        if (slash == std::string_view::npos) {
            r.ValueText = text;
        } else {
            r.ValueText = text.substr(0, slash);
            r.BankText = text.substr(slash + 1);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
        ++word;
    }
    ArgCount = word;
}

void ConsoleArgs::ParseValue(Base base, int index, std::optional<std::string_view> defaultText, int digits,
                             std::optional<int32_t> low, std::optional<int32_t> high, uint8_t symbolBank) {
    ConsoleArgument& r = (*this)[index];
    // The default is written into the record, so later parses of it see that text too.
    if (defaultText && r.ValueText.empty()) r.ValueText = *defaultText;
    // Reset on each parse, while AnyOk stays set from an earlier success. Value is not cleared:
    // when the text is refused it keeps its former number, so it means something only together
    // with ValueOk.
    r.ValueOk = false;
    // The symbol lookup comes before the digits, so a name such as ADD, which also reads as
    // hexadecimal, gives the symbol's value if that symbol exists.
    if (symbolBank != kNoSymbols && symbols_.IsSymbolName(r.ValueText, symbolBank, kAnyKind)) {
        r.ValueOk = true;
        r.Value = symbols_.SymbolValue(r.ValueText, symbolBank, kAnyKind);
    } else {
        switch (base) {
            case Base::Hex:
                r.ValueOk = IsHexText(r.ValueText, digits);
                if (r.ValueOk) r.Value = static_cast<int32_t>(HexTextToValue(r.ValueText, digits));
                break;
            case Base::Oct:
                r.ValueOk = IsOctText(r.ValueText, digits);
                if (r.ValueOk) r.Value = OctTextToValue(r.ValueText, digits);
                break;
            case Base::Dec:
                r.ValueOk = IsDecText(r.ValueText, digits);
                if (r.ValueOk) r.Value = static_cast<int32_t>(DecTextToValue(r.ValueText, digits));
                break;
            // The lookup above has already failed, so ValueOk stays false.
            case Base::SymbolOnly:
                break;
        }
    }
    const int32_t lowBound = low.value_or(0);
    // The bounds apply to symbols as well: with one digit and no explicit limit, a symbol worth
    // 0x1234 is refused. SymbolOnly takes the hexadecimal limit.
    const int32_t highBound = high.value_or(base == Base::Oct   ? OctDigitsHigh(digits)
                                            : base == Base::Dec ? DecDigitsHigh(digits)
                                                                : HexDigitsHigh(digits));
    // ValueOk is tested first because Value may be empty after a refused text, and reading an
    // empty optional is undefined.
    if (r.ValueOk) r.ValueOk = *r.Value >= lowBound && *r.Value <= highBound;
    if (r.ValueOk) r.AnyOk = true;
}

// Works as ParseValue does, but without symbols, and treats a base other than octal as
// hexadecimal. A word without a slash has an empty bank text, so the default applies to it.
void ConsoleArgs::ParseBank(Base base, int index, std::optional<std::string_view> defaultText, int digits,
                            std::optional<int32_t> low, std::optional<int32_t> high) {
    ConsoleArgument& r = (*this)[index];
    if (defaultText && r.BankText.empty()) r.BankText = *defaultText;
    if (base == Base::Oct) {
        r.BankOk = IsOctText(r.BankText, digits);
        if (r.BankOk) r.Bank = OctTextToValue(r.BankText, digits);
    } else {
        r.BankOk = IsHexText(r.BankText, digits);
        if (r.BankOk) r.Bank = static_cast<int32_t>(HexTextToValue(r.BankText, digits));
    }
    const int32_t highBound = high.value_or(base == Base::Oct ? OctDigitsHigh(digits) : HexDigitsHigh(digits));
    if (r.BankOk) r.BankOk = *r.Bank >= low.value_or(0) && *r.Bank <= highBound;
    if (r.BankOk) r.AnyOk = true;
}

void ConsoleArgs::ParseHexValue(int index, std::optional<std::string_view> defaultText, int digits,
                                std::optional<int32_t> low, std::optional<int32_t> high, uint8_t symbolBank) {
    ParseValue(Base::Hex, index, defaultText, digits, low, high, symbolBank);
}

void ConsoleArgs::ParseOctValue(int index, std::optional<std::string_view> defaultText, int digits,
                                std::optional<int32_t> low, std::optional<int32_t> high, uint8_t symbolBank) {
    ParseValue(Base::Oct, index, defaultText, digits, low, high, symbolBank);
}

void ConsoleArgs::ParseDecValue(int index, std::optional<std::string_view> defaultText, int digits,
                                std::optional<int32_t> low, std::optional<int32_t> high, uint8_t symbolBank) {
    ParseValue(Base::Dec, index, defaultText, digits, low, high, symbolBank);
}

void ConsoleArgs::ParseSymbolValue(int index, std::optional<std::string_view> defaultText, int digits,
                                   uint8_t symbolBank) {
    // With no explicit bounds the symbol must lie between 0 and the limit for the digits, 0xFFFF
    // for four. Passing kNoSymbols as the bank skips the lookup, so the parse then fails.
    ParseValue(Base::SymbolOnly, index, defaultText, digits, std::nullopt, std::nullopt, symbolBank);
}

void ConsoleArgs::ParseHexBank(int index, std::optional<std::string_view> defaultText, int digits,
                               std::optional<int32_t> low, std::optional<int32_t> high) {
    ParseBank(Base::Hex, index, defaultText, digits, low, high);
}

void ConsoleArgs::ParseOctBank(int index, std::optional<std::string_view> defaultText, int digits,
                               std::optional<int32_t> low, std::optional<int32_t> high) {
    ParseBank(Base::Oct, index, defaultText, digits, low, high);
}

// Record 0 counts too, so the command word must itself have been parsed successfully. An index
// beyond the last record is cut off at 20, and bank results play no part.
bool ConsoleArgs::AllValuesValid(int lastIndex) const {
    for (int i = 0; i <= lastIndex && i < kConsoleArgCount; ++i)
        if (!(*this)[i].ValueOk) return false;
    return true;
}

}  // namespace navo
