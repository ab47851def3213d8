// The trace page: rebuilds, backtraces, following with the mute, the entry formats and
// colours, the settings, and the two files.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/machine.h"
#include "debugger/trace_page.h"
#include "disassembler/disassembler.h"
#include "testkit/fake_platform.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

// Exercises a TracePage on a real Machine with a fake platform. The tests write entries straight
// into the machine's trace queue, without running a program, then call the page's commands and
// read back its text and colours. Record fills the queue, Lines cuts the page's text into rows,
// and the callback given to the page counts its yields. Each test gets a fresh fixture, so queue,
// settings and counter start anew. Common memory is set to C000h-FFFFh before the page loads,
// which the address colours depend on.
class TracePageTest : public ::testing::Test {
protected:
    TracePageTest() : m(host), dis(m), page(m, dis, [this] { ++yields; }) {
        m.Mem.SetCommonAddresses(0xC0, 0xFF);
        page.Load();
    }

    // Records `n` entries: entry k (1 oldest) is a NOP at 1000h + k with A = k.
    void Record(int n, uint32_t base = 0x1000) {
        // With the default base, k = 40 gives PC 1028h and A = 28h. A keeps only the low eight
        // bits of k, so it repeats after 255.
        for (int k = 1; k <= n; ++k) {
            TraceRecord& r = m.Trace.TraceRecords[m.Trace.TraceQueue.Tail];
            // Clears whatever an earlier use of this slot left, so that the fields not set below
            // read as zero.
            r = TraceRecord{};
            r.PCBefore = base + static_cast<uint32_t>(k);
            r.PCAfter = r.PCBefore + 1;
            r.A = static_cast<uint8_t>(k);
            // The entry is filled in at the tail first and joins the history only with this
            // advance.
            QueueAdvance(m.Trace.TraceQueue);
        }
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        const std::string& t = page.Page.Text();
        std::size_t at = 0;
        // A final CR LF brings `at` to the end of the text and adds no empty line; text after the
        // last CR LF counts as a line of its own.
        while (at < t.size()) {
            const std::size_t end = t.find("\r\n", at);
            lines.push_back(t.substr(at, end - at));
            if (end == std::string::npos) break;
            at = end + 2;
        }
        return lines;
    }

    // Members are built in the order declared: the platform, machine, disassembler and counter
    // must stay above the page, whose constructor is handed them.
    FakePlatform host;
    Machine m;
    Disassembler dis;
    int yields = 0;
    TracePage page;
};

TEST_F(TracePageTest, FirstLoadHasTheDesignedSettings) {
    EXPECT_EQ(page.Steps, 32);
    EXPECT_EQ(page.Display, TraceDisplay::PCOnly);
    EXPECT_EQ(page.Direction, TraceDirection::Forward);
    EXPECT_TRUE(page.Mute);
    EXPECT_FALSE(page.BacktraceOffered());
    EXPECT_EQ(page.Page.Length(), 0);
}

TEST_F(TracePageTest, PCOnlyRefreshWritesSixteenAddressesALine) {
    Record(40);
    page.Refresh();
    const auto lines = Lines();
    // Forty entries at sixteen a line give rows of 16, 16 and 8. The last starts at 1021h, entry
    // 33, so the address list goes on past the 32 steps set.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 10), "1001 1002 ");
    EXPECT_EQ(lines[0].size(), 16u * 5);
    EXPECT_EQ(lines[2], "1021 1022 1023 1024 1025 1026 1027 1028 ");

    page.SetDirection(TraceDirection::Backward);
    page.Refresh();
    EXPECT_EQ(Lines()[0].substr(0, 10), "1028 1027 ");
    EXPECT_EQ(yields, 0);  // the address list does not yield
}

