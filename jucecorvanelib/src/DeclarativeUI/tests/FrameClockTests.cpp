// The root view's frame clock on components off a window, its ticks called by
// hand with an injected clock: redraws at once at rest and one tick's worth
// a period, clients called while attached, and no tick once nothing is left.

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Records the areas the toolkit invalidates in its component. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    explicit RepaintRecorder(std::vector<juce::Rectangle<int>>& areas) : mAreas(areas) {}
    void paint(juce::Graphics&) override {}
    bool invalidateAll() override
    {
        mAreas.push_back({});
        return false;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        mAreas.push_back(area);
        return false;
    }
    void releaseResources() override {}

private:
    std::vector<juce::Rectangle<int>>& mAreas;
};

struct Counter : FrameClock::IClient
{
    void OnFrame() override { ++frames; }
    int frames = 0;
};

class FrameClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mOwner.setBounds(0, 0, 200, 100);
        mOwner.setVisible(true);
        mWidget.setBounds(10, 10, 20, 20);
        mWidget.setVisible(true);
        mOwner.addChildComponent(mWidget);
        mWidget.setCachedComponentImage(new RepaintRecorder(mWidgetRepaints));
        mOwner.setCachedComponentImage(new RepaintRecorder(mOwnerRepaints));
        // Installing a recorder repaints once.
        mWidgetRepaints.clear();
        mOwnerRepaints.clear();
    }

    juce::ScopedJuceInitialiser_GUI mLibrary;
    juce::Component mOwner;
    juce::Component mWidget;
    std::vector<juce::Rectangle<int>> mWidgetRepaints;
    std::vector<juce::Rectangle<int>> mOwnerRepaints;
    double mNowMs = 1000.0;
    FrameClock mClock{mOwner, 34, [this] { return mNowMs; }};
};

TEST_F(FrameClockTest, AtRestARedrawIsMadeAtOnceAndWhatFollowsWithinAPeriodWaitsForTheTick)
{
    mClock.RequestRedraw(mWidget, {1, 1, 5, 5});
    EXPECT_EQ(mWidgetRepaints.size(), 1u) << "at rest, at once";
    EXPECT_FALSE(mClock.IsRunning());

    mNowMs += 10.0;
    mClock.RequestRedraw(mWidget, {2, 2, 5, 5});
    mClock.RequestRedraw(mWidget, {8, 8, 5, 5});
    EXPECT_EQ(mWidgetRepaints.size(), 1u) << "within the period: on the next tick";
    EXPECT_TRUE(mClock.IsRunning());

    mNowMs += 24.0;
    mClock.Tick();
    ASSERT_EQ(mWidgetRepaints.size(), 2u) << "the tick's redraws of one component are one repaint";
    EXPECT_EQ(mWidgetRepaints.back(), juce::Rectangle<int>(2, 2, 11, 11));
    EXPECT_FALSE(mClock.IsRunning()) << "nothing left: no tick more";

    mNowMs += 100.0;
    mClock.RequestRedraw(mWidget, {0, 0, 3, 3});
    EXPECT_EQ(mWidgetRepaints.size(), 3u) << "at rest again, at once";
}

TEST_F(FrameClockTest, ClientsAreCalledOnEveryTickWhileAttachedAndTheirRedrawsMakeThatTicksFrame)
{
    struct Animated : FrameClock::IClient
    {
        FrameClock* clock = nullptr;
        juce::Component* widget = nullptr;
        int frames = 0;
        void OnFrame() override
        {
            ++frames;
            clock->RequestRedraw(*widget, {0, 0, 4, 4});
        }
    } animated;
    animated.clock = &mClock;
    animated.widget = &mWidget;
    mClock.Attach(animated);
    mClock.Attach(animated);
    EXPECT_TRUE(mClock.IsRunning());
    for (int tick = 1; tick <= 3; ++tick)
    {
        mNowMs += 34.0;
        mClock.Tick();
        EXPECT_EQ(animated.frames, tick) << "once a tick, attached twice or not";
        EXPECT_EQ(mWidgetRepaints.size(), static_cast<std::size_t>(tick)) << "drawn in its own tick";
    }
    mClock.Detach(animated);
    mNowMs += 34.0;
    mClock.Tick();
    EXPECT_EQ(animated.frames, 3);
    EXPECT_FALSE(mClock.IsRunning());

    {
        Counter gone;
        mClock.Attach(gone);
    }
    mClock.Tick();
    EXPECT_FALSE(mClock.IsRunning()) << "a client destroyed attached left the clock";

    Counter outlived;
    {
        FrameClock shortLived(mOwner, 34, [this] { return mNowMs; });
        shortLived.Attach(outlived);
        EXPECT_EQ(outlived.GetFrameClock(), &shortLived);
    }
    EXPECT_EQ(outlived.GetFrameClock(), nullptr) << "a clock destroyed first lets its clients go";
}

