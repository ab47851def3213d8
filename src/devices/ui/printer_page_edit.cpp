#include "devices/ui/printer_page_edit.h"

namespace navo {

PrinterPageEdit::PrinterPageEdit(PrinterPageDocument& page, QWidget* parent) : PlainPasteTextEdit(parent) {
    SetInsert([&page](QTextCursor& at, const QString& text) { page.Insert(at, text); }, page.Breaks());
    setDocument(&page.Document());
}

}  // namespace navo
