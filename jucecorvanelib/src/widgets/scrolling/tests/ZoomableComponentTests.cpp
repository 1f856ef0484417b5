// The zoomable viewport built by the UI builder from GUI files: geometry,
// zoom buttons and gestures, slots, the adapting and stretched layouts, the
// scroll bars, the scrolling signal, drag auto-scroll with its timer called
// directly, the headers, and the build errors.

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableHeader.h"
#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using JuceCorvaneLib::Test::CallSlot;
using JuceCorvaneLib::Test::IntSignalRecorder;
using JuceCorvaneLib::Test::MouseAt;

const juce::ModifierKeys kZoomCtrl(juce::ModifierKeys::ctrlModifier);

// Each test builds its own GUI through BuildZoomable and must stop when that returns null, because
// the two pointers are assigned only after a successful build.
class ZoomableTest : public BuilderTest
{
protected:
    /** "Z", 200 × 100, around the content "C" (400 × 300 unless given). */
    ZoomableComponent* BuildZoomable(const std::string& attributes = {}, const std::string& children = {},
                                     const std::string& contentSize = "w=\"400\" h=\"300\"")
    {
        // The old tree and builder go first, so one test can build several times under the same
        // titles, as the adapting test does.
        root.DeleteAllNamedChildren();
        builder.reset();
        if (!Build(Gui("<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" attached_comp=\"C\" " +
                       attributes + "><smartcomponent title=\"C\" check-bounds=\"0\" x=\"0\" y=\"0\" " + contentSize + "/>" + children +
                       "</zoomablecomponent>")))
            return nullptr;
        zoomable = dynamic_cast<ZoomableComponent*>(Find("Z"));
        if (zoomable != nullptr)
            content = zoomable->GetAttachedComponent();
        return zoomable;
    }
    CorvaneViewport& Viewport() { return zoomable->GetViewport(); }

    ZoomableComponent* zoomable = nullptr;
    SmartComponent* content = nullptr;
};

TEST_F(ZoomableTest, TheAttachedChildBecomesTheViewportsContent)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(Viewport().getViewedComponent(), content);
    EXPECT_EQ(Viewport().getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 400, 300));
    EXPECT_TRUE(Viewport().getWantsKeyboardFocus());
    // Without children titled as zoom buttons the getter answers null, so callers have to check
    // it.
    EXPECT_EQ(zoomable->GetZoomInButton(), nullptr);
}

TEST_F(ZoomableTest, LoadingChildrenAgainKeepsTheContentAndItsScroll)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    Viewport().setViewPosition(100, 50);
    // Running the loading step a second time must neither replace the viewed component nor put the
    // view back to its start.
    zoomable->UpdateAfterChildrenLoading();
    EXPECT_EQ(Viewport().getViewedComponent(), content);
    EXPECT_EQ(Viewport().getViewPosition(), juce::Point<int>(100, 50));
    EXPECT_EQ(zoomable->Clone("Z2"), nullptr);
}

TEST_F(ZoomableTest, ZoomButtonsZoomAroundTheClickButNeverBelowTheComponent)
{
    const std::string buttons = "<button title=\"h_zoom_in\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"
                                "<button title=\"h_zoom_out\" x=\"20\" y=\"0\" w=\"20\" h=\"20\"/>";
    ASSERT_NE(BuildZoomable({}, buttons), nullptr) << Error();
    Button* in = zoomable->GetZoomInButton();
    Button* out = zoomable->GetZoomOutButton();
    ASSERT_NE(in, nullptr);
    ASSERT_NE(out, nullptr);

    zoomable->onSmartComponentClicked(in, MouseAt(*in, {50, 5}));
    // One click widens 400 by a tenth to 440. The content point under x 50 moves to 55, so the
    // content shifts by -5 to stay under the pointer. The height is left alone because the zoom is
    // horizontal.
    EXPECT_EQ(content->getWidth(), 440);
    EXPECT_EQ(content->getX(), -5);
    EXPECT_EQ(content->getHeight(), 300);

    // The content is now exactly as wide as the component, the smallest width allowed, so zooming
    // out has to leave it at 200.
    content->setBounds(0, 0, 200, 300);
    zoomable->onSmartComponentClicked(out, MouseAt(*out, {50, 5}));
    EXPECT_EQ(content->getWidth(), 200);

    // Clicks of anything else are no zoom.
    zoomable->onSmartComponentClicked(content, MouseAt(*content, {50, 5}));
    EXPECT_EQ(content->getWidth(), 200);
}