// Through an OpenGL context a tick's repaints are made together at its end,
// each area on its own: two widgets far apart repaint what they asked for,
// not everything between them; one asked twice repaints the union of its
// own areas once.
TEST_F(FrameClockTest, JoinedATicksRedrawsAreRepaintedAtItsEndEachAreaOnItsOwn)
{
    juce::Component other;
    other.setBounds(150, 60, 30, 30);
    other.setVisible(true);
    mOwner.addChildComponent(other);
    mClock.SetRepaintsJoined(true);
    mClock.RequestRedraw(mWidget, {0, 0, 1, 1}); // at rest, at once
    mClock.RequestRedraw(mWidget, {0, 0, 5, 5});
    mClock.RequestRedraw(other);
    const std::size_t before = mOwnerRepaints.size();
    mNowMs += 34.0;
    mClock.Tick();
    ASSERT_EQ(mOwnerRepaints.size(), before + 2) << "one repaint a widget";
    const std::vector<juce::Rectangle<int>> repainted(mOwnerRepaints.begin() + static_cast<std::ptrdiff_t>(before),
                                                      mOwnerRepaints.end());
    EXPECT_NE(std::find(repainted.begin(), repainted.end(), juce::Rectangle<int>(10, 10, 5, 5)), repainted.end());
    EXPECT_NE(std::find(repainted.begin(), repainted.end(), juce::Rectangle<int>(150, 60, 30, 30)), repainted.end());
    mOwner.removeChildComponent(&other);
}

// What repaints the owner while a joined tick runs (a client's widgets
// redrawn by hand) is kept for the tick's end, when it goes out with the
// tick's own redraws; outside a tick, or not joined, nothing is kept.
TEST_F(FrameClockTest, RepaintsDuringAJoinedTickGoOutAtItsEnd)
{
    struct Repainting : FrameClock::IClient
    {
        explicit Repainting(FrameClock& clock) : clock(clock) {}
        void OnFrame() override
        {
            kept = clock.DeferRepaint({100, 40, 8, 8});
            keptAgain = clock.DeferRepaint({4, 4, 2, 2});
        }
        FrameClock& clock;
        bool kept = false;
        bool keptAgain = false;
    } client(mClock);
    EXPECT_FALSE(mClock.DeferRepaint({0, 0, 4, 4})) << "not joined";
    mClock.SetRepaintsJoined(true);
    EXPECT_FALSE(mClock.DeferRepaint({0, 0, 4, 4})) << "no tick runs";
    mClock.Attach(client);
    const std::size_t before = mOwnerRepaints.size();
    mNowMs += 34.0;
    mClock.Tick();
    EXPECT_TRUE(client.kept);
    EXPECT_TRUE(client.keptAgain);
    ASSERT_EQ(mOwnerRepaints.size(), before + 2);
    mClock.Detach(client);
}

