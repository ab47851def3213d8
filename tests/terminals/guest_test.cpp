// Guests on the native map talking to a console on device 3 (data 2Ch, status 2Dh),
// run from the shell through navo-cpmrun with the real console models: the screen and
// attribute dumps after a mix of ANSI and table sequences, the cursor position report as
// the guest reads it, and each string capability of the terminfo entry hz1520-noesc
// doing what terminfo says under the built-in table, ANSI on and off.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/file_bytes.h"
#include "testkit/run_program.h"

namespace navo::testing {
namespace {

// A folder of this process's own (other checkouts may run the same tests at the same
// time), removed when the tests end.
const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path f = std::filesystem::path(::testing::TempDir()) /
                                        ("navo_guests_" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}
struct RemoveScratchFolder : ::testing::Environment {
    void TearDown() override { std::filesystem::remove_all(ScratchFolder()); }
};
const auto* const kScratchCleanUp = ::testing::AddGlobalTestEnvironment(new RemoveScratchFolder);

std::string TempPath(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string file = std::string(info->test_suite_name()) + "_" + info->name() + "_" + name;
    for (char& c : file)
        if (c == '/') c = '_';  // parameterised tests have slashes in their names
    return (ScratchFolder() / file).string();
}

// navo-cpmrun with the arguments and a guest of this folder; `input` is its standard input.
RunResult CpmRun(std::vector<std::string> args, const std::string& guest, const std::string& input = "") {
    args.push_back(std::string(NAVO_GUESTS) + "/" + guest);
    return RunCpmRun(args, RunOptions().Stdin(input));
}

std::vector<std::string> Lines(const std::string& dump) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t crlf; (crlf = dump.find("\r\n", start)) != std::string::npos; start = crlf + 2)
        lines.push_back(dump.substr(start, crlf - start));
    return lines;
}

std::string Trimmed(std::string s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

TEST(CrtGuest, MixOfSequencesGivesTheScreenAndAttributes) {
    const std::string dump = TempPath("screen"), attrs = TempPath("attrs");
    const RunResult r = CpmRun({"--crt", "3", "--screen-dump", dump, "--attr-dump", attrs}, "crt_mix.com");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_NE(r.Err.find("columns=80 lines=24 cursor=5,20\n"), std::string::npos) << r.Err;
    const std::vector<std::string> lines = Lines(FileText(dump));
    ASSERT_EQ(lines.size(), 24u);
    for (const std::string& l : lines) EXPECT_EQ(l.size(), 80u);
    const std::map<int, std::string> expected = {
        {0, "Line one"}, {1, "red"}, {2, "abHIlogh"}, {4, "         at 5,10"}, {7, "  binary goto"},
        {11, "back"}, {20, "tab x"},
    };
    for (int l = 0; l < 24; ++l)
        EXPECT_EQ(Trimmed(lines[l]), expected.contains(l) ? expected.at(l) : "") << "line " << l;

    std::istringstream in(FileText(attrs));
    std::vector<std::vector<std::string>> cells;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        cells.emplace_back();
        for (std::string w; words >> w;) cells.back().push_back(w);
    }
    ASSERT_EQ(cells.size(), 24u);
    ASSERT_EQ(cells[1].size(), 80u);
    EXPECT_EQ(cells[1][0], "000C");  // bright red
    EXPECT_EQ(cells[1][3], "0007");
    EXPECT_EQ(cells[2][2], "000F");  // text high
    EXPECT_EQ(cells[2][4], "0007");
    EXPECT_EQ(cells[20][5], "0207");  // the cursor's cell
}

TEST(CrtGuest, CursorPositionReportAtHome) {
    const RunResult r = CpmRun({"--crt", "3"}, "crt_report.com");
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, std::string("\x1B[01;01R"));
}

TEST(CrtGuest, TtyPageAndPasteThroughTheEchoGuest) {
    const std::string paste = TempPath("paste"), dump = TempPath("page");
    std::ofstream(paste, std::ios::binary) << "AB\r\nC\tD\x08";
    const RunResult r = CpmRun({"--tty", "3", "--paste", paste, "--screen-dump", dump}, "crt_echo.com");
    ASSERT_EQ(r.Code, 0) << r.Err;
    // The paste arrives without its LF; the CR is the newline; the backspace takes the D.
    EXPECT_EQ(FileText(dump), "AB\r\nC       ");
    EXPECT_NE(r.Err.find("columns=80 lines=2 cursor=8,1\n"), std::string::npos) << r.Err;
}

// ---- hz1520-noesc --------------------------------------------------------------------------

// An 80 x 24 screen as terminfo describes the terminal, to hold the expected result.
struct Model {
    std::vector<std::string> Rows = std::vector<std::string>(24, std::string(80, ' '));
    int X = 0, Y = 0;
    bool Standout = false;
    std::vector<std::string> StandoutAt = std::vector<std::string>(24, std::string(80, '0'));

    void Put(char c) {
        Rows[Y][X] = c;
        StandoutAt[Y][X] = Standout ? '1' : '0';
        if (X < 79) ++X;
    }
    void Blank(int from) { std::fill(Rows[Y].begin() + from, Rows[Y].end(), ' '); }
};

