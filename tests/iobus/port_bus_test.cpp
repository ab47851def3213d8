// Routing of IN and OUT: remap entries and map codes, the mixed maps' port ranges, port
// time, the fast-mode yields, hand-operated panels and the I/O watch points.

#include <string>

#include "io_fixture.h"

namespace navo::testing {
namespace {

// Both external map slots get the same recording fake, whose call text names the slot that was
// used (D80In against HardIn). The system map starts as the native one and fast mode is off, so a
// port with an untouched remap entry goes native and nothing yields until a test asks for it.
class PortBusTest : public IoTest {
protected:
    PortBusTest() {
        io.Router.D80Ide = &maps;
        io.Router.RealHard = &maps;
        io.Router.Panels = &panels;
        m.AttachPanel(&view);
        io.Router.SystemIOmap = IOMapNavo;
        m.Run.FastMode = false;
    }
    RecordingMap maps;
    FakePanels panels;
    FakeFrontPanel view{m, host};
};

// The same entry is written for input and output at port 99h, which differs from the targets used,
// so a handler that sees 20h or 30h proves that the entry's target replaced the processor's port.
TEST_F(PortBusTest, EachMapCodeOfARemapEntryChoosesItsHandlerOrConstant) {
    io.Router.SelectPortValue(0);
    // Native target 20h is device 0's data register: an input reads its InByte (1Ah), an
    // output drops its transmit request.
    const int txStub = io.Devices.DeviceTable[0].TxStub;
    struct Case {
        uint8_t Target, Map;
        uint8_t In;            // expected input
        const char* MapIn;     // expected map call of the input, or nullptr
        const char* MapOut;    // expected map call of the output, or nullptr
        bool NativeOut;        // the output reaches the native map
    };
    // 5Ah is what the recording fake answers to an input. Its call text holds the port and the
    // byte in hex, with 00 as the byte of an input.
    const Case cases[] = {
        {0x20, IOMapNavo, 0x1A, nullptr, nullptr, true},
        {0x20, IOMapD80Ide, 0x5A, "D80In 20 00", "D80Out 20 77", false},
        {0x30, IOMapRealHardware, 0x5A, "HardIn 30 00", "HardOut 30 77", false},
        {0x20, 7, 0x1A, nullptr, nullptr, true},  // codes 7 to 249 and 251 are native
        {0x20, 251, 0x1A, nullptr, nullptr, true},
        // The constants answer the input and discard the output.
        {0x20, IOMapReturnPort, 0x20, nullptr, nullptr, false},
        {0x20, IOMapUnused, 0x00, nullptr, nullptr, false},
        {0x20, IOMapZero, 0x00, nullptr, nullptr, false},
        {0x20, IOMapOnes, 0xFF, nullptr, nullptr, false},
    };
    auto callsOf = [](const char* call) { return call ? std::vector<std::string>{call} : std::vector<std::string>{}; };
    for (const Case& c : cases) {
        SCOPED_TRACE("map " + std::to_string(c.Map));
        io.Router.InPortRemap[0x99] = {c.Target, c.Map};
        io.Router.OutPortRemap[0x99] = {c.Target, c.Map};
        maps.Calls.clear();
        EXPECT_EQ(io.Router.InPort(0x99), c.In);
        EXPECT_EQ(maps.Calls, callsOf(c.MapIn));
        maps.Calls.clear();
        // A native output drops the transmit request, so it is raised again before each output.
        // Otherwise a case after a native one would find it already dropped and prove nothing.
        io.Devices.DeviceSetStatus(0, StatusTxEmpty);
        io.Router.OutPort(0x99, 0x77);
        EXPECT_EQ(maps.Calls, callsOf(c.MapOut));
        EXPECT_EQ(Pending(txStub), !c.NativeOut);
    }
    // In the loop the unused value was 0, so the unused and the zero entries answered alike. With
    // 255 selected, the unused entry is seen to follow the setting.
    io.Router.SelectPortValue(255);
    io.Router.InPortRemap[0x99] = {0x20, IOMapUnused};
    EXPECT_EQ(io.Router.InPort(0x99), 0xFF);
}

TEST_F(PortBusTest, SystemMapEntriesFollowSystemIOmapAndOddValuesGoNative) {
    EXPECT_EQ(io.Router.InPort(0x20), 0x1A);  // default entry, SystemIOmap 5
    io.Router.SystemIOmap = IOMapD80Ide;
    EXPECT_EQ(io.Router.InPort(0x20), 0x5A);
    EXPECT_EQ(maps.Calls.back(), "D80In 20 00");
    // The system map is not decoded like an entry's own code. Even 250, the code that sends an
    // entry to the system map, goes native here and does not lead round in a circle.
    for (uint8_t odd : {uint8_t{7}, uint8_t{200}, uint8_t{250}, uint8_t{252}, uint8_t{255}}) {
        maps.Calls.clear();
        io.Router.SystemIOmap = odd;
        EXPECT_EQ(io.Router.InPort(0x20), 0x1A) << int(odd);
        EXPECT_TRUE(maps.Calls.empty());
    }
}

// The seven ranges follow one another without a gap from 00h to FFh. Testing both ends of each
// catches a limit that is off by one: for map 2, EFh is native, F0h and FAh unused, FBh native
// again.
TEST(PortRanges, MixedMapsSplitThePortsByRange) {
    using P = PortHandler;
    // First and last port of each range, per map 0, 2, 3, 4.
    const uint8_t starts[] = {0x00, 0x20, 0x30, 0x60, 0x70, 0xF0, 0xFB};
    const uint8_t ends[] = {0x1F, 0x2F, 0x5F, 0x6F, 0xEF, 0xFA, 0xFF};
    const struct {
        uint8_t Map;
        P Ranges[7];
    } maps[] = {
        {0, {P::D80Ide, P::Navo, P::Navo, P::RealHard, P::Navo, P::Navo, P::Navo}},
        {2, {P::RealHard, P::Navo, P::Navo, P::RealHard, P::Navo, P::Unused, P::Navo}},
        {3, {P::D80Ide, P::D80Ide, P::Navo, P::RealHard, P::Navo, P::Unused, P::Navo}},
        {4, {P::RealHard, P::Navo, P::Navo, P::RealHard, P::Navo, P::Navo, P::Navo}},
    };
    for (const auto& map : maps) {
        for (int r = 0; r < 7; ++r) {
            EXPECT_EQ(HandlerOfMap(map.Map, starts[r]), map.Ranges[r]) << int(map.Map) << " " << int(starts[r]);
            EXPECT_EQ(HandlerOfMap(map.Map, ends[r]), map.Ranges[r]) << int(map.Map) << " " << int(ends[r]);
        }
    }
}

TEST_F(PortBusTest, MapTwoLeavesF0ToFAUnusedAndSendsFBUpToTheNativeMap) {
    io.Router.SystemIOmap = IOMapNavoHard32;
    FakeNdi ndi;
    io.Native.Ndi = &ndi;
    ndi.Answers[0xF0] = 0x34;  // sectors per track 0: 1234h
    ndi.Answers[0xFB] = 0x50;  // cylinders: 0150h
    ndi.Answers[0xFC] = 0x01;
    io.Router.SelectPortValue(0);
    EXPECT_EQ(io.Router.InPort(0xF0), 0x00);  // unused, although the native map would answer 34h
    io.Router.OutPort(0xF0, 0x99);
    EXPECT_TRUE(ndi.Calls.empty());
    EXPECT_EQ(io.Router.InPort(0xFB), 0x50);
    EXPECT_EQ(io.Router.InPort(0xFC), 0x01);
}

TEST_F(PortBusTest, EveryAccessChargesThePortWaitStatesOnTopOfTheAccess) {
    io.Router.WaitIORead = 2;
    io.Router.WaitIOWrite = 5;
    // The bus adds the wait states; the access's own 3 T-states are the instruction's.
    m.TStates = 0;
    io.Router.InPort(0x20);
    EXPECT_EQ(m.TStates, 2);
    io.Router.OutPort(0x20, 1);
    EXPECT_EQ(m.TStates, 2 + 5);
    // Also ports a panel serves and ports whose entry discards the byte.
    io.Router.InPortPanels[0x40] = {7, false, false};
    io.Router.OutPortRemap[0x41] = {0, IOMapOnes};
    m.TStates = 0;
    io.Router.InPort(0x40);
    io.Router.OutPort(0x41, 0);
    EXPECT_EQ(m.TStates, 2 + 5);
    // The machine-level helpers (the debug console's port commands) charge as IN and OUT do.
    m.TStates = 0;
    InPort(m, 0x20);
    OutPort(m, 0x20, 1);
    // The helpers add the 3 T-states of the access itself: 3 + 2 for the read and 3 + 5 for the
    // write.
    EXPECT_EQ(m.TStates, 5 + 8);
}

TEST_F(PortBusTest, InAndOutInstructionsCarryThePortWaitStates) {
    Load(0x0100, {0xDB, 0x20, 0xD3, 0x20});  // IN A,(20h); OUT (20h),A
    const int32_t in = Step();
    const int32_t out = Step();
    EXPECT_EQ(in, 11);
    EXPECT_EQ(out, 12);  // this executor's OUT (n),A takes one more than the published 11
    io.Router.WaitIORead = 3;
    io.Router.WaitIOWrite = 1;
    // Loaded again because the first two steps have run past the code. The waits then add to the
    // times above: 11 + 3 = 14 and 12 + 1 = 13.
    Load(0x0100, {0xDB, 0x20, 0xD3, 0x20});
    EXPECT_EQ(Step(), 14);
    EXPECT_EQ(Step(), 13);
}

TEST_F(PortBusTest, FastModeYieldsBeforeAnInputAndAfterAnOutput) {
    io.Router.SystemIOmap = IOMapD80Ide;
    std::vector<size_t> callsAtYield;
    // Each yield notes how many map calls had been made by then, which fixes its place in the
    // access. The input accounts for the first call, so the output's yield must see 2.
    host.OnYield = [&] { callsAtYield.push_back(maps.Calls.size()); };
    m.Run.FastMode = true;
    io.Router.InPort(0x10);
    ASSERT_EQ(callsAtYield.size(), 1u);
    EXPECT_EQ(callsAtYield[0], 0u);  // before the map was asked
    io.Router.OutPort(0x10, 1);
    ASSERT_EQ(callsAtYield.size(), 2u);
    EXPECT_EQ(callsAtYield[1], 2u);  // after the byte was delivered
    m.Run.FastMode = false;
    io.Router.InPort(0x10);
    io.Router.OutPort(0x10, 1);
    EXPECT_EQ(callsAtYield.size(), 2u);
}

// Watch points are tested only while IOPointsEnabled is set. Running starts true so that a stop
// can be seen, and the fixed PC gives the status texts a known ending: the bank, a slash, then
// 0123 in hex.
class WatchPointTest : public PortBusTest {
protected:
    WatchPointTest() {
        m.Run.IOPointsEnabled = true;
        m.Run.Running = true;
        m.Cpu.RegPC = 0x0123;
    }
    // Returns a reference, so a test can replace the whole entry. Fields it does not name fall
    // back to their defaults instead of keeping earlier settings.
    IOPointEntry& Point(int i) { return m.Points.IOPoint[i]; }
};

TEST_F(WatchPointTest, HandlersGetTheRemappedPortAndPanelsAndWatchPointsTheProcessorPort) {
    io.Router.InPortRemap[0x10] = {0x33, IOMapRealHardware};
    io.Router.OutPortRemap[0x10] = {0x33, IOMapRealHardware};
    // Monitoring panel 4 on the processor's port, panel 5 on the remapped one.
    for (auto* panels : {&io.Router.InPortPanels, &io.Router.OutPortPanels}) {
        (*panels)[0x10] = {4, true, false};
        (*panels)[0x33] = {5, true, false};
    }
    Point(0) = {.Port = 0x10, .InEnable = true, .OutEnable = true};
    Point(1) = {.Port = 0x33, .InEnable = true, .OutEnable = true};
    EXPECT_EQ(io.Router.InPort(0x10), 0x5A);
    io.Router.OutPort(0x10, 0x44);
    EXPECT_EQ(maps.Calls, (std::vector<std::string>{"HardIn 33 00", "HardOut 33 44"}));
    // The panel fake logs the byte in decimal: 90 is 5Ah and 68 is 44h. Panel 5 and point 1, both
    // on 33h, must stay silent, since panels and points go by the port the program used.
    EXPECT_EQ(panels.Calls, (std::vector<std::string>{"DisplayInput 4 90", "DisplayOutput 4 68"}));
    EXPECT_EQ(host.StatusHistory, (std::vector<std::string>{"In 10=5A PC=0/0123", "Out 10=44 PC=0/0123"}));
}

TEST_F(WatchPointTest, AMatchingInputStopsWithItsStatusText) {
    // This entry answers its own target, so the program reads 41h from port 05h. A point waiting
    // for 42h lets it pass, one waiting for 41h stops the run.
    io.Router.InPortRemap[0x05] = {0x41, IOMapReturnPort};
    Point(0) = {.Port = 0x05, .InMatch = true, .InEnable = true, .InData = 0x42};
    io.Router.InPort(0x05);
    EXPECT_TRUE(m.Run.Running);  // data differs
    Point(0).InData = 0x41;
    io.Router.InPort(0x05);
    EXPECT_FALSE(m.Run.Running);
    // A stop from a free run leaves the button at Cont; with SingleStep set, the next test expects
    // Step.
    EXPECT_EQ(m.Run.Button, RunButton::Cont);
    EXPECT_EQ(host.StatusText(), "InMatch 05=41 PC=0/0123");
}

TEST_F(WatchPointTest, WordsForEachKindAndTheBankOfPC) {
    io.Router.OutPortRemap[0x07] = {0, IOMapUnused};
    // The lower bank is the digit before the slash in the status text.
    m.Mem.SetLowerBank(3);
    m.Run.SingleStep = true;
    Point(1) = {.Port = 0x07, .OutEnable = true};
    io.Router.OutPort(0x07, 0xA5);
    EXPECT_EQ(host.StatusText(), "Out 07=A5 PC=3/0123");
    EXPECT_EQ(m.Run.Button, RunButton::Step);
    // The word gains Match when the match flag is set and the data agree; with the enable flag
    // alone the text is just Out.
    Point(1) = {.Port = 0x07, .OutMatch = true, .OutEnable = true, .OutData = 0xA5};
    io.Router.OutPort(0x07, 0xA5);
    EXPECT_EQ(host.StatusText(), "OutMatch 07=A5 PC=3/0123");
    Point(1) = {.Port = 0x07, .InEnable = true};
    io.Router.InPortRemap[0x07] = {0, IOMapZero};
    io.Router.InPort(0x07);
    EXPECT_EQ(host.StatusText(), "In 07=00 PC=3/0123");
}

TEST_F(WatchPointTest, EveryFiringPointWritesAndAllInComesLast) {
    io.Router.InPortRemap[0x05] = {0, IOMapOnes};
    // Points 0 and 2 fire on the same input, in index order: the first hit does not end the
    // search.
    Point(0) = {.Port = 0x05, .InEnable = true};
    Point(2) = {.Port = 0x05, .InMatch = true, .InEnable = true, .InData = 0xFF};
    m.Points.AllIn = true;
    io.Router.InPort(0x05);
    ASSERT_EQ(host.StatusHistory.size(), 3u);
    EXPECT_EQ(host.StatusHistory[0], "In 05=FF PC=0/0123");
    EXPECT_EQ(host.StatusHistory[1], "InMatch 05=FF PC=0/0123");
    EXPECT_EQ(host.StatusHistory[2], "InAll 05=FF PC=0/0123");
}

TEST_F(WatchPointTest, PointsAboveFFNeverFireAndNothingIsTestedWhileDisabled) {
    // 105h has 05h as its low byte, so a comparison cut down to eight bits would fire here.
    Point(0) = {.Port = 0x105, .InEnable = true, .OutEnable = true};
    io.Router.InPort(0x05);
    io.Router.OutPort(0x05, 0);
    EXPECT_TRUE(m.Run.Running);
    // Now the port would match, but the disabled flag keeps the point from being tested. The empty
    // history at the end covers both halves of the test.
    Point(0).Port = 0x05;
    m.Run.IOPointsEnabled = false;
    io.Router.InPort(0x05);
    EXPECT_TRUE(m.Run.Running);
    EXPECT_TRUE(host.StatusHistory.empty());
}

TEST_F(WatchPointTest, APanelDeviceReplacesTheInputPortButNotTheOutputWatch) {
    io.Router.InPortPanels[0x30] = {9, false, false};
    io.Router.OutPortPanels[0x30] = {9, false, false};
    Point(0) = {.Port = 0x30, .InEnable = true, .OutEnable = true};
    EXPECT_EQ(io.Router.InPort(0x30), 0x3C);
    // Point 0 is enabled for input on 30h and yet the run goes on: a byte that comes from a panel
    // device bypasses the input watch, while the output to the same panel is watched.
    EXPECT_TRUE(m.Run.Running);
    io.Router.OutPort(0x30, 0x12);
    EXPECT_FALSE(m.Run.Running);
    EXPECT_EQ(host.StatusText(), "Out 30=12 PC=0/0123");
    EXPECT_EQ(panels.Calls, (std::vector<std::string>{"InputFrom 9", "OutputTo 9 18"}));
    EXPECT_TRUE(maps.Calls.empty());
}

TEST_F(WatchPointTest, AMonitoringPanelMayChangeTheByteBeforeMapAndWatchPoint) {
    io.Router.SystemIOmap = IOMapD80Ide;
    io.Router.InPortPanels[0x10] = {4, true, false};
    io.Router.OutPortPanels[0x10] = {4, true, false};
    // The fake adds this to the byte it shows. On input the order is map, panel, watch point, so
    // 5Ah becomes 5Bh and matches. On output the panel comes before the map, so 20h is shown as 32
    // and delivered as 21h.
    panels.Change = 1;
    Point(0) = {.Port = 0x10, .InMatch = true, .InEnable = true, .InData = 0x5B};
    EXPECT_EQ(io.Router.InPort(0x10), 0x5B);  // the map answered 5Ah, the panel shows it and adds 1
    EXPECT_EQ(host.StatusText(), "InMatch 10=5B PC=0/0123");
    io.Router.OutPort(0x10, 0x20);
    EXPECT_EQ(maps.Calls.back(), "D80Out 10 21");
    EXPECT_EQ(panels.Calls.back(), "DisplayOutput 4 32");
}

TEST_F(PortBusTest, ABindingWithoutAPanelWindowLeavesThePortToTheMaps) {
    io.Router.SystemIOmap = IOMapD80Ide;
    io.Router.Panels = nullptr;
    // Inside the loop, panels is the router's binding table for one direction, not the fixture's
    // fake. Both kinds of binding must be ignored while the router has no panel window to call.
    for (auto* panels : {&io.Router.InPortPanels, &io.Router.OutPortPanels}) {
        (*panels)[0x20] = {3, false, false};  // the panel would be the device
        (*panels)[0x21] = {3, true, false};   // the panel would show the traffic
    }
    EXPECT_EQ(io.Router.InPort(0x20), 0x5A);
    EXPECT_EQ(io.Router.InPort(0x21), 0x5A);
    io.Router.OutPort(0x20, 1);
    io.Router.OutPort(0x21, 2);
    EXPECT_EQ(maps.Calls, (std::vector<std::string>{"D80In 20 00", "D80In 21 00", "D80Out 20 01", "D80Out 21 02"}));
}

TEST_F(PortBusTest, SelectorsSetTheValueAndTellTheView) {
    io.Router.SelectIOMap(3);
    EXPECT_EQ(io.Router.SystemIOmap, 3);
    // 9 is beyond the named maps but is still stored, and the view is told -1 for it. A negative
    // value becomes the system code, again shown as -1.
    io.Router.SelectIOMap(9);
    EXPECT_EQ(io.Router.SystemIOmap, 9);
    io.Router.SelectIOMap(-5);
    EXPECT_EQ(io.Router.SystemIOmap, IOMapSystem);
    EXPECT_EQ(view.MapItems, (std::vector<int>{3, -1, -1}));
    EXPECT_EQ(io.Router.InPort(0x20), 0x1A);  // code-250 ports are native

    // 7 is taken as FFh. The router and the memory both report the value, so the two must agree,
    // and the view gets it as stored, not as passed in.
    io.Router.SelectPortValue(7);
    EXPECT_EQ(io.Router.UnusedPortValue, 0xFF);
    EXPECT_EQ(m.Mem.UnusedPortValue(), 0xFF);
    io.Router.SelectPortValue(0);
    EXPECT_EQ(io.Router.UnusedPortValue, 0x00);
    EXPECT_EQ(m.Mem.UnusedPortValue(), 0x00);
    EXPECT_EQ(view.PortValues, (std::vector<int>{0xFF, 0x00}));

    io.Router.SelectCPU(1);
    EXPECT_EQ(m.InstructionSet, InstructionSet8080);
    io.Router.SelectCPU(2);
    EXPECT_EQ(m.InstructionSet, InstructionSetZ80);
    EXPECT_EQ(view.Cpus, (std::vector<int>{1, 0}));
}

TEST_F(PortBusTest, ResetTablesRouteEveryPortToItselfThroughTheSystemMap) {
    // Entries in both kinds of table are made dirty first. Both resets are needed: one restores
    // the remap entries, the other unbinds the panels.
    io.Router.InPortRemap[3] = {9, 252};
    io.Router.OutPortPanels[3] = {1, true, true};
    io.Router.ResetIORemapTables();
    io.Router.ClearPanelPortTables();
    for (int p = 0; p < 256; ++p) {
        EXPECT_EQ(io.Router.InPortRemap[p].Port, p);
        EXPECT_EQ(io.Router.OutPortRemap[p].Map, IOMapSystem);
        EXPECT_EQ(io.Router.OutPortPanels[p].Panel, kNoPanel);
        EXPECT_FALSE(io.Router.OutPortPanels[p].DoIOWait);
    }
    EXPECT_EQ(io.Router.IOMapNames[0], "Navo+D80Ide32");
    EXPECT_EQ(io.Router.IOMapNames[6], "Real Hardware (Map6)");
}

}  // namespace
}  // namespace navo::testing
