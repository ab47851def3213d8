// The printer window's page control over the window's copy of the page
// (printer_page_document.h). What is pasted or dropped goes into the page through the copy,
// as plain text with its line ends; what leaves the control (Copy, Cut, a drag, the X
// selection) is the page's text and Left and Right step over the copy's display breaks, as
// in every control with them (display_breaks_copy.h).
#pragma once

#include "core/util/ui/plain_paste.h"
#include "devices/ui/printer_page_document.h"

namespace navo {

class PrinterPageEdit : public PlainPasteTextEdit {
public:
    PrinterPageEdit(PrinterPageDocument& page, QWidget* parent = nullptr);

    // The selection as it leaves the control; public for the window's tests, which have no
    // drag or X selection to take it from.
    using PlainPasteTextEdit::createMimeDataFromSelection;
};

}  // namespace navo
