// The serial port window and its properties dialog on the off-screen platform: the input
// mode items in step with the model, and the dialog's tab, frames and buttons wired to
// the port and the settings store.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include "device_fixture.h"
#include "devices/ui/com_port_window.h"

namespace navo::testing {
namespace {

class ComPortWindowTest : public DeviceTest {
protected:
    std::string Stored(const char* key) { return host.ReadSetting("Serial3", key, "(none)"); }
    template <class T>
    static T* Child(QWidget& w, const char* name) {
        return w.findChild<T*>(QString::fromLatin1(name));
    }
};

TEST_F(ComPortWindowTest, InputModeItemsFollowTheModel) {
    host.WriteSetting("Serial3", "PortName", "/nonexistent/tty");
    SerialConsole console(m, dev, kDevice);
    ComPortWindow w(console, host);
    console.Show();
    QMenu* port = w.menuBar()->actions().at(0)->menu();
    QStringList captions;
    for (QAction* a : port->actions()) captions << a->text();
    EXPECT_TRUE(w.windowTitle().endsWith(" - COM4 - /nonexistent/tty")) << w.windowTitle().toStdString();
    EXPECT_EQ(captions, QStringList({"Open Serial 3 - COM4 - /nonexistent/tty", "", "Text", "Binary", "", "COM Properties  ...",
                                     "I/O Properties ..."}));
    QAction* text = Child<QAction>(w, "mnuInputMode0");
    QAction* binary = Child<QAction>(w, "mnuInputMode1");
    EXPECT_TRUE(text->isChecked());
    EXPECT_FALSE(binary->isChecked());

    binary->trigger();
    EXPECT_TRUE(binary->isChecked());
    EXPECT_FALSE(text->isChecked());
    EXPECT_EQ(console.InputModeChoice, SerialConsole::kInputBinary);
    EXPECT_EQ(console.InputMode, SerialConsole::kInputText);  // in force at the next open
    binary->trigger();  // clicking the checked item keeps it checked
    EXPECT_TRUE(binary->isChecked());

    Child<QAction>(w, "mnuOpen")->trigger();  // the port does not exist
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "Invalid Port - COM4 - /nonexistent/tty");
    EXPECT_TRUE(PumpUntil([&] { return !text->isEnabled() && !binary->isEnabled(); }));
    EXPECT_TRUE(binary->isChecked());
    w.close();
}

TEST_F(ComPortWindowTest, PropertiesDialogTabFramesOkAndCancel) {
    host.WriteSetting("Serial3", "Settings", "115200,o,7,2");
    host.WriteSetting("Serial3", "Handshaking", "2");
    SerialConsole console(m, dev, kDevice);
    console.Load();
    {
        ComPropertiesDialog d(console);
        EXPECT_EQ(d.windowTitle(), "Properties for Serial 3");
        auto* tabs = Child<QTabWidget>(d, "tabSettings");
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 1);
        EXPECT_EQ(tabs->tabText(0), "Properties");
        EXPECT_EQ(tabs->widget(0)->objectName(), "fraSettings");
        QStringList frames;
        for (QGroupBox* g : tabs->widget(0)->findChildren<QGroupBox*>()) frames << g->title();
        frames.sort();
        EXPECT_EQ(frames, QStringList({"&Flow Control", "Connection Preferences", "Maximum Speed"}));
        EXPECT_EQ(Child<QComboBox>(d, "cboPort")->currentText(), "Com4");
        EXPECT_EQ(Child<QComboBox>(d, "cboSpeed")->currentText(), "115200");
        EXPECT_EQ(Child<QComboBox>(d, "cboParity")->currentText(), "Odd");
        EXPECT_EQ(Child<QComboBox>(d, "cboDataBits")->currentText(), "7");
        EXPECT_EQ(Child<QComboBox>(d, "cboStopBits")->currentText(), "2");
        EXPECT_TRUE(Child<QRadioButton>(d, "optFlow2")->isChecked());

        // Cancel after changing every list changes neither the port nor the store.
        Child<QComboBox>(d, "cboPort")->setCurrentText("Com5");
        Child<QComboBox>(d, "cboSpeed")->setCurrentText("300");
        Child<QComboBox>(d, "cboParity")->setCurrentText("Even");
        Child<QComboBox>(d, "cboDataBits")->setCurrentText("8");
        Child<QComboBox>(d, "cboStopBits")->setCurrentText("1");
        Child<QRadioButton>(d, "optFlow0")->click();
        Child<QPushButton>(d, "cmdCancel")->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(console.StatusLine(), "COM 4 - 115200,o,7,2");
        EXPECT_EQ(console.Handshaking, 2);
        EXPECT_EQ(Stored("CommPort"), "(none)");
    }
    {
        ComPropertiesDialog d(console);
        Child<QComboBox>(d, "cboStopBits")->setCurrentText("1.5");  // the host has none
        Child<QPushButton>(d, "cmdOK")->click();
        EXPECT_NE(d.result(), QDialog::Accepted);
        ASSERT_EQ(host.Boxes.size(), 1u);
        EXPECT_EQ(Stored("CommPort"), "(none)");

        Child<QComboBox>(d, "cboStopBits")->setCurrentText("2");
        Child<QComboBox>(d, "cboParity")->setCurrentText("Even");
        Child<QRadioButton>(d, "optFlow1")->click();
        Child<QPushButton>(d, "cmdOK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_EQ(Stored("Settings"), "115200,e,7,2");
        EXPECT_EQ(Stored("CommPort"), "4");
        EXPECT_EQ(Stored("Handshaking"), "1");
    }
}

TEST_F(ComPortWindowTest, PropertiesItemOpensTheDialogModally) {
    SerialConsole console(m, dev, kDevice);
    ComPortWindow w(console, host);
    console.Show();
    QString seen;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) return;
        seen = modal->windowTitle();
        modal->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    Child<QAction>(w, "mnuPortsProp")->trigger();
    EXPECT_EQ(seen, "Properties for Serial 3");
    w.close();
}

}  // namespace
}  // namespace navo::testing
