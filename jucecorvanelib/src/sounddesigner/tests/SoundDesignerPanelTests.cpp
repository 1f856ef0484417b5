// The panels' look and feel painted into images, and the bottom bar's
// ticks with an injected millisecond clock and a worker task held open.
#include "SoundDesignerGuiTestSupport.h"

#include "jucecorvanelib/src/sounddesigner/BottomInfoBar.h"
#include "jucecorvanelib/src/sounddesigner/SDLookAndFeel.h"

#include <cmath>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using SoundDesignManager::BottomInfoBar;
using SoundDesignManager::SDLookAndFeel;

// Calls the look and feel's draw methods and the bar's timerCallback directly, then reads single
// pixels, texts and states, without waiting for real timer ticks. The bar tests take a controller
// from Make() and hold a worker task open, as the bar looks different while a task runs, while it
// ends and once it has faded. A tick on a finished task acknowledges it and tells the tabs, and
// later ticks fade the bar. This line is the one definition the fixture's static member needs in
// the program.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> SoundDesignerGuiTest::sInitialiser;

namespace
{
juce::Image Blank(int w, int h, juce::Colour background)
{
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics(image).fillAll(background);
    return image;
}

bool IsWhite(juce::Colour c)
{
    return c.getRed() > 250 && c.getGreen() > 250 && c.getBlue() > 250;
}
// Alpha counts here: a cleared ARGB pixel has all channels at 0 and would pass as black though
// nothing was painted.
bool IsBlack(juce::Colour c)
{
    return c.getRed() < 5 && c.getGreen() < 5 && c.getBlue() < 5 && c.getAlpha() > 250;
}

using LookAndFeelTest = SoundDesignerGuiTest;
using InfoBarTest = SoundDesignerGuiTest;
} // namespace

TEST_F(LookAndFeelTest, ScrollbarSlotIsInsetOnlyWhenBothSidesExceedFifteen)
{
    SDLookAndFeel look;
    juce::ScrollBar bar(true);
    for (const int width : {10, 20})
    {
        juce::Image image = Blank(width, 100, juce::Colours::red);
        {
            juce::Graphics g(image);
            // The thumb covers rows 60 to 89, so row 30 shows the slot and row 75 the thumb.
            look.drawScrollbar(g, bar, 0, 0, width, 100, true, 60, 30, false, false);
        }
        if (width == 10)
            EXPECT_TRUE(IsBlack(image.getPixelAt(0, 30))) << "a thin bar's slot reaches its edge";
        else
            EXPECT_TRUE(IsWhite(image.getPixelAt(0, 30))) << "the slot is inset 1 px, over a white area";
        EXPECT_TRUE(IsBlack(image.getPixelAt(width / 2 - 2, 30))) << width;
        EXPECT_TRUE(IsWhite(image.getPixelAt(width / 2 - 2, 75))) << "the thumb " << width;
    }
}

TEST_F(LookAndFeelTest, ButtonBackgrounds)
{
    SDLookAndFeel look;
    const juce::Colour colour(0xFF406080);
    juce::TextButton button;
    button.setSize(60, 20);

    const auto paint = [&] {
        juce::Image image(juce::Image::ARGB, 60, 20, true);
        juce::Graphics g(image);
        look.drawButtonBackground(g, button, colour, false, false);
        return image;
    };
    EXPECT_EQ(paint().getPixelAt(30, 10), SDLookAndFeel::ButtonBaseColour(colour, false, true));

    button.setEnabled(false);
    EXPECT_NEAR(paint().getPixelAt(30, 10).getAlpha(), 128, 1) << "disabled: half alpha";
    button.setEnabled(true);

    // 0xFF406080 has the saturation (128 - 64) / 128 = 0.5, so the second argument decides between
    // about 0.65 and 0.45; the tolerance takes up rounding to 8-bit channels.
    EXPECT_NEAR(SDLookAndFeel::ButtonBaseColour(colour, true, true).getSaturation(), colour.getSaturation() * 1.3f,
                0.01f);
    EXPECT_NEAR(SDLookAndFeel::ButtonBaseColour(colour, false, true).getSaturation(),
                colour.getSaturation() * 0.9f, 0.01f);

    button.setConnectedEdges(juce::Button::ConnectedOnLeft);
    const juce::Image joined = paint();
    EXPECT_GT(joined.getPixelAt(0, 0).getAlpha(), 100) << "square on the joined side";
    EXPECT_EQ(joined.getPixelAt(1, 1).getAlpha(), 255);
    EXPECT_LT(joined.getPixelAt(59, 0).getAlpha(), 10) << "rounded on the free side";
    EXPECT_LT(joined.getPixelAt(58, 1).getAlpha(), 10);
    // Full alpha at mid-height shows that the faint corner pixels come from the rounding, not from
    // a shape that ends short of the edge.
    EXPECT_EQ(joined.getPixelAt(58, 10).getAlpha(), 255);
}