TEST_F(ZoomableTest, CtrlDoubleClickRestoresTheContentToTheComponent)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    Viewport().setViewPosition(50, 60);
    zoomable->mouseDoubleClick(MouseAt(*zoomable, {10, 10}));
    // The content's position is the negated view position, and a double click without ctrl leaves
    // both position and size as they were.
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(-50, -60, 400, 300));
    zoomable->mouseDoubleClick(MouseAt(*zoomable, {10, 10}, kZoomCtrl));
    // With ctrl the content takes the component's own size at the origin, which drops both the
    // scroll of 50, 60 and the 400 × 300 size.
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 200, 100));
}

TEST_F(ZoomableTest, CtrlDragZoomsHorizontallyAndAPlainDragScrolls)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    // A plain drag scrolls x by the pointer's movement.
    Viewport().setViewPosition(100, 0);
    zoomable->mouseDown(MouseAt(*zoomable, {50, 50}));
    // The press point is passed along so that the event describes a drag from 50 to 40. Moving 10
    // px left pulls the content left, which raises the view position from 100 to 110.
    zoomable->mouseDrag(MouseAt(*zoomable, {40, 50}, {}, {50, 50}));
    EXPECT_EQ(Viewport().getViewPositionX(), 110);
    zoomable->mouseUp(MouseAt(*zoomable, {40, 50}, {}, {50, 50}));

    // Ctrl drags zoom: 10 px down over a 100 px high component is +10 %.
    Viewport().setViewPosition(0, 0);
    zoomable->mouseDown(MouseAt(*zoomable, {50, 50}, kZoomCtrl));
    zoomable->mouseDrag(MouseAt(*zoomable, {50, 60}, kZoomCtrl, {50, 50}));
    // The vertical movement sets the amount, 10 / 100 of 400 being 40 more pixels, while the press
    // at x 50 is the fixed point: 50 becomes 55, hence x -5.
    EXPECT_EQ(content->getWidth(), 440);
    EXPECT_EQ(content->getX(), -5);
    zoomable->mouseUp(MouseAt(*zoomable, {50, 60}, kZoomCtrl, {50, 50}));
}

TEST_F(ZoomableTest, SlotsScrollToClampedProportions)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    CallSlot(*zoomable, "ScrollToProportion", -0.5, 2.0);
    // The -0.5 is held at 0 and the 2.0 at 1. A proportion of 1 is the content's size less the
    // component's, here 300 - 100 = 200 vertically.
    EXPECT_EQ(Viewport().getViewPosition(), juce::Point<int>(0, 200));
    CallSlot(*zoomable, "ScrollToTopLeft");
    EXPECT_EQ(Viewport().getViewPosition(), juce::Point<int>(0, 0));
    CallSlot(*zoomable, "ScrollToBottomRight");
    // Both ranges are 200 (400 - 200 and 300 - 100), with no allowance for the thickness of the
    // scroll bars.
    EXPECT_EQ(Viewport().getViewPosition(), juce::Point<int>(200, 200));
}

TEST_F(ZoomableTest, DefaultScrollAppliesOnceTheGuiIsLoaded)
{
    ASSERT_NE(BuildZoomable("default-scroll-x=\"30\" default-scroll-y=\"40\""), nullptr) << Error();
    // The offsets can only take effect once the content is attached and sized, so the finished
    // build is what gets checked.
    EXPECT_EQ(Viewport().getViewPosition(), juce::Point<int>(30, 40));
}

TEST_F(ZoomableTest, ResizesKeepTheProportionalScrollPosition)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    Viewport().setViewPosition(100, 100);
    // The proportion is the content's position over its scroll range, -100 / 200 on both axes, and
    // is negative because scrolled content lies left of and above the origin.
    EXPECT_FLOAT_EQ(zoomable->GetSavedScrollProportion().x, -0.5f);
    EXPECT_FLOAT_EQ(zoomable->GetSavedScrollProportion().y, -0.5f);
    zoomable->setSize(300, 200);
    // At 300 × 200 the ranges shrink to 400 - 300 and 300 - 200, both 100, so the saved half gives
    // 50 on each axis.
    EXPECT_EQ(Viewport().getViewPosition(), juce::Point<int>(50, 50));
}

