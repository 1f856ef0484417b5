// The top-level panel built from GUI files: flags, darkening, closing by
// Escape and by a click outside, key capture, placing against references
// and the build errors.

#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"
#include "jucecorvanelib/src/widgets/panels/tests/PanelTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::SmartComponent;
using DeclarativeUI::Test::EventOn;
using DeclarativeUI::Test::SignalRecorder;
using DeclarativeUI::Test::SlotFunctionCall;

// Builds one panel "T" of 101 × 40 inside the 200 × 200 parent "P". The odd width makes the
// rounding of centred positions visible.
class TopLevelTest : public PanelBuilderTest
{
protected:
    // Siblings are written before the panel, so references exist when it is built. Every call
    // deletes the previous tree, and with it any panel returned earlier.
    ZTopLevelComponent* Panel(const std::string& attributes, const std::string& siblings = {})
    {
        if (!BuildInParent(siblings + "<toplevel title=\"T\" x=\"0\" y=\"0\" w=\"101\" h=\"40\" " + attributes +
                           "/>"))
            return nullptr;
        return Get<ZTopLevelComponent>("T");
    }
    // Sends the press straight to the transparent panel, so it arrives even when that panel is
    // hidden or unattached. What is tested is the handler's decision.
    static void ClickOutside(ZTopLevelComponent& panel)
    {
        panel.GetTransparentPanel().mouseDown(EventOn(panel.GetTransparentPanel(), 150, 150));
    }
    // Calls the handler without needing keyboard focus. True means the key was consumed, false
    // that it goes on to the parent.
    static bool Press(ZTopLevelComponent& panel, int code, juce::ModifierKeys mods = {})
    {
        return panel.keyPressed(juce::KeyPress(code, mods, 0));
    }
};

TEST_F(TopLevelTest, WithoutAttributesItOpensCentredAndNeitherDarkensNorClosesByClickOrEscape)
{
    ZTopLevelComponent* panel = Panel("");
    ASSERT_NE(panel, nullptr) << Error();
    EXPECT_FALSE(panel->isVisible()) << "hidden until shown";
    EXPECT_EQ(panel->GetFlags(), ZTopLevelComponent::kCenterOnOpening);
    // The overlay is the panel's sibling in "P", not its child, so it can cover the whole parent
    // and catch clicks outside the panel.
    SmartComponent& overlay = panel->GetTransparentPanel();
    EXPECT_EQ(overlay.getParentComponent(), Find("P"));
    EXPECT_EQ(overlay.getName(), "T_TransparentPanel");

    panel->Show();
    EXPECT_TRUE(panel->isVisible());
    // 101 / 2 gives 50 and 40 / 2 gives 20, so the panel sits at (50, 80).
    EXPECT_EQ(panel->getPosition(), juce::Point<int>(100 - 50, 100 - 20)) << "integer halves";
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.getBounds().getWidth(), 200);
    // Alpha is zero: the overlay is present and visible as a component, but tints nothing.
    EXPECT_EQ(OverlayColour::Of(overlay), juce::Colour(0x00FFFFFFu));
    EXPECT_TRUE(panel->isAlwaysOnTop());

    ClickOutside(*panel);
    EXPECT_FALSE(Press(*panel, juce::KeyPress::escapeKey));
    EXPECT_TRUE(panel->isVisible());

    // Hiding undoes all of what Show did: the panel, its overlay and the always-on-top state.
    panel->Hide();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_FALSE(panel->isAlwaysOnTop());
}

