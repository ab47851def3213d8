// The input wait as the user sees it: the option item of the Options menu, the wait lamp
// red while a D80IDE console input waits and dark red after the lamp's cancel, and the
// option kept in the profile.

#include <QAction>
#include <QTimer>

#include "core/util/ui/colour_widgets.h"
#include "mainwindow/ui/panel_colours.h"
#include "window_fixture.h"

namespace navo::testing {
namespace {

class InputWaitWindowTest : public ::testing::Test {
protected:
    InputWaitWindowTest() { p->io.Router.SelectIOMap(1); }  // port 1: the D80IDE console's data

    QAction* Option() { return p->window->findChild<QAction*>(QStringLiteral("mnuD80IDEIOWaitEnabled")); }
    ColourButton* Lamp() { return p->Find<ColourButton>("cmdZsimIOWaitCancel"); }
    // An IN from the console's data port; `during` runs from a window event inside the wait.
    uint8_t WaitingIn(const std::function<void()>& during) {
        QTimer::singleShot(30, during);
        return p->io.Router.InPort(1);
    }

    SettingsFolder settings;
    std::unique_ptr<Program> p = std::make_unique<Program>("WAIT");
};

TEST_F(InputWaitWindowTest, LampIsRedDuringAWaitAndDarkRedAfterTheCancel) {
    ASSERT_NE(Option(), nullptr);
    EXPECT_EQ(Option()->text(), "ioWait Enabled (D80IDE or TUART)");
    EXPECT_TRUE(Option()->isChecked());
    EXPECT_EQ(Lamp()->Colour(), colours::kLampDark);

    QColor during;
    bool waiting = false;
    WaitingIn([&] {
        during = Lamp()->Colour();
        waiting = p->io.Wait.InputWaitActive;
        p->Click("cmdZsimIOWaitCancel");
    });
    EXPECT_EQ(during, colours::kLampRed);
    EXPECT_TRUE(waiting);
    EXPECT_EQ(Lamp()->Colour(), colours::kLampDark);
    EXPECT_FALSE(p->io.Wait.InputWaitActive);
}

TEST_F(InputWaitWindowTest, SwitchingTheOptionOffEndsTheWaitAndIsKept) {
    QColor during;
    WaitingIn([&] {
        during = Lamp()->Colour();
        Option()->trigger();
    });
    EXPECT_EQ(during, colours::kLampRed);
    EXPECT_FALSE(Option()->isChecked());
    EXPECT_FALSE(p->io.Wait.D80ideIOWaitEnabled);
    EXPECT_EQ(Lamp()->Colour(), colours::kLampDark);

    // Off: the input returns at once, the lamp stays dark.
    bool fired = false;
    QTimer never;
    never.setSingleShot(true);
    QObject::connect(&never, &QTimer::timeout, [&] { fired = true; });
    never.start(10000);
    p->io.Router.InPort(1);
    EXPECT_FALSE(fired);
    EXPECT_EQ(Lamp()->Colour(), colours::kLampDark);

    // Kept in the profile: the next start reads it.
    p->window->close();
    p.reset();
    p = std::make_unique<Program>("WAIT");
    EXPECT_FALSE(Option()->isChecked());
    EXPECT_FALSE(p->io.Wait.D80ideIOWaitEnabled);
    Option()->trigger();
    EXPECT_TRUE(p->io.Wait.D80ideIOWaitEnabled);
}

}  // namespace
}  // namespace navo::testing