TEST_F(ZoomableTest, ContentAsWideAsTheViewportLeavesTheViewAtZero)
{
    ASSERT_NE(BuildZoomable("show-scrollbar=\"0\"", {}, "w=\"200\" h=\"300\""), nullptr) << Error();
    Viewport().setViewPosition(0, 100);
    // The horizontal range is 200 - 200 = 0. The proportion has to be a plain 0 here, since
    // dividing by that range would give no usable number for the next resize.
    EXPECT_FLOAT_EQ(zoomable->GetSavedScrollProportion().x, 0.0f);
    content->setSize(400, 300);
    zoomable->setSize(150, 100);
    // The content now has a range of 400 - 150 = 250, and the saved 0 keeps the view at the left
    // edge.
    EXPECT_EQ(Viewport().getViewPositionX(), 0);
}

TEST_F(ZoomableTest, AdaptingToTheChildrensHeightIsBoundedByTheMaximum)
{
    ASSERT_NE(BuildZoomable("adapt-to-children-height=\"1\""), nullptr) << Error();
    // Without max-height the bound acts as 0, so an adapting component collapses instead of taking
    // the content's 300.
    EXPECT_EQ(zoomable->getHeight(), 0);
    ASSERT_NE(BuildZoomable("adapt-to-children-height=\"1\" max-height=\"150\""), nullptr) << Error();
    // The content asks for 300 and is cut to 150; further down, 120 is below the bound and is
    // taken as it is.
    EXPECT_EQ(zoomable->getHeight(), 150);
    content->setSize(400, 120);
    // Resizing the content alone is enough to make the component follow, without another build.
    EXPECT_EQ(zoomable->getHeight(), 120);
}

TEST_F(ZoomableTest, StretchedContentWithinTwoPixelsTakesTheComponentsHeight)
{
    ASSERT_NE(BuildZoomable("stretch-width=\"1\" show-scrollbar=\"horizontal\"", {}, "w=\"300\" h=\"149\""), nullptr)
        << Error();
    // Stretching 300 to 200 scales the height to 149 × 200 / 300, about 99.3. That is within two
    // pixels of the component's 100, so the height becomes exactly 100.
    EXPECT_EQ(content->getWidth(), 200);
    EXPECT_EQ(content->getHeight(), 100);
}

TEST_F(ZoomableTest, ShowScrollbarVerticalKeepsTheHorizontalBarHidden)
{
    ASSERT_NE(BuildZoomable("show-scrollbar=\"vertical\" scrollbar-width=\"8\""), nullptr) << Error();
    // The content is 400 wide in a 200 wide view, so it is the attribute, not a lack of overflow,
    // that hides this bar.
    EXPECT_FALSE(Viewport().getHorizontalScrollBar().isVisible());
    EXPECT_TRUE(Viewport().getVerticalScrollBar().isVisible());
    EXPECT_EQ(Viewport().getScrollBarThickness(), 8);
    EXPECT_EQ(zoomable->GetScrollbarWidth(), 8);
}

TEST_F(ZoomableTest, ScrollbarAttributesReadAndWriteByName)
{
    ASSERT_NE(BuildZoomable("scrollbar-color=\"FF102030\""), nullptr) << Error();
    // The attribute's hex digits are read alpha first, so FF is full opacity and 10, 20 and 30 are
    // red, green and blue.
    EXPECT_EQ(Viewport().getHorizontalScrollBar().findColour(juce::ScrollBar::thumbColourId).getARGB(), 0xFF102030u);
    const auto& description = zoomable->GetAttributesDescription();
    EXPECT_EQ(description.name, "zoomablecomponent");
}

