// The product's tutorials through the built bundle in JUCE's VST3 hosting,
// used with the pointer as a user does: the keyboard strip's HELP opens the
// help panel with the tutorial list; a click on "Your first patch" starts
// it: the editor darkens except what the step points at, the tutorial's
// panel shows the step's text and counter, Next goes through the steps and
// ends the tutorial on the last one, Close ends it at any step.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{

constexpr int kSettleMs = 10000;
// "Your first patch" has six screens.
constexpr int kSteps = 6;

/** The mean of the three channels over an area. */
double Brightness(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const juce::Colour c(shown.At(x, y));
            sum += (c.getRed() + c.getGreen() + c.getBlue()) / 3.0;
        }
    return sum / static_cast<double>(area.getWidth() * area.getHeight());
}

/** How many pixels of an area differ between two pictures. */
long ChangedPixels(const Corvane::Test::CapturedPixels& a, const Corvane::Test::CapturedPixels& b,
                   juce::Rectangle<int> area)
{
    long changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            changed += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return changed;
}

/** The share of an area's pixels in a colour (the panels' ground by default). */
double PanelGround(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area,
                   juce::Colour ground = juce::Colour(0xFF252932u))
{
    return ColourShare(shown, area, ground, 6);
}

bool IsLight(juce::Colour c)
{
    return c.getRed() >= 0xA0 && c.getGreen() >= 0xA0 && c.getBlue() >= 0xA0;
}

/** The list's category headers are in the accent colour. */
bool IsAccent(juce::Colour c)
{
    return c.getRed() >= 0xC0 && c.getGreen() >= 0x80 && c.getGreen() < 0xC8 && c.getBlue() < 0x80;
}

/** The vertical centre of the first band of rows holding pixels of a kind
    in an area, from a row on; -1 when there is none. */
int FirstBand(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area, int from,
              bool (*kind)(juce::Colour))
{
    const auto count = [&](int y) {
        int n = 0;
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += kind(juce::Colour(shown.At(x, y))) ? 1 : 0;
        return n;
    };
    for (int y = std::max(from, area.getY()); y < area.getBottom(); ++y)
        if (count(y) >= 3)
        {
            int bottom = y;
            while (bottom + 1 < area.getBottom() && count(bottom + 1) > 0)
                ++bottom;
            return (y + bottom) / 2;
        }
    return -1;
}

/** The first tutorial's entry of the help panel's list: the first light
    text below the first category header; -1 when the list shows none. */
int FirstEntry(const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> list)
{
    const int header = FirstBand(shown, list, list.getY(), IsAccent);
    return header < 0 ? -1 : FirstBand(shown, list, header + 6, IsLight);
}