TEST_F(LookAndFeelTest, ToggleTriangleTurnsHalfARadianWhenOn)
{
    SDLookAndFeel look;
    juce::ToggleButton toggle;
    toggle.setSize(40, 40);
    const auto paint = [&] {
        juce::Image image = Blank(40, 40, juce::Colours::black);
        juce::Graphics g(image);
        look.drawToggleButton(g, toggle, false, false);
        return image;
    };
    const juce::Image off = paint();
    EXPECT_TRUE(IsWhite(off.getPixelAt(37, 1))) << "the top edge runs along the button's top";
    EXPECT_TRUE(IsWhite(off.getPixelAt(20, 30))) << "pointing down";

    toggle.setToggleState(true, juce::dontSendNotification);
    const juce::Image on = paint();
    // Turned back by 0.5 rad, (37, 1) is about (33, -17), above the button, so the turned triangle
    // cannot cover it.
    EXPECT_FALSE(IsWhite(on.getPixelAt(37, 1)));
    // (20, 12) of the resting triangle turned by 0.5 rad about the origin.
    const float x = 20.0f * std::cos(0.5f) - 12.0f * std::sin(0.5f);
    const float y = 20.0f * std::sin(0.5f) + 12.0f * std::cos(0.5f);
    // The point lands at about (11.8, 20.1), so pixel (12, 20) is read.
    EXPECT_TRUE(IsWhite(on.getPixelAt(juce::roundToInt(x), juce::roundToInt(y))));
}

TEST_F(InfoBarTest, ProgressSmoothingOnTicks)
{
    Controller& controller = Make();
    ASSERT_TRUE(StartHeldTask(controller));
    // A rise is smoothed: 100 ms cover 0.08 of the 0.4 gap, and 1000 ms reach the target without
    // passing it. A fall, a target of 1.0 and a negative target are taken at once, even after 10
    // ms.
    const struct
    {
        double shown, target;
        std::uint32_t elapsedMs;
        double expected;
    } cases[] = {
        {0.1, 0.5, 100, 0.18}, {0.1, 0.5, 1000, 0.5}, {0.3, 0.05, 10, 0.05},
        {0.3, 1.0, 10, 1.0},   {0.3, -0.2, 10, -0.2}, {0.3, 0.3, 10, 0.3},
    };
    for (const auto& c : cases)
    {
        // Set before the bar exists, so that its first tick starts from c.shown and not from the
        // previous case's target.
        controller.SetProgress(c.shown);
        std::uint32_t now = 5000;
        // The clock reads now by reference, so raising now is all it takes to let time pass.
        BottomInfoBar bar(controller, [&now] { return now; });
        bar.timerCallback(); // the first tick sets the clock's start
        now += c.elapsedMs;
        controller.SetProgress(c.target);
        bar.timerCallback();
        EXPECT_NEAR(bar.GetDisplayedProgress(), c.expected, 1e-9) << c.shown << " -> " << c.target;
    }
}

TEST_F(InfoBarTest, PaintsTheFillOverThreeQuartersWhileRunning)
{
    Controller& controller = Make();
    ASSERT_TRUE(StartHeldTask(controller));
    controller.SetProgress(0.5);
    BottomInfoBar bar(controller);
    bar.setSize(400, 26);
    bar.DisplayMessage(1, "");
    const juce::Image image = Paint(bar);
    EXPECT_EQ(image.getPixelAt(0, 0).getARGB(), 0xFF03BCFAu);
    // The fill's full width is 400 * 0.75 = 300 px; progress 0.5 fills 150 of them, columns 0 to
    // 149.
    EXPECT_EQ(image.getPixelAt(149, 0).getARGB(), 0xFF03BCFAu);
    EXPECT_TRUE(IsBlack(image.getPixelAt(150, 0)));
    EXPECT_TRUE(bar.GetCancelButton().getBounds() == juce::Rectangle<int>(300, 0, 100, 26) ||
                !bar.GetCancelButton().isVisible());
}

