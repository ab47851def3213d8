// Colour schemes and .clr files: the five built-in schemes as file bytes, damaged files,
// and the colours dialog's model (scheme choice, edits, file commands and what goes back
// to the console).

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/host/binary_io.h"
#include "terminal_fixture.h"
#include "terminals/crt_colors_model.h"
#include "terminals/crt_dialog_texts.h"

namespace navo::testing {
namespace {

// Tests the built-in colour schemes, the .clr file format and the model that carries colours
// between console, dialog and file. Schemes are compared as file bytes, so the tables and the
// encoder are checked together; a file is 72 bytes, made of a 4-byte magic number, sixteen colours
// and the cursor colour. In the model tests TakeFrom reads the console, Prepare then settles the
// colours by the scheme code, and GiveTo writes the result back. A refused or damaged file puts a
// message box into host and leaves the model's colours alone. ClrOf gives the encoder's array as a
// vector, which tests can compare, cut or damage.
std::vector<uint8_t> ClrOf(const CrtPalette& p, uint32_t cursor) {
    const auto a = EncodeClrFile(p, cursor);
    return {a.begin(), a.end()};
}

TEST(ColorSchemes, WhiteFileBytesExactly) {
    CrtPalette p{};
    uint32_t cursor = 0;
    ASSERT_TRUE(LoadColorScheme(1, p, cursor));
    // The magic number, followed by colour 0, which is black.
    std::vector<uint8_t> want = {0x34, 0xAB, 0x89, 0xCE, 0, 0, 0, 0};
    for (int k = 1; k <= 15; ++k) {
        // Greys in even steps, from 0x1F for colour 1 to 0xFF for colour 15, the largest a byte
        // holds. A fourth byte of 0 fills each entry.
        const auto v = static_cast<uint8_t>(0x0F + 0x10 * k);
        want.insert(want.end(), {v, v, v, 0});
    }
    // The cursor colour comes last, after the sixteen palette entries.
    want.insert(want.end(), {0xFF, 0xFF, 0xFF, 0});
    EXPECT_EQ(ClrOf(p, cursor), want);
}

TEST(ColorSchemes, EachSchemeInFileOrder) {
    // Colour 0, 1, 7, 8, 15 and the cursor of each scheme, as the file's 4-byte values.
    struct Case {
        int Code;
        std::array<uint32_t, 6> Colors;
    };
    const Case cases[] = {
        {1, {0x000000, 0x1F1F1F, 0x7F7F7F, 0x8F8F8F, 0xFFFFFF, 0xFFFFFF}},
        {2, {0x000000, 0x8F0000, 0x909090, 0x606060, 0xFFFFFF, 0x0000FF}},
        {3, {0xFFFFFF, 0xE0E0E0, 0x808080, 0x707070, 0x000000, 0x000000}},
        {4, {0x000000, 0x001F00, 0x007F00, 0x008F00, 0x00FF00, 0x00FF00}},
        {5, {0x000000, 0x001B1F, 0x00637F, 0x006F8F, 0x00C3FF, 0x00C3FF}},
    };
    for (const Case& c : cases) {
        CrtPalette p{};
        uint32_t cursor = 0;
        ASSERT_TRUE(LoadColorScheme(c.Code, p, cursor));
        const std::vector<uint8_t> file = ClrOf(p, cursor);
        ASSERT_EQ(file.size(), 72u);
        // Reading moves the reader forward, so the magic number has to be taken before the
        // colours.
        ByteReader r(file);
        ASSERT_EQ(r.U32(), kClrMagic);
        // Sixteen palette entries and the cursor, which ends up at index 16.
        std::array<uint32_t, 17> values{};
        for (uint32_t& v : values) v = r.U32();
        const std::array<uint32_t, 6> got = {values[0], values[1], values[7], values[8], values[15], values[16]};
        EXPECT_EQ(got, c.Colors) << "scheme " << c.Code;
    }
    // ANSI colours 9 to 14 are the bright primaries.
    CrtPalette p{};
    uint32_t cursor = 0;
    LoadColorScheme(2, p, cursor);
    EXPECT_EQ(p[9], RgbColor(0, 0, 240));
    EXPECT_EQ(p[14], RgbColor(240, 240, 0));
    // Custom and unknown codes change nothing.
    for (int code : {0, 6, -1}) {
        CrtPalette q{};
        // Marker values, here and in the cursor, which would show a scheme written in spite of the
        // false result.
        q[3] = 1234;
        uint32_t cur = 77;
        EXPECT_FALSE(LoadColorScheme(code, q, cur));
        EXPECT_EQ(q[3], 1234u);
        EXPECT_EQ(cur, 77u);
    }
}

TEST(ColorSchemes, ParseRoundTripAndDamagedFiles) {
    CrtPalette p{};
    // The three bytes of an entry differ, and so do the entries: colour 0 is 0x010203 and colour
    // 15 is 0x102030. Swapped bytes or shifted entries would therefore not pass unseen.
    for (int i = 0; i < kPaletteSize; ++i) p[i] = 0x010203u * static_cast<uint32_t>(i + 1);
    std::vector<uint8_t> file = ClrOf(p, 0xABCDEF);
    file.push_back(0x55);  // trailing bytes are ignored

    CrtPalette got{};
    uint32_t cursor = 0;
    EXPECT_EQ(ParseClrFile(file, got, cursor), ClrFileStatus::Ok);
    EXPECT_EQ(got, p);
    EXPECT_EQ(cursor, 0xABCDEFu);

    struct Damage {
        std::vector<uint8_t> Bytes;
        ClrFileStatus Status;
    };
    // Long enough to be a colours file and wrong in one byte of the magic number only, so the
    // status cannot come from the length.
    std::vector<uint8_t> wrongMagic = file;
    wrongMagic[3] = 0xCF;
    // Lengths of 0, 3 and 71 are all short; 71 lacks just the last byte of the cursor, after every
    // palette colour is already there.
    const Damage damaged[] = {{{}, ClrFileStatus::Short},
                              {{0x34, 0xAB, 0x89}, ClrFileStatus::Short},
                              {std::vector<uint8_t>(file.begin(), file.begin() + 71), ClrFileStatus::Short},
                              {wrongMagic, ClrFileStatus::NotColors}};
    for (const Damage& d : damaged) {
        // Palette and cursor hold known values, so a parser that stored colours before finding the
        // damage would be caught.
        CrtPalette keep{};
        keep[0] = 42;
        uint32_t cur = 9;
        EXPECT_EQ(ParseClrFile(d.Bytes, keep, cur), d.Status) << d.Bytes.size();
        EXPECT_EQ(keep[0], 42u);
        EXPECT_EQ(cur, 9u);
    }
}

TEST(ColorSchemes, ExtensionInAnyCase) {
    // The dot belongs to the ending and the ending must come last: a bare ".clr" passes, while
    // "clr", "aclr" and "a.clr.bak" do not.
    for (const char* name : {"a.clr", "A.CLR", "x/y.Clr", ".clr"}) EXPECT_TRUE(kClrFileEndings.Accepts(name)) << name;
    for (const char* name : {"a.txt", "clr", "a.clr.bak", "aclr", ""})
        EXPECT_FALSE(kClrFileEndings.Accepts(name)) << name;
}

class ColorsModelTest : public CrtTest {
protected:
    // The model reports through the fixture's host, where the tests find its message boxes. The
    // folder's name holds the process number and the test's name, so tests running at the same
    // time do not share files.
    ColorsModelTest() : model(host) {
        dir = std::filesystem::temp_directory_path() /
              ("navo_clr_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    // Removes the folder with all that a test left in it, the named pipe included.
    ~ColorsModelTest() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    // Replaces a file already there. The stream is a temporary that closes at the end of the
    // statement, so the bytes are on file when the method returns.
    void Write(const std::string& path, const std::vector<uint8_t>& data) const {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    }
    // A palette no built-in scheme has, as their colour 0 is black or white and this one starts
    // with 0x100000. It shows whether the model kept or replaced the colours.
    CrtPalette Odd() const {
        CrtPalette p{};
        for (int i = 0; i < kPaletteSize; ++i) p[i] = 0x100000u + static_cast<uint32_t>(i);
        return p;
    }

    CrtColorsModel model;
    std::filesystem::path dir;
};

TEST_F(ColorsModelTest, OpeningReloadsBuiltInSchemesAndKeepsCustom) {
    CrtPalette green{};
    uint32_t greenCursor = 0;
    LoadColorScheme(4, green, greenCursor);

    // Palette, cursor and name all disagree with code 4 on purpose: for a built-in scheme the code
    // decides and the other three are loaded anew.
    model.Palette = Odd();
    model.CursorColor = 5;
    model.ColorsCode = 4;
    model.ColorsName = "anything";
    model.Prepare();
    EXPECT_EQ(model.Palette, green);
    EXPECT_EQ(model.CursorColor, greenCursor);
    EXPECT_EQ(model.ColorsName, "Green");

    // 0 is custom already, while 9 and -3 lie outside the built-in codes 1 to 5 and are turned
    // into 0. In all three cases the colours and the name are the only copy and must stay.
    for (int16_t code : {int16_t{0}, int16_t{9}, int16_t{-3}}) {
        model.Palette = Odd();
        model.CursorColor = 5;
        model.ColorsCode = code;
        model.ColorsName = "mine.clr";
        model.Prepare();
        EXPECT_EQ(model.ColorsCode, 0) << code;
        EXPECT_EQ(model.Palette, Odd()) << code;
        EXPECT_EQ(model.CursorColor, 5u);
        EXPECT_EQ(model.ColorsName, "mine.clr");
        model.SelectScheme(0);  // choosing "Custom" later keeps both
        EXPECT_EQ(model.ColorsName, "mine.clr");
        EXPECT_EQ(model.Palette, Odd());
    }
}

TEST_F(ColorsModelTest, DefaultConsoleColoursBecomeTheWhiteTableOnOk) {
    // A new console holds code 1 "White" with the grey default palette and a red cursor.
    EXPECT_EQ(crt.ColorsCode, 1);
    EXPECT_EQ(crt.Palette[0], RgbColor(15, 15, 15));
    EXPECT_EQ(crt.CursorColor, RgbColor(255, 0, 0));
    // The same steps as opening the dialog and pressing OK with no edit. Code 1 makes Prepare load
    // the White table over the console's own palette, so colour 0 goes from 15, 15, 15 to black.
    model.TakeFrom(crt);
    model.Prepare();
    model.GiveTo(crt);
    EXPECT_EQ(crt.Palette[0], 0u);
    EXPECT_EQ(crt.CursorColor, RgbColor(255, 255, 255));
}

TEST_F(ColorsModelTest, EditingAColourMakesTheSchemeCustom) {
    // Indexes 0 to 15 are palette colours and 16 is the cursor, so one of each kind is edited.
    for (int index : {3, 16}) {
        // Set again in each round, because the edit of the round before turned the code into 0.
        model.ColorsCode = 2;
        model.Prepare();
        ASSERT_EQ(model.ColorsName, "ANSI");
        model.EditColor(index, 0x123456);
        EXPECT_EQ(model.ColorsCode, 0);
        EXPECT_EQ(model.ColorsName, "Custom");
        EXPECT_EQ(model.ButtonColor(index), 0x123456u);
        // The new colour must reach what the screen draws with, not just the button: the cursor
        // colour for 16, the screen colours for 3.
        EXPECT_EQ(index == 16 ? model.CursorColor : static_cast<uint32_t>(model.ScreenColors(index, -1)), 0x123456u);
    }
}

TEST_F(ColorsModelTest, CursorTypeAndFrontComeBackUnchanged) {
    crt.Definition().CursorType = 4;
    crt.Definition().CursorFront = true;
    model.TakeFrom(crt);
    model.Prepare();
    model.EditColor(16, 7);
    // The console is changed after TakeFrom, so the old values can come back only through the
    // model, which has to carry them although no colour edit touches them.
    crt.Definition().CursorType = 0;
    crt.Definition().CursorFront = false;
    model.GiveTo(crt);
    EXPECT_EQ(crt.Definition().CursorType, 4);
    EXPECT_TRUE(crt.Definition().CursorFront);
    EXPECT_EQ(crt.CursorColor, 7u);
}

TEST_F(ColorsModelTest, SaveAndLoadAFile) {
    model.ColorsCode = 5;
    model.Prepare();
    const CrtPalette amber = model.Palette;
    const uint32_t amberCursor = model.CursorColor;
    const std::string path = Path("Amber.CLR");
    // Longer than a colours file, so saving over it without cutting it off would leave 300 bytes
    // instead of 72.
    Write(path, std::vector<uint8_t>(300, 0xEE));  // replaced whole
    model.SaveFile(path);
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(std::filesystem::file_size(path), 72u);

    // Moves the model to another scheme first, so that amber colours afterwards can only have come
    // from the file.
    model.ColorsCode = 1;
    model.Prepare();
    model.LoadFile(path, "Amber.CLR");
    EXPECT_TRUE(host.Boxes.empty());
    EXPECT_EQ(model.Palette, amber);
    EXPECT_EQ(model.CursorColor, amberCursor);
    // Code 0 matters as much as the colours: with a built-in code the next Prepare would replace
    // what was loaded.
    EXPECT_EQ(model.ColorsCode, 0);
    EXPECT_EQ(model.ColorsName, "Amber.CLR");
}

TEST_F(ColorsModelTest, RefusedAndDamagedFilesChangeNothing) {
    model.ColorsCode = 4;
    model.Prepare();
    const CrtPalette before = model.Palette;

    // A wrong extension: refused for saving and loading, nothing written or read.
    const std::string txt = Path("colours.txt");
    // The ending is checked before anything is opened, so not even an empty file may appear.
    model.SaveFile(txt);
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Not a proper file Extension\r\n" + txt + "\r\nMust be .CLR");
    EXPECT_EQ(host.Boxes[0].Title, "Refuse");
    EXPECT_FALSE(std::filesystem::exists(txt));
    // The content is a valid colours file, which leaves the name as the only reason to refuse it.
    Write(txt, ClrOf(Odd(), 1));
    model.LoadFile(txt, "colours.txt");
    EXPECT_EQ(host.Boxes.size(), 2u);

    // Create is false for the file that must be missing. Starts holds just the beginning of the
    // message, as the rest is not compared.
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        bool Create;
        const char* Title;
        const char* Starts;
    };
    // Full length with a damaged first byte, so this row fails on the magic number and not on the
    // size.
    std::vector<uint8_t> wrongMagic = ClrOf(Odd(), 1);
    wrongMagic[0] = 0;
    const std::vector<uint8_t> full = ClrOf(Odd(), 1);
    const Case cases[] = {
        {"magic.clr", wrongMagic, true, "Error Opening File", "File is NOT a Colors File"},
        {"short.clr", std::vector<uint8_t>(full.begin(), full.begin() + 40), true, "Error", "Colors File Problem\rError # 62"},
        {"missing.clr", {}, false, "Error", "Colors File Problem\rError # 53"},
    };
    for (const Case& c : cases) {
        host.Boxes.clear();
        if (c.Create) Write(Path(c.Name), c.Bytes);
        model.LoadFile(Path(c.Name), c.Name);
        ASSERT_EQ(host.Boxes.size(), 1u) << c.Name;
        EXPECT_EQ(host.Boxes[0].Title, c.Title) << c.Name;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with the expected words.
        EXPECT_EQ(host.Boxes[0].Text.rfind(c.Starts, 0), 0u) << host.Boxes[0].Text;
        EXPECT_EQ(model.Palette, before) << c.Name;
        EXPECT_EQ(model.ColorsName, "Green") << c.Name;
        EXPECT_EQ(model.ColorsCode, 4) << c.Name;
    }

    // A named pipe nobody writes to is refused at once with its reason.
    const std::string pipe = Path("pipe.clr");
    // Opening a pipe for reading normally waits for a writer, and none comes here. The load must
    // notice the kind of file before such an open, or the test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    host.Boxes.clear();
    model.LoadFile(pipe, "pipe.clr");
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text.rfind("Colors File Problem\rError # 75", 0), 0u) << host.Boxes[0].Text;
    EXPECT_NE(host.Boxes[0].Text.find("a named pipe, not a regular file"), std::string::npos) << host.Boxes[0].Text;
    EXPECT_EQ(model.Palette, before);

    // A cancelled chooser does nothing; a folder that does not exist cannot be written.
    host.Boxes.clear();
    // An empty path also fails the ending check, so it has to be caught before that check, or
    // cancelling would bring up the refusal box.
    model.LoadFile("", "");
    model.SaveFile("");
    EXPECT_TRUE(host.Boxes.empty());
    model.SaveFile(Path("no/such/folder.clr"));
    // The ending is right, so this gets past the first check and fails in the writing itself;
    // missing folders are not created.
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Error Writing Colors File");
}

}  // namespace
}  // namespace navo::testing