// Through an OpenGL context the renderer may draw a tick of several areas
// twice (woken between two of them): the tick after it is held, its
// redraws going out with the next one, so that on average one frame is
// drawn a period; never two ticks in a row, whatever else drew meanwhile.
TEST_F(FrameClockTest, AfterTheRendererDrewMoreThanOneFrameForATickTheNextIsHeld)
{
    juce::Component other;
    other.setBounds(150, 60, 30, 30);
    other.setVisible(true);
    mOwner.addChildComponent(other);
    std::int64_t framesDrawn = 0;
    mClock.SetRepaintsJoined(true);
    mClock.SetFramesDrawn([&framesDrawn] { return framesDrawn; });
    struct TwoWidgets : FrameClock::IClient
    {
        FrameClock* clock = nullptr;
        juce::Component* first = nullptr;
        juce::Component* second = nullptr;
        void OnFrame() override
        {
            clock->RequestRedraw(*first, {0, 0, 5, 5});
            clock->RequestRedraw(*second);
        }
    } animated;
    animated.clock = &mClock;
    animated.first = &mWidget;
    animated.second = &other;
    mClock.Attach(animated);

    struct Step
    {
        int framesSinceLastTick;
        bool sent;
        const char* what;
    };
    const Step steps[] = {
        {0, true, "the first tick"},
        {2, false, "the renderer drew the last tick twice"},
        {0, true, "the held redraws go out"},
        {1, true, "one frame a tick"},
        {1, true, "one frame a tick again"},
        {2, false, "drawn twice again"},
        {3, true, "never two ticks held in a row, whatever else drew"},
    };
    for (const Step& step : steps)
    {
        framesDrawn += step.framesSinceLastTick;
        const std::size_t before = mOwnerRepaints.size();
        mNowMs += 34.0;
        mClock.Tick();
        const std::vector<juce::Rectangle<int>> repainted(mOwnerRepaints.begin() + static_cast<std::ptrdiff_t>(before),
                                                          mOwnerRepaints.end());
        if (step.sent)
        {
            EXPECT_EQ(repainted.size(), 2u) << step.what << ": each area on its own";
            EXPECT_NE(std::find(repainted.begin(), repainted.end(), juce::Rectangle<int>(10, 10, 5, 5)),
                      repainted.end())
                << step.what;
            EXPECT_NE(std::find(repainted.begin(), repainted.end(), juce::Rectangle<int>(150, 60, 30, 30)),
                      repainted.end())
                << step.what;
        }
        else
            EXPECT_TRUE(repainted.empty()) << step.what << ": held";
        EXPECT_TRUE(mClock.IsRunning()) << step.what;
    }

    // A redraw at rest after a tick drawn twice waits for the next tick too.
    mClock.Detach(animated);
    mClock.RequestRedraw(other);
    mNowMs += 34.0;
    mClock.Tick();
    ASSERT_FALSE(mClock.IsRunning()) << "the last redraw sent, the clock rests";
    framesDrawn += 2;
    mNowMs += 100.0;
    const std::size_t widgetBefore = mWidgetRepaints.size();
    const std::size_t ownerBefore = mOwnerRepaints.size();
    mClock.RequestRedraw(mWidget, {1, 1, 2, 2});
    EXPECT_EQ(mWidgetRepaints.size(), widgetBefore) << "not at once";
    EXPECT_EQ(mOwnerRepaints.size(), ownerBefore);
    EXPECT_TRUE(mClock.IsRunning());
    mNowMs += 34.0;
    mClock.Tick();
    ASSERT_EQ(mOwnerRepaints.size(), ownerBefore + 1);
    EXPECT_EQ(mOwnerRepaints.back(), juce::Rectangle<int>(11, 11, 2, 2));
    mNowMs += 34.0;
    mClock.Tick();
    EXPECT_FALSE(mClock.IsRunning()) << "nothing left: no tick more";
    mOwner.removeChildComponent(&other);
}

TEST(FrameClockFind, AComponentInARootViewHasItsClockAndOneOutsideIsRepaintedAtOnce)
{
    const juce::ScopedJuceInitialiser_GUI library;
    ViewComp view("view");
    juce::Component panel;
    juce::Component widget;
    view.addChildComponent(panel);
    panel.addChildComponent(widget);
    EXPECT_EQ(FrameClock::Find(widget), &view.GetFrameClock());
    juce::Component alone;
    EXPECT_EQ(FrameClock::Find(alone), nullptr);

    std::vector<juce::Rectangle<int>> repaints;
    alone.setBounds(0, 0, 10, 10);
    alone.setVisible(true);
    alone.setCachedComponentImage(new RepaintRecorder(repaints));
    repaints.clear();
    FrameClock::Redraw(alone, {1, 1, 2, 2});
    EXPECT_EQ(repaints.size(), 1u);
    panel.removeChildComponent(&widget);
    view.removeChildComponent(&panel);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