// What each string capability does (terminfo's meaning), by name.
const std::map<std::string, std::function<void(Model&)>> kCapabilities = {
    {"bel", [](Model&) {}},
    {"clear", [](Model& m) { m = Model{}; }},
    {"cr", [](Model& m) { m.X = 0; }},
    {"cub1", [](Model& m) { m.X -= 1; }},
    {"cud1", [](Model& m) { m.Y += 1; }},
    {"cuf1", [](Model& m) { m.X += 1; }},
    {"cuu1", [](Model& m) { m.Y -= 1; }},
    {"cup", [](Model& m) { m.Y = 3, m.X = 7; }},  // tput cup 3 7
    {"dl1", [](Model& m) {
         m.Rows.erase(m.Rows.begin() + m.Y);
         m.Rows.push_back(std::string(80, ' '));
         m.X = 0;  // this terminal's delete line returns to column 0
     }},
    {"ed", [](Model& m) {
         m.Blank(m.X);
         for (int l = m.Y + 1; l < 24; ++l) m.Rows[l] = std::string(80, ' ');
     }},
    {"el", [](Model& m) { m.Blank(m.X); }},
    {"home", [](Model& m) { m.X = m.Y = 0; }},
    {"il1", [](Model& m) {
         m.Rows.insert(m.Rows.begin() + m.Y, std::string(80, ' '));
         m.Rows.pop_back();
         m.X = 0;  // insert line starts at column 0
     }},
    {"ind", [](Model& m) {  // at the last line: the screen scrolls up
         if (m.Y == 23) {
             m.Rows.erase(m.Rows.begin());
             m.Rows.push_back(std::string(80, ' '));
         } else {
             ++m.Y;
         }
     }},
    {"smso", [](Model& m) { m.Standout = true; }},
    {"rmso", [](Model& m) { m.Standout = false; }},
};

class Hz1520 : public ::testing::TestWithParam<bool> {};

TEST_P(Hz1520, EveryStringCapabilityHasItsTerminfoEffect) {
    const bool ansi = GetParam();
    const std::string entry = RunTool({"infocmp", "-1", "hz1520-noesc"}).Out;
    ASSERT_NE(entry.find("hz1520-noesc|"), std::string::npos) << "the terminfo entry (package ncurses-term) is missing";
    std::vector<std::string> caps;
    std::istringstream lines(entry);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        if (line.empty() || line[0] != '\t' || eq == std::string::npos) continue;
        caps.push_back(line.substr(1, eq - 1));
    }
    ASSERT_EQ(caps.size(), 16u);
    for (const std::string& cap : caps) {
        ASSERT_TRUE(kCapabilities.contains(cap)) << "no expectation for " << cap;
        std::vector<std::string> tput = {"tput", "-T", "hz1520-noesc", cap};
        if (cap == "cup") tput.insert(tput.end(), {"3", "7"});
        const std::string bytes = RunTool(tput).Out;
        ASSERT_FALSE(bytes.empty() && cap != "bel") << cap;

        // Rows of letters, the cursor put at column 10 of row 6 (row 23 for ind) with the
        // table's binary goto, the capability, then a marker where the cursor ended.
        Model m;
        std::string output;
        for (int l = 0; l < 24; ++l) {
            const std::string row(20, static_cast<char>('a' + l));
            m.Rows[l].replace(0, 20, row);
            output += row + (l < 23 ? "\r\n" : "");
        }
        const int startY = cap == "ind" ? 23 : 6;
        output += std::string("~\x11") + static_cast<char>(10) + static_cast<char>(startY);
        m.X = 10;
        m.Y = startY;
        output += bytes + "*";
        kCapabilities.at(cap)(m);
        const int markerX = m.X, markerY = m.Y;
        m.Put('*');
        // The guest copies its standard input to device 3.
        const std::string dump = TempPath("dump_" + cap), attrs = TempPath("attr_" + cap);
        std::vector<std::string> args = {"--crt", "3", "--screen-dump", dump, "--attr-dump", attrs};
        if (!ansi) args.insert(args.begin(), {"--setting", "CRT3/ANSI=False"});
        const RunResult r = CpmRun(args, "crt_pipe.com", output);
        ASSERT_EQ(r.Code, 0) << cap << r.Err;
        const std::vector<std::string> rows = Lines(FileText(dump));
        ASSERT_EQ(rows.size(), 24u) << cap;
        for (int l = 0; l < 24; ++l) EXPECT_EQ(rows[l], m.Rows[l]) << cap << " row " << l;
        char cursor[48];
        std::snprintf(cursor, sizeof cursor, "cursor=%d,%d\n", m.X, m.Y);
        EXPECT_NE(r.Err.find(cursor), std::string::npos) << cap << ": " << r.Err;
        // The marker is bright (attribute 0Fh) after smso only; a dump line is 80 cells of
        // four digits and a separator.
        const std::string attrText = FileText(attrs);
        ASSERT_EQ(attrText.size(), 24u * 400u) << cap;
        EXPECT_EQ(attrText.substr(static_cast<std::size_t>((markerY * 80 + markerX) * 5), 4),
                  cap == "smso" ? "000F" : "0007")
            << cap;
    }
}

INSTANTIATE_TEST_SUITE_P(Ansi, Hz1520, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "AnsiOn" : "AnsiOff"; });

}  // namespace
}  // namespace navo::testing
