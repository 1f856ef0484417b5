// The flex container built from GUI files: attribute reading and its
// errors, the direction, item sizes from stored geometry, grow factors,
// visibility rules, the content length of adapting containers, the eased
// resize on an injected clock, and the attribute description.

#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/Flex.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Tests build one container at a time through the XML builder into the inherited root, which SetUp
// places inside a 300 × 200 view. The view takes part in the behaviour too: it carries the
// resolution-changing state that suppresses animation. Sizes are then changed on live children or
// on the container, and the resulting bounds are read back.
class FlexTest : public BuilderTest
{
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        view.setSize(300, 200);
        view.addAndMakeVisible(root);
    }
    void TearDown() override
    {
        // The view is a member of this class and root comes from the base, so the view is
        // destroyed first. Detaching root here happens while both still exist.
        view.removeChildComponent(&root);
        BuilderTest::TearDown();
    }
    /** A container F of the tag, 300 × 100 at (0, 0), around the children. */
    Flex* BuildFlex(const std::string& attributes, const std::string& children,
                    const std::string& tag = "flex-horizontal")
    {
        // Clearing the old tree first lets one test build several times under the same title F.
        // The previous container dies here, and the member pointer is replaced only after a
        // successful build, so use it only when this method returned non-null.
        root.DeleteAllNamedChildren();
        builder.reset();
        if (!Build(Gui("<" + tag + " title=\"F\" x=\"0\" y=\"0\" w=\"300\" h=\"100\" " + attributes + ">" + children +
                       "</" + tag + ">")))
            return nullptr;
        flex = dynamic_cast<Flex*>(Find("F"));
        return flex;
    }
    static std::string Child(const std::string& name, int w, int h, const std::string& extra = {})
    {
        // The extra text is pasted in as raw XML attributes, so it must be well formed, quotes
        // included.
        return "<label title=\"" + name + "\" x=\"0\" y=\"0\" w=\"" + std::to_string(w) + "\" h=\"" +
               std::to_string(h) + "\" " + extra + "/>";
    }
    // The lookup result is dereferenced unchecked: the name must exist in the current build.
    SmartComponent& C(const std::string& name) const { return *Find(name); }
    void Advance(double ms)
    {
        // The clock counts nanoseconds, so Advance(0.5) adds 500000. The timer callback is then
        // called directly, without a message loop. The new time matters only once a test has
        // handed this counter to SetClock.
        now += static_cast<std::int64_t>(ms * 1.0e6);
        flex->timerCallback();
    }

    ViewComp view{"View"};
    Flex* flex = nullptr;
    std::int64_t now = 0;
};

TEST_F(FlexTest, EnumerationsAreCheckedAndTheTagAndReverseGiveTheDirection)
{
    // Accepted spellings are camel case: "wrap-reverse" fails while "wrapReverse" below is read as
    // 2. A failed build returns null and leaves the reason in Message().
    EXPECT_EQ(BuildFlex("wrap=\"wrap-reverse\"", ""), nullptr);
    EXPECT_EQ(Message(), "wrap: 'wrap-reverse' doesn't exist.");
    EXPECT_EQ(BuildFlex("align-items=\"middle\"", ""), nullptr);
    EXPECT_EQ(Message(), "align-items: 'middle' doesn't exist.");
    ASSERT_NE(BuildFlex("wrap=\"wrapReverse\"", ""), nullptr) << Error();
    EXPECT_EQ(flex->GetWrap(), 2);

    struct Case
    {
        const char* tag;
        const char* attributes;
        int direction;
    };
    // The tag gives 0 for a row and 2 for a column, and reverse adds 1, so a reversed column is 3.
    // Both "1" and "true" count as set.
    for (const Case& c : {Case{"flex-vertical", "reverse=\"1\"", 3}, Case{"flex-vertical", "", 2},
                          Case{"flex-horizontal", "reverse=\"true\"", 1}, Case{"flex-horizontal", "", 0}})
    {
        ASSERT_NE(BuildFlex(c.attributes, "", c.tag), nullptr) << Error();
        EXPECT_EQ(flex->GetDirection(), c.direction) << c.tag << " " << c.attributes;
    }
}

