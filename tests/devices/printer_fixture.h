// A printer console on device 3, loaded and on line, with the guest's side of it.
#pragma once

#include <string>
#include <string_view>

#include "core/util/windows1252.h"
#include "device_fixture.h"
#include "devices/printer_console.h"

namespace navo::testing {

class PrinterTest : public DeviceTest {
protected:
    PrinterTest() : lpt(m, dev, kDevice) {
        dev.ConsoleTypes[kDevice] = ConsolePrinter;
        dev.AttachConsole(kDevice, ConsolePrinter, &lpt);
        lpt.Load();
        lpt.SetOnLine(true);
    }
    void Out(std::string_view bytes) {
        for (uint8_t c : bytes) lpt.OutPutByte(c);
    }
    // The format of the n-th character of the page (0 first), line ends counted.
    const PrinterCharFormat& FormatAt(std::size_t n) { return lpt.Page().FormatAt(n); }
    PrinterRgb ColourAt(std::size_t n) { return FormatAt(n).Colour; }
    // The page's characters in UTF-8, LF at each line end.
    std::string PageChars() const {
        std::u16string text;
        for (std::size_t i = 0; i < lpt.Page().Size(); ++i) {
            const char16_t c = lpt.Page().At(i);
            text.push_back(c == PrinterPage::kLineEnd ? u'\n' : c);
        }
        return Utf16ToUtf8(text);
    }
    PrinterConsole lpt;
};

}  // namespace navo::testing