TEST_F(TracePageTest, RefreshThenBacktracePutsTheOlderBlockAbove) {
    page.SetDisplayType(TraceDisplay::Only8080);
    Record(100);
    page.Refresh();
    ASSERT_EQ(Lines().size(), 64u);  // 32 entries of two lines
    // The newest 32 of 100 entries are 69 to 100, and 69 is 45h. The backtrace then adds entries
    // 37 to 68, hence 1025h at its top.
    EXPECT_EQ(Lines()[0].substr(0, 8), "0/1045  ");
    page.AddBacktrace();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines[0].substr(0, 6), "0/1025");    // entry 64 counted from the newest
    EXPECT_EQ(lines[64].substr(0, 6), "0/1045");   // then the block of the refresh
    EXPECT_EQ(lines[126].substr(0, 6), "0/1064");  // the newest last
    // 36 entries are left above the page: these calls add 32, then 4, then none, which makes 100
    // entries of two lines.
    page.AddBacktrace();
    page.AddBacktrace();
    page.AddBacktrace();  // beyond the oldest entry: nothing more
    EXPECT_EQ(Lines().size(), 200u);
}

TEST_F(TracePageTest, EntryLinesAndColours) {
    m.Mem.At(0xC000, 2) = 0x3E;  // ld a,12h
    m.Mem.At(0xC001, 2) = 0x12;
    // The reference stays on this slot after the queue advances, so the 8080 part below changes
    // the same entry in place instead of recording a second one.
    TraceRecord& r = m.Trace.TraceRecords[0];
    r.Bank = 2;
    r.PCBefore = 0xC000;
    r.PCAfter = 0xC002;
    r.Opcodes = {0x3E, 0x12, 0, 0};
    // C3h is 1100 0011: bits 7, 6, 1 and 0 are set, while H (bit 4) and P/O (bit 2) are clear.
    r.F = 0xC3;  // S Z N C
    r.A = 0x12;
    r.B = 0x01, r.C = 0x02, r.SP = 0xFFF0, r.AltA = 0xAA, r.IX = 0x1234;
    QueueAdvance(m.Trace.TraceQueue);
    page.SetDisplayType(TraceDisplay::Z80);
    page.Refresh();
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 14), "2/C000   3E 12");
    // PC here is PCAfter, C002h; the address that heads the entry is PCBefore, C000h.
    EXPECT_EQ(lines[1], "S=1 Z=1 H=0 P/O=0 N=1 C=1 A=12 BC=0102 DE=0000 HL=0000 SP=FFF0 PC=C002 ");
    EXPECT_EQ(lines[2], "   PSW=C3      PSW=00     A=AA BC=0000 DE=0000 HL=0000 IX=1234 IY=0000 ");
    EXPECT_EQ(page.Page.ColourAt(0), kGreen);
    EXPECT_EQ(page.Page.ColourAt(2), kBrown);  // in the common area
    EXPECT_EQ(page.Page.ColourAt(9), kPurple);
    // The 2 steps over the CR LF, which Lines() drops but which still takes up positions in the
    // page's text.
    const int line2 = static_cast<int>(lines[0].size()) + 2;
    EXPECT_EQ(page.Page.ColourAt(line2), kBlack);      // "S="
    EXPECT_EQ(page.Page.ColourAt(line2 + 2), kBlue);   // its value
    const int line3 = line2 + static_cast<int>(lines[1].size()) + 2;
    EXPECT_EQ(page.Page.ColourAt(line3 + 10), kBlue);  // the blanks after F
    EXPECT_EQ(page.Page.ColourAt(line3 + 15), kRed);   // the second "PSW="
    EXPECT_EQ(page.Page.ColourAt(line3 + 19), kTeal);  // F'
    // One entry, one yield: the entry formats yield for each entry they write, unlike the address
    // list.
    EXPECT_EQ(yields, 1);

    // 8080 entries show N from bit 5 and no third line, whatever the display type.
    m.InstructionSet = InstructionSet8080;
    // 20h sets bit 5 alone. Bit 1, where the Z80 keeps N, is clear, so N=1 can only come from the
    // 8080 layout.
    r.F = 0x20;
    r.PCBefore = 0x0100;
    page.Refresh();
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[1].substr(0, 22), "S=0 Z=0 H=0 P/O=0 N=1 ");
    EXPECT_EQ(page.Page.ColourAt(2), kBlack);  // below the common area
}