TEST_F(ZoomableTest, VisibleAreaChangesSignalScrollingUntilTimerZero)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    // Connected after the build, so anything emitted during loading stays out of the record.
    IntSignalRecorder scrolling(*zoomable, "IsScrolling");
    Viewport().setViewPosition(10, 0);
    EXPECT_EQ(scrolling.Take(), std::vector<int>{1});
    EXPECT_TRUE(zoomable->isTimerRunning(ZoomableComponent::kScrollEndTimer));
    // Called directly instead of waiting. The callback sends the closing 0 and stops the timer,
    // and a second callback must stay silent because scrolling has already ended.
    zoomable->timerCallback(ZoomableComponent::kScrollEndTimer);
    EXPECT_EQ(scrolling.Take(), std::vector<int>{0});
    EXPECT_FALSE(zoomable->isTimerRunning(ZoomableComponent::kScrollEndTimer));
    zoomable->timerCallback(ZoomableComponent::kScrollEndTimer);
    EXPECT_TRUE(scrolling.Take().empty());

    // An area of exactly the component's size is no scroll.
    zoomable->OnVisibleAreaChanged({5, 5, 200, 100});
    EXPECT_TRUE(scrolling.Take().empty());
}

TEST_F(ZoomableTest, EdgeBandAutoScrollWaitsThenStepsUntilTheNextReport)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    Viewport().setViewPosition(0, 100);
    // In this mode the reported y is measured against the component's height of 100: 5 lies near
    // the top edge, 50 is outside both bands and 95 is near the bottom.
    CallSlot(*zoomable, "ChildDraggedY", 5);
    EXPECT_EQ(zoomable->getTimerInterval(ZoomableComponent::kAutoScrollTimer), 500);
    // The first step comes after 500 ms, the following ones every 20 ms, and each moves the view
    // by 10 px: 100, 90, 80.
    zoomable->timerCallback(ZoomableComponent::kAutoScrollTimer);
    EXPECT_EQ(Viewport().getViewPositionY(), 90);
    EXPECT_EQ(zoomable->getTimerInterval(ZoomableComponent::kAutoScrollTimer), 20);
    zoomable->timerCallback(ZoomableComponent::kAutoScrollTimer);
    EXPECT_EQ(Viewport().getViewPositionY(), 80);
    CallSlot(*zoomable, "ChildDraggedY", 50);
    EXPECT_FALSE(zoomable->isTimerRunning(ZoomableComponent::kAutoScrollTimer));

    // At the top nothing moves, so the timer is not started again.
    Viewport().setViewPosition(0, 0);
    CallSlot(*zoomable, "ChildDraggedY", 95);
    zoomable->timerCallback(ZoomableComponent::kAutoScrollTimer);
    EXPECT_EQ(Viewport().getViewPositionY(), 10);
    // The report from the middle ends the downward scroll, so the next one starts a fresh upward
    // scroll.
    CallSlot(*zoomable, "ChildDraggedY", 50);
    CallSlot(*zoomable, "ChildDraggedY", 2);
    // The view goes to the top only after the timer has been armed, so the callback runs with no
    // room left to move and must leave the timer stopped.
    Viewport().setViewPosition(0, 0);
    zoomable->timerCallback(ZoomableComponent::kAutoScrollTimer);
    EXPECT_FALSE(zoomable->isTimerRunning(ZoomableComponent::kAutoScrollTimer));
}

TEST_F(ZoomableTest, FollowModeKeepsThePointersPlaceInTheViewport)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    // Mode 0 replaces the edge bands: the timer starts at 20 ms, without the 500 ms wait.
    zoomable->dragAutoScrollMode = 0;
    Viewport().setViewPosition(0, 100);
    CallSlot(*zoomable, "ChildDraggedY", 195);
    EXPECT_EQ(zoomable->getTimerInterval(ZoomableComponent::kAutoScrollTimer), 20);
    zoomable->timerCallback(ZoomableComponent::kAutoScrollTimer);
    const int moved = Viewport().getViewPositionY() - 100;
    EXPECT_GT(moved, 0);
    // Here the reported y counts from the content's top: 195 in a view at 100 is 95 px down the
    // viewport. After scrolling by any amount the stored position must have grown by the same
    // amount, so the difference stays 95.
    EXPECT_EQ(zoomable->GetDragAutoScrollStep() - Viewport().getViewPositionY(), 95);
}

