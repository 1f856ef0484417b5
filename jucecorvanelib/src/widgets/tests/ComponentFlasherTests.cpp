// The component flasher built from GUI files, its timer ticked by hand: the
// default flash, the three phases, colours changed by others, restarting,
// and the attribute and count errors.

#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"
#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/widgets/ComponentFlasher.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Black is the resting colour given to both labels below, and white is the colour a flash reaches
// when the declaration names none.
const juce::Colour kBlack(0xFF000000u);
const juce::Colour kWhite(0xFFFFFFFFu);

class Flashers : public ActionTest
{
protected:
    // Builds a flasher F with the given attributes and children next to two black labels, A and B.
    // Returns false when the declaration is refused, so tests of errors can use it as well.
    bool BuildFlasher(const std::string& attributes, const std::string& children = kChildren)
    {
        return BuildActions("<component-flasher title=\"F\" " + attributes + ">" + children + "</component-flasher>",
                            {},
                            "<label title=\"A\" x=\"0\" y=\"0\" w=\"10\" h=\"10\" bg-color=\"FF000000\"/>"
                            "<label title=\"B\" x=\"20\" y=\"0\" w=\"10\" h=\"10\" bg-color=\"FF000000\"/>");
    }
    ComponentFlasher& Flasher() { return Action<ComponentFlasher>("F"); }
    // Reads the colour through the component's attribute description, by the same attribute name
    // that the children give as flash-type.
    juce::Colour Colour(const std::string& name)
    {
        return Component(name).GetAttributesDescription().GetAttribute("bg-color").getter(Component(name)).ToColour();
    }
    // Writes past the flasher, as any other code changing the label would.
    void SetColour(const std::string& name, juce::Colour colour)
    {
        Component(name).GetAttributesDescription().GetAttribute("bg-color").setter(Component(name),
                                                                                   AttributeValue(colour));
    }
    /** Ticks until the timer stops; the count of ticks that changed something. */
    int TicksToRest()
    {
        int ticks = 0;
        // The limit of 1000 turns a flash that never ends into a failed check instead of a hanging
        // test.
        while (Flasher().isTimerRunning() && ticks < 1000)
        {
            Flasher().timerCallback();
            ++ticks;
        }
        // The last tick only finds nothing left to do and stops the timer, so it is not counted.
        return ticks - 1;
    }

    static constexpr const char* kChildren =
        "<smartcomponent title=\"A\" flash-type=\"bg-color\"/><smartcomponent title=\"B\" flash-type=\"bg-color\"/>";
};

TEST_F(Flashers, TheDefaultFlashJumpsThenFadesBackInTwentyTicks)
{
    ASSERT_TRUE(BuildFlasher("")) << recording->GetLastError();
    // With no fade-in the colour jumps to white within the call itself, before any tick.
    CallSlot<void()>(Flasher(), "FlashComponents");
    EXPECT_EQ(Colour("A"), kWhite);
    EXPECT_EQ(Flasher().getTimerInterval(), 50);
    Flasher().timerCallback();
    // The first of 20 fade-out ticks leaves 19 / 20 of the white.
    EXPECT_EQ(Colour("A"), kBlack.interpolatedWith(kWhite, 19.0f / 20.0f));
    // One tick was made by hand above, so 19 of the 20 remain.
    EXPECT_EQ(TicksToRest(), 19);
    EXPECT_EQ(Colour("A"), kBlack);
    EXPECT_FALSE(Flasher().IsActive(&Component("A")));
}

