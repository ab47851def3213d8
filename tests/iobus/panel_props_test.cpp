// The panel properties dialog's model: what its controls show for a panel, the checks
// while the user types, and what OK reports or collects.

#include "hand_panels_fixture.h"
#include "iobus/hand_panel_texts.h"

namespace navo::testing {
namespace {

class PanelPropsTest : public HandPanelsTest {
protected:
    PanelPropsForm Open(int panel) {
        PanelPropsForm form(panels, panels.PropertiesOf(panel));
        form.LoadFields();
        return form;
    }
};

TEST_F(PanelPropsTest, APanelWithoutARoleShowsFFFFInRedUntilAPortIsTyped) {
    panels.CreateNewPanel();
    PanelPropsForm form = Open(1);
    EXPECT_EQ(form.PortText, "FFFF");
    EXPECT_TRUE(form.PortEnabled);
    EXPECT_TRUE(form.PortCheck.IsError);
    EXPECT_EQ(form.PortCheck.ForeColour, kColourRed);
    EXPECT_FALSE(form.Input.Checked);
    EXPECT_TRUE(form.Input.Enabled);
    EXPECT_FALSE(form.InDoIOWait.Enabled);
    EXPECT_TRUE(form.InFrameEnabled);
    EXPECT_EQ(form.CaptionText, "UnUsed Panel1");

    EXPECT_FALSE(form.Ok(host));
    ASSERT_EQ(host.Boxes.size(), 1u);
    EXPECT_EQ(host.Boxes[0].Text, "0 <= PanelPort <= FF (Hex Only)\r\n");
    EXPECT_EQ(host.Boxes[0].Title, "Error in Input");
    EXPECT_FALSE(form.Values.Confirmed);

    form.SetPortText("2a");
    form.SetInputChecked(true);
    EXPECT_TRUE(form.InDoIOWait.Enabled && form.InMonitorOnly.Enabled);
    form.InDoIOWait.Checked = true;
    ASSERT_TRUE(form.Ok(host));
    EXPECT_TRUE(form.Values.Confirmed);
    EXPECT_EQ(form.Values.PanelPort, 0x2A);
    EXPECT_TRUE(form.Values.Input);
    EXPECT_TRUE(form.Values.InDoIOWait);
    EXPECT_FALSE(form.Values.Output);
}

TEST_F(PanelPropsTest, APortInUseDisablesThatDirection) {
    AddPanel(0x2A, true, false);   // panel 1: input on 2Ah
    AddPanel(0x2B, false, true);   // panel 2: output on 2Bh
    panels.CreateNewPanel();       // panel 3: no role
    PanelPropsForm form = Open(3);
    struct Case {
        const char* Port;
        bool InputEnabled, OutputEnabled;
    } cases[] = {{"2A", false, true}, {"2B", true, false}, {"2C", true, true}, {"002a ", false, true}};
    for (const Case& c : cases) {
        form.SetPortText(c.Port);
        EXPECT_FALSE(form.PortCheck.IsError) << c.Port;
        EXPECT_EQ(form.Input.Enabled, c.InputEnabled) << c.Port;
        EXPECT_EQ(form.Output.Enabled, c.OutputEnabled) << c.Port;
        EXPECT_FALSE(form.Input.Checked || form.Output.Checked) << c.Port;
    }
    // An invalid text leaves the direction boxes as the last valid port made them.
    form.SetPortText("2A");
    form.SetPortText("12G");
    EXPECT_TRUE(form.PortCheck.IsError);
    EXPECT_FALSE(form.Input.Enabled);
    form.SetPortText("");
    EXPECT_EQ(form.PortCheck.BackColour, kColourRed);

    // A panel with the input role: "Input" checked, its options usable, the port fixed.
    PanelPropsForm own = Open(1);
    EXPECT_EQ(own.PortText, "2A");
    EXPECT_FALSE(own.PortEnabled);
    EXPECT_TRUE(own.Input.Checked);
    EXPECT_TRUE(own.InDoIOWait.Enabled && own.InMonitorOnly.Enabled);
    EXPECT_FALSE(own.Output.Checked);
    EXPECT_TRUE(own.Output.Enabled);
    EXPECT_FALSE(own.OutDoIOWait.Enabled);
}

TEST_F(PanelPropsTest, CaptionsUpToFifteenCharactersAndBothErrorsInOrder) {
    panels.CreateNewPanel();
    PanelPropsForm form = Open(1);
    form.SetPortText("10");
    form.SetCaptionText("fifteen chars!!");
    EXPECT_FALSE(form.CaptionTooLong);
    form.SetCaptionText("\u00E9ifteen chars!!");  // characters, not bytes
    EXPECT_FALSE(form.CaptionTooLong);
    EXPECT_EQ(form.ValidateFields(), "");
    form.SetCaptionText("sixteen chars!!!");
    EXPECT_TRUE(form.CaptionTooLong);
    EXPECT_EQ(form.ValidateFields(), "0 <= Caption Length <= 15 \r\n");
    form.SetPortText("100");
    EXPECT_EQ(form.ValidateFields(), "0 <= PanelPort <= FF (Hex Only)\r\n0 <= Caption Length <= 15 \r\n");
    EXPECT_FALSE(form.Ok(host));
    EXPECT_FALSE(form.Values.Confirmed);
    EXPECT_EQ(form.Values.Caption, "UnUsed Panel1");  // nothing collected
}

}  // namespace
}  // namespace navo::testing