TEST_F(InfoBarTest, AFinishedTaskIsAnnouncedOnceThenTheBarFades)
{
    Controller& controller = Make();
    controller.AddObserver(&mObserver);
    // Made before the task, so the message pushed at the start has a bar to reach.
    BottomInfoBar bar(controller);
    bar.setSize(400, 26);
    ASSERT_TRUE(StartHeldTask(controller));
    EXPECT_TRUE(bar.GetCancelButton().isVisible()) << "the start pushed the message";
    EXPECT_TRUE(bar.isTimerRunning());
    controller.RequestCancel();
    bar.timerCallback();
    EXPECT_TRUE(bar.GetCancelButton().isVisible()) << "the fill stays until the worker ends";
    EXPECT_EQ(bar.GetFade(), 0.0f);

    // The body has to be let go first: the state is expected to be kFinished as soon as StopTask
    // returns.
    Release();
    controller.StopTask();
    ASSERT_EQ(controller.GetTaskState(), Controller::kFinished);
    bar.timerCallback();
    EXPECT_EQ(mObserver.tabsDone, std::vector<int>{0});
    EXPECT_EQ(controller.GetTaskState(), Controller::kIdle);

    int ticks = 0;
    // The cap ends the loop if the timer never stops. The ticks follow each other without a wait
    // and still about 100 are needed, so the fade goes by ticks, not by time.
    while (bar.isTimerRunning() && ticks < 200)
    {
        bar.timerCallback();
        ++ticks;
    }
    EXPECT_EQ(mObserver.tabsDone.size(), 1u) << "told once";
    EXPECT_FALSE(bar.GetCancelButton().isVisible());
    EXPECT_EQ(bar.GetLabel().getBounds(), bar.getLocalBounds());
    EXPECT_NEAR(ticks, 100, 1);
    EXPECT_EQ(bar.GetFade(), 1.0f);
    EXPECT_TRUE(IsBlack(Paint(bar).getPixelAt(399, 0))) << "faded to black";
}

TEST_F(InfoBarTest, MessagesHelpTextsAndCancel)
{
    Controller& controller = Make();
    BottomInfoBar bar(controller);
    bar.setSize(400, 26);

    controller.SetMessage("done", 1);
    bar.ShowControllerMessage();
    bar.timerCallback();
    EXPECT_EQ(bar.GetLabel().getText(), "done");
    EXPECT_EQ(bar.GetMessageColour(), juce::Colour(0xFF008000));
    // The bar refuses kind 7 as a whole: HideHelpText later brings back "done" in green, though
    // the controller's last message is "strange".
    controller.SetMessage("strange", 7);
    bar.timerCallback();
    EXPECT_EQ(bar.GetLabel().getText(), "done") << "an unknown kind changes nothing";
    EXPECT_EQ(bar.GetMessageColour(), juce::Colour(0xFF008000));

    while (bar.isTimerRunning())
        bar.timerCallback();
    bar.ShowHelpText("[HELP] x");
    EXPECT_EQ(bar.GetLabel().getText(), "[HELP] x");
    EXPECT_EQ(bar.GetMessageColour(), juce::Colour(0xFFDAA520));
    EXPECT_EQ(Paint(bar).getPixelAt(399, 0).getARGB(), 0xFFDAA520u) << "a goldenrod background";
    bar.HideHelpText();
    EXPECT_EQ(bar.GetLabel().getText(), "done");
    EXPECT_EQ(bar.GetMessageColour(), juce::Colour(0xFF008000));
    EXPECT_TRUE(IsBlack(Paint(bar).getPixelAt(399, 0)));

    ASSERT_TRUE(StartHeldTask(controller));
    // The click asks for a cancel and does not wait: the body is still held, so the state cannot
    // be kFinished yet.
    bar.buttonClicked(&bar.GetCancelButton());
    EXPECT_EQ(controller.GetTaskState(), Controller::kCancelRequested);
}
