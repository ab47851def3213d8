// The printer window's page control over the window's copy of the page
// (printer_page_document.h). What is pasted or dropped goes into the page through the copy,
// as plain text with its line ends; what leaves the control (Copy, Cut, a drag and the X
// selection all take it from createMimeDataFromSelection) is the page's text, the copy's
// display breaks left out: plain text with the page's line ends as LF and nothing else
// changed, HTML and an OpenDocument text with the formats. A display break shows as a line
// end but holds no character: Left and Right (with Shift too) step over it together with
// the character beyond, so each press moves over one character of the page.
#pragma once

#include "core/util/ui/plain_paste.h"
#include "devices/ui/printer_page_document.h"

namespace navo {

class PrinterPageEdit : public PlainPasteTextEdit {
public:
    PrinterPageEdit(PrinterPageDocument& page, QWidget* parent = nullptr);

    // The selection as it leaves the control; public for the window's tests, which have no
    // drag or X selection to take it from.
    QMimeData* createMimeDataFromSelection() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PrinterPageDocument& page_;
};

}  // namespace navo
