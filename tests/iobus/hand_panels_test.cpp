// The hand-operated panels as the port bus and the user reach them: lamps and texts, the
// switches, the I/O wait, the frame layout, dragging, the properties procedure and the
// window's settings.

#include <csignal>
#include <functional>
#include <string>

#include "core/host/end_signals.h"
#include "hand_panels_fixture.h"
#include "iobus/hand_panel_texts.h"
#include "iobus/bus_reset.h"

namespace navo::testing {
namespace {

namespace pl = panel_layout;

// Drives one OUT through the router and reads everything it should leave behind. Index 0 of the
// colour arrays is the leftmost lamp, which is bit 7: A5h is 10100101, so the colours run on, off,
// on, off, off, on, off, on.
TEST_F(HandPanelsTest, AnOutputPanelShowsTheByteOnLampsTextsAndAddress) {
    const int p = AddPanel(0x10, false, true);
    panels.IOPanels[p].HexLabel = panels.IOPanels[p].DecimalLabel = true;
    io.Router.OutPort(0x10, 0xA5);

    const PanelFrame& f = panels.Frame(p);
    const uint32_t on = kOutputOnColour, off = kOutputOffColour;
    EXPECT_EQ(f.LampColour, (std::array<uint32_t, 8>{on, off, on, off, off, on, off, on}));
    EXPECT_EQ(f.SwitchColour, f.LampColour);
    EXPECT_EQ(f.HexText, "A5");
    EXPECT_EQ(f.DecimalText, "165");
    EXPECT_EQ(panels.OutputAddress().HexText, "10");
    EXPECT_EQ(panels.OutputAddress().DecimalText, "16");
    // The address display paints the port number in the same bit order: 10h is 00010000, so only
    // index 3, bit 4, is lit.
    EXPECT_EQ(panels.OutputAddress().LampColour, (std::array<uint32_t, 8>{off, off, off, on, off, off, off, off}));
    // After an OUT the write lamp is lit and the read lamp is at its dim green. The input wait
    // test sees the read lamp at full green, 255, after an IN.
    EXPECT_EQ(panels.ReadLampColour(), Rgb(0, 120, 0));
    EXPECT_EQ(panels.WriteLampColour(), Rgb(255, 0, 0));
    EXPECT_EQ(panels.IOPanels[p].Value, 0xA5);
}

// A click picks the next colour by comparing the switch's present colour with the panel's four
// colours, input colours first. The order matters only when two of them are equal, which the
// second and third cases force.
TEST_F(HandPanelsTest, ASwitchCyclesThroughThePanelsColoursInOrder) {
    const int p = AddPanel(0x20, true, false);
    panels.SetAllowModify(p, true);
    IOPanelRecord& r = panels.IOPanels[p];
    const uint32_t foreign = Rgb(1, 2, 3);
    struct Case {
        const char* What;
        uint32_t InOff, InOn, OutOff, OutOn;
        std::vector<uint32_t> Cycle;  // the switch's colour after each click, from InOff
    } cases[] = {
        {"defaults", kInputOffColour, kInputOnColour, kOutputOffColour, kOutputOnColour,
         {kInputOnColour, kInputOffColour}},
        // Output off equal to input on: the input test comes first, so it turns off.
        {"equal colours", 10, 20, 20, 30, {20, 10}},
        // All four equal: the first test always wins.
        {"all equal", 7, 7, 7, 7, {7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        r.iLEDoffColor = c.InOff, r.iLEDonColor = c.InOn, r.oLEDoffColor = c.OutOff, r.oLEDonColor = c.OutOn;
        // Repaints all eight switches in the input colours for value 0, so each case starts from
        // its own input-off colour and not from what the last case left. In the second case the
        // switch starts at 10, goes to 20, and then 20 matches input-on before output-off, giving
        // 10 again.
        panels.ShowPanelValue(p, true, 0);
        for (uint32_t expected : c.Cycle) {
            // Switches are numbered through all panels, eight to a panel, so 8 * p is the leftmost
            // switch of panel p and 8 * p + 7 its rightmost.
            panels.ClickSwitch(8 * p);
            EXPECT_EQ(panels.Frame(p).SwitchColour[0], expected);
            EXPECT_EQ(panels.Frame(p).LampColour[0], expected);
        }
    }
    // A foreign colour becomes output-off; output-off then becomes output-on.
    r = IOPanelRecord{};
    // The fresh record replaced the one SetAllowModify had worked on, so the permission is set
    // again; clicks on a panel without it are ignored and the colours below would not change.
    r.AllowModify = true;
    panels.ShowPanelValue(p, true, 0);
    panels.ClickSwitch(8 * p);  // input-on now
    r.iLEDonColor = foreign;    // so the switch's colour is foreign to the panel
    panels.ClickSwitch(8 * p);
    EXPECT_EQ(panels.Frame(p).SwitchColour[0], kOutputOffColour);
    panels.ClickSwitch(8 * p);
    EXPECT_EQ(panels.Frame(p).SwitchColour[0], kOutputOnColour);
}

// Checks both directions of the switch coding: clicks must update the value and its texts, and
// ReadSwitchValue must turn painted colours back into bits. The leftmost switch alone gives 80h,
// or 128.
TEST_F(HandPanelsTest, SwitchesGiveTheValueMostSignificantBitLeftmost) {
    const int p = AddPanel(0x20, true, false);
    panels.SetAllowModify(p, true);
    panels.ShowPanelValue(p, true, 0);
    panels.ClickSwitch(8 * p);
    EXPECT_EQ(panels.IOPanels[p].Value, 0x80);
    EXPECT_EQ(panels.Frame(p).HexText, "80");
    EXPECT_EQ(panels.Frame(p).DecimalText, "128");
    panels.ClickSwitch(8 * p);
    EXPECT_EQ(panels.IOPanels[p].Value, 0x00);
    // Switches of lamps-only panels cannot be clicked.
    panels.SetAllowModify(p, false);
    panels.ClickSwitch(8 * p + 7);
    EXPECT_EQ(panels.IOPanels[p].Value, 0x00);

    // ReadSwitchValue: output-off 0, output-on 1, input-off 0, anything else 1; when two
    // colours are equal the output test decides first.
    IOPanelRecord& r = panels.IOPanels[p];
    struct Case {
        uint32_t InOff, InOn, OutOff, OutOn, Switch;
        bool One;
    } cases[] = {
        {1, 2, 3, 4, 3, false}, {1, 2, 3, 4, 4, true}, {1, 2, 3, 4, 1, false}, {1, 2, 3, 4, 2, true},
        {1, 2, 3, 4, 99, true},  // a foreign colour
        {5, 2, 3, 5, 5, true},   // input-off equal to output-on
        {1, 5, 5, 4, 5, false},  // input-on equal to output-off
    };
    for (const Case& c : cases) {
        // The output-on colour is lent to the case's switch colour just for the painting. Showing
        // 80h then gives the leftmost switch that colour and the other seven output-off, which
        // read as 0, so the result can only be 80h or 00h.
        r.iLEDoffColor = c.InOff, r.iLEDonColor = c.InOn, r.oLEDoffColor = c.OutOff;
        // The leftmost switch (bit 7) in the case's colour, the others output-off.
        r.oLEDonColor = c.Switch;
        panels.ShowPanelValue(p, false, 0x80);
        // Puts the case's real output-on colour back without repainting, so the switch keeps the
        // colour under test. In the row 5, 2, 3, 5 with switch 5, the colour is not output-off 3
        // but is output-on 5, so the bit is 1 before input-off 5 is ever compared.
        r.oLEDonColor = c.OutOn;
        EXPECT_EQ(panels.ReadSwitchValue(p), c.One ? 0x80 : 0x00)
            << c.InOff << " " << c.InOn << " " << c.OutOff << " " << c.OutOn << " switch " << c.Switch;
    }
}

// The value of a waiting IN has to be taken after the wait, not when it begins. The panel shows 0
// when InPort is called, and the clicks made meanwhile must be in the byte returned.
TEST_F(HandPanelsTest, AnInputPanelGivesTheSwitchesAsTheyStandWhenTheWaitEnds) {
    const int p = AddPanel(0x30, true, false, false, true);
    panels.SetAllowModify(p, true);
    panels.ShowPanelValue(p, true, 0);
    bool lampOnDuringWait = false;
    // The hook runs inside InPort, in the user's place. It must cancel the wait itself, since no
    // one else here would end it. Switches 6 and 7 from the left are bits 1 and 0, which makes
    // 03h.
    host.OnYield = [&] {
        lampOnDuringWait = m.Run.IOWaitActive && host.IOWaitLamp();
        panels.ClickSwitch(8 * p + 6);  // bit 1
        panels.ClickSwitch(8 * p + 7);  // bit 0
        panels.CancelIOWait();
    };
    EXPECT_EQ(io.Router.InPort(0x30), 0x03);
    EXPECT_TRUE(lampOnDuringWait);
    EXPECT_FALSE(m.Run.IOWaitActive);
    EXPECT_FALSE(host.IOWaitLamp());
    EXPECT_EQ(panels.InputAddress().HexText, "30");
    EXPECT_EQ(panels.ReadLampColour(), Rgb(0, 255, 0));
}

// A monitoring panel sits between the guest and the device, so the port is remapped to a recording
// map to see which byte gets through. With a wait the byte is taken from the switches afterwards;
// without one it goes on as written.
TEST_F(HandPanelsTest, AMonitoringOutputPanelPassesOnTheByteTheUserSetDuringTheWait) {
    RecordingMap maps;
    io.Router.D80Ide = &maps;
    io.Router.OutPortRemap[0x40] = {0x40, IOMapD80Ide};
    const int p = AddPanel(0x40, false, true, true, true);
    panels.SetAllowModify(p, true);
    host.OnYield = [&] {
        panels.ClickSwitch(8 * p);  // output-off to output-on: bit 7 set
        panels.CancelIOWait();
    };
    // The panel shows 01h, the click during the wait sets bit 7, and the device therefore gets
    // 81h.
    io.Router.OutPort(0x40, 0x01);
    EXPECT_EQ(maps.Calls, std::vector<std::string>{"D80Out 40 81"});

    // Without a wait the byte passes unchanged; a monitored input shows what the device gave.
    host.OnYield = nullptr;
    Bind(p, 0x40, true, true, true, false);
    maps.Calls.clear();
    io.Router.OutPort(0x40, 0x22);
    EXPECT_EQ(maps.Calls, std::vector<std::string>{"D80Out 40 22"});
    io.Router.InPortRemap[0x40] = {0x40, IOMapD80Ide};
    EXPECT_EQ(io.Router.InPort(0x40), maps.Answer);
    EXPECT_EQ(panels.IOPanels[p].Value, maps.Answer);
}

// Covers the ways out of a wait other than the user's own cancel. In each the router call must
// return with IOWaitActive cleared, whatever happened to the panel meanwhile.
TEST_F(HandPanelsTest, AWaitEndsWhenThePanelsGoTheProgramQuitsOrAnEndSignalComes) {
    const int p = AddPanel(0x50, true, false, false, true);
    panels.IOPanels[p].Value = 0x77;
    host.OnYield = [&] { panels.DeleteAllPanels(); };
    EXPECT_EQ(io.Router.InPort(0x50), 0x00);
    EXPECT_EQ(panels.PanelCount(), 1);
    EXPECT_FALSE(m.Run.IOWaitActive);
    EXPECT_EQ(io.Router.InPortPanels[0x50].Panel, kNoPanel);

    const int q = AddPanel(0x50, false, true, false, true);
    host.OnYield = [&] { m.Run.QuitRequested = true; };
    io.Router.OutPort(0x50, 0x12);
    EXPECT_EQ(panels.IOPanels[q].Value, 0x12);
    EXPECT_FALSE(m.Run.IOWaitActive);

    // An end signal ends it before the host has acted on it.
    m.Run.QuitRequested = false;
    {
        // Must exist before the signal is raised, as the default action of SIGTERM would end the
        // test process.
        const EndSignals ends;
        int yields = 0;
        host.OnYield = [&] {
            // Raising on the second turn shows that the wait was really running first. A wait that
            // notices the signal ends after exactly 2 turns; the quit at turn 10 only keeps a
            // failing test from hanging.
            if (++yields == 2) ::raise(SIGTERM);
            if (yields == 10) m.Run.QuitRequested = true;  // a wait that missed its end
        };
        io.Router.OutPort(0x50, 0x14);
        EXPECT_EQ(yields, 2);
        EXPECT_EQ(panels.IOPanels[q].Value, 0x14);
    }

    // Without a user the wait ends at once.
    m.Run.QuitRequested = false;
    host.OnYield = nullptr;
    panels.WaitsForUser = false;
    // The host's own count of turns is compared, since no hook is installed now. An unchanged
    // count means the OUT never yielded, yet the panel still shows 13h.
    const int yields = host.Yields;
    io.Router.OutPort(0x50, 0x13);
    EXPECT_EQ(host.Yields, yields);
    EXPECT_EQ(panels.IOPanels[q].Value, 0x13);
}

TEST_F(HandPanelsTest, FramesGrowByTheValueTextsTheyShow) {
    const int p = AddPanel(1, true, false);
    EXPECT_EQ(pl::kPanelWidth, 1654);
    const float text = pl::kLabelWidth + 3 * pl::kLedGap;
    struct Case {
        bool Hex, Decimal;
        float Width, HexLeft, DecimalLeft;
    } cases[] = {
        {false, false, 1654, 0, 0},
        {true, false, 1654 + text, 1654, 1654},
        {false, true, 1654 + text, 1654, 1654},
        {true, true, 1654 + 2 * text, 1654, 1654 + text},
    };
    for (const Case& c : cases) {
        panels.IOPanels[p].HexLabel = c.Hex;
        panels.IOPanels[p].DecimalLabel = c.Decimal;
        // The flags are written straight into the record, so the layout is worked out again before
        // the frame is read.
        panels.RefreshPanelLayout(p);
        const PanelFrame& f = panels.Frame(p);
        EXPECT_FLOAT_EQ(f.Width, c.Width) << c.Hex << c.Decimal;
        EXPECT_EQ(f.HexShown, c.Hex);
        EXPECT_EQ(f.DecimalShown, c.Decimal);
        // With no text shown the left edges mean nothing, so the zeros of the first row are never
        // compared.
        if (c.Hex || c.Decimal) {
            EXPECT_FLOAT_EQ(f.HexLeft, c.HexLeft);
            EXPECT_FLOAT_EQ(f.DecimalLeft, c.DecimalLeft);
        }
    }
    // Neighbouring lamps are 168.75 apart, but the fourth and fifth are 236.25 apart, which parts
    // the byte into two groups of four.
    const float lefts[] = {135, 303.75f, 472.5f, 641.25f, 877.5f, 1046.25f, 1215, 1383.75f};
    for (int k = 0; k < 8; ++k) EXPECT_FLOAT_EQ(pl::LedLeft(k), lefts[k]) << k;
}

TEST_F(HandPanelsTest, ResetRecordsAndTheFirstOpening) {
    EXPECT_EQ(panels.IOPanels[0].Caption, "UnUsed Panel0");
    EXPECT_EQ(panels.IOPanels[255].Caption, "UnUsed Panel255");
    EXPECT_EQ(panels.IOPanels[255].InPort, 255);
    EXPECT_EQ(panels.IOPanels[255].OutPort, 255);
    // PanelCount includes panel 0, which exists from the opening on; NumberOfIOPanels leaves it
    // out. After one new panel the counts are therefore 2 and 1, and the first panel a user makes
    // has number 1.
    EXPECT_EQ(panels.PanelCount(), 1);
    EXPECT_TRUE(panels.MovingLocked);
    EXPECT_TRUE(m.Run.HandIOShown);
    EXPECT_EQ(panels.InputAddress().HexText, "00");
    EXPECT_EQ(panels.InputAddress().DecimalText, "0");
    EXPECT_FLOAT_EQ(panels.OutputAddress().Width, 1654 + 2 * (255 + 3 * 33.75f));

    panels.CreateNewPanel();
    EXPECT_EQ(panels.NumberOfIOPanels, 1);
    EXPECT_EQ(panels.Frame(1).Caption, "UnUsed Panel1");
    EXPECT_FLOAT_EQ(panels.Frame(1).Left, pl::kOutputAddressLeft);
    EXPECT_FLOAT_EQ(panels.Frame(1).Top, pl::kStatusFrameTop);
    EXPECT_TRUE(panels.Frame(1).Visible);
}

// Every new panel opens at the top of the status lamps and the left of the output address
// display, in front, whatever stands there: over another new panel, where a dragged one
// left, after all were deleted.
TEST_F(HandPanelsTest, EveryNewPanelOpensAtTheFirstPlaceInFront) {
    RecordingPanelsView view;
    panels.AttachView(&view);
    panels.SetMovingLocked(false);
    // Moves a panel by 2000 left and 3000 down from where it stands, clearing the first place so
    // that the next step finds it empty.
    const auto drag = [&](int p) {
        panels.PressPanel(p, PanelButton::Left, 10, 10);
        panels.MovePanel(p, 10 - 2000, 10 + 3000);
        panels.ReleasePanel(p, kFirstWindowWidth, kFirstWindowHeight);
    };
    struct Step {
        const char* what;
        std::function<void()> before;
        int panel;  // the new panel's number
    };
    const Step steps[] = {
        {"the first", [] {}, 1},
        {"over the first", [] {}, 2},
        {"over two", [] {}, 3},
        {"where a dragged one left", [&] { drag(3); }, 4},
        {"after all were deleted", [&] { panels.DeleteAllPanels(); }, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.before();
        // Forgets what the preparation raised, so that the last entry can only come from the
        // creation below.
        view.Raised.clear();
        panels.CreateNewPanel();
        // Stops here when the count is wrong, because the checks below index the frames by the
        // expected number.
        ASSERT_EQ(panels.PanelCount(), s.panel + 1);
        EXPECT_EQ(panels.NumberOfIOPanels, s.panel);
        EXPECT_FLOAT_EQ(panels.Frame(s.panel).Left, pl::kOutputAddressLeft);
        EXPECT_FLOAT_EQ(panels.Frame(s.panel).Top, pl::kStatusFrameTop);
        EXPECT_TRUE(panels.Frame(s.panel).Visible);
        ASSERT_FALSE(view.Raised.empty());
        EXPECT_EQ(view.Raised.back(), s.panel) << "not in front";
    }
    // The view is a local of this test while the panels belong to the fixture and are destroyed
    // later, so they must let go of it first.
    panels.AttachView(nullptr);
}

// The limit counts without panel 0: of four requests three succeed, giving 4 frames in all, and
// the fourth changes nothing but shows one message box.
TEST_F(HandPanelsTest, TheLimitOfPanelsIsReportedAndKept) {
    panels.MaxIOPanels = 3;
    for (int i = 0; i < 4; ++i) panels.CreateNewPanel();
    EXPECT_EQ(panels.PanelCount(), 4);
    EXPECT_EQ(panels.NumberOfIOPanels, 3);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Too Many I/O Panels");
    EXPECT_EQ(host.Boxes[0].Text, "You already have the Maximum allowed I/O Panels\r\nCan not create more than 3");
}

// During a drag the panel itself is hidden and stays put, and panel 0 takes its caption and
// follows the mouse. Only the release places the real panel and keeps it within the inner size
// given.
TEST_F(HandPanelsTest, ADragFollowsTheMouseAndStaysInsideTheWindow) {
    const int p = AddPanel(1, true, false);
    const float inner = 6000, innerHeight = 3000;
    // Locked: nothing moves.
    panels.PressPanel(p, PanelButton::Left, 100, 100);
    EXPECT_EQ(panels.MovingPanel, -1);
    // The lock stops the drag but not the selection.
    EXPECT_EQ(panels.SelectedPanel, p);

    panels.SetMovingLocked(false);
    panels.PressPanel(p, PanelButton::Left, 100, 100);
    EXPECT_EQ(panels.MovingPanel, p);
    EXPECT_FALSE(panels.Frame(p).Visible);
    EXPECT_TRUE(panels.Frame(0).Visible);
    EXPECT_EQ(panels.Frame(0).Caption, panels.Frame(p).Caption);
    panels.ReleasePanel(p, inner, innerHeight);  // without moving: where it was
    EXPECT_FLOAT_EQ(panels.Frame(p).Left, pl::kOutputAddressLeft);
    EXPECT_FLOAT_EQ(panels.Frame(p).Top, pl::kStatusFrameTop);
    EXPECT_TRUE(panels.Frame(p).Visible);
    EXPECT_FALSE(panels.Frame(0).Visible);

    // Beyond the right edge and above the top: flush right, at top 0.
    panels.PressPanel(p, PanelButton::Left, 100, 100);
    panels.MovePanel(p, 2000, -400);
    panels.MovePanel(p, 3000, -500);  // relative to the hidden frame: the path adds up
    EXPECT_FLOAT_EQ(panels.Frame(0).Left, pl::kOutputAddressLeft + 2900);
    panels.ReleasePanel(p, inner, innerHeight);
    // The drag asks for a left edge 2900 further right, too far for the panel's width of 1654 in a
    // window of 6000, so it lands at 6000 - 1654 = 4346. The record gets the corrected place too,
    // as it is what the settings are written from.
    EXPECT_FLOAT_EQ(panels.Frame(p).Left, inner - pl::kPanelWidth);
    EXPECT_FLOAT_EQ(panels.Frame(p).Top, 0);
    EXPECT_FLOAT_EQ(panels.IOPanels[p].Left, inner - pl::kPanelWidth);
    EXPECT_EQ(panels.MovingPanel, -1);

    // The right button selects the panel but never drags it.
    panels.PressPanel(p, PanelButton::Right, 0, 0);
    EXPECT_EQ(panels.MovingPanel, -1);
}

// A port has separate entries for input and output, so two panels can share port 60h, each with
// its own monitor and wait flags. Unbinding may free an entry only if it still names the panel
// being changed.
TEST_F(HandPanelsTest, PropertiesBindAndUnbindOnlyTheirOwnPanel) {
    const int a = AddPanel(0x60, true, false, true, false);
    const int b = AddPanel(0x60, false, true, false, true);
    const int c = AddPanel(0x61, true, true);
    EXPECT_EQ(io.Router.InPortPanels[0x60].Panel, a);
    EXPECT_TRUE(io.Router.InPortPanels[0x60].MonitorOnly);
    EXPECT_EQ(io.Router.OutPortPanels[0x60].Panel, b);
    EXPECT_TRUE(io.Router.OutPortPanels[0x60].DoIOWait);

    // The dialog's values of a panel with both roles show its output port.
    PanelPropsValues v = panels.PropertiesOf(c);
    EXPECT_EQ(v.PanelPort, 0x61);
    EXPECT_TRUE(v.Input && v.Output);

    // Removing b's output role frees port 60h's output only; a's input stays.
    Bind(b, 0x60, false, false);
    EXPECT_EQ(io.Router.OutPortPanels[0x60].Panel, kNoPanel);
    EXPECT_EQ(io.Router.InPortPanels[0x60].Panel, a);
    // Removing a role of c while another panel holds that port's entry leaves it alone.
    io.Router.InPortPanels[0x61].Panel = static_cast<uint16_t>(a);
    Bind(c, 0x61, false, true);
    EXPECT_EQ(io.Router.InPortPanels[0x61].Panel, a);
    EXPECT_EQ(io.Router.OutPortPanels[0x61].Panel, c);
    // An unconfirmed dialog changes nothing.
    v = panels.PropertiesOf(c);
    v.Output = false;
    panels.ApplyProperties(c, v);
    EXPECT_EQ(io.Router.OutPortPanels[0x61].Panel, c);

    // During a wait the pop-up offers no "Properties".
    EXPECT_TRUE(panels.PropertiesOffered());
    const int w = AddPanel(0x62, true, false, false, true);
    bool offered = true;
    host.OnYield = [&] {
        offered = panels.PropertiesOffered();
        panels.CancelIOWait();
    };
    io.Router.InPort(0x62);
    EXPECT_FALSE(offered);
    (void)w;
}

// A round trip through the settings: Close stores the panels and frees their port entries, and
// Open has to rebuild records, frames and entries from the stored text alone.
TEST_F(HandPanelsTest, CloseAndOpenBringBackPanelsAndBindings) {
    const int a = AddPanel(0x70, true, false, true, true);
    const int b = AddPanel(0x71, false, true);
    panels.IOPanels[a].Caption = "Switches";
    Bind(a, 0x70, true, false, true, true);
    panels.SetAllowModify(a, true);
    panels.IOPanels[b].HexLabel = true;
    panels.RefreshPanelLayout(b);
    io.Router.OutPort(0x71, 0x5C);
    panels.SetMovingLocked(false);
    panels.PressPanel(b, PanelButton::Left, 0, 0);
    panels.MovePanel(b, -150, 300);
    panels.ReleasePanel(b, 6000, 6000);
    // A copy, not a reference, because Close removes the frames.
    const PanelFrame before = panels.Frame(b);
    panels.Placement = {.Left = 1500, .Top = 3000, .Width = 4830, .Height = 5100, .State = 0};

    panels.Close();
    EXPECT_FALSE(m.Run.HandIOShown);
    EXPECT_EQ(io.Router.InPortPanels[0x70].Panel, kNoPanel);
    EXPECT_EQ(io.Router.OutPortPanels[0x71].Panel, kNoPanel);
    EXPECT_EQ(host.ReadSetting("HandIO", "NumberOfIOPanels", ""), "2");
    EXPECT_EQ(host.ReadSetting("HandIO", "MovingLocked", ""), "False");
    // Moved from the first place.
    EXPECT_EQ(host.ReadSetting("HandIO", "Panel002Top", ""), "420");
    // A new panel stands at left 2400 and top 120; the drag by -150 and +300 gives 2250 and 420.
    EXPECT_EQ(host.ReadSetting("HandIO", "Panel002Left", ""), "2250");
    EXPECT_EQ(host.ReadSetting("HandIO", "Panel001InPortMonitorOnly", ""), "True");
    // Colours are stored as decimal numbers: full green is 255 * 256 = 65280.
    EXPECT_EQ(host.ReadSetting("HandIO", "Panel001iLEDonColor", ""), "65280");
    EXPECT_EQ(host.ReadSetting("HandIO", "Left", ""), "1500");
    // Closing removes panel 0 as well, unlike DeleteAllPanels, which leaves it.
    EXPECT_EQ(panels.PanelCount(), 0);

    panels.Open();
    EXPECT_EQ(panels.PanelCount(), 3);
    EXPECT_EQ(panels.Frame(a).Caption, "Switches");
    EXPECT_TRUE(panels.Frame(a).ShowsSwitches);
    EXPECT_EQ(io.Router.InPortPanels[0x70].Panel, a);
    EXPECT_TRUE(io.Router.InPortPanels[0x70].MonitorOnly);
    EXPECT_TRUE(io.Router.InPortPanels[0x70].DoIOWait);
    EXPECT_EQ(io.Router.OutPortPanels[0x71].Panel, b);
    EXPECT_EQ(panels.IOPanels[b].Value, 0x5C);
    EXPECT_FLOAT_EQ(panels.Frame(b).Left, before.Left);
    EXPECT_FLOAT_EQ(panels.Frame(b).Top, before.Top);
    EXPECT_EQ(panels.Frame(b).HexText, "5C");
    EXPECT_FLOAT_EQ(panels.Frame(b).Width, before.Width);
    EXPECT_FALSE(panels.MovingLocked);
    EXPECT_TRUE(panels.Placement.HasLeft);
    EXPECT_FLOAT_EQ(panels.Placement.Left, 1500);
}

TEST_F(HandPanelsTest, SettingsOutOfRangeTakeTheirDefaultsAndBindingsNeedTheirPanel) {
    // Closing comes first because it writes the settings itself and would overwrite the bad
    // values, which are read only by the next Open.
    panels.Close();
    host.WriteSetting("HandIO", "MaxIOPanels", "300");
    host.WriteSetting("HandIO", "NumberOfIOPanels", "2");
    host.WriteSetting("HandIO", "Panel001InPort", "256");
    host.WriteSetting("HandIO", "Panel001Input", "True");
    host.WriteSetting("HandIO", "Panel001InPortPanel", "1");
    host.WriteSetting("HandIO", "Panel001Value", "-1");
    host.WriteSetting("HandIO", "Panel001Top", "nan");
    // Panel 2 claims port 9 for a panel that does not exist.
    host.WriteSetting("HandIO", "Panel002OutPort", "9");
    host.WriteSetting("HandIO", "Panel002Output", "True");
    host.WriteSetting("HandIO", "Panel002OutPortPanel", "7");
    panels.Open();

    EXPECT_EQ(panels.MaxIOPanels, 32);
    EXPECT_EQ(panels.IOPanels[1].InPort, 0);
    EXPECT_EQ(panels.IOPanels[1].Value, 0);
    EXPECT_FLOAT_EQ(panels.Frame(1).Top, pl::kStatusFrameTop);
    // The 2 in the caption is the panel's number, not its port, which is 9.
    EXPECT_EQ(panels.Frame(2).Caption, "Output 2");
    // Port 256 fell back to 0, and the input binding followed it there: it names panel 1, which
    // exists. Panel 2's claim names panel 7 of only two, so port 9 stays free.
    EXPECT_EQ(io.Router.InPortPanels[0].Panel, 1);
    EXPECT_EQ(io.Router.OutPortPanels[9].Panel, kNoPanel);
    // So an OUT to port 9 goes to the maps, not to a panel.
    io.Router.OutPort(9, 0x44);
    EXPECT_EQ(panels.IOPanels[2].Value, 0);
}

TEST_F(HandPanelsTest, MachineInitialisationClosesTheWindowAsTheUserWould) {
    const int a = AddPanel(0x33, false, true);
    RecordingPanelsView view;
    panels.AttachView(&view);
    ResetHandIO(m, io);
    // The recording view only counts the request and closes nothing, so the closed state and the
    // saved settings below do not depend on the window acting on it. Port 33h is stored as 51.
    EXPECT_EQ(view.CloseRequests, 1);
    EXPECT_FALSE(panels.IsOpen());
    EXPECT_EQ(io.Router.OutPortPanels[0x33].Panel, kNoPanel);
    EXPECT_EQ(host.ReadSetting("HandIO", "Panel001OutPort", ""), "51");
    EXPECT_EQ(host.ReadSetting("HandIO", "Panel001Output", ""), "True");
    panels.AttachView(nullptr);
    (void)a;
}

}  // namespace
}  // namespace navo::testing
