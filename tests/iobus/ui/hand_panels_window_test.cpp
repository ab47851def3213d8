// The panel window and its properties dialog on the off-screen platform: what the first
// opening shows, the limit of panels, dragging and the lock, the pop-up menu during a
// wait, the wait lamp, closing and reopening, the main window's switch, and the dialog's
// checks as the user types.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/util/ui/colour_widgets.h"
#include "hand_panels_fixture.h"
#include "iobus/io_system.h"
#include "iobus/bus_reset.h"
#include "iobus/ui/hand_panels_switch.h"
#include "iobus/ui/hand_panels_window.h"
#include "iobus/ui/panel_frame_widget.h"
#include "iobus/ui/panel_props_dialog.h"

namespace navo::testing {
namespace {

// Puts a real window over a panel model that is wired to the bus, so a test can drive either end:
// port reads and writes through io.Router, or clicks, drags and menu actions on widgets found by
// object name. Model changes are drawn when a test calls DrawChanges, which is why that call
// precedes most checks of widgets. Settings and message boxes land in the fake host, where they
// can be read back.
class HandPanelsWindowTest : public ::testing::Test {
protected:
    HandPanelsWindowTest() : m(host), io(m), model(m, io.Router) {
        m.AttachPorts(&io.Router);
        io.Router.Panels = &model;
    }
    ~HandPanelsWindowTest() override {
        // The window refers to the model and the machine, so it goes before them. If it has
        // already closed itself the pointer is null and the delete does nothing. The router and
        // machine are then unhooked before the members they point to are destroyed.
        delete window.data();
        io.Router.Panels = nullptr;
        m.AttachPorts(nullptr);
    }

