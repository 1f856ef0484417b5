// The animated layout and the component animator built from GUI files,
// ticked by hand on an injected clock: immediate placements, slides on hide
// and show with the deferred shrink, fine ticks, tabbed-group refusals,
// position pairs with reversal, the ±10 pixel rule and node errors.

#include "jucecorvanelib/src/actions/AnimatedLayout.h"
#include "jucecorvanelib/src/actions/ComponentAnimator.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** A row container C of three 100-pixel items a, b, c. */
const char* kRow = "<label title=\"C\" x=\"0\" y=\"0\" w=\"300\" h=\"30\"><label title=\"a\" x=\"0\" y=\"0\" w=\"100\" "
                   "h=\"30\"/><label title=\"b\" x=\"100\" y=\"0\" w=\"100\" h=\"30\"/><label title=\"c\" x=\"200\" "
                   "y=\"0\" w=\"100\" h=\"30\"/></label>";

// Drives an animated layout without waiting for a real timer: BuildRow builds it and gives it a
// clock that reads now, Tick moves now and calls timerCallback, and X reads where an item stands
// afterwards.
class AnimatedLayouts : public ActionTest
{
protected:
    // Item c alone carries time-ms and nb-step, and the layout reports these 500 ms and 10 steps
    // as its own. What is in extra goes before the layout in the actions section.
    bool BuildRow(const std::string& extra = {}, const std::string& layoutAttributes = {},
                  const std::string& widgets = {})
    {
        const bool built = BuildActions(extra + "<animated-layout title=\"L\" component=\"C\" horizontal=\"1\" " +
                                            layoutAttributes +
                                            "><smartcomponent title=\"a\"/><smartcomponent title=\"b\"/>"
                                            "<smartcomponent title=\"c\" time-ms=\"500\" nb-step=\"10\"/>"
                                            "</animated-layout>",
                                        {}, kRow + widgets);
        // Looking up L throws when there is no such action, so the clock is set after a successful
        // build only. The items have been placed by then, before this clock is in use.
        if (built)
            Layout().SetClock([this] { return now; });
        return built;
    }
    AnimatedLayout& Layout() { return Action<AnimatedLayout>("L"); }
    // The clock counts nanoseconds, so 0.4 ms adds 400000. It moves before the callback, which
    // therefore sees the new time; 0 ms runs a callback at an unchanged time.
    void Tick(AnimatedLayout& layout, double ms)
    {
        now += static_cast<std::int64_t>(ms * 1.0e6);
        layout.timerCallback();
    }
    int X(const std::string& name) const { return Component(name).getX(); }
    std::int64_t now = 1000000000;
};

TEST_F(AnimatedLayouts, ItemsArePlacedAtOnceWhileInitialising)
{
    ASSERT_TRUE(BuildRow()) << recording->GetLastError();
    EXPECT_EQ(X("a"), 0);
    EXPECT_EQ(X("b"), 100);
    EXPECT_EQ(X("c"), 200);
    EXPECT_EQ(Layout().GetSlideCount(), 0u);
    EXPECT_EQ(Layout().GetSlideTime(), 500);
    EXPECT_EQ(Layout().GetStepCount(), 10);
}

// Hiding b moves c's target from 200 to 100 over 500 ms, so at 250 ms c is at 150. The container
// stays 300 wide until the slide ends, since a width of 200 would clip c while it is still on its
// way.
TEST_F(AnimatedLayouts, HidingSlidesTheFollowingItemAndShrinksTheContainerAtTheEnd)
{
    ASSERT_TRUE(BuildRow()) << recording->GetLastError();
    Component("b").setVisible(false);
    ASSERT_TRUE(Layout().isTimerRunning());
    EXPECT_EQ(Component("C").getWidth(), 300) << "the shrink waits";
    Tick(Layout(), 0);
    EXPECT_EQ(X("c"), 200);
    Tick(Layout(), 250);
    EXPECT_EQ(X("c"), 150);
    EXPECT_EQ(Component("C").getWidth(), 300);
    Tick(Layout(), 250);
    Tick(Layout(), 1);
    EXPECT_EQ(X("c"), 100);
    EXPECT_EQ(Component("C").getWidth(), 200);
    EXPECT_FALSE(Layout().isTimerRunning());

    // Showing b works in the other order: the width grows first, so that c has room to slide from
    // 100 back to 200.
    Component("b").setVisible(true);
    EXPECT_EQ(Component("C").getWidth(), 300) << "growth is at once";
    EXPECT_EQ(X("b"), 100) << "a hidden item is placed at once";
    Tick(Layout(), 0);
    Tick(Layout(), 250);
    EXPECT_EQ(X("c"), 150);
}

// 1250 ticks of 0.4 ms make 500 ms, in which c moves 100 pixels, or 0.08 per tick. Steps rounded
// to whole pixels, or times cut to whole milliseconds, would add up to nothing, so the position
// has to follow from the total time elapsed.
TEST_F(AnimatedLayouts, FineTicksStillEndTheSlideOnTime)
{
    ASSERT_TRUE(BuildRow()) << recording->GetLastError();
    Component("b").setVisible(false);
    Tick(Layout(), 0);
    for (int i = 0; i < 1250; ++i)
        Tick(Layout(), 0.4);
    EXPECT_EQ(X("c"), 100);
    Tick(Layout(), 0.4);
    EXPECT_FALSE(Layout().isTimerRunning());
    EXPECT_EQ(Component("C").getWidth(), 200);
}

