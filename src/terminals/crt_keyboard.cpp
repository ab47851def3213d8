/*
 * Turns key, character and paste events into bytes for the guest and reports through SetStatus
 * whether one is waiting. KeyDown must run before KeyPress: it fills Pending from the definition's
 * key strings, stores Enter in KeyByte, or leaves the key to KeyPress along with CtrlLetter.
 * InputByte drains Pending before it falls back on KeyByte.
 */
#include "terminals/crt_keyboard.h"

#include "iobus/console_window_common.h"
#include "iobus/device_record.h"

namespace navo {

namespace {

// The key string a key event chooses, or null for a key without a table entry.
std::string* KeyEntry(CrtDefinition& d, int keyCode, int shift) {
    // Three modifier bits keep the index within 0-7; Shift with Ctrl is 3.
    const int m = shift & 7;
    if (keyCode >= kKeyF1 && keyCode <= kKeyF12) return &d.FunctionKeys[keyCode - kKeyF1][m];
    if (keyCode >= kKeyPageUp && keyCode <= kKeyDown) return &d.NavigateKeys[keyCode - kKeyPageUp][m];
    if (keyCode == kKeyInsert || keyCode == kKeyDelete) return &d.EditKeys[keyCode - kKeyInsert][m];
    // These two key codes, 8 and 9, are themselves the row numbers, following rows 0-7 of codes
    // 33-40.
    if (keyCode == kKeyBackspace || keyCode == kKeyTab) return &d.NavigateKeys[keyCode][m];
    return nullptr;
}

}  // namespace

void CrtKeyboard::KeyDown(int& keyCode, int shift) {
    if (const std::string* entry = KeyEntry(def_, keyCode, shift)) {
        Pending.Replace(*entry);
        keyCode = 0;
        if (!Pending.Empty()) {
            hooks_.SetStatus(StatusRxFull);
        } else {
            // An empty key string still consumes the key and drops the older pending text.
            hooks_.Beep();
        }
    } else {
        ClearPending();  // any other key ends a key string or paste still being read
    }
    if (keyCode == kKeyEnter) {
        KeyByte = 13;
        hooks_.SetStatus(StatusRxFull);
        keyCode = 0;
    }
    CtrlLetter = keyCode >= kKeyA && keyCode <= kKeyZ && shift == kModCtrl ? static_cast<int16_t>(keyCode) : -1;
}

void CrtKeyboard::KeyPress(int& keyAscii) {
    // Ctrl+C arrives as 67 and becomes 3.
    if (CtrlLetter != -1) keyAscii = CtrlLetter - 64;
    KeyByte = static_cast<int16_t>(keyAscii);
    keyAscii = 0;
    hooks_.SetStatus(StatusRxFull);
}

void CrtKeyboard::Paste(std::string_view bytes) {
    if (Pending.Paste(bytes)) hooks_.SetStatus(StatusRxFull);
}

void CrtKeyboard::ReplacePending(std::string text) {
    Pending.Replace(std::move(text));
    hooks_.SetStatus(StatusRxFull);
}

uint8_t CrtKeyboard::InputByte() {
    // KeyByte is not cleared, so reading again with nothing pending repeats it.
    const uint8_t code = Pending.Empty() ? static_cast<uint8_t>(KeyByte & 0xFF) : Pending.Take();
    hooks_.SetStatus(Pending.Empty() ? StatusRxEmpty : StatusRxFull);
    return ApplyParity(code, def_.Ascii, def_.Parity);
}

}  // namespace navo
