// The terminal-abilities interpreter of a CRT console: every output byte selects an
// ability through the single-code table, or through the escaped-code table after a
// lead-in; an ability may take further bytes (coordinates, an attribute character, bytes
// to swallow), and printable bytes without an ability are written to the screen.
#pragma once

#include <cstdint>

#include "terminals/crt_definition.h"
#include "terminals/crt_hooks.h"
#include "terminals/crt_screen.h"

namespace navo {

class CrtAbilityInterpreter {
public:
    CrtAbilityInterpreter(CrtDefinition& def, CrtScreen& screen, CrtHooks& hooks)
        : def_(def), screen_(screen), hooks_(hooks) {}

    bool EscapeMode = false;    // a lead-in was received: the next selecting byte uses ECC
    uint8_t SequenceByte = 0;   // the byte that selected the ability in progress; 0 none
    int32_t SequenceCount = 0;  // bytes of the sequence still to come, plus one; 0 between
    int32_t GotoX = 0;          // values collected by the custom goto
    int32_t GotoY = 0;

    // One output byte, ending with the cursor shown where it now is.
    void Byte(uint8_t b);
    // Load and terminal reset: a sequence in progress ends.
    void Reset() {
        EscapeMode = false;
        SequenceByte = 0;
        SequenceCount = 0;
    }

private:
    void Display(uint8_t c);
    void CustomGoto(uint8_t b, int32_t entryCount);
    void AttributeCharacter(uint8_t c);

    CrtDefinition& def_;
    CrtScreen& screen_;
    CrtHooks& hooks_;
};

}  // namespace navo
