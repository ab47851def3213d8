#pragma once
// The disassembler's tables, as machine initialisation clears them.

namespace navo {

class DisassemblerHooks {
public:
    virtual ~DisassemblerHooks() = default;
    virtual void InitDisassembler() = 0;
};

}  // namespace navo