TEST_F(AnimatedLayouts, WithATabbedGroupHidingAVisibleItemIsRefused)
{
    ASSERT_TRUE(BuildRow("<tabbed_group title=\"T\"><controller control=\"t0\" component=\"a\"/><controller "
                         "control=\"t1\" component=\"b\"/><default idx=\"0\"/></tabbed_group>",
                         "tabbed-group=\"T\"",
                         "<tab title=\"t0\" x=\"0\" y=\"40\" w=\"9\" h=\"9\"/><tab title=\"t1\" x=\"10\" y=\"40\" "
                         "w=\"9\" h=\"9\"/>"))
        << recording->GetLastError();
    ASSERT_TRUE(Component("c").isVisible());
    // Asking the listener directly gives the layout's own answer: false refuses the hide, true
    // lets a show through.
    EXPECT_FALSE(Layout().onSmartComponentSetVisible(&Component("c"), false));
    EXPECT_TRUE(Layout().onSmartComponentSetVisible(&Component("c"), true));
}

// Hiding b sets c sliding, then c is deleted. A slide left behind would make the next tick move a
// deleted component, so the slides are dropped and the timer stops.
TEST_F(AnimatedLayouts, ADeletedItemDropsTheSlides)
{
    ASSERT_TRUE(BuildRow()) << recording->GetLastError();
    Component("b").setVisible(false);
    ASSERT_TRUE(Layout().isTimerRunning());
    Component("C").DeleteNamedChild(&Component("c"));
    EXPECT_EQ(Layout().GetSlideCount(), 0u);
    EXPECT_FALSE(Layout().isTimerRunning());
}

// A component animator is itself an animated layout, so the clock, Tick and X serve here
// unchanged.
class ComponentAnimators : public AnimatedLayouts
{
protected:
    // Positions are fractions of the container: final-pos-x 0.5 of D's 200 pixels is x = 100.
    bool BuildAnimator(const std::string& children =
                           "<smartcomponent title=\"m\" time-ms=\"500\" nb-step=\"10\" initial-pos-x=\"0\" "
                           "initial-pos-y=\"0\" final-pos-x=\"0.5\" final-pos-y=\"0\"/>")
    {
        const bool built = BuildActions(
            "<component-animator title=\"A\" component=\"D\" horizontal=\"1\">" + children + "</component-animator>",
            {}, "<label title=\"D\" x=\"0\" y=\"0\" w=\"200\" h=\"30\"><label title=\"m\" x=\"0\" y=\"0\" w=\"50\" "
                "h=\"30\"/></label>");
        if (built)
            Animator().SetClock([this] { return now; });
        return built;
    }
    ComponentAnimator& Animator() { return Action<ComponentAnimator>("A"); }
};

TEST_F(ComponentAnimators, AnimateTogglesBetweenThePairAndReversesMidway)
{
    ASSERT_TRUE(BuildAnimator()) << recording->GetLastError();
    CallSlot<void()>(Animator(), "animate");
    Tick(Animator(), 0);
    Tick(Animator(), 250);
    EXPECT_EQ(X("m"), 50);
    Tick(Animator(), 251);
    EXPECT_EQ(X("m"), 100);
    EXPECT_FALSE(Animator().isTimerRunning());
    EXPECT_EQ(Component("D").getWidth(), 200) << "the container keeps its size";

    // Now m runs back from 100 to 0; 100 of the 500 ms cover a fifth of the way, which gives 80.
    CallSlot<void()>(Animator(), "animate");
    Tick(Animator(), 0);
    Tick(Animator(), 100);
    ASSERT_EQ(X("m"), 80);
    CallSlot<void()>(Animator(), "animate");
    Tick(Animator(), 100);
    EXPECT_EQ(X("m"), 100) << "back where it started, in the time it had run";
    Tick(Animator(), 1);
    EXPECT_FALSE(Animator().isTimerRunning());
}

TEST_F(ComponentAnimators, AnItemAwayFromItsInitialPlaceStartsFromTheFinalOne)
{
    ASSERT_TRUE(BuildAnimator()) << recording->GetLastError();
    // 11 pixels is just past the 10 allowed around the initial x of 0, so m counts as being at its
    // final place and runs from 100 to 0. Halfway, both directions give 50; the position at 0 ms
    // tells them apart.
    Component("m").setTopLeftPosition(11, 0);
    CallSlot<void()>(Animator(), "animate");
    Tick(Animator(), 0);
    EXPECT_EQ(X("m"), 100) << "jumps to the final position";
    Tick(Animator(), 250);
    EXPECT_EQ(X("m"), 50);
}

TEST_F(ComponentAnimators, OtherNodesAreRefused)
{
    EXPECT_FALSE(BuildAnimator("<foo/>"));
    EXPECT_TRUE(FailedWith("[ComponentAnimator] Unknown node foo"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