TEST_F(TopLevelTest, TheAttributesSetTheirFlagsAndADarkeningParentUsesHalfBlackByDefault)
{
    struct Case
    {
        const char* attributes;
        int flags;
        juce::uint32 colour;
    };
    // Bit 16 is centring on opening, which stays set unless switched off, and 8 is darkening. A
    // colour without darkening-parent, in the third case, changes neither the flags nor the
    // overlay.
    const Case cases[] = {
        {"darkening-parent=\"1\"", 16 | 8, 0x80000000u},
        {"darkening-parent=\"1\" darkening-color=\"#FF00FF00\"", 16 | 8, 0xFF00FF00u},
        {"darkening-color=\"#FF00FF00\"", 16, 0x00FFFFFFu},
        {"close-on-click=\"1\" close-on-escape=\"1\" capture-all-keys=\"1\" center-on-opening=\"0\"", 1 | 2 | 32,
         0x00FFFFFFu},
    };
    for (const Case& c : cases)
    {
        ZTopLevelComponent* panel = Panel(c.attributes);
        ASSERT_NE(panel, nullptr) << c.attributes << ": " << Error();
        EXPECT_EQ(panel->GetFlags(), c.flags) << c.attributes;
        // The overlay's colour is read after Show, once the panel has applied it.
        panel->Show();
        EXPECT_EQ(OverlayColour::Of(panel->GetTransparentPanel()), juce::Colour(c.colour)) << c.attributes;
    }
}