TEST_F(ZoomableTest, ScrollByClampsTheContentInsideTheComponent)
{
    ASSERT_NE(BuildZoomable(), nullptr) << Error();
    zoomable->ScrollBy(ZoomableComponent::kVertical, -500);
    // The lowest allowed position is 100 - 300 = -200, where the content's bottom edge meets the
    // component's.
    EXPECT_EQ(content->getY(), -200);
    zoomable->ScrollBy(ZoomableComponent::kHorizontal, 50);
    // Moving right by 50 would open a gap at the left edge, so x stays at 0.
    EXPECT_EQ(content->getX(), 0);
    EXPECT_FLOAT_EQ(zoomable->GetSavedScrollProportion().y, -1.0f);
}

TEST_F(ZoomableTest, LeftHeaderClearsALeftBarAndFollowsTheVerticalScroll)
{
    ASSERT_NE(BuildZoomable("scrollbar-width=\"8\"",
                            "<zoomableheader title=\"H\" x=\"0\" y=\"0\" w=\"30\" h=\"300\" check-bounds=\"0\" fixed-edge=\"left\"/>"),
              nullptr)
        << Error();
    auto* header = dynamic_cast<ZoomableHeader*>(Find("H"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetOwner(), zoomable);
    EXPECT_EQ(header->getParentComponent(), &Viewport());
    // The first argument puts the vertical bar on the left, so the header has to start at x 8,
    // just past the bar's width.
    Viewport().setScrollBarPosition(false, true);
    Viewport().setViewPosition(20, 40);
    EXPECT_EQ(header->getBounds(), juce::Rectangle<int>(8, -40, 30, 300));

    // Its layout gives the horizontal bar the rest of the side.
    zoomable->setSize(200, 101);
    EXPECT_EQ(Viewport().getHorizontalScrollBar().getX(), 30);
    EXPECT_EQ(Viewport().getHorizontalScrollBar().getWidth(), 170);
    EXPECT_EQ(header->getBounds(), juce::Rectangle<int>(8, -40, 30, 300));
}

TEST_F(ZoomableTest, TopHeaderFollowsTheHorizontalScroll)
{
    ASSERT_NE(BuildZoomable({}, "<zoomableheader title=\"H\" x=\"0\" y=\"0\" w=\"400\" h=\"20\" check-bounds=\"0\" fixed-edge=\"top\"/>"),
              nullptr)
        << Error();
    SmartComponent* header = Find("H");
    Viewport().setViewPosition(20, 40);
    // The view moved on both axes, but a top header takes only the horizontal part and keeps y at
    // 0.
    EXPECT_EQ(header->getBounds(), juce::Rectangle<int>(-20, 0, 400, 20));
}

TEST_F(ZoomableTest, BuildErrorsNameTheComponent)
{
    struct Case
    {
        std::string gui;
        std::string message;
    };
    // Some inputs break more than one rule: the first two also lack a child C, yet the attribute's
    // own message must be in the error text.
    const std::vector<Case> cases{
        {"<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" attached_comp=\"C\" "
         "controller_comp=\"x\"/>",
         "Zoomable Z uses deprecated attribute controller_comp"},
        {"<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" attached_comp=\"C\" "
         "adapt-to-children-height=\"1\" adapt-to-children-width=\"1\"/>",
         "Z : A zoomable comp can't adapt to children both width and height."},
        {"<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"200\" h=\"100\" attached_comp=\"C\"/>",
         "ZoomableComponent Z : undefined attached_comp C"},
        {"<zoomableheader title=\"H\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>",
         "H : A zoomable header must have fixed-edge attribute."},
        {"<zoomableheader title=\"H\" x=\"0\" y=\"0\" w=\"20\" h=\"20\" fixed-edge=\"middle\"/>",
         "H : zoomable header fixed-edge attribute should be one of \"top\", \"bottom\", \"left\", \"right\"."},
        {"<smartcomponent title=\"P\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"><zoomableheader title=\"H\" x=\"0\" y=\"0\" "
         "w=\"20\" h=\"20\" fixed-edge=\"top\"/></smartcomponent>",
         "Parent of ZoomableHeader should be a ZoomableComponent"},
    };
    for (const Case& c : cases)
    {
        // Each case starts from an empty tree and a new builder, so one failed build cannot affect
        // the next.
        root.DeleteAllNamedChildren();
        builder.reset();
        EXPECT_FALSE(Build(Gui(c.gui))) << c.message;
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
