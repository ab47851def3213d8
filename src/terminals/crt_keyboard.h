// What the user types or pastes into a CRT window, as the guest reads it: one pending
// text (a key string, a paste or a device report), consumed from its start, and one key
// byte for typed characters. Each change raises or drops the device's receive request.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terminals/crt_definition.h"
#include "terminals/crt_hooks.h"
#include "terminals/pending_input.h"

namespace navo {

// Key codes of the key event (the window system's virtual key numbers).
inline constexpr int kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyShift = 16, kKeyCtrl = 17,
                     kKeyAlt = 18, kKeyPageUp = 33, kKeyDown = 40, kKeyInsert = 45, kKeyDelete = 46,
                     kKeyA = 65, kKeyZ = 90, kKeyF1 = 112, kKeyF12 = 123;

class CrtKeyboard {
public:
    CrtKeyboard(CrtDefinition& def, CrtHooks& hooks) : def_(def), hooks_(hooks) {}

    int16_t KeyByte = 0;
    int16_t CtrlLetter = -1;
    PendingInput Pending;  // the key string, paste or device report being read

    // The key event: keyCode set to 0 when the key is consumed. shift is the modifier
    // index (1 Shift, 2 Ctrl, 4 Alt).
    void KeyDown(int& keyCode, int shift);
    // The character event; keyAscii set to 0 (consumed).
    void KeyPress(int& keyAscii);
    // Paste as Input: the bytes, each line end made one CR, replace the pending text
    // (PendingInput::Paste); an empty paste changes nothing.
    void Paste(std::string_view bytes);
    // A device report replaces the pending text as if typed.
    void ReplacePending(std::string text);
    void ClearPending() { Pending.Clear(); }
    // The guest's read of the data register.
    uint8_t InputByte();

private:
    CrtDefinition& def_;
    CrtHooks& hooks_;
};

}  // namespace navo
