// The print spooler window over its model: the destination buttons, the file name box and
// "Append to file", the command button through its captions, the host printer list, the
// On Input items and the return value as the guest reads them, and the close that ends an
// open document and comes back with the bit bucket.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

#include "device_windows_fixture.h"
#include "testkit/file_bytes.h"

namespace navo::testing {
namespace {

class SpoolerWindowTest : public DeviceWindowsTest {
protected:
    SpoolerWindow& Open() {
        SetUpDevice(ConsoleSpooler);
        return FindWindow<SpoolerWindow>("formSpooler");
    }
    SpoolerConsole& Model() { return *static_cast<SpoolerConsole*>(windows.ConsoleWindow(ConsoleSpooler, kDevice)); }
    static QString Command(SpoolerWindow& w) { return Child<QPushButton>(w, "cmdCommand")->text(); }
    static void Click(SpoolerWindow& w, const char* name) { Child<QAbstractButton>(w, name)->click(); }
    // Which destination is checked and whether the three can be chosen.
    static std::string Destinations(SpoolerWindow& w) {
        std::string s;
        for (const char* n : {"optUsePrinter", "optUseFile", "optUseBitBucket"}) {
            auto* b = Child<QRadioButton>(w, n);
            s += b->isChecked() ? "X" : "-";
            s += b->isEnabled() ? "" : "(off)";
        }
        return s;
    }
};

TEST_F(SpoolerWindowTest, FileDestinationThroughTheButtons) {
    SpoolerWindow& w = Open();
    EXPECT_EQ(Destinations(w), "--X");
    EXPECT_EQ(Command(w), "");
    QTemporaryDir dir;
    struct Case {
        bool append;
        const char* chooseWith;      // the command button's "Select File" or the File menu
        const char* captionOnFile;   // the command after "Use File"
        std::string expected;        // the file after three bytes
    };
    const Case cases[] = {
        {false, "cmdCommand", "Select File", "abc"},
        {true, "mnuFileOpen", "Open File", "0123456789abc"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chooseWith);
        const std::string path = dir.filePath(QStringLiteral("out%1.prn").arg(++n)).toStdString();
        std::ofstream(path, std::ios::binary) << "0123456789";
        Click(w, "optUseBitBucket");
        EXPECT_TRUE(TxPending());
        Click(w, "optUseFile");
        EXPECT_EQ(Destinations(w), "-X-");
        EXPECT_EQ(Command(w), c.captionOnFile);
        EXPECT_FALSE(TxPending());

        services.Asked.clear();
        services.Answers = {path};
        if (std::string(c.chooseWith) == "cmdCommand") Click(w, "cmdCommand");
        else Item(w, "mnuFileOpen")->trigger();
        EXPECT_EQ(services.Asked, std::vector<std::string>{"save prn"});
        EXPECT_EQ(Child<QLineEdit>(w, "txtPrnFile")->text().toStdString(), path);
        EXPECT_EQ(Command(w), "Open File");

        auto* append = Child<QCheckBox>(w, "chkAppend");
        if (append->isChecked() != c.append) append->click();
        EXPECT_EQ(Model().Append, c.append);
        Click(w, "cmdCommand");
        EXPECT_EQ(Command(w), "Close File");
        EXPECT_EQ(Destinations(w), "-(off)X(off)-(off)");
        EXPECT_FALSE(append->isEnabled());
        EXPECT_TRUE(TxPending());
        Out("abc");
        Click(w, "cmdCommand");
        EXPECT_EQ(Command(w), "Open File");
        EXPECT_EQ(Destinations(w), "-X-");
        EXPECT_TRUE(append->isEnabled());
        EXPECT_FALSE(TxPending());
        EXPECT_EQ(FileText(path), c.expected);
    }
    EXPECT_TRUE(host.Boxes.empty());
}

TEST_F(SpoolerWindowTest, TheFileNameBoxSetsTheCommand) {
    SpoolerWindow& w = Open();
    Click(w, "optUseFile");
    auto* name = Child<QLineEdit>(w, "txtPrnFile");
    QTest::keyClicks(name, "a.prn");
    EXPECT_EQ(Model().FileName, "a.prn");
    EXPECT_EQ(Command(w), "Open File");
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(Command(w), "Select File");

    // A double click asks for the file; the dialog suggests the name in the box.
    QTest::keyClicks(name, "b.prn");
    services.Answers = {"/tmp/chosen.prn"};
    QTest::mouseDClick(name, Qt::LeftButton);
    EXPECT_EQ(services.Asked, std::vector<std::string>{"save prn"});
    EXPECT_EQ(name->text(), "/tmp/chosen.prn");
    EXPECT_EQ(Command(w), "Open File");

    // A cancelled dialog empties the name.
    Item(w, "mnuFileOpen")->trigger();
    EXPECT_EQ(name->text(), "");
    EXPECT_EQ(Model().FileName, "");
    EXPECT_EQ(Command(w), "Select File");

    // "Close" unloads the window.
    Item(w, "mnuFileClose")->trigger();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(io.Devices.ConsoleTypes[kDevice], ConsoleGeneric);
}

TEST_F(SpoolerWindowTest, PrinterDestinationSendsOneJobPerOpenPeriod) {
    SpoolerWindow& w = Open();
    auto* list = Child<QComboBox>(w, "cmboPrinters");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), "Inkjet");
    EXPECT_EQ(list->currentText(), "Laser");  // the current printer
    list->setCurrentIndex(1);
    EXPECT_EQ(printers.Current, "Inkjet");