TEST_F(FlexTest, ARowPlacesItsChildrenAndGrowFactorsShareTheFreeSpace)
{
    // A takes 50 of 300. The stored widths of B and C are dropped because they have a grow factor:
    // B gets 250 · 2/3 = 166.67 and C 83.33. The edge at 216.67 becomes 216, so B is 166 wide and
    // C runs from 216 to 300 without a gap.
    ASSERT_NE(BuildFlex("align-items=\"flex-start\"",
                        Child("A", 50, 20) + Child("B", 10, 40, "flex=\"2\"") + Child("C", 10, 30, "flex=\"1\"")),
              nullptr)
        << Error();
    EXPECT_EQ(C("A").getBounds(), juce::Rectangle<int>(0, 0, 50, 20));
    EXPECT_EQ(C("B").getBounds(), juce::Rectangle<int>(50, 0, 166, 40)) << "250 shared 2 : 1, height stored";
    EXPECT_EQ(C("C").getBounds(), juce::Rectangle<int>(216, 0, 84, 30));
}

TEST_F(FlexTest, ItemsShrinkToFitAndSpaceEvenlyAndScaledMarginsPlaceThem)
{
    struct Case
    {
        const char* what;
        const char* attributes;
        std::string children;
        int width;
        float scale;
        std::vector<juce::Rectangle<int>> bounds;
    };
    // First case: 600 px of items in 450 px, so each loses 50. Second: 200 px free over four gaps
    // gives 50 before, between and after the items. Third: a margin of 4 at scale 2 becomes 8.
    const std::vector<Case> cases{
        {"three 200 px items in a 450 px row", "align-items=\"flex-start\"",
         Child("A", 200, 20) + Child("B", 200, 20) + Child("C", 200, 20), 450, 1.0f,
         {{0, 0, 150, 20}, {150, 0, 150, 20}, {300, 0, 150, 20}}},
        {"space-evenly, three 100 px items in 500 px", "align-items=\"flex-start\" horizontal-align=\"space-evenly\"",
         Child("A", 100, 20) + Child("B", 100, 20) + Child("C", 100, 20), 500, 1.0f,
         {{50, 0, 100, 20}, {200, 0, 100, 20}, {350, 0, 100, 20}}},
        {"margins 4 at scale 2", "align-items=\"flex-start\" force-scale-resize=\"1\"",
         Child("A", 50, 20, "flex-margin-left=\"4\" flex-margin-top=\"4\""), 300, 2.0f, {{8, 8, 50, 20}}},
    };
    OpenGLRenderState scale;
    for (const Case& c : cases)
    {
        ASSERT_NE(BuildFlex(c.attributes, c.children), nullptr) << c.what << ": " << Error();
        scale.SetScale(c.scale);
        flex->SetScaleSource(&scale);
        flex->setSize(c.width, 100);
        // In the last case the container already measures 300 × 100, and JUCE does not report a
        // resize for unchanged bounds, so the layout at the new scale is requested explicitly.
        flex->UpdateLayout();
        // At scale 2 the item's own size is scaled too; the case looks at its margins.
        for (std::size_t i = 0; i < c.bounds.size(); ++i)
        {
            const juce::Rectangle<int> bounds = C(std::string(1, static_cast<char>('A' + i))).getBounds();
            EXPECT_EQ(c.scale == 1.0f ? bounds : bounds.withSize(c.bounds[i].getWidth(), c.bounds[i].getHeight()),
                      c.bounds[i])
                << c.what;
        }
        // The scale source is a local of this test, while the container lives until the next build
        // or the teardown, so it is detached before the local goes away.
        flex->SetScaleSource(nullptr);
    }
}

TEST_F(FlexTest, AChildAsWideAsItsContainerFollowsTheContainersWidth)
{
    for (const char* scaling : {"force-scale-resize=\"1\"", "force-scale-resize=\"0\""})
    {
        // The child's stored width equals the container's 300, so it is expected at 250 after the
        // resize, whichever way scaling is set.
        ASSERT_NE(BuildFlex(scaling, Child("A", 300, 20)), nullptr) << Error();
        flex->setSize(250, 100);
        EXPECT_EQ(C("A").getWidth(), 250) << scaling;
    }
}