    HandPanelsWindow* Open() {
        // The window is held only by this guarded pointer, so an earlier window must be gone
        // before a test opens another. Load comes before show, so the stored panels are in place
        // when it appears.
        window = new HandPanelsWindow(model, m, [this](bool) { return std::string(); });
        window->Load();
        window->show();
        return window;
    }
    template <typename T>
    T* Find(const QString& name) {
        // A missing name is recorded as a test failure with the name in the message, and the null
        // pointer is returned.
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    QAction* Menu(const char* name) { return Find<QAction>(QString::fromLatin1(name)); }
    QString Text(const char* name) { return Find<QLabel>(QString::fromLatin1(name))->text(); }
    // Number 0 is not a panel but the outline shown during a drag. Panels count from 1, and a
    // number without a panel gives null.
    OutputPanelFrame* Frame(int p) { return window->FrameWidget(p); }
    // A mouse event as the window system delivers it.
    void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // button is the one that caused the event and buttons are those held afterwards, so a move
        // passes NoButton with LeftButton held and a release the reverse. sendEvent delivers at
        // once: the handler has finished when this returns.
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    void Bind(int p, int port, bool input, bool output, bool wait = false) {
        BindPanel(model, p, port, input, output, false, wait);
    }

    // The order matters: the machine is built on the host, the bus on the machine and the model on
    // both, and destruction runs the other way round.
    FakePlatform host;
    Machine m;
    IoSystem io;
    HandPanels model;
    // Becomes null by itself when the window is destroyed, which is how the tests see that closing
    // has unloaded it.
    QPointer<HandPanelsWindow> window;
};

TEST_F(HandPanelsWindowTest, TheFirstOpeningIsEmptyAndANewPanelIsUnUsedPanel1) {
    Open();
    EXPECT_EQ(window->windowTitle(), "Blinking Lights and Flipping Switches");
    EXPECT_EQ(Text("lblInputPortDecimal"), "0");
    EXPECT_EQ(Text("lblInputPortHex"), "00");
    EXPECT_EQ(Text("lblOutputPortDecimal"), "0");
    // A fresh store starts with moving locked, so tests that drag have to trigger this item first.
    EXPECT_TRUE(Menu("mnuLocked")->isChecked());
    EXPECT_EQ(Frame(1), nullptr);
    EXPECT_FALSE(Frame(0)->isVisible());
    EXPECT_TRUE(m.Run.HandIOShown);

    Menu("mnuCreatePanel")->trigger();
    window->DrawChanges();
    ASSERT_NE(Frame(1), nullptr);
    EXPECT_EQ(Frame(1)->Caption(), "UnUsed Panel1");
    EXPECT_EQ(Frame(1)->pos(), QPoint(160, 8));  // the output-address frame's left, the status frame's top
    EXPECT_EQ(Frame(1)->size(), QSize(110, 33));
    EXPECT_TRUE(Frame(1)->isVisible());
    // A new panel shows lamps. Switches replace them once modifying is allowed.
    EXPECT_TRUE(Frame(1)->Lamps[0]->isVisible());
    EXPECT_FALSE(Frame(1)->Switches[0]->isVisible());

    // The next new panel at the same place, in front of the first.
    Menu("mnuCreatePanel")->trigger();
    window->DrawChanges();
    ASSERT_NE(Frame(2), nullptr);
    EXPECT_EQ(Frame(2)->pos(), Frame(1)->pos());
    // childAt returns the innermost widget, which may be a lamp or label inside the frame, hence
    // the ancestor check. The offset of 2 keeps the point inside the frame's corner.
    const QWidget* atPlace = window->Area()->childAt(Frame(1)->pos() + QPoint(2, 2));
    EXPECT_TRUE(atPlace == Frame(2) || Frame(2)->isAncestorOf(atPlace)) << "panel 2 not in front";
}

TEST_F(HandPanelsWindowTest, TheThirtyThirdPanelIsRefused) {
    Open();
    for (int i = 0; i < 33; ++i) Menu("mnuCreatePanel")->trigger();
    // The count includes entry 0, so 32 panels make 33. The 33rd request adds nothing.
    EXPECT_EQ(model.PanelCount(), 33);
    // Exactly one box: the first 32 requests pass silently.
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Title, "Too Many I/O Panels");
    EXPECT_TRUE(host.Boxes[0].Text.ends_with("Can not create more than 32")) << host.Boxes[0].Text;
    EXPECT_EQ(Frame(33), nullptr);
}

TEST_F(HandPanelsWindowTest, ADragIsClampedAndTheLockBlocksIt) {
    Open();
    Menu("mnuCreatePanel")->trigger();
    window->DrawChanges();
    QWidget* area = window->Area();
    OutputPanelFrame* f = Frame(1);
    const QPoint start = f->pos();

    // Locked: the left button does nothing.
    Mouse(f, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    // Only the press goes to the panel. Moves and the release go to the area, in the area's
    // coordinates, so the panel's start position is added to the point.
    Mouse(area, QEvent::MouseMove, start + QPoint(60, 60), Qt::NoButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonRelease, start + QPoint(60, 60), Qt::LeftButton, Qt::NoButton);
    window->DrawChanges();
    EXPECT_EQ(f->pos(), start);

    Menu("mnuLocked")->trigger();
    EXPECT_FALSE(model.MovingLocked);
    Mouse(f, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    // During a drag the panel itself is hidden and the outline stands in for it, starting at the
    // same place.
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Frame(0)->isVisible());
    EXPECT_EQ(Frame(0)->pos(), start);
    // Far right and above the top: dropped flush right, at top 0.
    Mouse(area, QEvent::MouseMove, start + QPoint(10 + 900, 10 - 200), Qt::NoButton, Qt::LeftButton);
    // The panel was gripped at 10, 10, so the drop asks for a place 900 right of and 200 above the
    // start: from 160, 8 that is 1060, -192. Both coordinates lie outside the area and are clamped
    // separately.
    Mouse(area, QEvent::MouseButtonRelease, start + QPoint(10 + 900, 10 - 200), Qt::LeftButton, Qt::NoButton);
    window->DrawChanges();
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(Frame(0)->isVisible());
    EXPECT_EQ(f->y(), 0);
    // One pixel of tolerance is allowed at the right edge.
    EXPECT_NEAR(f->x() + f->width(), area->width(), 1);
}

TEST_F(HandPanelsWindowTest, ThePopUpOffersPropertiesOnlyWithoutAWait) {
    Open();
    Menu("mnuCreatePanel")->trigger();
    model.SetAllowModify(1, true);
    QMenu* menu = window->PopupFor(1);
    ASSERT_NE(menu, nullptr);
    auto* title = menu->findChild<QAction*>("mnuPopupOutTitle");
    auto* properties = menu->findChild<QAction*>("mnuPopupOutputProperties");
    auto* allow = menu->findChild<QAction*>("mnuPopupOutputAllowModify");
    ASSERT_TRUE(title && properties && allow);
    EXPECT_EQ(title->text(), "UnUsed Panel1");
    // The title entry is only a heading: it carries the caption, is the menu's default action and
    // cannot be chosen.
    EXPECT_FALSE(title->isEnabled());
    EXPECT_EQ(menu->defaultAction(), title);
    EXPECT_TRUE(properties->isVisible());
    EXPECT_TRUE(allow->isChecked());
    allow->trigger();  // unchecks: lamps again
    window->DrawChanges();
    EXPECT_FALSE(model.IOPanels[1].AllowModify);
    EXPECT_TRUE(Frame(1)->Lamps[3]->isVisible());

    // During a wait: no "Properties", and the wait lamp is red until it is clicked.
    Bind(1, 0x42, true, false, true);
    // Starts true so that the test fails if the yield callback never runs.
    bool offered = true;
    QColor lamp;
    // InPort does not return while the wait lasts, so the state during the wait can only be seen
    // from inside a yield. The values are captured here and checked afterwards, and the click on
    // the lamp is what ends the wait and lets InPort return.
    host.OnYield = [&] {
        offered = window->PopupFor(1)->findChild<QAction*>("mnuPopupOutputProperties")->isVisible();
        auto* wait = Find<ColourButton>("cmdIOWaitCancel");
        lamp = wait->Colour();
        wait->click();
    };
    io.Router.InPort(0x42);
    EXPECT_FALSE(offered);
    EXPECT_EQ(lamp, QColor(255, 0, 0));
    EXPECT_FALSE(m.Run.IOWaitActive);
    // Dark red is the lamp's idle colour, and the properties entry is back as soon as the wait is
    // over.
    EXPECT_EQ(Find<ColourButton>("cmdIOWaitCancel")->Colour(), QColor(128, 0, 0));
    EXPECT_TRUE(window->PopupFor(1)->findChild<QAction*>("mnuPopupOutputProperties")->isVisible());
}

TEST_F(HandPanelsWindowTest, ClickedSwitchesAndOutputsShowOnTheWidgets) {
    Open();
    Menu("mnuCreatePanel")->trigger();
    Menu("mnuCreatePanel")->trigger();
    Bind(1, 0x50, true, false);
    Bind(2, 0x51, false, true);
    model.SetAllowModify(1, true);
    // The label flags are set directly on the model, so the layout has to be refreshed by hand
    // before the next drawing.
    model.IOPanels[2].HexLabel = model.IOPanels[2].DecimalLabel = true;
    model.RefreshPanelLayout(2);
    window->DrawChanges();
    // Clicking the two outermost switches sets the highest and lowest bits: 80h + 01h = 81h, or
    // 129 in decimal.
    Frame(1)->Switches[0]->click();
    Frame(1)->Switches[7]->click();
    // The byte set on panel 1's switches is read from its port and sent to panel 2's, so one line
    // exercises both directions of the bus.
    io.Router.OutPort(0x51, io.Router.InPort(0x50));
    window->DrawChanges();
    EXPECT_EQ(Frame(1)->Switches[0]->Colour(), QColor(0, 255, 0));
    EXPECT_EQ(Frame(2)->Lamps[0]->Colour(), QColor(255, 0, 0));
    // A lamp that is off is drawn in a darker red, not hidden.
    EXPECT_EQ(Frame(2)->Lamps[1]->Colour(), QColor(120, 0, 0));
    EXPECT_EQ(Frame(2)->Hex->text(), "81");
    EXPECT_EQ(Frame(2)->Decimal->text(), "129");
    EXPECT_EQ(Frame(2)->Decimal->x(), Frame(2)->Hex->x() + 24);  // the decimal text right of the hex
    EXPECT_EQ(Text("lblOutputPortHex"), "51");
    // The clicks should leave the focus on cmdDummy. An inactive window cannot hold the focus, so
    // the check is waived there.
    EXPECT_TRUE(Find<QPushButton>("cmdDummy")->hasFocus() || !window->isActiveWindow());
}

TEST_F(HandPanelsWindowTest, CloseAndReopenRestorePanelsAndBindings) {
    Open();
    for (int i = 0; i < 2; ++i) Menu("mnuCreatePanel")->trigger();
    model.IOPanels[1].Caption = "Switches";
    Bind(1, 0x60, true, false, true);
    model.SetAllowModify(1, true);
    model.IOPanels[2].Caption = "Lamps";
    Bind(2, 0x61, false, true);
    // The byte is shown on panel 2 before closing and must still be lit after reopening, without
    // another write to the port.
    io.Router.OutPort(0x61, 0x3C);
    Menu("mnuLocked")->trigger();
    window->DrawChanges();
    Mouse(Frame(2), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    // The panel keeps its old position until the drop, so both this point and the release point
    // are worked out from the same place: 160 - 100 = 60 and 8 + 120 = 128.
    Mouse(window->Area(), QEvent::MouseMove, Frame(2)->pos() + QPoint(5 - 100, 5 + 120), Qt::NoButton, Qt::LeftButton);
    Mouse(window->Area(), QEvent::MouseButtonRelease, Frame(2)->pos() + QPoint(5 - 100, 5 + 120), Qt::LeftButton,
          Qt::NoButton);
    window->DrawChanges();
    const QPoint moved = Frame(2)->pos();
    EXPECT_EQ(moved, QPoint(60, 128));  // from the first place

    window->close();
    // Runs the events still queued by the close before the pointer is checked.
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull());  // unloaded
    EXPECT_FALSE(model.IsOpen());
    // Closing also takes the panels off the bus, so the bindings found after reopening must have
    // come from the store.
    EXPECT_EQ(io.Router.InPortPanels[0x60].Panel, kNoPanel);
    // Positions are stored in fifteenths of a pixel: 128 * 15 = 1920.
    EXPECT_EQ(host.ReadSetting("HandIO", "Panel002Top", ""), "1920");

    Open();
    window->DrawChanges();
    ASSERT_NE(Frame(2), nullptr);
    EXPECT_EQ(Frame(1)->Caption(), "Switches");
    EXPECT_EQ(Frame(2)->Caption(), "Lamps");
    EXPECT_EQ(Frame(2)->pos(), moved);
    EXPECT_TRUE(Frame(1)->Switches[0]->isVisible());
    EXPECT_EQ(Frame(2)->Lamps[2]->Colour(), QColor(255, 0, 0));  // 3Ch: bit 5 on
    EXPECT_EQ(io.Router.InPortPanels[0x60].Panel, 1);
    EXPECT_TRUE(io.Router.InPortPanels[0x60].DoIOWait);
    EXPECT_EQ(io.Router.OutPortPanels[0x61].Panel, 2);
    EXPECT_FALSE(Menu("mnuLocked")->isChecked());
}

TEST_F(HandPanelsWindowTest, TheMainWindowItemLoadsAndUnloadsTheWindow) {
    // The machine's own panel set, bound to the bus as the assembled machine binds it.
    HandPanels machinePanels(m, io.Router);
    // Takes the place of the fixture's model on the bus for this test.
    io.Router.Panels = &machinePanels;
    QAction item(QStringLiteral("Lights and Switches ..."));
    {
        // The inner block ends the switch's life before that of the panel set and the menu item it
        // refers to.
        HandPanelsSwitch panels(m, machinePanels, [](bool) { return std::string(); }, &item);
        EXPECT_EQ(io.Router.Panels, &panels.Model());
        item.trigger();
        ASSERT_NE(panels.Window(), nullptr);
        EXPECT_TRUE(item.isChecked());
        EXPECT_TRUE(panels.Window()->isVisible());
        panels.Model().CreateNewPanel();
        Bind(1, 0x70, false, true);  // on this test's own model: not the switch's
        item.trigger();              // unchecked: unloaded
        QApplication::processEvents();
        EXPECT_EQ(panels.Window(), nullptr);
        // The store counts only real panels, while PanelCount also counts entry 0: the same single
        // panel gives 2 after the window is loaded again.
        EXPECT_EQ(host.ReadSetting("HandIO", "NumberOfIOPanels", ""), "1");

        // Machine initialisation closes the window as the user would, and the item follows.
        item.trigger();
        ASSERT_NE(panels.Window(), nullptr);
        EXPECT_EQ(panels.Model().PanelCount(), 2);
        // The reset is given only the machine and the bus, yet the window must close and the menu
        // item must lose its check mark.
        ResetHandIO(m, io);
        QApplication::processEvents();
        EXPECT_EQ(panels.Window(), nullptr);
        EXPECT_FALSE(item.isChecked());
        EXPECT_FALSE(m.Run.HandIOShown);
    }
    // The set is the machine's: it stays on the bus when the switch goes.
    EXPECT_EQ(io.Router.Panels, &machinePanels);
    // The set is local to this test and goes before the fixture's destructor runs, so the router
    // must let go of it here.
    io.Router.Panels = nullptr;
}

// ---- The properties dialog --------------------------------------------------------------

class PanelPropsDialogTest : public HandPanelsWindowTest {
protected:
    // Starts from the panel's present properties and is shown without blocking, so the test can
    // type and click. What the user enters reaches the model only when the test passes Values to
    // ApplyProperties.
    std::unique_ptr<PanelPropsDialog> Dialog(int panel) {
        auto d = std::make_unique<PanelPropsDialog>(model, model.PropertiesOf(panel), host);
        d->show();
        return d;
    }
    template <typename T>
    static T* In(QWidget* d, const char* name) {
        // Searches the dialog, whereas Find searches the panel window.
        T* w = d->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

TEST_F(PanelPropsDialogTest, FFFFShowsRedAndOKReportsThePort) {
    Open();
    Menu("mnuCreatePanel")->trigger();
    auto d = Dialog(1);
    EXPECT_EQ(d->windowTitle(), "Panel Properties");
    auto* port = In<QLineEdit>(d.get(), "txtPanelPort");
    // FFFF stands for a panel without a port. It lies beyond the range up to FF, so it is red from
    // the start and OK refuses it until a port is typed.
    EXPECT_EQ(port->text(), "FFFF");
    EXPECT_TRUE(port->isEnabled());
    EXPECT_EQ(port->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_FALSE(In<QCheckBox>(d.get(), "chkPanelInputDoWait")->isEnabled());
    In<QPushButton>(d.get(), "OKButton")->click();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "0 <= PanelPort <= FF (Hex Only)\r\n");
    EXPECT_EQ(host.Boxes[0].Title, "Error in Input");
    // A refused OK leaves the dialog open and unconfirmed, so the user can correct the entry.
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->Values().Confirmed);
}

TEST_F(PanelPropsDialogTest, TypingAPortInUseDisablesItsDirectionAndCaptionsAreChecked) {
    Open();
    for (int i = 0; i < 2; ++i) Menu("mnuCreatePanel")->trigger();
    // Panel 1 takes only the input side of 2A, so panel 2 may still have the output side of the
    // same port.
    Bind(1, 0x2A, true, false);
    auto d = Dialog(2);
    auto* port = In<QLineEdit>(d.get(), "txtPanelPort");
    // Selecting everything first makes the typed keys replace the old text. The keys arrive one by
    // one, so the dialog checks the entry as it grows.
    port->selectAll();
    QTest::keyClicks(port, "2A");
    EXPECT_EQ(port->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_FALSE(In<QCheckBox>(d.get(), "chkPanelInput")->isEnabled());
    EXPECT_TRUE(In<QCheckBox>(d.get(), "chkPanelOutput")->isEnabled());
    In<QCheckBox>(d.get(), "chkPanelOutput")->click();
    // The output wait box and group become usable once the output direction is checked.
    EXPECT_TRUE(In<QCheckBox>(d.get(), "chkPanelOutputDoWait")->isEnabled());
    EXPECT_TRUE(In<QGroupBox>(d.get(), "frmOutputPort")->isEnabled());

    auto* caption = In<QLineEdit>(d.get(), "txtPanelCaption");
    caption->selectAll();
    QTest::keyClicks(caption, "123456789012345");
    // Fifteen characters are still within the limit; the sixteenth, typed next, turns the text
    // red.
    EXPECT_EQ(caption->palette().color(QPalette::Text), QColor(0, 0, 0));
    QTest::keyClicks(caption, "6");
    EXPECT_EQ(caption->palette().color(QPalette::Text), QColor(255, 0, 0));
    port->selectAll();
    // Three digits exceed FF, so the port and the caption are now both wrong. OK reports them
    // together in one box, the port first.
    QTest::keyClicks(port, "2AB");
    In<QPushButton>(d.get(), "OKButton")->click();
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "0 <= PanelPort <= FF (Hex Only)\r\n0 <= Caption Length <= 15 \r\n");

    // Removes the sixteenth character, so the caption is valid again.
    QTest::keyClick(caption, Qt::Key_Backspace);
    port->selectAll();
    // Lower-case digits count as well: 2a is read as 2Ah.
    QTest::keyClicks(port, "2a");
    // A port typed again sets the direction boxes from the panel's roles afresh.
    EXPECT_FALSE(In<QCheckBox>(d.get(), "chkPanelOutput")->isChecked());
    In<QCheckBox>(d.get(), "chkPanelOutput")->click();
    In<QPushButton>(d.get(), "OKButton")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(d->Values().Confirmed);
    EXPECT_TRUE(d->Values().Output);
    EXPECT_EQ(d->Values().PanelPort, 0x2A);
    EXPECT_EQ(d->Values().Caption, "123456789012345");
    // Only now does the bus change: panel 2 gets the output side of the port and panel 1 keeps the
    // input side.
    model.ApplyProperties(2, d->Values());
    EXPECT_EQ(io.Router.OutPortPanels[0x2A].Panel, 2);
    EXPECT_EQ(io.Router.InPortPanels[0x2A].Panel, 1);
    // The default "none" comes back only if the key is missing, so this shows that the dialog's
    // place was stored without fixing its value.
    EXPECT_NE(host.ReadSetting("PanelProperties", "Top", "none"), "none");
}

}  // namespace
}  // namespace navo::testing
