/*
 * Translates a Qt key press into what the console's key tables work with: a virtual key number, a
 * modifier index and the byte it types. The functions read just the event and keep no state.
 * Shift+Tab, which Qt reports as a key of its own, is treated alike in all three: number 9, Shift
 * set, character 9.
 */
#include "terminals/ui/key_mapping.h"

#include <QKeyEvent>
#include <array>

#include "core/util/ui/typed_keys.h"
#include "terminals/char_table.h"

namespace navo {

namespace {

struct KeyNumber {
    int Key;  // Qt::Key
    int Number;
};

// Several Qt keys may share a number: Return and the keypad's Enter both give 13.
constexpr std::array<KeyNumber, 22> kKeyNumbers = {{
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},      {Qt::Key_Backtab, 9},   {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},    {Qt::Key_Shift, 16},   {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},
    {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},   {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},      {Qt::Key_Home, 36},    {Qt::Key_Left, 37},     {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},    {Qt::Key_Down, 40},    {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
    {Qt::Key_CapsLock, 20}, {Qt::Key_Meta, 91},
}};

// Keys that count as typing nothing even if their event carries text.
bool NeverACharacter(int key) {
    if ((key >= Qt::Key_F1 && key <= Qt::Key_F35) || IsModifierKey(key)) return true;
    switch (key) {
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_End: case Qt::Key_Home:
        case Qt::Key_Left: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
        case Qt::Key_Insert: case Qt::Key_Delete:
            return true;
        default: return false;
    }
}

}  // namespace

int VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // F1 is 112 and F12 is 112 + 11 = 123. For letters and digits Qt's code already is the number:
    // A is 65 with or without Shift.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
    for (const KeyNumber& k : kKeyNumbers)
        if (k.Key == key) return k.Number;
    // 0 means the key has no number here.
    return 0;
}

int ModifierIndexOf(const QKeyEvent& event) {
    // Ctrl+Alt gives 2 + 4 = 6; the keypad and Meta flags are ignored.
    const Qt::KeyboardModifiers m = event.modifiers();
    // Backtab is Tab with Shift, whatever the window system reports.
    return ((m & Qt::ShiftModifier) || event.key() == Qt::Key_Backtab ? 1 : 0) +
           (m & Qt::ControlModifier ? 2 : 0) + (m & Qt::AltModifier ? 4 : 0);
}

int CharacterOf(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Backtab) return 9;
    // -1 says that no character was typed, which differs from a character without a byte in the
    // table: that one becomes '?'.
    if (NeverACharacter(event.key()) || event.text().isEmpty()) return -1;
    const int b = ByteOfChar(event.text().at(0).unicode());
    return b < 0 ? '?' : b;
}

}  // namespace navo
