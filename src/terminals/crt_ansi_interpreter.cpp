/*
 * A state machine fed one byte at a time. Byte tracks the lead-in and passes parameter bytes to
 * Collect, which fills AnsiParams until a final byte makes Execute act on the shared screen and
 * definition. Bytes outside a sequence go to the abilities interpreter, which works on the same
 * screen. AnsiState after a byte is handled decides whether that byte is also passed on, so each
 * helper that changes it affects the output.
 */
#include "terminals/crt_ansi_interpreter.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace navo {

namespace {

constexpr uint8_t kEsc = 0x1B;

// ANSI colour numbers 0-7 (black, red, green, yellow, blue, magenta, cyan, white) onto
// the palette's order.
constexpr std::array<int, 8> kAnsiColourIndex = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int AnsiNumber(const std::string& parameter) {
    std::size_t i = 0;
    // Collect takes an unquoted sign as a final byte, so from there a sign arrives only in quoted
    // text.
    if (i < parameter.size() && (parameter[i] == '+' || parameter[i] == '-')) ++i;
    if (i == parameter.size()) return 0;
    int value = 0;
    for (; i < parameter.size(); ++i) {
        const char c = parameter[i];
        if (c < '0' || c > '9') return 0;
        // Clamping at each digit keeps the product small (at most 99999), so a long run of digits
        // cannot overflow.
        value = std::min(value * 10 + (c - '0'), kAnsiNumberLimit);
    }
    return value;
}

void CrtAnsiInterpreter::ResetAnsiParser() {
    AnsiState = AnsiSubState = AnsiCharCount = AnsiParamIndex = 0;
    for (std::string& p : AnsiParams) p.clear();
}

void CrtAnsiInterpreter::Byte(uint8_t b) {
    switch (AnsiState) {
        case 0:
            if (b == kEsc) AnsiState = 1;
            break;
        case 1:
            if (b == '[') {
                AnsiState = 2;
            } else {
                // The ESC was held back when it arrived. It is delivered now, and state 0 lets the
                // test below pass b on after it, so both arrive in order.
                abilities_.Byte(kEsc);
                AnsiState = 0;
            }
            break;
        case 2:
            if (b == '=') {
                AnsiState = 4;
            } else if (b == '?') {
                AnsiState = 6;
            } else {
                // This byte may already be the final one, as in ESC [ H, so it must be collected
                // at once.
                AnsiState = 3;
                Collect(b);
            }
            break;
        case 3:
        case 4:
        case 6: Collect(b); break;
        default: break;
    }
    // Also true when the byte just abandoned a sequence: the reset gives state 0 and that byte is
    // treated as ordinary output.
    if (AnsiState <= 0) abilities_.Byte(b);
    if (AnsiState == 5) AnsiState = 0;
}

void CrtAnsiInterpreter::Append(uint8_t b) {
    AnsiParams[AnsiParamIndex].push_back(static_cast<char>(b));
    // The count runs over all parameters of the sequence, not one: 64 characters are kept and the
    // 65th abandons it.
    if (AnsiCharCount < 64) {
        ++AnsiCharCount;
    } else {
        ResetAnsiParser();  // too long: abandoned
    }
}

void CrtAnsiInterpreter::NextParameter() {
    AnsiSubState = 0;
    // Index 32 is the last of the 33 strings, so the 33rd separator abandons the sequence.
    if (AnsiParamIndex < 32) {
        ++AnsiParamIndex;
    } else {
        ResetAnsiParser();
    }
}

void CrtAnsiInterpreter::Collect(uint8_t b) {
    // 0 is a digit, 1 a quote, 2 a semicolon and 3 anything else. Class 3 ends the sequence except
    // inside quotes, where it is text.
    const int cls = b >= '0' && b <= '9' ? 0 : b == '"' ? 1 : b == ';' ? 2 : 3;
    auto execute = [&] {
        Execute(b);
        // Execute has reset the state to 0. Setting 5 afterwards stops Byte from passing the final
        // byte on as text; Byte then returns to 0.
        AnsiState = 5;
        AnsiSubState = 0;
    };
    switch (AnsiSubState) {
        case 0:
            if (cls == 0) {
                Append(b);
                // Append may have reset the parser; a sub-state set after that would leak into the
                // next sequence.
                if (AnsiState != 0) AnsiSubState = 1;
            } else if (cls == 1) {
                AnsiSubState = 2;
            } else if (cls == 2) {
                NextParameter();
            } else {
                execute();
            }
            break;
        case 1:
            if (cls == 0) Append(b);
            else if (cls == 1) ResetAnsiParser();
            else if (cls == 2) NextParameter();
            else execute();
            break;
        case 2:
            if (cls == 1) {
                AnsiSubState = 4;
            } else {
                Append(b);
                if (AnsiState != 0) AnsiSubState = 3;
            }
            break;
        case 3:
            if (cls == 1) AnsiSubState = 4;
            else Append(b);
            break;
        default:  // 4, after a closing quote
            if (cls == 0 || cls == 1) ResetAnsiParser();
            else if (cls == 2) NextParameter();
            else execute();
            break;
    }
}

void CrtAnsiInterpreter::SelectGraphicRendition() {
    CrtScreen& s = screen_;
    for (const std::string& p : AnsiParams) {
        // Parameters that were not sent are empty strings. Without this test they would count as 0
        // and undo the attributes just set.
        if (p.empty()) continue;
        const int v = AnsiNumber(p);
        if (v == 0) {
            s.TextHI = s.BackHI = s.Inverse = s.Bold = s.Strike = s.Underline = s.Italic = false;
            def_.TextColorIndex = 7;
            def_.BackColorIndex = 0;
        } else if (v == 1) {
            s.TextHI = true;
        } else if (v == 4) {
            s.Underline = true;
        } else if (v == 5) {
            s.Bold = true;
        } else if (v == 7) {
            s.Inverse = true;
        } else if (v == 8) {
            def_.TextColorIndex = def_.BackColorIndex;
        } else if (v >= 30 && v <= 37) {
            // 31 selects table entry 1, which is palette index 4, the red of the ANSI scheme.
            def_.TextColorIndex = kAnsiColourIndex[v - 30];
        } else if (v >= 40 && v <= 47) {
            def_.BackColorIndex = kAnsiColourIndex[v - 40];
        }
    }
}

void CrtAnsiInterpreter::Execute(uint8_t final) {
    const int p0 = AnsiNumber(AnsiParams[0]), p1 = AnsiNumber(AnsiParams[1]);
    const bool empty0 = AnsiParams[0].empty();
    CrtScreen& s = screen_;
    if (AnsiState == 4 || AnsiState == 6) {
        if (final == 'h' && p0 == 7) def_.NoWrap = false;
        if (final == 'l' && p0 == 7) def_.NoWrap = true;
    } else if (AnsiState == 3) {
        // An absent count means 1, while an explicit 0 stays 0.
        const int n = empty0 ? 1 : p0;
        const int last = s.LastLine(), lastColumn = s.LastColumn();
        // Repeated screen work is bounded by the screen's size.
        auto times = [&](int limit, auto step) {
            for (int i = 0, k = std::min(n, limit); i < k; ++i) step();
        };
        switch (final) {
            case 'A': s.CursorLine = static_cast<int16_t>(std::max(0, s.CursorLine - n)); break;
            case 'B': s.CursorLine = static_cast<int16_t>(std::min(last, s.CursorLine + n)); break;
            case 'C': s.CursorColumn = static_cast<int16_t>(std::min(lastColumn, s.CursorColumn + n)); break;
            case 'D': s.CursorColumn = static_cast<int16_t>(std::max(0, s.CursorColumn - n)); break;
            case 'H':
            case 'f': {
                // Positions arrive counted from 1. An absent or zero value gives -1 and goes to
                // the first column or line; one beyond the screen leaves that coordinate alone, so
                // 99;5 on 24 lines changes only the column, to 4.
                const int column = p1 - 1, line = p0 - 1;
                if (column < 0) s.CursorColumn = 0;
                else if (column <= lastColumn) s.CursorColumn = static_cast<int16_t>(column);
                if (line < 0) s.CursorLine = 0;
                else if (line <= last) s.CursorLine = static_cast<int16_t>(line);
                break;
            }
            case 'J':
                if (p0 == 2) s.ClearScreen();
                if (empty0 || p0 == 0) s.ClearToEndOfScreen();
                break;
            case 'K': s.ClearToEndOfLine(); break;
            case 'L': times(def_.Lines, [&] { s.InsertLineAbove(); }); break;
            case 'M': times(def_.Lines, [&] { s.DeleteLine(); }); break;
            case 'P': times(def_.Columns, [&] { s.DeleteChar(); }); break;
            case '@': s.InsertChars(n); break;
            case 'X': s.EraseChars(n); break;
            case 'm': SelectGraphicRendition(); break;
            case 'n':
                if (empty0 || p0 == 6) {
                    char report[32];
                    std::snprintf(report, sizeof report, "\x1B[%02d;%02dR", s.CursorLine + 1, s.CursorColumn + 1);
                    keyboard_.ReplacePending(report);
                }
                break;
            case 's':
                s.SavedLine = s.CursorLine;
                s.SavedColumn = s.CursorColumn;
                break;
            case 'u':
                s.RestoreSavedLine();
                s.RestoreSavedColumn();
                break;
            case 'p':
                if (std::string* key = KeyOfPcCode(def_, p0, p1)) *key = AnsiParams[2];
                break;
            default: break;
        }
    }
    s.UpdateCursor();
    // Must come last, since the cases above still read AnsiParams. It also runs for unknown final
    // bytes, which are thereby swallowed.
    ResetAnsiParser();
}

}  // namespace navo
