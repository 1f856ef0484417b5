// The view's periodic tick: on its own timer off a window, on the window's
// vertical blank on one, keeping its period on average, with an injected
// clock (the blanks are called by hand).

#include "jucecorvanelib/src/DeclarativeUI/ViewTicker.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

class ViewTickerTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Corvane::Test::PrepareXDisplayForJuce(); }
    void SetUp() override { mWindow.setSize(200, 100); }
    void TearDown() override
    {
        mTicker.Stop();
        if (mWindow.isOnDesktop())
            mWindow.removeFromDesktop();
    }
    /** Blanks every `stepMs` from now for `durationMs`. */
    void Blanks(double durationMs, double stepMs)
    {
        const double start = mNowMs;
        for (int k = 1; k * stepMs <= durationMs; ++k)
        {
            mNowMs = start + k * stepMs;
            mTicker.VerticalBlank();
        }
    }

    juce::ScopedJuceInitialiser_GUI mLibrary;
    juce::Component mWindow;
    double mNowMs = 1000.0;
    int mTicks = 0;
    ViewTicker mTicker{mWindow, 100, [this] { ++mTicks; }, [this] { return mNowMs; }};
};

TEST_F(ViewTickerTest, OffAWindowItRunsOnItsOwnTimerAndOnAWindowOnTheBlankAlone)
{
    mTicker.Start();
    EXPECT_TRUE(mTicker.IsOnOwnTimer());
    EXPECT_FALSE(mTicker.IsOnVerticalBlank());
    mTicker.VerticalBlank();
    EXPECT_EQ(mTicks, 0) << "no window, no blank";

    mWindow.addToDesktop(0);
    mTicker.WindowChanged();
    EXPECT_TRUE(mTicker.IsOnVerticalBlank());
    EXPECT_FALSE(mTicker.IsOnOwnTimer()) << "on a window the tick costs no timer of its own";

    mWindow.removeFromDesktop();
    mTicker.WindowChanged();
    EXPECT_FALSE(mTicker.IsOnVerticalBlank());
    EXPECT_TRUE(mTicker.IsOnOwnTimer());

    mTicker.Stop();
    mWindow.addToDesktop(0);
    mTicker.WindowChanged();
    EXPECT_FALSE(mTicker.IsOnVerticalBlank()) << "a stopped tick stays stopped";
    EXPECT_FALSE(mTicker.IsOnOwnTimer());
    mTicker.VerticalBlank();
    EXPECT_EQ(mTicks, 0);
}

TEST_F(ViewTickerTest, OnTheBlankItKeepsItsPeriodWhateverTheBlanksRate)
{
    mWindow.addToDesktop(0);
    mTicker.Start();
    ASSERT_TRUE(mTicker.IsOnVerticalBlank());
    struct Case
    {
        double blankMs; // the display's frame period
        double seconds;
        int ticks;
    };
    // 100 Hz (the fallback without a refresh rate), 60 Hz, 144 Hz, and a
    // blank slower than the tick (every blank then ticks).
    const Case cases[] = {{10.0, 2.0, 20}, {1000.0 / 60.0, 3.0, 30}, {1000.0 / 144.0, 1.0, 10}, {250.0, 1.0, 4}};
    for (const Case& c : cases)
    {
        mTicker.Start();
        mTicks = 0;
        Blanks(1000.0 * c.seconds + 0.5 * c.blankMs, c.blankMs);
        EXPECT_EQ(mTicks, c.ticks) << c.blankMs << " ms blanks";
    }

    // A blank before the due time does nothing; one long late (the host
    // stalled) ticks once and counts from its own time.
    mTicker.Start();
    mTicks = 0;
    mNowMs += 99.0;
    mTicker.VerticalBlank();
    EXPECT_EQ(mTicks, 0);
    mNowMs += 500.0;
    mTicker.VerticalBlank();
    mTicker.VerticalBlank();
    EXPECT_EQ(mTicks, 1) << "a stall brings no burst of ticks";
    mNowMs += 99.0;
    mTicker.VerticalBlank();
    EXPECT_EQ(mTicks, 1);
    mNowMs += 1.0;
    mTicker.VerticalBlank();
    EXPECT_EQ(mTicks, 2);
    EXPECT_EQ(mTicker.GetTickCount(), 2 + 20 + 30 + 10 + 4);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