TEST_F(TracePageTest, AddLineFollowsTheStepAndTheMute) {
    struct Case {
        TraceDisplay Display;
        bool Mute;
        TraceDirection Direction;
        std::size_t Lines;  // after a step of five instructions
    };
    // Muted, only the last instruction of the step is written: one Z80 entry, 3 lines. Unmuted,
    // all five are: 15 lines for Z80 entries, 10 for 8080 ones.
    const Case cases[] = {
        {TraceDisplay::PCOnly, false, TraceDirection::Forward, 2},
        {TraceDisplay::Z80, true, TraceDirection::Forward, 3},
        {TraceDisplay::Z80, false, TraceDirection::Forward, 15},
        {TraceDisplay::Only8080, false, TraceDirection::Backward, 10},
    };
    for (const Case& c : cases) {
        // The queue still holds the entries of the cases before; only the page and its offset
        // start again.
        page.Page.Clear();
        page.SetDisplayType(c.Display);
        page.SetDirection(c.Direction);
        page.Mute = c.Mute;
        page.BackOffset = 0;
        // `left` counts the instructions still to come, so 0 marks the last of the step. Record
        // adds 1 to its base, which makes the PCs 2041h, 2031h, 2021h, 2011h and 2001h.
        for (int left = 4; left >= 0; --left) {
            Record(1, 0x2000 + static_cast<uint32_t>(left) * 0x10);
            page.AddLine(left);
        }
        EXPECT_EQ(Lines().size(), c.Lines) << static_cast<int>(c.Display);
        // The offset counts muted instructions too.
        EXPECT_EQ(page.BackOffset, 5);
        if (c.Lines == 10) {
            EXPECT_EQ(Lines()[0].substr(0, 6), "0/2001");  // newest on top
        }
    }
}

TEST_F(TracePageTest, ClearTableEmptiesHistoryAndStopsARebuild) {
    page.SetDisplayType(TraceDisplay::Z80);
    Record(50);
    // A key pressed while the rebuild yields: it stops before the next entry.
    int entries = 0;
    // The callback refers to the page being constructed, which works because it first runs during
    // Refresh, when the page is complete.
    TracePage stopping(m, dis, [&] {
        if (++entries == 3) stopping.Cancel();
    });
    // An entry format is needed here: the address list never yields, so the callback would have no
    // chance to cancel.
    stopping.SetDisplayType(TraceDisplay::Z80);
    stopping.Refresh();
    EXPECT_EQ(entries, 3);
    // The request is used up by the rebuild it stopped; left set, it would be there for the next
    // Refresh.
    EXPECT_FALSE(stopping.CancelPrint);

    // "Clear Table" chosen during the rebuild stops it too.
    entries = 0;
    // The cancelled rebuild took nothing from the shared history, so this page still finds all 50
    // entries.
    TracePage clearing(m, dis, [&] {
        if (++entries == 2) clearing.ClearTable();
    });
    clearing.SetDisplayType(TraceDisplay::Z80);
    clearing.Refresh();
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(QueueCount(m.Trace.TraceQueue), 0u);
    clearing.Refresh();
    EXPECT_EQ(clearing.Page.Length(), 0);
}

