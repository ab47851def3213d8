// The printer's font items without the dialog: what each offers and presets (a selection's
// attribute where it is uniform, else the page control's; its colour where uniform, else
// black), and what the choice changes.
#include "devices/printer_font_choice.h"

#include "printer_fixture.h"

namespace navo::testing {
namespace {

constexpr PrinterRgb kBlack{0, 0, 0};
constexpr PrinterRgb kRed{200, 0, 0};
constexpr PrinterRgb kBlue{0, 0, 240};

using PrinterFontChoiceTest = PrinterTest;

PrinterCharFormat Format(std::string font, double size, bool bold, bool italic, bool underline, bool strikeout,
                         PrinterRgb colour, int32_t raise = 0) {
    return {std::move(font), size, bold, italic, underline, strikeout, colour, raise};
}

const PrinterFont kPageFont{"Page Sans", 8.25, false, false, false, false, kBlack};

TEST_F(PrinterFontChoiceTest, EachItemPresetsAndOffersAsItsTargetSays) {
    lpt.WindowFont = {"Window Mono", 11, true, false, true, false, kBlue};
    lpt.JobFontName = "Job Serif";
    const PrinterCharFormat courier = Format("Courier", 12, true, false, false, true, kRed);
    const struct {
        const char* Case;
        PrinterFontTarget Target;
        std::vector<PrinterCharFormat> Selection;
        PrinterFont Preset;
        bool Effects;
    } cases[] = {
        {"the window's font and fore colour", PrinterFontTarget::NonJob, {courier},
         {"Window Mono", 11, true, false, true, false, kBlue}, true},
        {"a uniform selection, raised or not", PrinterFontTarget::Selection,
         {courier, Format("Courier", 12, true, false, false, true, kRed, 50)},
         {"Courier", 12, true, false, false, true, kRed}, true},
        {"a selection mixed in name, bold and colour", PrinterFontTarget::Selection,
         {courier, Format("Arial", 12, false, false, false, true, kBlue)},
         {"Page Sans", 12, false, false, false, true, kBlack}, true},
        {"a selection mixed in size, italic, underline and strikeout", PrinterFontTarget::Selection,
         {Format("Courier", 12, true, true, true, true, kRed), Format("Courier", 9, true, false, false, false, kRed)},
         {"Courier", 8.25, true, false, false, false, kRed}, true},
        {"a selection of characters without a font name or size", PrinterFontTarget::Selection,
         {Format("", 0, false, true, false, false, kBlue)}, {"Page Sans", 8.25, false, true, false, false, kBlue}, true},
        {"the selection's name", PrinterFontTarget::SelectionName, {courier}, {"Courier", 8.25}, false},
        {"a selection mixed in name", PrinterFontTarget::SelectionName,
         {courier, Format("Arial", 12, true, false, false, true, kRed)}, {"Page Sans", 8.25}, false},
        {"the jobs' name", PrinterFontTarget::JobName, {courier}, {"Job Serif", 8.25}, false},
    };
    for (const bool fixedOnly : {false, true}) {
        lpt.FixedFontsOnly = fixedOnly;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Case);
            const PrinterFontSetup setup = PrinterFontSetupFor(c.Target, lpt, c.Selection, kPageFont);
            EXPECT_EQ(setup.Preset, c.Preset);
            EXPECT_EQ(setup.Effects, c.Effects);
            EXPECT_EQ(setup.FixedPitchOnly, fixedOnly);
        }
    }
}

TEST_F(PrinterFontChoiceTest, TheChoiceReachesTheWindowFontTheJobsOrTheSelection) {
    const PrinterFont chosen{"Chosen Mono", 14, true, true, true, false, kRed};

    // The window's font and fore colour: text outside a job prints in them from now on, a job
    // in its own font and black, and after the job the window's again.
    ApplyFontChoice(lpt, PrinterFontTarget::NonJob, chosen);
    ApplyFontChoice(lpt, PrinterFontTarget::JobName, {"Job Serif"});
    EXPECT_EQ(lpt.JobFontName, "Job Serif");
    Out("A\x1b\x19J\x1b\x1cZ");
    const PrinterCharFormat outside = lpt.Page().FormatAt(0);
    EXPECT_EQ(outside.Font, "Chosen Mono");
    EXPECT_EQ(outside.Size, 14);
    EXPECT_TRUE(outside.Bold && outside.Italic && outside.Underline && !outside.Strikeout);
    EXPECT_EQ(outside.Colour, kRed);
    EXPECT_EQ(lpt.Page().FormatAt(1).Font, "Job Serif");
    EXPECT_EQ(lpt.Page().FormatAt(1).Colour, kBlack);
    EXPECT_EQ(lpt.Page().FormatAt(2), outside);

    // Inside a job the window's font waits for the job's end.
    Out("\x1b\x19");
    ApplyFontChoice(lpt, PrinterFontTarget::NonJob, {"Later Mono", 9, false, false, false, false, kBlue});
    Out("J\x1b\x1cZ");
    EXPECT_EQ(lpt.Page().FormatAt(3).Font, "Job Serif");
    EXPECT_EQ(lpt.Page().FormatAt(4).Font, "Later Mono");
    EXPECT_EQ(lpt.Page().FormatAt(4).Colour, kBlue);

    // The selection's items leave the window and the jobs as they are.
    const PrinterFont window = lpt.WindowFont;
    ApplyFontChoice(lpt, PrinterFontTarget::Selection, chosen);
    ApplyFontChoice(lpt, PrinterFontTarget::SelectionName, chosen);
    EXPECT_EQ(lpt.WindowFont.Name, window.Name);
    EXPECT_EQ(lpt.WindowFont.Color, window.Color);
    EXPECT_EQ(lpt.JobFontName, "Job Serif");

    // A selected character takes every attribute, or the name alone; its raise stays.
    const PrinterCharFormat raised = Format("Courier", 12, false, false, false, true, kBlue, -50);
    EXPECT_EQ(ChosenFormat(raised, chosen, PrinterFontTarget::Selection),
              Format("Chosen Mono", 14, true, true, true, false, kRed, -50));
    EXPECT_EQ(ChosenFormat(raised, chosen, PrinterFontTarget::SelectionName),
              Format("Chosen Mono", 12, false, false, false, true, kBlue, -50));
    EXPECT_EQ(ChosenFormat(raised, chosen, PrinterFontTarget::NonJob), raised);
}

}  // namespace
}  // namespace navo::testing
