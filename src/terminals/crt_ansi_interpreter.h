// The ANSI interpreter of a CRT console: recognises ESC [ parameters final (a subset of
// ANSI X3.64 plus the PC console's key reassignment) and hands every other byte on to
// the terminal-abilities interpreter, so plain text and the console's own codes keep
// working in ANSI mode.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "terminals/crt_ability_interpreter.h"
#include "terminals/crt_definition.h"
#include "terminals/crt_keyboard.h"
#include "terminals/crt_screen.h"

namespace navo {

// The number a parameter gives: decimal digits (an optional sign, made non-negative),
// saturating at this value; anything else counts as 0.
inline constexpr int kAnsiNumberLimit = 9999;
int AnsiNumber(const std::string& parameter);

class CrtAnsiInterpreter {
public:
    CrtAnsiInterpreter(CrtDefinition& def, CrtScreen& screen, CrtAbilityInterpreter& abilities,
                       CrtKeyboard& keyboard)
        : def_(def), screen_(screen), abilities_(abilities), keyboard_(keyboard) {}

    // 0 idle, 1 ESC seen, 2 ESC [ seen, 3 collecting, 4 collecting after "=", 6 after "?",
    // 5 a sequence was just executed.
    int16_t AnsiState = 0;
    // 0 start of a parameter, 1 in a number, 2 after an opening quote, 3 in quoted text,
    // 4 after a closing quote.
    int16_t AnsiSubState = 0;
    int16_t AnsiCharCount = 0;
    int16_t AnsiParamIndex = 0;
    std::array<std::string, 33> AnsiParams;

    void Byte(uint8_t b);
    void ResetAnsiParser();

private:
    void Collect(uint8_t b);
    void Append(uint8_t b);
    void NextParameter();
    void Execute(uint8_t final);
    void SelectGraphicRendition();

    CrtDefinition& def_;
    CrtScreen& screen_;
    CrtAbilityInterpreter& abilities_;
    CrtKeyboard& keyboard_;
};

}  // namespace navo
