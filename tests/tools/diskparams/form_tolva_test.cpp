/*
 * Drives the disk parameter window through its named child widgets and checks what it shows. A
 * fixture gives each test a fresh window and a prompter that records messages instead of opening a
 * dialog. Input arrives as key presses, mouse clicks or signals, and results are read back from
 * label texts, palette colours and the generated text block. The tests start from the default
 * disk: 77 tracks with 2 reserved, 26 sectors of 128 bytes per track, 1024-byte blocks and 64
 * directory entries.
 */
#include "tools/diskparams/ui/form_tolva.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tolva {
namespace {

// Records a message and returns at once, so a warning raised in the middle of typing cannot hold
// up the test behind a modal dialog.
struct RecordingPrompter : Prompter {
    std::vector<std::pair<std::string, std::string>> Shown;
    void ShowInformation(const std::string& title, const std::string& text) override {
        Shown.emplace_back(title, text);
    }
};

const QColor kOrange(240, 128, 0);
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

class FormTolvaTest : public testing::Test {
protected:
    void SetUp() override { form.show(); }

    // Matches both the object name and the widget type. ASSERT macros need a void function, so a
    // miss is recorded with EXPECT together with the name looked for.
    template <typename T>
    T* Find(const char* name) {
        T* widget = form.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Text(const char* label) { return Find<QLabel>(label)->text(); }
    // Takes the colour from the palette, so the check does not depend on fonts or on anything
    // being painted.
    QColor Colour(const char* label) { return Find<QLabel>(label)->palette().color(QPalette::WindowText); }
    QString Block() { return Find<QPlainTextEdit>("txtXLT")->toPlainText(); }
    // Deleting first takes the box through its empty state, and the form then sees each prefix of
    // the new text: "160" passes through "", "1" and "16". A test that counts messages therefore
    // counts those raised by the intermediate values too.
    void Retype(const char* box, const char* text) {
        QLineEdit* edit = Find<QLineEdit>(box);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QString::fromLatin1(text));
    }

