#include "terminals/crt_ability_interpreter.h"

#include <algorithm>
#include <string_view>

#include "terminals/crt_abilities.h"

namespace navo {

namespace {

// A coordinate byte modulo the screen size (the size is at least 1 once loaded).
int16_t Wrap(int value, int size) { return static_cast<int16_t>(size > 0 ? value % size : 0); }

// A coordinate byte biased by 32; below 32 gives 0.
int16_t Biased(uint8_t b, int size) { return b < 32 ? 0 : Wrap(b - 32, size); }

// One more digit of a custom goto coordinate, most significant first; a byte that is not
// a digit of the coding counts as 0.
int32_t AddDigit(int32_t value, uint8_t b, int16_t valueType) {
    switch (valueType) {
        case 1: return value * 10 + (b >= '0' && b <= '9' ? b - '0' : 0);
        case 2: {
            int d = 0;
            if (b >= '0' && b <= '9') d = b - '0';
            else if (b >= 'A' && b <= 'F') d = b - 'A' + 10;
            else if (b >= 'a' && b <= 'f') d = b - 'a' + 10;
            return value * 16 + d;
        }
        case 3: return value * 8 + (b >= '0' && b <= '7' ? b - '0' : 0);
        default: return value * 256 + b;
    }
}

bool In(std::string_view set, uint8_t c) { return set.find(static_cast<char>(c)) != std::string_view::npos; }

}  // namespace

void CrtAbilityInterpreter::Display(uint8_t c) {
    if (EscapeMode || c < 0x20) return;
    if (def_.InsertMode) screen_.InsertChars(1);
    screen_.PutCharAtCursor(c);
    screen_.CursorRight();
}

void CrtAbilityInterpreter::CustomGoto(uint8_t b, int32_t entryCount) {
    const int g = def_.GotoSize, s = def_.GotoSizeXY;
    if (entryCount == 0) {
        SequenceCount = g;
        GotoX = GotoY = 0;
    }
    const int p = g - SequenceCount;
    auto collect = [&](int offset, int32_t& value) {
        if (p == offset && s >= 1) {
            value = AddDigit(value, b, def_.GotoValueType);
        } else if (def_.GotoValueType != 0 && ((p == offset + 1 && s >= 2) || (p == offset + 2 && s == 3))) {
            value = AddDigit(value, b, def_.GotoValueType);
        }
    };
    collect(def_.GotoOffsetY, GotoY);
    collect(def_.GotoOffsetX, GotoX);
    if (entryCount == 1) {
        screen_.CursorColumn = GotoX >= def_.GotoValueOffsetX ? Wrap(GotoX - def_.GotoValueOffsetX, def_.Columns) : 0;
        screen_.CursorLine = GotoY >= def_.GotoValueOffsetY ? Wrap(GotoY - def_.GotoValueOffsetY, def_.Lines) : 0;
    }
}

void CrtAbilityInterpreter::AttributeCharacter(uint8_t c) {
    CrtScreen& s = screen_;
    if (c == '@') {
        s.AllAttributeFlagsOff();
        def_.TextColorIndex = 7;
        def_.BackColorIndex = 0;
        return;
    }
    if (In("ACQSacq5", c)) s.TextHI = true;
    if (In("`abcpqrs", c)) s.Underline = true;
    if (In("BCRSbcrs67", c)) s.Bold = true;
    if (In("PQRSpqrs4567", c)) s.Inverse = true;
    if (In("$4567", c)) def_.TextColorIndex = def_.BackColorIndex;
}

void CrtAbilityInterpreter::Byte(uint8_t b) {
    if (def_.Ascii) b &= 0x7F;
    if (SequenceByte == 0) SequenceByte = b;
    const int code = (EscapeMode ? def_.ECC[SequenceByte] : def_.SCC[SequenceByte]) & 0xFF;
    const int32_t entry = SequenceCount;
    bool single = true;  // a one-byte ability: SequenceCount = 1
    CrtScreen& s = screen_;
    // A sequence of n bytes: the count is set on the selecting byte only.
    auto sequence = [&](int n) {
        single = false;
        if (entry == 0) SequenceCount = n;
    };

    using A = CrtAbility;
    switch (static_cast<A>(code)) {
        case A::Bell: hooks_.Beep(); break;
        case A::BackSpace: s.CursorLeft(); break;
        case A::Tab: s.NextTabStop(!def_.NoWrap, def_.ScrollLock); break;
        case A::LF:
            if (def_.AutoCR) s.CursorColumn = 0;
            s.CursorDown();
            break;
        case A::CR:
            s.CursorColumn = 0;
            if (def_.AutoLF) s.CursorDown();
            break;
        case A::CRLF:
            s.CursorColumn = 0;
            s.CursorDown();
            break;
        case A::ESC: EscapeMode = true; break;
        case A::HomeCursor: s.Home(); break;
        case A::ClearScreen: s.ClearScreen(); break;
        case A::ClearEOS: s.ClearToEndOfScreen(); break;
        case A::ClearEOSnext: s.ClearBelowAndDown(); break;
        case A::ClearEOScurrent: s.ClearFromLine(); break;
        case A::ClearLine: s.ClearLine(); break;
        case A::ClearEOL: s.ClearToEndOfLine(); break;
        case A::InsertLineAboveScrollDown: s.InsertLineAbove(); break;
        case A::InsertLineBelowScrollUp: s.InsertLineBelow(); break;
        case A::InsertCharRight: s.InsertChars(1); break;
        case A::InsertCharLeft: s.InsertCharsAdvance(1); break;
        case A::DeleteLineScrollUp: s.DeleteLine(); break;
        case A::DeleteLineScrollDown: s.DeleteLineScrollDown(); break;
        case A::EraseCharRight: s.EraseChars(1); break;
        case A::EraseCharLeft: s.EraseCharsLeft(1); break;
        case A::CursorUp: s.CursorUp(); break;
        case A::CursorUpScroll: s.CursorUpScroll(); break;
        case A::CursorUpNoScroll: s.CursorUpNoScroll(); break;
        case A::CursorDown: s.CursorDown(); break;
        case A::CursorDownScroll: s.CursorDownScroll(); break;
        case A::CursorDownNoScroll: s.CursorDownNoScroll(); break;
        case A::CursorLeft: s.CursorLeft(); break;
        case A::CursorLeftWrap: s.CursorLeftWrap(); break;
        case A::CursorLeftNoWrap: s.CursorLeftNoWrap(); break;
        case A::CursorRight: s.CursorRight(); break;
        case A::CursorRightWrap: s.CursorRightWrap(); break;
        case A::CursorRightNoWrap: s.CursorRightNoWrap(); break;
        case A::ScrollUp: s.ScrollUp(); break;
        case A::ScrollDown: s.ScrollDown(); break;
        case A::ScrollLock: def_.ScrollLock = true; break;
        case A::ScrollUnLock: def_.ScrollLock = false; break;
        case A::ScrollLockToggle: def_.ScrollLock = !def_.ScrollLock; break;
        case A::WrapOff: def_.NoWrap = true; break;
        case A::WrapOn: def_.NoWrap = false; break;
        case A::WrapToggle: def_.NoWrap = !def_.NoWrap; break;
        case A::GotoXYbinary:
            sequence(3);
            if (entry == 2) s.CursorColumn = Wrap(b, def_.Columns);
            if (entry == 1) s.CursorLine = Wrap(b, def_.Lines);
            break;
        case A::GotoCustom:
            single = false;
            CustomGoto(b, entry);
            break;
        case A::GotoXYbinaryPlus32:
            sequence(3);
            if (entry == 2) s.CursorColumn = Biased(b, def_.Columns);
            if (entry == 1) s.CursorLine = Biased(b, def_.Lines);
            break;
        case A::GotoYXbinary:
            sequence(3);
            if (entry == 2) s.CursorLine = Wrap(b, def_.Lines);
            if (entry == 1) s.CursorColumn = Wrap(b, def_.Columns);
            break;
        case A::GotoYXbinaryPlus32:
            sequence(3);
            if (entry == 2) s.CursorLine = Biased(b, def_.Lines);
            if (entry == 1) s.CursorColumn = Biased(b, def_.Columns);
            break;
        case A::Size80x24: s.ResizeScreen(80, 24); break;
        case A::Size80x25: s.ResizeScreen(80, 25); break;
        case A::SetTextHI: s.TextHI = true; break;
        case A::SetTextLO: s.TextHI = false; break;
        case A::SetBackHI: s.BackHI = true; break;
        case A::SetBackLO: s.BackHI = false; break;
        case A::DelCharRight: s.DeleteChar(); break;
        case A::DelCharLeft: s.DeleteCharLeft(); break;
        case A::SaveLine: s.SavedLine = s.CursorLine; break;
        case A::SaveColumn: s.SavedColumn = s.CursorColumn; break;
        case A::SavePosition:
            s.SavedLine = s.CursorLine;
            s.SavedColumn = s.CursorColumn;
            break;
        case A::RestoreLine: s.RestoreSavedLine(); break;
        case A::RestoreColumn: s.RestoreSavedColumn(); break;
        case A::RestorePosition:
            s.RestoreSavedLine();
            s.RestoreSavedColumn();
            break;
        case A::InverseOn: s.Inverse = true; break;
        case A::InverseOff: s.Inverse = false; break;
        case A::InverseToggle: s.Inverse = !s.Inverse; break;
        case A::StrikeOn: s.Strike = true; break;
        case A::StrikeOff: s.Strike = false; break;
        case A::StrikeToggle: s.Strike = !s.Strike; break;
        case A::UnderLineOn: s.Underline = true; break;
        case A::UnderLineOff: s.Underline = false; break;
        case A::UnderLineToggle: s.Underline = !s.Underline; break;
        case A::BoldOn: s.Bold = true; break;
        case A::BoldOff: s.Bold = false; break;
        case A::BoldToggle: s.Bold = !s.Bold; break;
        case A::ItalicOn: s.Italic = true; break;
        case A::ItalicOff: s.Italic = false; break;
        case A::ItalicToggle: s.Italic = !s.Italic; break;
        case A::InsertON:
            def_.InsertMode = true;
            hooks_.SetInsertItemVisible(true);
            break;
        case A::InsertOFF:
            def_.InsertMode = false;
            hooks_.SetInsertItemVisible(false);
            break;
        case A::SubstituteBlank: Display(0x20); break;
        case A::TabNoWrap: s.NextTabStop(false, false); break;
        case A::TabWrap: s.NextTabStop(true, false); break;
        case A::TabFillNoWrap: s.TabFill(0x20); break;
        case A::TabWrapScreen: s.NextTabStop(true, true); break;
        case A::Cromemco3200Attr:
            sequence(2);
            if (entry == 1) AttributeCharacter(b);
            break;
        case A::SetTabCurrentPos: s.SetTabStop(-1, -1); break;
        case A::ClrTabCurrentPos: s.ClearTabStop(-1, -1); break;
        case A::BackTabNoWrap: s.PrevTabStop(false, false); break;
        case A::BackTabWrap: s.PrevTabStop(true, false); break;
        case A::BackTabWrapScreen: s.PrevTabStop(true, true); break;
        default:
            if (code >= static_cast<int>(A::TextColorBlack) && code <= static_cast<int>(A::TextColorWhite)) {
                def_.TextColorIndex = code - static_cast<int>(A::TextColorBlack);
            } else if (code >= static_cast<int>(A::BackColorBlack) && code <= static_cast<int>(A::BackColorWhite)) {
                def_.BackColorIndex = code - static_cast<int>(A::BackColorBlack);
            } else if (code >= static_cast<int>(A::Dump2) && code <= static_cast<int>(A::Dump8)) {
                sequence(code - 58);  // the selecting byte and 1 to 7 more are swallowed
            } else if (code == static_cast<int>(A::Null) || code >= kCrtAbilityCount) {
                Display(b);
            }
            // Dump1 and the codes without a name swallow the byte.
            break;
    }

    if (single) SequenceCount = 1;
    // A count that falls to 0 or below ends the sequence; a custom goto layout of fewer
    // than one byte cannot hold later output back.
    if (--SequenceCount <= 0) {
        if (code != static_cast<int>(A::ESC)) EscapeMode = false;
        SequenceByte = 0;
        SequenceCount = 0;
    }
    screen_.UpdateCursor();
}

}  // namespace navo
