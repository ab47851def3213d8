// Guests on the native map using the devices through navo-cpmrun: a network echo served
// as a Standalone port and through the main listener, a printed page saved as RTF and
// read back with unrtf, and three bytes spooled onto the end of a file.

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

#include <string>

#include "device_fixture.h"

namespace navo::testing {
namespace {

int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString Guest(const char* name) { return QString::fromLatin1(NAVO_GUESTS) + "/" + name + ".com"; }

// Reads from the socket until `count` bytes came or the wait ends.
std::string ReadSome(QTcpSocket& s, std::size_t count, int ms = 5000) {
    std::string got;
    QElapsedTimer t;
    t.start();
    while (got.size() < count && t.elapsed() < ms) {
        if (s.bytesAvailable() == 0) s.waitForReadyRead(50);
        got += s.readAll().toStdString();
    }
    return got;
}

bool Connect(QTcpSocket& s, int port) {
    for (int i = 0; i < 100; ++i) {
        s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
        if (s.waitForConnected(200)) return true;
        s.abort();
        QThread::msleep(50);
    }
    return false;
}

TEST(DeviceGuests, EchoThroughAStandalonePort) {
    const int port = FreePort();
    QProcess run;
    run.start(NAVO_CPMRUN, {"--net", "3=standalone", "--setting", QStringLiteral("NET3/ListenPort=%1").arg(port),
                            "--max-instructions", "2000000000", Guest("net_echo")});
    ASSERT_TRUE(run.waitForStarted());
    QTcpSocket peer;
    ASSERT_TRUE(Connect(peer, port));
    EXPECT_EQ(ReadSome(peer, 44), "Welcome to Navo Telnet as Console Device 3\r\n");
    peer.write("Hi there.");
    EXPECT_EQ(ReadSome(peer, 9), "Hi there.");
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const std::string log = run.readAllStandardError().toStdString();
    EXPECT_NE(log.find("device 3: "), std::string::npos) << log;
    EXPECT_NE(log.find("Started Server"), std::string::npos) << log;
}

TEST(DeviceGuests, MainListenerHandsTheCallerToTheChild) {
    const int port = FreePort();
    QProcess run;
    run.start(NAVO_CPMRUN, {"--net", "3=child", "--main-listen", QString::number(port), "--max-instructions",
                            "2000000000", Guest("net_echo")});
    ASSERT_TRUE(run.waitForStarted());
    QTcpSocket first, second;
    ASSERT_TRUE(Connect(first, port));
    EXPECT_EQ(ReadSome(first, 44), "Welcome to Navo Telnet as Console Device 3\r\n");
    ASSERT_TRUE(Connect(second, port));
    EXPECT_EQ(ReadSome(second, 24), "No NET devices availible");
    EXPECT_TRUE(second.state() == QAbstractSocket::UnconnectedState || second.waitForDisconnected(3000));
    first.write("ok.");
    EXPECT_EQ(ReadSome(first, 3), "ok.");
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_NE(run.readAllStandardError().toStdString().find("main listener: Main Started Server - Port ="),
              std::string::npos);
}

TEST(DeviceGuests, PrintedPageAsRtf) {
    const std::string rtf = ScratchDir() + "/page.rtf";
    QProcess run;
    run.start(NAVO_CPMRUN, {"--printer", QString::fromStdString("4=" + rtf), Guest("print_page")});
    ASSERT_TRUE(run.waitForFinished(20000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    QProcess unrtf;
    unrtf.start("unrtf", {"--html", QString::fromStdString(rtf)});
    ASSERT_TRUE(unrtf.waitForFinished(10000));
    const std::string html = QString::fromUtf8(unrtf.readAllStandardOutput()).toLower().toStdString();
    EXPECT_NE(html.find("plain line"), std::string::npos) << html;
    EXPECT_NE(html.find("<b><font color=\"#000000\">bold</font></b>"), std::string::npos) << html;
    EXPECT_NE(html.find("<font color=\"#8f0000\">red"), std::string::npos) << html;
}

TEST(DeviceGuests, SpoolAppendsToAFile) {
    const std::string path = ScratchDir() + "/spool.prn";
    WriteAll(path, "0123456789");
    QProcess run;
    run.start(NAVO_CPMRUN, {"--spool", QString::fromStdString("5=file:" + path + ",append"), Guest("spool_three")});
    ASSERT_TRUE(run.waitForFinished(20000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(ReadAll(path), "0123456789xyz");
    run.start(NAVO_CPMRUN, {"--spool", QString::fromStdString("5=file:" + path), Guest("spool_three")});
    ASSERT_TRUE(run.waitForFinished(20000));
    EXPECT_EQ(ReadAll(path), "xyz");
}

}  // namespace
}  // namespace navo::testing