TEST_F(Flashers, FadeInHoldAndFadeOutTakeTheirTicks)
{
    ASSERT_TRUE(BuildFlasher("fade-in=\"500\" hold=\"1000\" fade-out=\"500\"")) << recording->GetLastError();
    // The times are divided by the timer interval of 50 ms: 500 / 50 = 10 ticks and 1000 / 50 =
    // 20.
    EXPECT_EQ(Flasher().fadeInSteps, 10);
    EXPECT_EQ(Flasher().holdSteps, 20);
    EXPECT_EQ(Flasher().fadeOutSteps, 10);
    CallSlot<void()>(Flasher(), "FlashComponents");
    // With a fade-in the call only starts the timer; the colour first changes on a tick.
    EXPECT_EQ(Colour("A"), kBlack);
    for (int tick = 0; tick < 10; ++tick)
        Flasher().timerCallback();
    EXPECT_EQ(Colour("A"), kWhite) << "up in 10";
    for (int tick = 0; tick < 20; ++tick)
        Flasher().timerCallback();
    EXPECT_EQ(Colour("A"), kWhite) << "held for 20";
    // The first tick after the hold already fades, so nine more complete the ten.
    Flasher().timerCallback();
    EXPECT_NE(Colour("A"), kWhite);
    for (int tick = 0; tick < 9; ++tick)
        Flasher().timerCallback();
    EXPECT_EQ(Colour("A"), kBlack) << "down in 10";
}

TEST_F(Flashers, AColourChangedElsewhereStopsOnlyThatEntry)
{
    ASSERT_TRUE(BuildFlasher("")) << recording->GetLastError();
    CallSlot<void()>(Flasher(), "FlashComponents");
    const juce::Colour red(0xFFFF0000u);
    // On the next tick the colour of B is no longer the one the flasher last set, so it gives up
    // that entry and leaves the red alone, while A goes on fading.
    SetColour("B", red);
    Flasher().timerCallback();
    EXPECT_EQ(Colour("B"), red);
    EXPECT_FALSE(Flasher().IsActive(&Component("B")));
    EXPECT_TRUE(Flasher().IsActive(&Component("A")));
}

TEST_F(Flashers, AFlashDuringAFlashRestoresTheRestingColoursFirst)
{
    ASSERT_TRUE(BuildFlasher("refresh-comp-color-on-flash=\"1\"")) << recording->GetLastError();
    CallSlot<void()>(Flasher(), "FlashComponents");
    // After five ticks A is at 15 / 20 of the white, a blend that must not be mistaken for its own
    // colour.
    for (int tick = 0; tick < 5; ++tick)
        Flasher().timerCallback();
    // The refresh option reads the resting colours again at each flash. The running flash must
    // therefore be undone first, or the blend would be stored and the label would never return to
    // black.
    CallSlot<void(int)>(Flasher(), "FlashComponentsInt", 3);
    EXPECT_EQ(Colour("A"), kWhite) << "restarted from the resting black, not the blend";
    Flasher().timerCallback();
    // The blend again starts from black, which shows that the stored resting colour has survived
    // the restart.
    EXPECT_EQ(Colour("A"), kBlack.interpolatedWith(kWhite, 19.0f / 20.0f));
    // FinishFlash does not wait for the fade: it puts the resting colour back and stops the timer
    // at once.
    CallSlot<void()>(Flasher(), "FinishFlash");
    EXPECT_EQ(Colour("A"), kBlack);
    EXPECT_FALSE(Flasher().isTimerRunning());
}

TEST_F(Flashers, BadDeclarationsStopTheBuild)
{
    // Each pair holds the flasher's children and the error they must cause: an attribute that does
    // not exist, one that exists but holds no colour, and a component that is not in the window.
    const std::pair<std::string, std::string> cases[] = {
        {"<smartcomponent title=\"A\" flash-type=\"nope\"/>",
         "[ComponentFlasher] Unknown flash-type in component-flasher F: nope"},
        {"<smartcomponent title=\"A\" flash-type=\"title\"/>",
         "[ComponentFlasher] Attribute title for SmartComponent A is not a color or is read only"},
        {"<smartcomponent title=\"Z\" flash-type=\"bg-color\"/>", "[ComponentFlasher] Unknown component Z"},
    };
    for (const auto& [children, message] : cases)
    {
        EXPECT_FALSE(BuildFlasher("", children));
        EXPECT_TRUE(FailedWith(message)) << children;
    }
    // The children are the valid default ones here, so the attribute alone stops the build; 1 is
    // the lowest accepted value.
    EXPECT_FALSE(BuildFlasher("refresh-rate=\"0\""));
    EXPECT_TRUE(FailedWith("F: refresh-rate must be at least 1"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