TEST_F(TopLevelTest, EscapeClosesOnlyWithoutModifiersAndCapturedKeysNeverReachTheParent)
{
    ZTopLevelComponent* panel = Panel("close-on-escape=\"1\"");
    ASSERT_NE(panel, nullptr) << Error();
    // Each modifier is tried alone. The key must be passed on and the panel must stay open.
    for (const juce::ModifierKeys mods :
         {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier})
    {
        panel->Show();
        EXPECT_FALSE(Press(*panel, juce::KeyPress::escapeKey, mods));
        EXPECT_TRUE(panel->isVisible());
    }
    EXPECT_TRUE(Press(*panel, juce::KeyPress::escapeKey));
    EXPECT_FALSE(panel->isVisible());

    // The panel is closed by now, and it has no key capture either.
    EXPECT_FALSE(Press(*panel, 'q')) << "without capture an unused key goes on";
    panel = Panel("capture-all-keys=\"1\"");
    ASSERT_NE(panel, nullptr);
    panel->Show();
    EXPECT_TRUE(Press(*panel, 'q'));
    // Capturing and closing are separate flags: without close-on-escape the key is swallowed, yet
    // the panel stays.
    EXPECT_TRUE(Press(*panel, juce::KeyPress::escapeKey)) << "consumed, though it does not close";
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(TopLevelTest, AClickOutsideClosesWithCloseOnClickUnlessThereIsNoTransparentPanel)
{
    ZTopLevelComponent* panel = Panel("close-on-click=\"1\"");
    ASSERT_NE(panel, nullptr) << Error();
    panel->Show();
    ClickOutside(*panel);
    EXPECT_FALSE(panel->isVisible());

    // The overlay object still exists, so GetTransparentPanel() can be used, but it has no parent.
    // Neither close-on-click nor darkening-parent brings it back.
    panel = Panel("close-on-click=\"1\" disable-transparent-overlay=\"1\" darkening-parent=\"1\"");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTransparentPanel().getParentComponent(), nullptr) << "never attached";
    panel->Show();
    EXPECT_FALSE(panel->GetTransparentPanel().isVisible());
    ClickOutside(*panel);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(TopLevelTest, AReferenceChosenWhileOpenLastsUntilThePanelCloses)
{
    // A lies near the bottom left and B near the top right, so placing below either one runs into
    // a different edge of the parent.
    const std::string references = "<smartcomponent title=\"A\" x=\"10\" y=\"150\" w=\"20\" h=\"20\"/>"
                                   "<smartcomponent title=\"B\" x=\"150\" y=\"10\" w=\"20\" h=\"20\"/>";
    ZTopLevelComponent* panel = Panel("rf-container-ref=\"A;B\" rf-alignment=\"BO\"", references);
    ASSERT_NE(panel, nullptr) << Error();
    EXPECT_EQ(panel->GetConfiguredReferencePosition().referenceName, "B") << "the last name is current";
    panel->Show();
    // Below the reference, centred on it and kept inside the parent.
    const juce::Point<int> atB = panel->getPosition();
    // Centring on B, whose middle is x = 160, would put the left edge at 110 and the right one at
    // 211. It is pushed back to 200 - 101 = 99.
    EXPECT_NEAR(atB.x, 200 - 101, 1);
    EXPECT_NEAR(atB.y, 10 + 20, 1);
    // Moves the open panel at once, with no need to show it again.
    SlotFunctionCall<void(const std::string&)>(*panel, "SetReferencePosition", std::string("A"));
    const juce::Point<int> atA = panel->getPosition();
    // Centring on A's middle, x = 20, would give -30, so x stops at 0. Below A would be y = 170,
    // which with a height of 40 passes 200, so y becomes 160.
    EXPECT_EQ(atA.x, 0);
    EXPECT_NEAR(atA.y, 200 - 40, 1);

    // Closing drops the choice made through the slot, and the next Show starts again from "B".
    panel->Hide();
    panel->Show();
    EXPECT_EQ(panel->getPosition(), atB) << "the configured reference again";

    Corvane::Test::CapturingLogSink log;
    // At 250 the panel cannot fit into a parent 200 wide. Placing it then ends in a log message
    // and not in an exception, so the sink has to exist before the call.
    panel->setSize(250, 40);
    SlotFunctionCall<void(const std::string&)>(*panel, "SetReferencePosition", std::string("B"));
    EXPECT_TRUE(log.Contains("Can not set the reference position: ")) << "wider than its parent";
}

TEST_F(TopLevelTest, TheParentResizedReplacesThePanelAndShowEmitsOpenFinished)
{
    ZTopLevelComponent* panel = Panel("");
    ASSERT_NE(panel, nullptr) << Error();
    ASSERT_TRUE(panel->TryRegisterSignal("OpenFinished"));
    SignalRecorder opened(*panel, "OpenFinished");
    panel->Show();
    // Showing an open panel again is allowed and emits the signal a second time, hence the count
    // of 2.
    panel->Show();
    EXPECT_EQ(opened.Count(), 2u);
    // The panel follows without another Show: at its width of 101, x becomes 50 - 50 = 0.
    Find("P")->setSize(100, 100);
    EXPECT_EQ(panel->getX(), 50 - panel->getWidth() / 2);
}

TEST_F(TopLevelTest, AReferenceNamingNoComponentFailsTheBuildAtTheEnd)
{
    // The build itself fails, so Panel() returns null and the reason is read from the message.
    EXPECT_EQ(Panel("rf-container-ref=\"Nope\""), nullptr);
    EXPECT_NE(Message().find("[SmartComponent] Mandatory child Nope not found"), std::string::npos) << Message();
}

TEST_F(TopLevelTest, APanelOverAPlainToolkitParentIsRefused)
{
    juce::Component plain;
    ZTopLevelComponent panel("T", ZTopLevelComponent::kCenterOnOpening);
    // Only the toolkit's parent link is set, and the parent is no SmartComponent. No builder is
    // involved, so the step it would run after loading is called by hand.
    plain.addChildComponent(panel);
    try
    {
        panel.UpdateAfterChildrenLoading();
        FAIL() << "no error";
    }
    catch (const std::exception& e)
    {
        // Compares only part of the text, and the message names the panel, so its title "T" has to
        // match.
        EXPECT_NE(std::string(e.what()).find("The parent component of toplevel T should be a smartcomponent"),
                  std::string::npos);
    }
}

TEST_F(TopLevelTest, ThePanelForgetsAParentOrFocusComponentDeletedFirst)
{
    auto parent = std::make_unique<SmartComponent>("Q");
    parent->setSize(200, 200);
    auto* panel = new ZTopLevelComponent("T", ZTopLevelComponent::kCenterOnOpening);
    // Two links are needed: addChildComponent sets the parent that the panel looks up, and
    // AddNamedChild makes that parent its owner.
    parent->addChildComponent(panel);
    parent->AddNamedChild(panel);
    panel->UpdateAfterChildrenLoading();
    EXPECT_EQ(panel->GetTopLevelParent(), parent.get());
    // A SafePointer turns null when its component is deleted, so the panel's end can be checked
    // without touching freed memory.
    juce::Component::SafePointer<juce::Component> watch(panel);
    parent.reset();
    EXPECT_EQ(watch.getComponent(), nullptr) << "deleted with its parent, without touching it again";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
