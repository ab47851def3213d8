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
    m.HaltRepeated = {m.Cpu.RegPC, static_cast<uint8_t>(length)};
    m.HaltCounter = (m.HaltCounter + 1) & m.Run.HaltFactor;
    if (m.HaltCounter == 0) m.Host.Yield();
}

void EndRepeatedHalt(Machine& m) {
    const Machine::RepeatedHalt halt = m.HaltRepeated;
    m.HaltRepeated = {};
    if (halt.Length == 0 || m.Cpu.RegPC != halt.At) return;
    m.Cpu.RegPC = static_cast<uint16_t>(m.Cpu.RegPC + halt.Length);
    if (!m.Run.FastMode) m.Panel->SetStatusText(texts::kStatusRunning);
}

}  // namespace navo
