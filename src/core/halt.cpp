#include "core/halt.h"

#include <string>

#include "core/core_texts.h"
#include "core/stop_status.h"

namespace navo {

void HaltPass(Machine& m, std::string_view word, int length) {
    if (HaltWakes(m)) {
        if (!m.Run.FastMode) m.Panel->SetStatusText(texts::kStatusRunning);
        return;
    }
    if (!m.Run.FastMode) {
        m.Panel->SetStatusText(std::string(word) + texts::kStatusAt + PCText(m));
    }
    m.Cpu.RegPC = static_cast<uint16_t>(m.Cpu.RegPC - length);
    m.HaltCounter = (m.HaltCounter + 1) & m.Run.HaltFactor;
    if (m.HaltCounter == 0) {
        m.Host.Yield();
        // A request raised by a window event during that yield wakes the processor now:
        // PC goes back behind the halt, so the interrupt taken after this pass returns
        // there and not to the halt itself.
        if (HaltWakes(m)) {
            m.Cpu.RegPC = static_cast<uint16_t>(m.Cpu.RegPC + length);
            if (!m.Run.FastMode) m.Panel->SetStatusText(texts::kStatusRunning);
        }
    }
}

}  // namespace navo
