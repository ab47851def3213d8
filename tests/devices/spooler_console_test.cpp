#include "devices/spooler_console.h"

#include <QProcess>
#include <filesystem>

#include "device_fixture.h"
#include "fake_printers.h"

namespace navo::testing {
namespace {

class SpoolerTest : public DeviceTest {
protected:
    SpoolerTest() : spl(m, dev, kDevice, printers) {
        dev.ConsoleTypes[kDevice] = ConsoleSpooler;
        dev.AttachConsole(kDevice, ConsoleSpooler, &spl);
        spl.Load();
    }
    void Out(std::string_view bytes) {
        for (uint8_t c : bytes) spl.OutPutByte(c);
    }
    FakePrinters printers;
    SpoolerConsole spl;
};

TEST_F(SpoolerTest, DestinationsCaptionsAndReadiness) {
    struct Case {
        int destination;
        std::string fileName;
        std::string caption;
        bool ready;
    };
    const Case cases[] = {
        {SpoolToBitBucket, "", "", true},
        {SpoolToFile, "", "Select File", false},
        {SpoolToFile, "x.prn", "Open File", false},
        {SpoolToPrinter, "", "Open Printer", false},
    };
    for (const Case& c : cases) {
        spl.SetFileName(c.fileName);
        spl.SelectDestination(c.destination);
        EXPECT_EQ(spl.CommandCaption, c.caption);
        EXPECT_EQ(TxPending(), c.ready);
        Out("A");  // written anyway: dropped unless the bit bucket takes it
        EXPECT_EQ(TxPending(), c.ready);
    }
    EXPECT_EQ(spl.PrinterName, "Draft");
}

TEST_F(SpoolerTest, AppendKeepsTheFileReplaceTruncatesIt) {
    const std::string path = ScratchDir() + "/out.prn";
    WriteAll(path, "0123456789");
    spl.SetFileName(path);
    spl.SelectDestination(SpoolToFile);
    spl.Append = true;
    spl.Command();
    EXPECT_EQ(spl.CommandCaption, "Close File");
    Out("abc");
    spl.Command();
    EXPECT_EQ(FileText(path), "0123456789abc");

    spl.Append = false;
    spl.Line.SetASCII(true);
    spl.Command();
    Out("\xc1yz");
    spl.Command();
    EXPECT_EQ(FileText(path), "Ayz");
    EXPECT_FALSE(TxPending());
}

TEST_F(SpoolerTest, FileThatCannotOpenAndOneThatFillsUp) {
    spl.SetFileName("/nonexistent-folder/out.prn");
    spl.SelectDestination(SpoolToFile);
    spl.Command();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Open PRN Error");
    EXPECT_FALSE(spl.FileOpen);
    EXPECT_EQ(spl.CommandCaption, "Open File");
    EXPECT_FALSE(spl.OutputFailed);

    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    int takesNoMore = 0;
    spl.OnOutputFailed = [&] { ++takesNoMore; };
    spl.SetFileName("/dev/full");
    spl.Command();
    ASSERT_TRUE(spl.FileOpen);
    Out(std::string(70000, 'x'));  // the buffered writes fail once the buffer flushes
    EXPECT_FALSE(spl.FileOpen);
    EXPECT_FALSE(TxPending());
    EXPECT_EQ(host.Boxes.back().Title, "Output to PRN Error");
    EXPECT_EQ(host.Boxes.size(), 2u);  // one message, not one per byte
    EXPECT_TRUE(spl.OutputFailed);
    EXPECT_EQ(takesNoMore, 1);  // a run without a user ends here

    // A byte still in the buffer fails when the file closes.
    spl.Unload();
    spl.Load();
    EXPECT_FALSE(spl.OutputFailed);
    spl.SetFileName("/dev/full");
    spl.SelectDestination(SpoolToFile);
    spl.Command();
    ASSERT_TRUE(spl.FileOpen);
    Out("x");
    EXPECT_FALSE(spl.OutputFailed);
    spl.Command();  // Close File
    EXPECT_FALSE(spl.FileOpen);
    EXPECT_EQ(host.Boxes.back().Title, "Output to PRN Error");
    EXPECT_TRUE(spl.OutputFailed);
}

TEST_F(SpoolerTest, PrinterDocumentsAndTheirFailures) {
    spl.SelectDestination(SpoolToPrinter);
    spl.SetPrinterName("Nowhere");
    spl.Command();
    EXPECT_EQ(host.Boxes.back().Text, "The Printer Name specified does not exist.");
    EXPECT_EQ(spl.CommandCaption, "Open Printer");

    spl.SetPrinterName("Office");
    EXPECT_EQ(printers.Current, "Office");
    spl.Command();
    EXPECT_TRUE(spl.PrinterOpen);
    EXPECT_TRUE(TxPending());
    Out("\x1b" "E page");
    spl.Command();
    ASSERT_EQ(printers.Jobs.size(), 1u);
    EXPECT_EQ(printers.Jobs[0].Bytes, "\x1b" "E page");
    EXPECT_EQ(printers.Jobs[0].Printer, "Office");
    EXPECT_EQ(printers.Jobs[0].Title, "Navo");

    EXPECT_FALSE(spl.OutputFailed);  // a printer that does not exist is refused at the opening
    printers.Fail = true;
    const std::size_t boxes = host.Boxes.size();
    spl.Command();
    Out("x");
    spl.Command();
    EXPECT_FALSE(spl.PrinterOpen);
    EXPECT_FALSE(TxPending());
    EXPECT_EQ(host.Boxes.size(), boxes + 1);
    EXPECT_EQ(host.Boxes.back().Text.rfind("The printer job failed: queue stopped", 0), 0u);
    EXPECT_TRUE(spl.OutputFailed);
}

// A long document waits in a temporary file, not in memory; the printer is handed that
// file, which is gone once the job is handed over or has failed.
TEST_F(SpoolerTest, ALongDocumentWaitsInATemporaryFile) {
    spl.SelectDestination(SpoolToPrinter);
    spl.SetPrinterName("Office");
    std::string document;
    for (const bool fail : {false, true}) {
        printers.Fail = fail;
        spl.Command();
        ASSERT_TRUE(spl.PrinterOpen);
        document.clear();
        for (int i = 0; i < 3000000; ++i) {
            uint8_t b = static_cast<uint8_t>(i * 31 + i / 997);
            document.push_back(static_cast<char>(b));
            spl.OutPutByte(b);
        }
        EXPECT_EQ(spl.JobBytes(), 3000000);
        EXPECT_LE(spl.JobBytesInMemory(), 64u * 1024u);
        spl.Command();
        EXPECT_FALSE(spl.PrinterOpen);
        ASSERT_FALSE(printers.Jobs.empty());
        EXPECT_TRUE(printers.Jobs.back().Bytes == document) << "the printer got other bytes";
        EXPECT_FALSE(std::filesystem::exists(printers.Jobs.back().Path));
        EXPECT_EQ(spl.JobBytes(), 0);
    }
    EXPECT_EQ(printers.Jobs.size(), 2u);
}

TEST_F(SpoolerTest, InputOptionsAndUnload) {
    EXPECT_FALSE(spl.IsInputReady());
    EXPECT_EQ(spl.InputByte(), 0);
    spl.SelectInputOption(SpoolInputEOF);
    EXPECT_TRUE(spl.IsInputReady());
    EXPECT_EQ(spl.InputByte(), 0x1A);
    spl.Line.SetASCII(true);
    spl.Line.SetParity(2);
    EXPECT_EQ(spl.InputByte(), 0x9A);
    spl.Line.SetParity(3);
    EXPECT_EQ(spl.InputByte(), 0x1A);
    host.InputAnswers = {"300", "abc", "0x1F"};
    spl.AskReturnValue();
    EXPECT_EQ(spl.ReturnValue, 31);
    EXPECT_EQ(host.ReadSetting("SPL3", "ReturnValue", ""), "31");

    spl.SelectDestination(SpoolToPrinter);
    spl.Unload();
    EXPECT_EQ(dev.ConsoleTypes[kDevice], ConsoleGeneric);
    SpoolerConsole again(m, dev, kDevice, printers);
    again.Load();
    EXPECT_EQ(again.Destination, SpoolToBitBucket);
    EXPECT_EQ(again.CommandCaption, "");
}

// The real layer over CUPS, with fake lp and lpstat first on PATH.
TEST(LpPrinters, UsesLpstatAndLpWithAnArgumentList) {
    const std::string dir = ScratchDir() + "/bin";
    std::filesystem::create_directories(dir);
    WriteAll(dir + "/lpstat", "#!/bin/sh\nif [ \"$1\" = -e ]; then printf 'Office\\nDraft\\n'; "
                              "else echo 'system default destination: Draft'; fi\n");
    WriteAll(dir + "/lp", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"\nfor a; do last=$a; done\ncat -- \"$last\" > \"$0.data\"\n");
    std::filesystem::permissions(dir + "/lpstat", std::filesystem::perms::owner_all);
    std::filesystem::permissions(dir + "/lp", std::filesystem::perms::owner_all);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(dir) + ":" + oldPath);
    LpPrinters lp;
    EXPECT_EQ(lp.Printers(), (std::vector<std::string>{"Office", "Draft"}));
    EXPECT_EQ(lp.CurrentPrinter(), "Draft");
    std::string error;
    const std::string job = dir + "/job.prn";
    WriteAll(job, "raw\x1b bytes");
    EXPECT_TRUE(lp.PrintFile("Office", "Navo; rm -rf x", job, error)) << error;
    EXPECT_EQ(FileText(dir + "/lp.args"), "-d|Office|-o|raw|-t|Navo; rm -rf x|--|" + job + "|");
    EXPECT_EQ(FileText(dir + "/lp.data"), "raw\x1b bytes");
    WriteAll(dir + "/lp", "#!/bin/sh\necho 'lp: printer stopped' >&2\nexit 1\n");
    EXPECT_FALSE(lp.PrintFile("Office", "t", job, error));
    EXPECT_EQ(error, "lp: lp: printer stopped");
    qputenv("PATH", oldPath);
}

}  // namespace
}  // namespace navo::testing