TEST_F(FlexTest, VisibilityRules)
{
    ASSERT_NE(BuildFlex("", Child("A", 50, 20) + Child("B", 30, 20)), nullptr) << Error();
    C("A").setVisible(false);
    EXPECT_EQ(C("B").getX(), 0) << "a hidden child leaves no gap";
    C("A").setVisible(true);
    EXPECT_EQ(C("B").getX(), 50);

    flex->setVisible(false);
    // B is moved by hand to a place no layout would choose. If it is still at 200 after the
    // resize, no layout ran; showing the container again brings it back to 50, behind A.
    C("B").setBounds(200, 0, 30, 20);
    flex->setSize(280, 100);
    EXPECT_EQ(C("B").getX(), 200) << "a hidden container does not lay out";
    flex->setVisible(true);
    EXPECT_EQ(C("B").getX(), 50);

    ASSERT_NE(BuildFlex("ignore-own-visible-state=\"1\"", Child("A", 50, 20) + Child("B", 30, 20)), nullptr);
    flex->setVisible(false);
    // A child's size change is enough to lay out again, here even though the container itself is
    // hidden.
    C("A").setSize(60, 20);
    EXPECT_EQ(C("B").getX(), 60);

    ASSERT_NE(BuildFlex("ignore-visible-state=\"1\"", Child("A", 50, 20) + Child("B", 30, 20)), nullptr);
    C("A").setVisible(false);
    EXPECT_EQ(C("B").getX(), 50) << "hidden children are laid out too";
}

TEST_F(FlexTest, AdaptingContainersTakeTheirContentLength)
{
    ASSERT_NE(BuildFlex("adapt-to-children-length=\"1\"", Child("A", 50, 20) + Child("B", 30, 20)), nullptr)
        << Error();
    // The content length is the sum of the items plus one pixel: 50 + 30 + 1 = 81.
    EXPECT_EQ(flex->ComputeContentLength(), 81);
    EXPECT_EQ(flex->getWidth(), 81);
    const SmartComponent::NamedChild& stored = root.GetNamedChildren().front();
    EXPECT_NEAR(stored.fw, 81.0 / 300.0, 1e-6) << "the parent's stored geometry follows";
    EXPECT_NEAR(stored.aw, 81.0, 1e-6);

    ASSERT_NE(BuildFlex("", Child("A", 50, 20)), nullptr) << Error();
    // An explicit length works without the adapting attribute. The parent's record gets both
    // forms: 120 px, and the fraction 120 / 300 = 0.4.
    flex->SetContentLength(120);
    EXPECT_EQ(flex->getWidth(), 120);
    EXPECT_NEAR(root.GetNamedChildren().front().fw, 0.4, 1e-6);
    EXPECT_NEAR(root.GetNamedChildren().front().aw, 120.0, 1e-6);

    // Wrapping rows measure the farthest edge with the raw margin.
    ASSERT_NE(BuildFlex("wrap=\"wrap\" adapt-to-children-length=\"1\"",
                        Child("A", 200, 30, "flex-margin-bottom=\"4\"") + Child("B", 200, 40, "flex-margin-bottom=\"4\"")),
              nullptr)
        << Error();
    // Two 200 px items do not fit in 300, so B starts a second line at 30 + 4 = 34. A wrapping row
    // therefore adapts its height, here 79, instead of its width.
    EXPECT_EQ(C("B").getY(), 34);
    EXPECT_EQ(flex->getHeight(), 34 + 40 + 4 + 1);

    ASSERT_NE(BuildFlex("adapt-to-children-length=\"1\"", Child("A", 50, 20)), nullptr) << Error();
    // With its one item hidden, the extra pixel is what remains of the content length.
    C("A").setVisible(false);
    EXPECT_EQ(flex->getWidth(), 1) << "no items";
}

