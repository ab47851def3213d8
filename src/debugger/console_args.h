// The words of one console command line and what the parsers made of them. Record 0 is
// the command word, records 1 to 20 its arguments; a word "value/bank" keeps the parts
// before and after its first "/" apart. The parsers never fail: they only set the flags
// of the record they read, and each command reports what failed in its own words.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace navo {

class SymbolTable;

struct ConsoleArgument {
    std::string ValueText;
    std::string BankText;
    // The number a parser last read, stored before its bounds are checked.
    std::optional<int32_t> Value;
    std::optional<int32_t> Bank;
    bool ValueOk = false;
    bool BankOk = false;
    // Some parse of this record succeeded since the line was split.
    bool AnyOk = false;
};

inline constexpr int kConsoleArgCount = 21;
// A parse without a symbol lookup; a lookup in every bank.
inline constexpr uint8_t kNoSymbols = 254;
inline constexpr uint8_t kAnySymbolBank = 255;

// The upper bound a parse of `digits` digits implies: hexadecimal, octal, decimal.
int32_t HexDigitsHigh(int digits);
int32_t OctDigitsHigh(int digits);
int32_t DecDigitsHigh(int digits);

class ConsoleArgs {
public:
    explicit ConsoleArgs(const SymbolTable& symbols) : symbols_(symbols) {}

    // Clears every record, then splits the line (tabs already blanks, runs of blanks
    // collapsed) into at most 21 words, the 21st holding the rest of the line. ArgCount
    // is the number of words after the command word, -1 for an empty line.
    void Split(std::string_view commandLine);

    ConsoleArgument& operator[](int index) { return records_[static_cast<std::size_t>(index)]; }
    const ConsoleArgument& operator[](int index) const { return records_[static_cast<std::size_t>(index)]; }
    int ArgCount = -1;

    // Value parsers: the default replaces an empty text; `symbolBank` kNoSymbols reads no
    // symbol, any other bank (255 any) tries a symbol name before the digits. A missing
    // high bound follows from the digits.
    void ParseHexValue(int index, std::optional<std::string_view> defaultText, int digits,
                       std::optional<int32_t> low = std::nullopt, std::optional<int32_t> high = std::nullopt,
                       uint8_t symbolBank = kNoSymbols);
    void ParseOctValue(int index, std::optional<std::string_view> defaultText, int digits,
                       std::optional<int32_t> low = std::nullopt, std::optional<int32_t> high = std::nullopt,
                       uint8_t symbolBank = kNoSymbols);
    void ParseDecValue(int index, std::optional<std::string_view> defaultText, int digits,
                       std::optional<int32_t> low = std::nullopt, std::optional<int32_t> high = std::nullopt,
                       uint8_t symbolBank = kNoSymbols);
    // Only a symbol name of the bank (255 any) is accepted.
    void ParseSymbolValue(int index, std::optional<std::string_view> defaultText, int digits,
                          uint8_t symbolBank = kAnySymbolBank);
    void ParseHexBank(int index, std::optional<std::string_view> defaultText, int digits,
                      std::optional<int32_t> low = std::nullopt, std::optional<int32_t> high = std::nullopt);
    void ParseOctBank(int index, std::optional<std::string_view> defaultText, int digits,
                      std::optional<int32_t> low = std::nullopt, std::optional<int32_t> high = std::nullopt);

    // True when every record 0 to lastIndex has its ValueOk (BankOk) set; true for a
    // negative index.
    bool AllValuesValid(int lastIndex) const;

    // The value of a record whose parse succeeded (0 otherwise).
    int32_t ValueOf(int index) const { return (*this)[index].Value.value_or(0); }
    int32_t BankOf(int index) const { return (*this)[index].Bank.value_or(0); }

private:
    enum class Base { Hex, Oct, Dec, SymbolOnly };
    void ParseValue(Base base, int index, std::optional<std::string_view> defaultText, int digits,
                    std::optional<int32_t> low, std::optional<int32_t> high, uint8_t symbolBank);
    void ParseBank(Base base, int index, std::optional<std::string_view> defaultText, int digits,
                   std::optional<int32_t> low, std::optional<int32_t> high);

    const SymbolTable& symbols_;
    std::array<ConsoleArgument, kConsoleArgCount> records_;
};

}  // namespace navo
