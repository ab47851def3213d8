// The CRT definition file readers (.tab, .kbd, .fky): each input is offered to all three.
// A reader either takes it (no message) or refuses it with one message and the definition
// unchanged; a key string file that is taken is written back byte for byte as far as it
// was read. A taken abilities file is then applied to a screen and the rest of the input
// is played through the interpreters with its tables: the cursor never leaves the screen.

#include <algorithm>

#include "core/headless_platform.h"
#include "fuzz_support.h"
#include "terminals/crt_ability_interpreter.h"
#include "terminals/crt_ansi_interpreter.h"
#include "terminals/crt_definition_files.h"
#include "terminals/crt_keyboard.h"
#include "terminals/crt_screen.h"

namespace {

class QuietPlatform : public navo::HeadlessPlatform {
public:
    navo::MsgResult MessageBox(std::string_view, std::string_view, navo::MsgButtons, navo::MsgIcon) override {
        ++Boxes;
        return navo::MsgResult::Ok;
    }
    int Boxes = 0;
};

class NoHooks : public navo::CrtHooks {
public:
    void Beep() override {}
    void SetInsertItemVisible(bool) override {}
    void SetStatus(int32_t) override {}
};

navo::CrtDefinition Marked() {
    navo::CrtDefinition d;
    for (auto* table : {&d.NavigateKeys}) (*table)[3][5] = "mark";
    d.FunctionKeys[12][7] = "mark";
    d.SCC[0x41] = 99;
    d.Columns = 80;
    d.Lines = 24;
    return d;
}

bool SameKeys(const navo::CrtDefinition& a, const navo::CrtDefinition& b) {
    return a.NavigateKeys == b.NavigateKeys && a.EditKeys == b.EditKeys && a.FunctionKeys == b.FunctionKeys;
}

// Size of a sound key string file's strings as read from the input.
std::size_t KeyFileLength(const uint8_t* data, std::size_t count) {
    std::size_t at = 4;
    for (std::size_t i = 0; i < count; ++i) {
        const uint32_t n = data[at] | data[at + 1] << 8 | data[at + 2] << 16 | static_cast<uint32_t>(data[at + 3]) << 24;
        at += 4 + n;
    }
    return at;
}

void PlayOutput(navo::CrtDefinition& d, const navo::AbilitiesFile& file, const uint8_t* data, std::size_t size) {
    NoHooks hooks;
    navo::CrtScreen screen(d);
    navo::CrtKeyboard keyboard(d, hooks);
    navo::CrtAbilityInterpreter abilities(d, screen, hooks);
    navo::CrtAnsiInterpreter ansi(d, screen, abilities, keyboard);
    d.Columns = d.Lines = 0;
    screen.ResizeScreen(file.Columns, file.Lines);
    NAVO_FUZZ_CHECK(d.Columns >= navo::kMinColumns && d.Columns <= navo::kMaxColumns);
    NAVO_FUZZ_CHECK(d.Lines >= navo::kMinLines && d.Lines <= navo::kMaxLines);
    for (std::size_t i = 0; i < size; ++i) {
        if (d.ANSI) {
            ansi.Byte(data[i]);
        } else {
            abilities.Byte(data[i]);
        }
        NAVO_FUZZ_CHECK(screen.CursorColumn >= 0 && screen.CursorColumn <= screen.LastColumn());
        NAVO_FUZZ_CHECK(screen.CursorLine >= 0 && screen.CursorLine <= screen.LastLine());
    }
    screen.TakeDirty([](int, int, int) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = navo::fuzz::WriteScratchFile("in.def", data, size);
    const navo::CrtDefinition before = Marked();
    uint32_t magic = 0;
    if (size >= 4) magic = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;

    {  // keyboard definitions
        QuietPlatform host;
        navo::CrtDefinition d = before;
        const bool taken = navo::LoadKeyboardDefinitions(host, path, d);
        NAVO_FUZZ_CHECK(taken == (host.Boxes == 0));
        NAVO_FUZZ_CHECK(!taken || magic == navo::kKbdMagic);
        if (!taken) NAVO_FUZZ_CHECK(SameKeys(d, before));
        if (taken) {
            const std::vector<uint8_t> out = navo::EncodeKeyboardFile(d);
            NAVO_FUZZ_CHECK(out.size() == KeyFileLength(data, 96) && std::equal(out.begin(), out.end(), data));
        }
    }
    {  // function keys
        QuietPlatform host;
        navo::CrtDefinition d = before;
        const bool taken = navo::LoadFunctionKeyDefinitions(host, path, d);
        NAVO_FUZZ_CHECK(taken == (host.Boxes == 0));
        NAVO_FUZZ_CHECK(!taken || magic == navo::kFkyMagic);
        if (!taken) NAVO_FUZZ_CHECK(SameKeys(d, before));
        if (taken) {
            const std::vector<uint8_t> out = navo::EncodeFunctionKeysFile(d);
            NAVO_FUZZ_CHECK(out.size() == KeyFileLength(data, 104) && std::equal(out.begin(), out.end(), data));
        }
    }
    {  // terminal abilities
        QuietPlatform host;
        navo::CrtDefinition d = before;
        const std::optional<navo::AbilitiesFile> file = navo::LoadTerminalAbilities(host, path, d);
        NAVO_FUZZ_CHECK(file.has_value() == (host.Boxes == 0));
        if (!file) {
            NAVO_FUZZ_CHECK(d.SCC == before.SCC && d.ECC == before.ECC && d.GotoSize == before.GotoSize);
            return 0;
        }
        NAVO_FUZZ_CHECK(std::equal(data + 4, data + 260, file->SCC.begin()));
        const std::vector<uint8_t> out = navo::EncodeAbilitiesFile(d);
        NAVO_FUZZ_CHECK(out.size() == navo::kTabFileSize && std::equal(out.begin() + 4, out.begin() + 528, data + 4));
        const std::size_t header = file->HasOffsetY() ? 552 : file->HasSwitches() ? 550 : 536;
        PlayOutput(d, *file, data + header, size - header);
    }
    return 0;
}