TEST_F(TracePageTest, SettingsRoundTripAndFallBack) {
    host.WriteSetting("Trace", "Steps", "10000");
    host.WriteSetting("Trace", "DisplayType", "1");
    host.WriteSetting("Trace", "PrintDirection", "1");
    host.WriteSetting("Trace", "MultiStepMute", "False");
    page.Load();
    EXPECT_EQ(page.Steps, 10000);
    EXPECT_EQ(page.Display, TraceDisplay::Only8080);
    EXPECT_EQ(page.Direction, TraceDirection::Backward);
    EXPECT_FALSE(page.Mute);
    page.SetDisplayType(TraceDisplay::PCOnly);
    page.Refresh();
    EXPECT_EQ(page.Steps, 4096);  // lowered by the address list, and saved so
    page.Save();
    EXPECT_EQ(host.ReadSetting("Trace", "Steps", ""), "4096");
    EXPECT_EQ(host.ReadSetting("Trace", "MultiStepMute", ""), "False");

    // A number too low, one too high, a word and an empty setting all give 32, not the 4096 in
    // force before.
    for (const char* bad : {"12", "70000", "x", ""}) {
        host.WriteSetting("Trace", "Steps", bad);
        host.WriteSetting("Trace", "DisplayType", "7");
        page.Load();
        EXPECT_EQ(page.Steps, 32) << bad;
        EXPECT_EQ(page.Display, TraceDisplay::PCOnly);
    }
}

TEST_F(TracePageTest, StepsDialogKeepsTheRange) {
    // One AskSteps call takes all three answers: 15 and 65536 each bring up a message box and a
    // new question, and 100 is accepted. The empty answer further on leaves the steps alone.
    host.InputAnswers = {"15", "65536", "100"};
    page.AskSteps();
    EXPECT_EQ(page.Steps, 100);
    EXPECT_EQ(host.Boxes.size(), 2u);
    host.InputAnswers = {""};
    page.AskSteps();
    EXPECT_EQ(page.Steps, 100);
}

// Needs the unrtf program on the machine that runs the tests.
std::string RunUnrtf(const std::string& path) { return RunTool({"unrtf", "--text", path}).Out; }

// unrtf writes runs of blanks and tabs as it likes; the words must be the page's.
std::string Words(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (blank) {
            // A run of blanks becomes one space and leading ones are dropped, so "  A=12 \r\nB"
            // gives "A=12 B"; the last step removes a trailing space.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

TEST_F(TracePageTest, RichTextFileReadsBackAsThePage) {
    page.SetDisplayType(TraceDisplay::Z80);
    for (int k = 0; k < 3; ++k) {
        TraceRecord& r = m.Trace.TraceRecords[m.Trace.TraceQueue.Tail];
        r.PCBefore = 0x0100 + static_cast<uint32_t>(k) * 2;
        // Braces are RTF's own group marks and must be escaped in the file, as must the backslash
        // inserted below; BBh adds a character outside ASCII.
        r.Opcodes = {0x3E, static_cast<uint8_t>(0x7B + k), 0, 0};  // ld a,{ ld a,| ld a,}
        QueueAdvance(m.Trace.TraceQueue);
    }
    page.Refresh();
    page.Page.CaretToEnd();
    page.Page.Insert("\\ \xBB");
    const std::string rtf = RichTextFile(page.Page);
    const std::string path = ::testing::TempDir() + "trace_page_test.rtf";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // unrtf opens it. Binary mode keeps its line ends as they are.
    std::ofstream(path, std::ios::binary) << rtf;
    std::string text = RunUnrtf(path);
    const std::size_t body = text.find("-----------------\n");
    // Without this stop, npos + 18 would wrap round to 17 and the comparison would start inside
    // unrtf's heading.
    ASSERT_NE(body, std::string::npos) << text;
    // 18 is the length of the mark searched for, 17 dashes and the line feed; what follows is the
    // document's text.
    text = text.substr(body + 18);
    EXPECT_EQ(Words(text), Words(page.Page.Text()));
    EXPECT_NE(rtf.find("\\red128\\green0\\blue128;"), std::string::npos);  // purple instructions
    std::remove(path.c_str());
}

}  // namespace
}  // namespace navo::testing