    // Declared before the form, which is given its address: members are destroyed in reverse
    // order, so the prompter outlives the window.
    RecordingPrompter prompter;
    FormTolva form{&prompter};
};

TEST_F(FormTolvaTest, OpensWithTheDefaultDisk) {
    EXPECT_EQ(form.windowTitle(), "CPM Disk Parameter Block");
    EXPECT_EQ(Text("lblSPT"), "(26) 0x1A");
    EXPECT_EQ(Text("lblDSM"), "(242) 0xF2");
    EXPECT_EQ(Text("lblDRM"), "(63) 0x3F");
    // 64 directory entries of 32 bytes take 2048 bytes, which is two 1024-byte blocks, hence the
    // two top bits.
    EXPECT_EQ(Text("lblALV_0"), "(11000000) 0xC0");
    EXPECT_EQ(Text("lblALV_1"), "(00000000) 0x00");
    EXPECT_EQ(Text("lblCKS"), "(16) 0x10");
    EXPECT_EQ(Text("lblCSVsize"), "(16) 0x10");
    // Blocks 0 to 242 need one bit apiece: 242 / 8 + 1 = 31 bytes.
    EXPECT_EQ(Text("lblALVsize"), "(31) 0x1F");
    EXPECT_EQ(Text("lblDataTracks"), "75");
    EXPECT_EQ(Text("lblOFF"), "2");
    // 75 data tracks of 26 sectors give 1950 sectors or 249600 bytes. That is 243.75 blocks, so
    // 243 whole blocks are usable (highest number 242), holding 248832 bytes or 1944 records. The
    // sizes before and after rounding differ, which is why the first pair of labels is orange.
    EXPECT_EQ(Text("lblDiskSize"), "249600");
    EXPECT_EQ(Text("lblTotalSectors"), "1950");
    EXPECT_EQ(Text("lblCapacityUsed"), "248832");
    EXPECT_EQ(Text("lblTotalRecords"), "1944");
    EXPECT_EQ(Colour("lblDiskSize"), kOrange);
    EXPECT_EQ(Colour("lblTotalSectors"), kOrange);
    EXPECT_EQ(Colour("lblCapacityUsed"), QColor(Qt::black));
    EXPECT_EQ(Colour("lblTotalRecords"), QColor(Qt::black));
    EXPECT_EQ(Colour("lblDSM"), kGreen);

    // The two DPB lines carry the same twelve numbers, once in decimal and once in hexadecimal.
    EXPECT_EQ(Block(),
              "PXLT=1,7,13,19,25,5,11,17,23,3,9,15,21,2,8,14,20,26,6,12,18,24,4,10,16,22\n\n"
              "DPB=26,3,7,0,242,63,192,0,16,2,0,0\n\n"
              "DPB=0x1A,0x03,0x07,0x00,0xF2,0x3F,0xC0,0x00,0x10,0x02,0x00,0x00\n\n"
              "CSV=0x10\n\n"
              "ALV=0x1F");
    EXPECT_TRUE(Find<QPlainTextEdit>("txtXLT")->textCursor().atEnd());

    EXPECT_TRUE(Find<QRadioButton>("optBase_1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("optCPM_1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("optALV_0")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("optCPM_0")->isEnabled());
    EXPECT_FALSE(Find<QRadioButton>("optALV_1")->isEnabled());
    EXPECT_EQ(Find<QComboBox>("comboSectorSize")->currentText(), "128");
    EXPECT_EQ(Find<QComboBox>("comboBLS")->currentText(), "1024");
    EXPECT_EQ(Find<QComboBox>("comboDirEntries")->currentText(), "64");
    EXPECT_EQ(Find<QLineEdit>("txtStagger")->text(), "6");
    EXPECT_EQ(Find<QLineEdit>("txtTotalTracks")->text(), "77");
    EXPECT_FALSE(Find<QCheckBox>("chkPerm")->isChecked());
}

TEST_F(FormTolvaTest, TypingTooManyTracksForcesTwoKilobyteBlocks) {
    // 158 data tracks hold 525824 bytes, or 513 whole blocks of 1024, so the highest block number
    // is 512.
    Retype("txtTotalTracks", "160");
    // Exactly one message: the shorter numbers on the way to 160 must not prompt.
    ASSERT_EQ(prompter.Shown.size(), 1u);
    EXPECT_EQ(prompter.Shown[0].first, "Tolva");
    EXPECT_EQ(prompter.Shown[0].second, "DSM of 512 (>255) is not supported with Block Size of 1024");
    // Doubling the block size leaves 256 whole blocks, so the highest number is 255 and just fits.
    EXPECT_EQ(Find<QComboBox>("comboBLS")->currentText(), "2048");
    // The directory still covers two blocks: 128 entries of 32 bytes are 4096 bytes. That keeps
    // the 192 in the parameter block below.
    EXPECT_EQ(Find<QComboBox>("comboDirEntries")->currentText(), "128");
    EXPECT_EQ(Find<QComboBox>("comboDirEntries")->count(), 16);
    EXPECT_EQ(Text("lblDSM"), "(255) 0xFF");
    EXPECT_EQ(Text("lblEXM"), "(1) 0x01");
    EXPECT_TRUE(Block().contains("DPB=26,4,15,1,255,127,192,0,32,2,0,0"));
}

TEST_F(FormTolvaTest, InvalidTextOnlyColoursItsBox) {
    QPlainTextEdit* output = Find<QPlainTextEdit>("txtXLT");
    // Text that the form did not write shows whether it rewrites the block: it must survive an
    // invalid entry and be replaced by the next valid one.
    output->setPlainText("my notes");
    Retype("txtPSPT", "");
    QLineEdit* box = Find<QLineEdit>("txtPSPT");
    EXPECT_EQ(box->palette().color(QPalette::Text), kRed);
    EXPECT_EQ(box->palette().color(QPalette::Base), kRed);
    EXPECT_EQ(Text("lblSPT"), "(26) 0x1A");
    EXPECT_EQ(output->toPlainText(), "my notes");

    // Hexadecimal input is accepted, and 0x1a is the 26 that the box held before.
    QTest::keyClicks(box, "0x1a");
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_TRUE(output->toPlainText().startsWith("PXLT=1,7,13,"));
}

TEST_F(FormTolvaTest, ImpossibleParameterBlockValuesAreRed) {
    EXPECT_EQ(Colour("lblSPT"), QColor(128, 0, 0));
    QComboBox* sectors = Find<QComboBox>("comboSectorSize");
    const int size4096 = sectors->findText(QStringLiteral("4096"));
    ASSERT_GE(size4096, 0);
    sectors->setCurrentIndex(size4096);
    // Setting the index from code does not emit activated, which Qt keeps for choices by the user,
    // so the test emits it itself.
    emit sectors->activated(size4096);
    // A 4096-byte sector holds 32 records of 128 bytes, and 2048 x 32 = 65536 is one more than a
    // 16-bit word can hold.
    Retype("txtPSPT", "2048");
    EXPECT_EQ(Text("lblSPT"), "(65536) 0x10000");
    EXPECT_EQ(Colour("lblSPT"), kRed);

    // 26 x 32 = 832 fits again, so this label must lose its red while the next change turns
    // another one red.
    Retype("txtPSPT", "26");
    Retype("txtReservedTracks", "77");  // no data tracks: DSM -1
    EXPECT_EQ(Colour("lblSPT"), QColor(128, 0, 0));
    EXPECT_EQ(Colour("lblDSM"), kRed);
}

TEST_F(FormTolvaTest, ListsAndOptionsRecompute) {
    QComboBox* sectors = Find<QComboBox>("comboSectorSize");
    sectors->setFocus();
    QTest::keyClick(sectors, Qt::Key_Down);
    EXPECT_EQ(sectors->currentText(), "256");
    // With two 128-byte records per sector a second table appears, and its first sector covers
    // records 1 and 2.
    EXPECT_TRUE(Block().contains("\n\nLXLT=1,2,"));
    EXPECT_EQ(Text("lblPSH"), "(1) 0x01");

    // This option both enables the second ALV choice, disabled at the start, and selects it.
    QTest::mouseClick(Find<QRadioButton>("optCPM_2"), Qt::LeftButton);
    EXPECT_TRUE(Find<QRadioButton>("optALV_1")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>("optALV_1")->isEnabled());
    QTest::mouseClick(Find<QCheckBox>("chkPerm"), Qt::LeftButton);
    EXPECT_EQ(Text("lblCKS"), "(32768) 0x8000");
    EXPECT_EQ(Text("lblCSVsize"), "(0) 0x00");

    QTest::mouseClick(Find<QRadioButton>("optBase_0"), Qt::LeftButton);
    // The stagger of 6 is unchanged, and the numbering now starts from 0.
    EXPECT_TRUE(Block().startsWith("PXLT=0,6,12,"));
}

// The output block takes a paste as plain text, and nothing from a clipboard that offers no
// formats at all (an X clipboard nobody owns).
TEST_F(FormTolvaTest, OutputBlockTakesPastesSafely) {
    QPlainTextEdit* output = Find<QPlainTextEdit>("txtXLT");
    output->setPlainText("notes");
    output->moveCursor(QTextCursor::End);
    // The clipboard takes ownership of the empty object. Both paste shortcuts are tried against
    // it, since either could reach the paste code.
    QApplication::clipboard()->setMimeData(new QMimeData);
    QTest::keyClick(output, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(output, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(output->toPlainText(), "notes");
    QApplication::clipboard()->setText(QStringLiteral(" kept"));
    QTest::keyClick(output, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(output->toPlainText(), "notes kept");
    // The clipboard is shared by the whole application, so it is emptied for the tests that
    // follow.
    QApplication::clipboard()->clear();
}

TEST_F(FormTolvaTest, OutputBoxFollowsTheWindowSize) {
    QPlainTextEdit* output = Find<QPlainTextEdit>("txtXLT");
    EXPECT_EQ(output->geometry(), QRect(8, 368, 489, 170));  // 7335 x 2550 twips
    form.resize(800, 700);
    // The box keeps its corner and leaves a margin of 8 pixels at the right and 4 at the bottom:
    // 800 - 8 - 8 = 784 and 700 - 368 - 4 = 328.
    EXPECT_EQ(output->geometry(), QRect(8, 368, 784, 328));
    form.resize(300, 300);  // above the box's top: the box keeps its size
    EXPECT_EQ(output->geometry(), QRect(8, 368, 784, 328));
}

}  // namespace
}  // namespace tolva
