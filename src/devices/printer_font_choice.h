// The printer window's font dialog without the dialog: for each of the four font items
// ("All Atributes (NON-JOBS)...", "All Atributes (Selection) ...", "Name Only
// (selection)...", "Name Only (JOBS)") what the dialog offers and shows at first, and what
// the choice then changes.
//
//   const PrinterFontSetup setup = PrinterFontSetupFor(target, console, selectionFormats, pageFont);
//   ... the dialog shows setup.Preset; on OK, with `chosen`:
//   ApplyFontChoice(console, target, chosen);                 // the window's font, the job font
//   format = ChosenFormat(format, chosen, target);             // each selected character
#pragma once

#include <string>
#include <vector>

#include "devices/printer_console.h"
#include "devices/printer_page.h"

namespace navo {

enum class PrinterFontTarget { NonJob = 0, Selection = 1, SelectionName = 2, JobName = 3 };

// What the dialog shows (a PrinterFont: name, size, style, effects and colour) and how.
struct PrinterFontSetup {
    PrinterFont Preset;
    // Strikeout, underline and colour: offered by the two "All Atributes" items only.
    bool Effects = false;
    // "Fixed Fonts Only". The dialog lists the existing scalable fonts, fixed-pitch or not.
    bool FixedPitchOnly = false;
};

// `selection`: the formats of the selected characters (of the character the caret types
// in when nothing is selected), in any order, each at least once; `pageFont`: the page
// control's own font. An attribute of the selection is preset where every selected
// character has it alike, else the page control's; the colour likewise, else black.
PrinterFontSetup PrinterFontSetupFor(PrinterFontTarget target, const PrinterConsole& console,
                                     const std::vector<PrinterCharFormat>& selection, const PrinterFont& pageFont);

// The choice made: the window's font and fore colour ("All Atributes (NON-JOBS)..."; the
// page goes on in them outside a job) or the jobs' font name ("Name Only (JOBS)"). The
// selection's items change nothing here.
void ApplyFontChoice(PrinterConsole& console, PrinterFontTarget target, const PrinterFont& chosen);

// A selected character's format after the choice: every attribute the dialog shows for
// "All Atributes (Selection) ...", the name alone for "Name Only (selection)..."; its raise
// above or below the line stays.
PrinterCharFormat ChosenFormat(PrinterCharFormat format, const PrinterFont& chosen, PrinterFontTarget target);

}  // namespace navo
