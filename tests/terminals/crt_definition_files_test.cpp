// The .tab, .kbd and .fky files: sizes and magics, every byte value through a round
// trip, the older abilities versions, and files of another kind or damaged ones, which
// are refused with their message and change nothing.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/host/binary_io.h"
#include "terminal_fixture.h"
#include "terminals/crt_definition_files.h"

namespace navo::testing {
namespace {

// Saves, patches and reloads the three kinds of definition file and checks both the bytes on disk
// and the live definition. Most tests go through the console's save and load commands, whose
// failures appear as message boxes in the host; the others call the encoders and parsers directly.
// Each test works in a temporary folder of its own, which is removed with everything in it when
// the test ends. A round trip has to change the live values between save and load, or a load that
// did nothing would pass.
class DefinitionFilesTest : public CrtTest {
protected:
    // The test name can be read here because GoogleTest builds the fixture while its test is
    // current. It keeps the folders of tests in one process apart.
    DefinitionFilesTest() {
        // Named with the process too: other checkouts may run the same tests at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("navo_crt_files_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~DefinitionFilesTest() override { std::filesystem::remove_all(dir); }

    std::string Path(const char* name) const { return (dir / name).string(); }
    // A failed read is recorded but does not stop the test: ASSERT macros need a function
    // returning void, and this one returns the data.
    std::vector<uint8_t> Bytes(const std::string& path) const {
        std::vector<uint8_t> data;
        std::string error;
        EXPECT_TRUE(ReadWholeFile(path, data, error)) << error;
        return data;
    }
    // Opening the stream truncates an existing file, so one path can be reused for several cases.
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next command reads it.
    void Write(const std::string& path, const std::vector<uint8_t>& data) const {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }
    // Every key string holds all 256 byte values in a different order.
    void FillKeys(CrtDefinition& d) {
        // One counter runs through all three tables, so no string repeats. There are 96 keyboard
        // strings and 104 function key strings, 200 in all, below the 256 rotations available;
        // restarting it per table would hide a mix-up between tables.
        int k = 0;
        auto fill = [&](auto& table) {
            for (auto& row : table)
                for (std::string& s : row) {
                    s.clear();
                    // Rotates the byte sequence by k: string 0 holds 0 to 255, string 1 holds 1 to
                    // 255 and then 0. Zero bytes, quotes and line ends therefore turn up at
                    // different positions.
                    for (int b = 0; b < 256; ++b) s.push_back(static_cast<char>((b + k) & 0xFF));
                    ++k;
                }
        };
        fill(d.NavigateKeys);
        fill(d.EditKeys);
        fill(d.FunctionKeys);
    }

    std::filesystem::path dir;
};

TEST_F(DefinitionFilesTest, SizesAndMagics) {
    // With all strings empty, a key file is just its 4-byte magic and one 4-byte length per
    // string: 4 + 96 * 4 = 388 for the keyboard and 4 + 104 * 4 = 420 for the function keys.
    CrtDefinition empty;
    const std::vector<uint8_t> tab = EncodeAbilitiesFile(crt.Definition());
    const std::vector<uint8_t> kbd = EncodeKeyboardFile(empty);
    const std::vector<uint8_t> fky = EncodeFunctionKeysFile(empty);
    // 4 bytes of magic, two tables of 256 one-byte codes and 18 values of 16 bits: 4 + 512 + 36 =
    // 552.
    EXPECT_EQ(tab.size(), 552u);
    EXPECT_EQ(kbd.size(), 388u);
    EXPECT_EQ(fky.size(), 420u);
    EXPECT_EQ(std::vector<uint8_t>(tab.begin(), tab.begin() + 4), (std::vector<uint8_t>{0x2E, 0xDC, 0x25, 0x85}));
    EXPECT_EQ(std::vector<uint8_t>(kbd.begin(), kbd.begin() + 4), (std::vector<uint8_t>{0x2A, 0x3F, 0x7C, 0x9E}));
    EXPECT_EQ(std::vector<uint8_t>(fky.begin(), fky.begin() + 4), (std::vector<uint8_t>{0x8B, 0x1C, 0x6A, 0x4F}));
    // The built-in table: ESC at 1Bh, the goto layout and the 80 x 24 size with flags as -1.
    EXPECT_EQ(tab[4 + 0x1B], 7);
    // The escape table follows the single-code table, so it starts at 4 + 256 = 260.
    EXPECT_EQ(tab[260 + 0x11], 51);
    // The 16-bit values start at 4 + 512 = 516. Each read moves the reader on, so the checks below
    // must stay in file order and none can be dropped alone.
    ByteReader r(std::span<const uint8_t>(tab).subspan(516));
    EXPECT_EQ(r.I16(), 3);   // GotoSize
    EXPECT_EQ(r.I16(), 1);   // GotoSizeXY
    EXPECT_EQ(r.I16(), 1);   // GotoOffsetX
    EXPECT_EQ(r.I16(), 2);   // GotoOffsetY
    EXPECT_EQ(r.I16(), 0);
    // This is GotoValueOffsetX at offset 526, the field that the test of older versions patches.
    EXPECT_EQ(r.I16(), 0);
    EXPECT_EQ(r.I16(), -1);  // NoWrap
    EXPECT_EQ(r.I16(), 0);   // ScrollLock
    // Lines are stored before columns, at offsets 532 and 534.
    EXPECT_EQ(r.I16(), 24);
    EXPECT_EQ(r.I16(), 80);
}

TEST_F(DefinitionFilesTest, KeyStringsRoundTripEveryByte) {
    CrtDefinition& d = crt.Definition();
    FillKeys(d);
    // A copy, whereas d refers to the console's live definition and changes with each load.
    const CrtDefinition saved = d;
    crt.SaveKeyboardCommand(Path("k.kbd"));
    crt.SaveFunctionKeysCommand(Path("f.fky"));
    crt.LoadDefaultKeyboard();
    crt.LoadDefaultFunctionKeys();
    // Proves that the defaults really replaced the filled strings; otherwise the comparisons after
    // the loads would hold even if nothing was read.
    ASSERT_NE(d.NavigateKeys, saved.NavigateKeys);
    crt.LoadKeyboardCommand(Path("k.kbd"));
    crt.LoadFunctionKeysCommand(Path("f.fky"));
    EXPECT_EQ(d.NavigateKeys, saved.NavigateKeys);
    EXPECT_EQ(d.EditKeys, saved.EditKeys);
    EXPECT_EQ(d.FunctionKeys, saved.FunctionKeys);
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(crt.Caption(), " DEV3 - CRT  k.kbd   f.fky");
}

TEST_F(DefinitionFilesTest, AbilitiesRoundTripAndApplyToTheScreen) {
    CrtDefinition& d = crt.Definition();
    for (int c = 0; c < 256; ++c) {
        // The two tables run in opposite directions, so swapping them or shifting one by a byte
        // fails. Together with ECC this also covers every code from 0 to 255 in both.
        d.SCC[c] = c;
        d.ECC[c] = 255 - c;
    }
    // One negative and one value above 127 show that both offsets keep their sign and full 16-bit
    // width, and the difference between them exposes a swap.
    d.GotoValueOffsetX = -100;
    d.GotoValueOffsetY = 200;
    crt.ResizeScreen(132, 43);
    crt.SetCursorType(4);
    crt.SetParity(3);
    crt.SaveAbilitiesCommand(Path("a.tab"));
    EXPECT_EQ(crt.Caption(), " DEV3 - CRT  ");  // a save does not rebuild the caption
    crt.LoadDefaultAbilities();
    // Set by hand so that the 3 expected later has to come from the file.
    crt.SetParity(0);
    EXPECT_EQ(d.Columns, 80);
    crt.LoadAbilitiesCommand(Path("a.tab"));
    for (int c = 0; c < 256; ++c) {
        ASSERT_EQ(d.SCC[c], c);
        ASSERT_EQ(d.ECC[c], 255 - c);
    }
    EXPECT_EQ(d.GotoValueOffsetX, -100);
    EXPECT_EQ(d.GotoValueOffsetY, 200);
    EXPECT_EQ(d.Columns, 132);
    EXPECT_EQ(d.Lines, 43);
    // The load also moves the tick in the cursor menu, not just the stored type.
    EXPECT_EQ(crt.CursorMenuItem(), 4);
    EXPECT_EQ(d.Parity, 3);
    EXPECT_EQ(crt.Caption(), " DEV3 - CRT  a.tab   ");
    EXPECT_EQ(Bytes(Path("a.tab")).size(), 552u);
}

TEST_F(DefinitionFilesTest, OlderAbilitiesVersions) {
    CrtDefinition& d = crt.Definition();
    std::vector<uint8_t> file = EncodeAbilitiesFile(d);
    // Values are little-endian, so the low byte is enough here: the high byte is already 0.
    file[526] = 9;   // GotoValueOffsetX
    // On is stored as -1, that is FFh in both bytes, so both are cleared to switch it off.
    file[540] = 0;   // ANSI off in the file
    file[541] = 0;
    file[550] = 44;  // GotoValueOffsetY, not in the older versions

    // This version is the current layout without its last 16-bit value, 552 - 2 = 550 bytes, under
    // its own magic. The 44 written above is cut off and must not show up in the result.
    std::vector<uint8_t> v2(file.begin(), file.begin() + 550);
    v2[0] = 0xD1, v2[1] = 0x9A, v2[2] = 0x81, v2[3] = 0xE6;
    Write(Path("v2.tab"), v2);
    crt.LoadAbilitiesCommand(Path("v2.tab"));
    EXPECT_EQ(d.GotoValueOffsetY, 9);  // copied from X
    EXPECT_FALSE(d.ANSI);

    // The oldest layout ends right after the columns, at 534 + 2 = 536, so it has no ANSI or
    // AutoCR value.
    std::vector<uint8_t> v1(file.begin(), file.begin() + 536);
    v1[0] = 0x9C, v1[1] = 0x2A, v1[2] = 0x3D, v1[3] = 0x5F;
    // Both sizes are above the limits, so the load brings them down to 67 lines and 133 columns
    // instead of refusing the file.
    v1[532] = 100;  // lines
    v1[534] = 200;  // columns
    // The previous file switched ANSI off. Turning both switches on first lets the checks tell
    // "left alone" from "cleared".
    crt.SetANSI(true);
    crt.SetAutoCR(true);
    Write(Path("v1.tab"), v1);
    crt.LoadAbilitiesCommand(Path("v1.tab"));
    EXPECT_TRUE(d.ANSI);   // switches the file lacks stay as they were
    EXPECT_TRUE(d.AutoCR);
    EXPECT_EQ(d.Columns, 133);
    EXPECT_EQ(d.Lines, 67);
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(DefinitionFilesTest, WrongKindsAndDamagedFilesChangeNothing) {
    CrtDefinition& d = crt.Definition();
    FillKeys(d);
    crt.SaveKeyboardCommand(Path("k.kbd"));
    crt.SaveFunctionKeysCommand(Path("f.fky"));
    crt.SaveAbilitiesCommand(Path("a.tab"));
    const std::vector<uint8_t> kbd = Bytes(Path("k.kbd"));
    std::vector<uint8_t> tab = Bytes(Path("a.tab"));

    // Writes a 32-bit value low byte first, the byte order of the string lengths in the key files.
    auto put32 = [](std::vector<uint8_t>& v, std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    std::vector<uint8_t> negative = kbd;
    // The offset skips the magic (4), the first length (4) and the first string (256).
    put32(negative, 4 + 4 + 256, 0xFFFFFFFF);  // the second string's length is -1
    std::vector<uint8_t> beyond = kbd;
    // The largest positive length: it passes a sign check but runs past the data, so it is
    // reported as error 62 and not as the 59 of a negative length.
    put32(beyond, 4, 0x7FFFFFFF);
    std::vector<uint8_t> shortKbd(kbd.begin(), kbd.end() - 1);
    std::vector<uint8_t> shortTab(tab.begin(), tab.begin() + 551);
    // One byte less than the oldest layout needs, under that layout's magic, so the length
    // required depends on the version found.
    std::vector<uint8_t> shortV1(tab.begin(), tab.begin() + 535);
    shortV1[0] = 0x9C, shortV1[1] = 0x2A, shortV1[2] = 0x3D, shortV1[3] = 0x5F;

    struct Case {
        const char* Name;
        std::vector<uint8_t> Data;
        char Kind;  // k, f or t: the command that loads it
        std::string Message;
    };
    const std::string kbdCorrupt = "Keyboard Definitions may be corrupt because\r\nError # ";
    const std::string tabCorrupt = "Terminal Abilities may be corrupt because\r\nError # ";
    const Case cases[] = {
        {"kbd as fky", kbd, 'f', "File is NOT a Function Key Definition File"},
        {"tab as kbd", tab, 'k', "File is NOT a Keyboard Definition File"},
        {"kbd as tab", kbd, 't', "File is NOT a Terminal Abilities File"},
        {"negative length", negative, 'k', kbdCorrupt + "59 was generated by Navo\r\nBad record length"},
        {"length beyond the end", beyond, 'k', kbdCorrupt + "62 was generated by Navo\r\nInput past end of file"},
        {"short kbd", shortKbd, 'k', kbdCorrupt + "62 was generated by Navo\r\nInput past end of file"},
        {"short tab", shortTab, 't', tabCorrupt + "62 was generated by Navo\r\nInput past end of file"},
        {"short old tab", shortV1, 't', tabCorrupt + "62 was generated by Navo\r\nInput past end of file"},
        {"empty", {}, 't', tabCorrupt + "62 was generated by Navo\r\nInput past end of file"},
    };
    // Memory now differs from the saved files in its key strings and its 100 columns, so a load
    // that stored part of a file before failing would be noticed.
    crt.LoadDefaultKeyboard();
    crt.LoadDefaultFunctionKeys();
    crt.ResizeScreen(100, 30);
    const CrtDefinition before = d;
    for (const Case& c : cases) {
        // Boxes pile up across commands, so they are emptied for each case; the count of 1 then
        // means that this load reported exactly once.
        host.Boxes.clear();
        Write(Path("x"), c.Data);
        if (c.Kind == 'k') crt.LoadKeyboardCommand(Path("x"));
        if (c.Kind == 'f') crt.LoadFunctionKeysCommand(Path("x"));
        if (c.Kind == 't') crt.LoadAbilitiesCommand(Path("x"));
        // Stops the test here if no box was shown, since the next lines index the first one.
        ASSERT_EQ(host.Boxes.size(), 1u) << c.Name;
        EXPECT_EQ(host.Boxes[0].Text, c.Message) << c.Name;
        // A wrong magic and damaged contents are reported under different titles. An empty file
        // counts as damaged, as it has no magic to compare.
        EXPECT_EQ(host.Boxes[0].Title, c.Message.starts_with("File is NOT") ? "Error Reading File" : "Error");
        EXPECT_EQ(d.NavigateKeys, before.NavigateKeys) << c.Name;
        EXPECT_EQ(d.FunctionKeys, before.FunctionKeys) << c.Name;
        EXPECT_EQ(d.SCC, before.SCC) << c.Name;
        EXPECT_EQ(d.Columns, 100) << c.Name;
    }
    // A missing file, or a folder (no file is there), is skipped silently by every reader.
    std::filesystem::create_directory(Path("folder.tab"));
    // Three paths with three readers give nine combinations; the last path is the test's own
    // folder, which certainly exists.
    for (const std::string& path : {Path("missing.tab"), Path("folder.tab"), dir.string()}) {
        for (const char kind : {'k', 'f', 't'}) {
            host.Boxes.clear();
            if (kind == 'k') crt.LoadKeyboardCommand(path);
            if (kind == 'f') crt.LoadFunctionKeysCommand(path);
            if (kind == 't') crt.LoadAbilitiesCommand(path);
            EXPECT_TRUE(host.Boxes.empty()) << path << ' ' << kind;
            EXPECT_EQ(d.NavigateKeys, before.NavigateKeys) << path;
            EXPECT_EQ(d.FunctionKeys, before.FunctionKeys) << path;
            EXPECT_EQ(d.SCC, before.SCC) << path;
            EXPECT_EQ(d.Columns, 100) << path;
        }
    }

    // A named pipe nobody writes to is refused at once with its reason.
    const std::string pipe = Path("pipe.kbd");
    // Opening a pipe for reading normally blocks until a writer appears, so a loader that opened
    // it like a regular file would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    host.Boxes.clear();
    crt.LoadKeyboardCommand(pipe);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_NE(host.Boxes[0].Text.find("\r\nCannot read the file \"" + pipe + "\": a named pipe, not a regular file."),
              std::string::npos)
        << host.Boxes[0].Text;
    EXPECT_EQ(d.NavigateKeys, before.NavigateKeys);
}

TEST_F(DefinitionFilesTest, AFailedWriteKeepsTheOldFile) {
    crt.SaveKeyboardCommand(Path("k.kbd"));
    const std::vector<uint8_t> before = Bytes(Path("k.kbd"));
    // The save does not create the missing folder: it reports error 75 in one box, and the file
    // saved earlier keeps its bytes.
    crt.SaveKeyboardCommand((dir / "no-such-folder" / "k.kbd").string());
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error");
    EXPECT_TRUE(host.Boxes[0].Text.starts_with("Error # 75 was generated by Navo\r\n"));
    EXPECT_EQ(Bytes(Path("k.kbd")), before);
}

TEST_F(DefinitionFilesTest, DefaultFilesAreReadOverTheBuiltInValues) {
    CrtConsoleStores stores2;
    // A second console for device 2, with its own stores and the test folder as the place where
    // default files are looked up.
    CrtConsole other(m, dev, stores2, 2, dir.string());
    CrtDefinition custom;
    custom.FunctionKeys[0][0] = "F1!";
    std::string error;
    ASSERT_TRUE(WriteFileReplacing(Path("Default.fky"), EncodeFunctionKeysFile(custom), error));
    custom.FunctionKeys[0][0] = "F1 of device 2";
    // Both files exist for device 2, and the one carrying the device number wins over the general
    // one.
    ASSERT_TRUE(WriteFileReplacing(Path("Default2.fky"), EncodeFunctionKeysFile(custom), error));
    CrtDefinition tab = crt.Definition();
    tab.Columns = 100;
    tab.Lines = 30;
    // No Default2.tab is written, so device 2 falls back to this general file and takes its 100
    // columns.
    ASSERT_TRUE(WriteFileReplacing(Path("Default.tab"), EncodeAbilitiesFile(tab), error));
    other.Load();
    EXPECT_EQ(stores2.Definitions[2].FunctionKeys[0][0], "F1 of device 2");
    EXPECT_EQ(stores2.Definitions[2].FunctionKeys[2][0], "");  // the file replaced the built-in F3
    EXPECT_EQ(stores2.Definitions[2].Columns, 100);
    EXPECT_EQ(other.Caption(), " DEV2 - CRT  ");  // default files leave no name in the caption

    other.SaveFunctionKeysAsDefault();
    EXPECT_TRUE(std::filesystem::exists(Path("Default2.fky")));
    other.SaveKeyboardAsDefault();
    // Default2.kbd did not exist before, so its contents can only be those the save just wrote.
    EXPECT_EQ(Bytes(Path("Default2.kbd")), EncodeKeyboardFile(stores2.Definitions[2]));
}

TEST(DefinitionFileParsers, NeverReadPastTheEnd) {
    // Every prefix of a sound file is refused as damaged (or taken, once complete).
    CrtDefinition d;
    // A non-empty string puts some of the cuts inside string contents and not just inside the
    // magic or a length.
    d.FunctionKeys[3][5] = "abc";
    const std::vector<uint8_t> fky = EncodeFunctionKeysFile(d);
    // Runs from the empty prefix to one byte short of the whole file. Cuts inside the 4-byte magic
    // must count as damaged too, not as a file of another kind.
    for (std::size_t n = 0; n < fky.size(); ++n) {
        CrtDefinition target;
        FileDamage damage;
        EXPECT_EQ(ParseFunctionKeysFile(std::span<const uint8_t>(fky).first(n), target, damage), DefinitionFileStatus::Damaged) << n;
    }
    CrtDefinition target;
    FileDamage damage;
    EXPECT_EQ(ParseFunctionKeysFile(fky, target, damage), DefinitionFileStatus::Ok);
    EXPECT_EQ(target.FunctionKeys[3][5], "abc");
}

}  // namespace
}  // namespace navo::testing