    Click(w, "optUsePrinter");
    EXPECT_EQ(Command(w), "Open Printer");
    EXPECT_FALSE(TxPending());
    Click(w, "cmdCommand");
    EXPECT_EQ(Command(w), "Close Printer");
    EXPECT_EQ(Destinations(w), "X(off)-(off)-(off)");
    EXPECT_TRUE(TxPending());
    Out("ABC");
    EXPECT_TRUE(printers.Jobs.empty());
    Click(w, "cmdCommand");
    ASSERT_EQ(printers.Jobs.size(), 1u);
    EXPECT_EQ(printers.Jobs[0].Printer, "Inkjet");
    EXPECT_EQ(printers.Jobs[0].Title, "Navo");
    EXPECT_EQ(printers.Jobs[0].Bytes, "ABC");
    EXPECT_EQ(Command(w), "Open Printer");
    EXPECT_EQ(Destinations(w), "X--");
    EXPECT_FALSE(TxPending());

    // A typed name that is not installed.
    list->setEditText(QStringLiteral("Nope"));
    Click(w, "cmdCommand");
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "The Printer Name specified does not exist.\r\n\"Nope\"");
    EXPECT_EQ(Command(w), "Open Printer");
    EXPECT_EQ(Destinations(w), "X--");

    // Closing the window ends the open document and comes back with the bit bucket.
    list->setCurrentIndex(0);
    Click(w, "cmdCommand");
    Out("Z");
    w.close();
    ASSERT_EQ(printers.Jobs.size(), 2u);
    EXPECT_EQ(printers.Jobs[1].Printer, "Laser");
    EXPECT_EQ(printers.Jobs[1].Bytes, "Z");
    EXPECT_EQ(Setting("SPL3", "UseBitBucket"), "True");
    EXPECT_EQ(Setting("SPL3", "UsePrinter"), "False");
    SpoolerWindow& again = Open();
    EXPECT_EQ(Destinations(again), "--X");
    EXPECT_EQ(Command(again), "");
}

TEST_F(SpoolerWindowTest, OnInputItemsAndTheReturnValueAsTheGuestReadsThem) {
    SpoolerWindow& w = Open();
    host.InputAnswers = {"300", "abc", "0x1F"};
    Item(w, "mnuSetReturnValue")->trigger();
    EXPECT_EQ(host.Prompts.size(), 3u);
    EXPECT_EQ(Setting("SPL3", "ReturnValue"), "31");
    EXPECT_EQ(Item(w, "mnuOptRTN")->text(), "RTN");
    emit Menu(w, "On Input")->aboutToShow();
    EXPECT_EQ(Item(w, "mnuOptRTN")->text(), "Return Value=0x1F");

    struct Case {
        const char* item;
        bool sevenBitsEven;
        uint8_t read;
        bool ready;
    };
    const Case cases[] = {
        {"mnuOptNotReady", false, 0x00, false},
        {"mnuOptEOF", false, 0x1A, true},
        {"mnuOptRTN", false, 0x1F, true},
        {"mnuOptEOF", true, 0x9A, true},
        {"mnuOptNotReady", true, 0x00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.sevenBitsEven ? " 7 bits even" : ""));
        Item(w, c.sevenBitsEven ? "mnu7bits" : "mnu8bits")->trigger();
        Item(w, c.sevenBitsEven ? "mnuEven" : "mnuZero")->trigger();
        Item(w, c.item)->trigger();
        EXPECT_EQ(Checked(w, {"mnuOptNotReady", "mnuOptEOF", "mnuOptRTN"}), std::vector<std::string>{c.item});
        EXPECT_EQ(io.Devices.DeviceIsInputReady(kDevice), c.ready);
        EXPECT_EQ(In(), c.read);
    }

    // The choice is not kept: a reload starts with NOT READY.
    Item(w, "mnuOptEOF")->trigger();
    w.close();
    SpoolerWindow& again = Open();
    EXPECT_EQ(Checked(again, {"mnuOptNotReady", "mnuOptEOF", "mnuOptRTN"}), std::vector<std::string>{"mnuOptNotReady"});
    EXPECT_FALSE(io.Devices.DeviceIsInputReady(kDevice));
}

}  // namespace
}  // namespace navo::testing
