// The port remap editor's model: entry texts, the commands on one side and with Sync, and
// OK versus Cancel.

#include <gtest/gtest.h>

#include "io_fixture.h"
#include "ioconfig/port_remap_model.h"

namespace navo {
namespace {

using testing::IoTest;

// The text is the port in hex and a dash, then the target if it differs from the port, then the
// map or action in brackets. A port that maps to itself in the system map shows nothing after the
// dash. A code without a name, such as 251, is printed in hex as FB.
TEST(RemapEntryTextTest, Examples) {
    EXPECT_EQ(RemapEntryText(0x05, {0x05, IOMapSystem}), "05-");
    EXPECT_EQ(RemapEntryText(0x05, {0x10, 1}), "05-10(1)");
    EXPECT_EQ(RemapEntryText(0x05, {0x05, 3}), "05-(3)");
    EXPECT_EQ(RemapEntryText(0x7F, {0x41, IOMapReturnPort}), "7F-41(RET)");
    EXPECT_EQ(RemapEntryText(0x00, {0x00, IOMapReturnPort}), "00-(RET)");
    EXPECT_EQ(RemapEntryText(0x12, {0x10, IOMapZero}), "12-10(U00)");
    EXPECT_EQ(RemapEntryText(0x12, {0x12, IOMapOnes}), "12-(UFF)");
    EXPECT_EQ(RemapEntryText(0x12, {0x12, IOMapUnused}), "12-(UPV)");
    EXPECT_EQ(RemapEntryText(0x12, {0x12, 251}), "12-(FB)");
    EXPECT_EQ(RemapMapItemText(0), "0-Navo+D80Ide32");
    EXPECT_EQ(RemapMapItemText(6), "6-Real Hardware (Map6)");
}

// Adds nothing to IoTest; it gives these tests their own suite name. The router they use, io,
// comes from the base.
class PortRemapModelTest : public IoTest {};

TEST_F(PortRemapModelTest, OpensOnTheLiveTablesWithTheSystemMap) {
    io.Router.ResetIORemapTables();
    io.Router.SystemIOmap = 4;
    PortRemapModel d(io.Router);
    // Three characters, two hex digits and the dash, mean that the port is not remapped.
    for (int p : {0x00, 0x7F, 0xFF}) EXPECT_EQ(d.LineText(RemapOutput, p).size(), 3u);
    EXPECT_EQ(d.LineText(RemapInput, 0xAB), "AB-");
    EXPECT_EQ(d.Sides[RemapInput].Map, 4);
    EXPECT_EQ(d.Sides[RemapOutput].Map, 4);
    EXPECT_TRUE(d.Sync);

    // A system map set by the guest beyond the seven maps chooses no item, and the
    // commands that need a map do nothing until one is chosen.
    io.Router.SystemIOmap = 0xC3;
    PortRemapModel far(io.Router);
    EXPECT_EQ(far.Sides[RemapInput].Map, -1);
    far.ClickPort(RemapInput, 0x20);
    far.ClickValue(RemapInput, 0x21);
    far.Remap(RemapInput);
    far.RemapAll(RemapInput);
    far.PutAllInMap(RemapInput);
    EXPECT_EQ(far.LineText(RemapInput, 0x20), "20-");
    EXPECT_EQ(far.LineText(RemapInput, 0x00), "00-");
    // The port and value clicked earlier are still selected, so choosing a map is all that Remap
    // was waiting for.
    far.ChooseMap(RemapInput, 1);
    far.Remap(RemapInput);
    EXPECT_EQ(far.LineText(RemapInput, 0x20), "20-21(1)");
}

TEST_F(PortRemapModelTest, CommandsOnOneSideAndWithSync) {
    PortRemapModel d(io.Router);
    d.ClickPort(RemapInput, 0x20);
    d.Remap(RemapInput);  // no value line selected: nothing on either side
    EXPECT_EQ(d.LineText(RemapInput, 0x20), "20-");
    d.ClickValue(RemapInput, 0x21);
    EXPECT_EQ(d.Sides[RemapInput].Label, "21");
    EXPECT_TRUE(d.Sides[RemapInput].LabelRight);
    d.ChooseMap(RemapInput, 1);
    // Sync is on by default, so a map chosen on one side is chosen on the other too.
    EXPECT_EQ(d.Sides[RemapOutput].Map, 1);
    d.Remap(RemapInput);
    EXPECT_EQ(d.LineText(RemapInput, 0x20), "20-21(1)");
    EXPECT_EQ(d.LineText(RemapOutput, 0x20), "20-21(1)");

    // The output side's value and map serve both sides.
    d.ClickPort(RemapOutput, 0x30);
    d.ClickValue(RemapOutput, 0x31);
    d.ChooseMap(RemapOutput, 6);
    d.Remap(RemapOutput);
    // Only the output side was clicked; the input line changes through Sync.
    EXPECT_EQ(d.LineText(RemapInput, 0x30), "30-31(6)");

    // Return Value, 0x00 (target kept) and 0xFF reach the output line with Sync.
    d.ClickPort(RemapInput, 0x30);
    d.ClickValue(RemapInput, 0x00);
    d.ReturnValue(RemapInput);
    EXPECT_EQ(d.LineText(RemapInput, 0x30), "30-00(RET)");
    EXPECT_EQ(d.LineText(RemapOutput, 0x30), "30-00(RET)");
    d.ClickPort(RemapInput, 0x20);
    // The selected value is still 0x00 from the step before, yet the line keeps its own target 21:
    // this command changes the action, not the target.
    d.SetZero(RemapInput);
    EXPECT_EQ(d.LineText(RemapInput, 0x20), "20-21(U00)");
    d.SetOnes(RemapInput);
    EXPECT_EQ(d.LineText(RemapOutput, 0x20), "20-21(UFF)");
    d.Clear(RemapInput);
    // Clear also puts the target back to the port itself, so no 21 remains.
    EXPECT_EQ(d.LineText(RemapOutput, 0x20), "20-");

    // Without Sync only this side changes, and the map boxes go their own ways.
    d.Sync = false;
    // Both boxes stood at 6 from the synced choice above. Only the output moves to 4, and the
    // input's Remap below goes on using 6.
    d.ChooseMap(RemapOutput, 4);
    EXPECT_EQ(d.Sides[RemapInput].Map, 6);
    d.ClickPort(RemapInput, 0x40);
    d.ClickValue(RemapInput, 0x41);
    d.Remap(RemapInput);
    EXPECT_EQ(d.LineText(RemapInput, 0x40), "40-41(6)");
    EXPECT_EQ(d.LineText(RemapOutput, 0x40), "40-");
}

TEST_F(PortRemapModelTest, WholeTableCommandsAndOkVersusCancel) {
    // A code that the editor has no name for, used to check that opening and cancelling leave it
    // alone.
    io.Router.InPortRemap[0x50] = {0x50, 251};
    const auto before = io.Router.InPortRemap;
    {
        // The model edits its own copy of the tables. Destroying it without Ok must leave the
        // router as it was.
        PortRemapModel cancelled(io.Router);
        cancelled.ClickValue(RemapInput, 0x80);
        cancelled.ChooseMap(RemapInput, 6);
        cancelled.RemapAll(RemapInput);
        cancelled.ClearAll(RemapOutput);
    }  // closed without OK
    EXPECT_EQ(io.Router.InPortRemap[0x50].Map, 251);
    EXPECT_EQ(io.Router.InPortRemap[0x00].Map, before[0x00].Map);

    PortRemapModel d(io.Router);
    EXPECT_EQ(d.LineText(RemapInput, 0x50), "50-(FB)");
    d.ClickValue(RemapInput, 0x80);
    d.ChooseMap(RemapInput, 6);
    // All 256 ports get target 80 and map 6. Port 80 then targets itself, so its line shows only
    // the map.
    d.RemapAll(RemapInput);
    EXPECT_EQ(d.LineText(RemapInput, 0x00), "00-80(6)");
    EXPECT_EQ(d.LineText(RemapInput, 0xFF), "FF-80(6)");
    EXPECT_EQ(d.LineText(RemapInput, 0x80), "80-(6)");
    d.ChooseMap(RemapInput, 2);
    // Changes the map and keeps each target, so 80 stays while 6 becomes 2. It is read on the
    // output side to cover Sync as well.
    d.PutAllInMap(RemapInput);
    EXPECT_EQ(d.LineText(RemapOutput, 0x11), "11-80(2)");
    d.MapAll(RemapOutput, IOMapUnused);
    EXPECT_EQ(d.LineText(RemapInput, 0x11), "11-80(UPV)");
    d.Ok();
    // One Ok writes both tables back, so each is checked once.
    EXPECT_EQ(io.Router.InPortRemap[0x11].Port, 0x80);
    EXPECT_EQ(io.Router.OutPortRemap[0x11].Map, IOMapUnused);

    PortRemapModel again(io.Router);
    again.ClearAll(RemapInput);
    again.Ok();
    for (int p = 0; p < 256; ++p) {
        // ASSERT stops at the first wrong port instead of reporting up to 256 of them. Checking
        // the output table as well shows that the input side's ClearAll reached it through Sync.
        ASSERT_EQ(io.Router.InPortRemap[p].Port, p);
        ASSERT_EQ(io.Router.OutPortRemap[p].Map, IOMapSystem);
    }
}

}  // namespace
}  // namespace navo