TEST_F(FlexTest, TheResizeIsEasedOverTheClockAndAChildChangeRestartsIt)
{
    ASSERT_NE(BuildFlex("adapt-to-children-length=\"1\" easing-type=\"Linear\"", Child("A", 100, 20)), nullptr)
        << Error();
    ASSERT_EQ(flex->getWidth(), 101);
    // Animation is switched on after the build, so the first adaptation to 101 happens at once and
    // gives a known start. The clock must be in place before the child changes, because that
    // change starts the run.
    flex->SetAnimateResize(true);
    flex->SetClock([this] { return now; });

    C("A").setSize(200, 20);
    ASSERT_TRUE(flex->IsAnimating());
    EXPECT_EQ(flex->getWidth(), 101);
    // The default run lasts 200 ms. Going linearly from 101 to 201, half the time gives 151 and
    // the full time ends the run.
    Advance(100);
    EXPECT_EQ(flex->getWidth(), 151);
    Advance(100);
    EXPECT_EQ(flex->getWidth(), 201);
    EXPECT_FALSE(flex->IsAnimating());

    C("A").setSize(100, 20);
    Advance(100);
    ASSERT_EQ(flex->getWidth(), 151);
    // The run from 201 down to 101 is interrupted halfway at 151. The new target is 251, and the
    // full duration starts again: 100 ms later the width is 151 + 100 / 2 = 201.
    C("A").setSize(250, 20);
    EXPECT_TRUE(flex->IsAnimating()) << "a new run from the current length";
    Advance(100);
    EXPECT_EQ(flex->getWidth(), 151 + 50);
    // Together the two steps take this run to 200.5 ms, just past its duration, and the width
    // stops at exactly 251.
    Advance(0.5);
    Advance(100);
    EXPECT_EQ(flex->getWidth(), 251);
    EXPECT_FALSE(flex->IsAnimating());
}

TEST_F(FlexTest, ResolutionChangesAndZeroDurationsResizeAtOnce)
{
    // The flag is set before the build because animate-resize is already on in the markup, and the
    // first adaptation must not start a run either.
    view.SetResolutionChanging(true);
    ASSERT_NE(BuildFlex("adapt-to-children-length=\"1\" animate-resize=\"1\"", Child("A", 100, 20)), nullptr)
        << Error();
    EXPECT_FALSE(flex->IsAnimating());
    EXPECT_EQ(flex->getWidth(), 101);
    C("A").setSize(150, 20);
    EXPECT_FALSE(flex->IsAnimating());
    EXPECT_EQ(flex->getWidth(), 151);
    view.SetResolutionChanging(false);
    // Animation is allowed again here, so it is the zero duration alone that makes the width jump
    // from 151 to 181.
    flex->SetAnimationDuration(0);
    C("A").setSize(180, 20);
    EXPECT_FALSE(flex->IsAnimating());
    EXPECT_EQ(flex->getWidth(), 181);
}

TEST_F(FlexTest, TheDescriptionNamesEveryFieldAndWrapReDerivesTheFlags)
{
    ASSERT_NE(BuildFlex("", ""), nullptr) << Error();
    const AttributesDescription& description = flex->GetAttributesDescription();
    for (const char* name : {"direction", "wrap", "vertical-align", "align-items", "horizontal-align",
                             "ignore-visible-state", "ignore-own-visible-state", "force-scale-resize",
                             "adapt-to-children-length", "animate-resize", "animation-duration", "easing-type",
                             "animation-frames-per-second", "title"})
        EXPECT_NE(description.Find(name), nullptr) << name;
    // The two visibility attributes have similar names; writing one through the description must
    // leave the other untouched.
    description.GetAttribute("ignore-own-visible-state").setter(*flex, AttributeValue(true));
    EXPECT_TRUE(flex->GetIgnoreOwnVisibleState());
    EXPECT_FALSE(flex->GetIgnoreVisibleState());
    // The setter does more than store the number: settings derived from the wrap mode must follow.
    // Mode 1 sets both flags, and mode 2, the reversed wrap, clears the first again.
    description.GetAttribute("wrap").setter(*flex, AttributeValue(1));
    EXPECT_TRUE(flex->GetSettings().firstFlag);
    EXPECT_TRUE(flex->GetSettings().secondFlag) << "a wrapping row measures its height";
    description.GetAttribute("wrap").setter(*flex, AttributeValue(2));
    EXPECT_FALSE(flex->GetSettings().firstFlag);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