class ProductTutorial : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sLayout = std::make_unique<ProbedLayout>(ProbeLayout(TRELLION_PLUGIN_BUNDLE));
    }
    static void TearDownTestSuite() { sLayout.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(sLayout->ok) << "the probe built the bundle's editor";
        mSession = std::make_unique<EditorSession>(TRELLION_PLUGIN_BUNDLE);
        ASSERT_TRUE(mSession->IsReady());
        ASSERT_TRUE(mSession->OpenEditor());
        // The cables settle and the pointer rests where nothing reacts to it.
        mSession->Hover(mSession->ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
        Pump(1500);
        mResting = mSession->Capture();
    }
    void TearDown() override { mSession.reset(); }

    const ProbedWidget& Widget(const std::string& name) const
    {
        const ProbedWidget* widget = sLayout->Find(name);
        EXPECT_NE(widget, nullptr) << name;
        static const ProbedWidget none;
        return widget != nullptr ? *widget : none;
    }
    juce::Rectangle<int> Area(const std::string& name) const { return Widget(name).bounds; }
    void ClickOn(const std::string& name) { mSession->Click(mSession->ScreenCentre(Widget(name))); }
    void Rest()
    {
        mSession->Hover(mSession->ScreenBounds().getBottomLeft() + juce::Point<int>(8, -8));
        Pump(300);
    }

    /** The help panel's lower part, below its short list, is bare panel. */
    bool HelpPanelShown() const
    {
        const juce::Rectangle<int> panel = Area("Help Panel");
        return PanelGround(mSession->Capture(), panel.withTrimmedTop(panel.getHeight() / 2).reduced(12)) >= 0.95;
    }

    /** The tutorial panel's title bar: its right part is bare. */
    bool TutorialPanelShown() const
    {
        const juce::Rectangle<int> title = Area("Tutorial_Title");
        return PanelGround(mSession->Capture(), title.withTrimmedLeft(title.getWidth() / 2).reduced(4),
                           juce::Colour(0xFF2E333Eu)) >= 0.95;
    }

    /** HELP, then a click on the list's first tutorial; whether the
        tutorial's panel came up. */
    bool StartTheFirstPatchTutorial()
    {
        if (!HelpPanelShown())
            ClickOn("Help Button");
        const juce::Rectangle<int> list = Area("Tuto_List");
        if (!PumpUntil([&] { return HelpPanelShown() && FirstEntry(mSession->Capture(), list) >= 0; }, kSettleMs))
        {
            ADD_FAILURE() << "the help panel lists no tutorial";
            return false;
        }
        const int row = FirstEntry(mSession->Capture(), list);
        mSession->Click(mSession->ScreenBounds().getPosition() + juce::Point<int>(list.getX() + 60, row));
        Rest();
        return PumpUntil([&] { return TutorialPanelShown(); }, kSettleMs);
    }

    /** The editor looks as before the tutorial: no panel, no darkening. */
    bool LooksAsAtRest()
    {
        return PumpUntil(
            [&] {
                const Corvane::Test::CapturedPixels shown = mSession->Capture();
                return AreaAlike(mResting, shown, Area("Tutorial_Main")) >= 0.97 &&
                       AreaAlike(mResting, shown, Area("Filter 1 Panel")) >= 0.97 &&
                       AreaAlike(mResting, shown, Area("Help Panel")) >= 0.97;
            },
            kSettleMs);
    }

    static std::unique_ptr<ProbedLayout> sLayout;
    std::unique_ptr<EditorSession> mSession;
    Corvane::Test::CapturedPixels mResting;
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

std::unique_ptr<ProbedLayout> ProductTutorial::sLayout;

TEST_F(ProductTutorial, HelpStartsYourFirstPatchWhoseStepsLightTheirPanelsAndNextEndsIt)
{
    // HELP opens the help panel over the editor.
    ClickOn("Help Button");
    Pump(1500);
    ASSERT_TRUE(PumpUntil([&] { return HelpPanelShown(); }, kSettleMs)) << "the help panel opens";

    ASSERT_TRUE(StartTheFirstPatchTutorial()) << "the tutorial's panel opens";
    const juce::Rectangle<int> osc = Area("Osc 1 Panel");
    const juce::Rectangle<int> filter = Area("Filter 1 Panel");
    const juce::Rectangle<int> text = Area("Tutorial_TextDisplay");
    const juce::Rectangle<int> counter = Area("tuto_TextBox_Steps");
    ASSERT_FALSE(osc.intersects(Area("Tutorial_Main"))) << "the panel leaves the modules the steps light in view";
    ASSERT_FALSE(filter.intersects(Area("Tutorial_Main")));

    const auto darkened = [&](const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area) {
        return Brightness(shown, area) < 0.8 * Brightness(mResting, area);
    };
    const auto lit = [&](const Corvane::Test::CapturedPixels& shown, juce::Rectangle<int> area) {
        // The inside of the panel as before (the focus band runs round its edge).
        return AreaAlike(mResting, shown, area.reduced(8)) >= 0.95;
    };

    // Step 1 points at nothing: the whole editor is darkened under the
    // tutorial's panel, which the help panel no longer covers.
    Corvane::Test::CapturedPixels shown = mSession->Capture();
    EXPECT_TRUE(darkened(shown, osc)) << Brightness(shown, osc) << " against " << Brightness(mResting, osc);
    EXPECT_TRUE(darkened(shown, filter));

    // Each Next shows the next step's text and counter; the oscillator is
    // lit on step 2, the filter joins it on step 3.
    Corvane::Test::CapturedPixels previous = shown;
    for (int step = 2; step <= kSteps; ++step)
    {
        ClickOn("tuto_TextBox_Next");
        Rest();
        ASSERT_TRUE(PumpUntil(
            [&] {
                shown = mSession->Capture();
                return ChangedPixels(previous, shown, text) > 50 && ChangedPixels(previous, shown, counter) > 5;
            },
            kSettleMs))
            << "step " << step << " shows its own text and counter";
        if (step == 2)
        {
            EXPECT_TRUE(PumpUntil([&] { return lit(mSession->Capture(), osc); }, kSettleMs)) << "step 2 lights Osc 1";
            shown = mSession->Capture();
            EXPECT_TRUE(darkened(shown, filter)) << "and leaves Filter 1 dark";
        }
        if (step == 3)
        {
            EXPECT_TRUE(PumpUntil([&] { return lit(mSession->Capture(), filter); }, kSettleMs)) << "step 3 lights Filter 1";
            EXPECT_TRUE(lit(mSession->Capture(), osc)) << "and Osc 1";
        }
        if (step == 4)
        {
            EXPECT_TRUE(PumpUntil([&] { return darkened(mSession->Capture(), osc); }, kSettleMs))
                << "step 4 no longer lights Osc 1";
        }
        previous = mSession->Capture();
    }

    // Next on the last step (it reads "Close" there) ends the tutorial.
    ClickOn("tuto_TextBox_Next");
    Rest();
    EXPECT_TRUE(LooksAsAtRest()) << "the panel and the darkening are gone";
}

TEST_F(ProductTutorial, CloseEndsTheTutorialAtAnyStepAndItStartsAgain)
{
    ASSERT_TRUE(StartTheFirstPatchTutorial());
    ClickOn("tuto_TextBox_Next");
    Rest();
    ClickOn("tuto_TextBox_Close");
    Rest();
    EXPECT_TRUE(LooksAsAtRest()) << "Close on step 2 ends it";

    // The editor is usable again: the tutorial starts anew on its first step.
    ASSERT_TRUE(StartTheFirstPatchTutorial()) << "it starts again";
    EXPECT_LT(Brightness(mSession->Capture(), Area("Osc 1 Panel")), 0.8 * Brightness(mResting, Area("Osc 1 Panel")))
        << "on its first step, which lights nothing";
    ClickOn("tuto_TextBox_Close");
    Rest();
    EXPECT_TRUE(LooksAsAtRest());
}

} // namespace
} // namespace Corvane::Tools::Test
