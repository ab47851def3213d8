/*
 * Supplies default stub numbers and reset values, sorts dialog text into field states, and checks
 * filled structures number by number. The text rules judge one box at a time. The structure checks
 * walk a whole structure, stop at the first bad value and return its description, or an empty
 * string when all pass. Both paths hold the AckMode limits and the limit on a chained vector, so a
 * changed limit has to be changed in both.
 */
#include "ioconfig/interrupt_fields.h"

#include <cctype>

#include "core/util/number_format.h"
#include "core/util/number_parse.h"

namespace navo {

namespace {

std::string_view Trim(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

bool IsNoneText(std::string_view text) {
    // Spaces are not trimmed here, so the text has to match one of the two spellings exactly apart
    // from letter case.
    std::string upper;
    for (char c : text) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "N/A" || upper == "NA";
}

// Both bounds are inclusive. Empty text is told apart from a bad number before any parsing.
FieldState NumberState(std::string_view text, int32_t low, int32_t high) {
    if (text.empty()) return FieldState::Empty;
    const int32_t v = ParseNumberText(text);
    return v >= low && v <= high ? FieldState::Valid : FieldState::Invalid;
}

}  // namespace

InterruptWiring DefaultInterruptWiring() {
    InterruptWiring w;
    for (int n = 0; n < kDeviceCount; ++n) {
        w.Rx[n] = DefaultRxStub(n);
        w.Tx[n] = DefaultTxStub(n);
    }
    for (int n = 0; n < kTsTimerCount; ++n) w.Timer[n] = DefaultTsTimerStub(n);
    return w;
}

StubResetValues DefaultStubResetValues() {
    StubResetValues r;
    r.AckMode.fill(AckNormal);
    r.Vector.fill(0xFF);
    // Stub 0 is set after the fills, which would otherwise overwrite it.
    r.AckMode[0] = AckDuringIntAck;
    r.Vector[0] = 0x66;
    return r;
}

std::string StubText(int stub) { return stub == -1 ? std::string("N/A") : HexByte0x(stub); }

FieldState StubFieldState(std::string_view text) { return NumberState(text, 0, kInterruptStubCount - 1); }

FieldState StubOrNoneFieldState(std::string_view text) {
    return IsNoneText(text) ? FieldState::NotApplicable : StubFieldState(text);
}

FieldState AckModeFieldState(int stub, std::string_view text) {
    return NumberState(text, 0, stub == 0 ? AckDuringIntAck : AckChainedEnabled);
}

// The limit depends on the neighbouring AckMode box. With a chained mode "3F" (63) is valid and
// "40" (64) is not; with any other number there, even one that is itself out of range, the whole
// byte up to FFh is allowed.
FieldState VectorFieldState(std::string_view text, std::string_view ackModeText) {
    if (text.empty()) return FieldState::Empty;
    if (!IsHexText(text, 2)) return FieldState::Invalid;
    const int32_t ack = ParseNumberText(ackModeText);
    const int32_t high = ack == AckChained || ack == AckChainedEnabled ? kInterruptStubCount - 1 : 0xFF;
    const auto v = static_cast<int32_t>(HexTextToValue(Trim(text), 2));
    return v >= 0 && v <= high ? FieldState::Valid : FieldState::Invalid;
}

int16_t StubBoxValue(std::string_view text) {
    const int32_t v = ParseNumberText(text);
    // The range test comes before the narrowing, so 40000 gives -1 and not a wrapped number. It
    // does not apply the stub limit: 100 comes back as 100.
    return v >= -1 && v <= 32767 ? static_cast<int16_t>(v) : int16_t{-1};
}

std::string CheckInterruptWiring(const InterruptWiring& w) {
    auto bad = [](int stub, bool noneAllowed) { return !(IsValidStub(stub) || (noneAllowed && stub == -1)); };
    for (int n = 0; n < kDeviceCount; ++n) {
        if (bad(w.Rx[n], false)) return "device " + std::to_string(n) + " RX stub " + std::to_string(w.Rx[n]);
        if (bad(w.Tx[n], false)) return "device " + std::to_string(n) + " TX stub " + std::to_string(w.Tx[n]);
    }
    for (int n = 0; n < kTsTimerCount; ++n)
        if (bad(w.Timer[n], false)) return "timer " + std::to_string(n) + " stub " + std::to_string(w.Timer[n]);
    // The flag marks the sources that may have no stub; for the others -1 is reported like any
    // other bad number.
    const struct { const char* Name; int16_t Stub; bool None; } others[] = {
        {"WD179x", w.WD, false},         {"NMI", w.Nmi, false},           {"NDI", w.Ndi, false},
        {"TUART SensA", w.SensA, false}, {"TUART SensB", w.SensB, false}, {"Intel FDC 0", w.IntelFDC0, true},
        {"Intel FDC 1", w.IntelFDC1, true},
    };
    for (const auto& o : others)
        if (bad(o.Stub, o.None)) return std::string(o.Name) + " stub " + std::to_string(o.Stub);
    return {};
}

std::string CheckStubResetValues(const StubResetValues& r) {
    for (int s = 0; s < kInterruptStubCount; ++s) {
        const int ack = r.AckMode[s];
        if (ack < 0 || ack > (s == 0 ? AckDuringIntAck : AckChainedEnabled))
            return "stub " + std::to_string(s) + " AckMode " + std::to_string(ack);
        // The vector counts as a stub number only in the chained modes. In other modes any stored
        // value passes, even 300.
        if ((ack == AckChained || ack == AckChainedEnabled) && !IsValidStub(r.Vector[s]))
            return "stub " + std::to_string(s) + " chains to " + std::to_string(r.Vector[s]);
    }
    return {};
}

}  // namespace navo
