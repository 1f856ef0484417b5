// The image-strip animation built from GUI files over a generated strip of
// ten frames, its timer ticked by hand: show and hide runs with their
// signals, the first request, refusals and cancelling, the signal trigger,
// reversing and speeds, the opacity fade, and the creation errors.

#include "jucecorvanelib/src/actions/Animation.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"
#include "jucecorvanelib/src/graphics/Easing.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Frame i of the strip is a plain image of red i, so the painted colour tells which frame is
// showing. The recorder logs the animation's three signals in calls, and Tick moves the clock by
// one frame time and runs the timer callback by hand.
class Animations : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        for (int i = 1; i <= 10; ++i)
            Write("img/x" + std::to_string(i) + ".png",
                  JuceCorvaneLib::Test::PngBytes(juce::Colour(static_cast<std::uint8_t>(i), 0, 0)));
        // Taking the four characters of ".png" off this path leaves the prefix ending in "img/x",
        // which the numbered frames share. The image is black, so it would read as frame 0.
        strip = Write("img/x.png", JuceCorvaneLib::Test::PngBytes(juce::Colours::black));
        strip = strip.substr(0, strip.size() - 4);
    }
    // Ten frames have nine gaps between them, so 450 ms gives 450 / 9 = 50 ms per frame.
    bool BuildAnimation(const std::string& attributes, int steps = 10)
    {
        const bool built = BuildActions("<recorder title=\"r\"/><animation title=\"A\" component=\"C\" time-ms=\"450\" "
                                        "nb-step=\"" + std::to_string(steps) + "\" img-path=\"" + strip + "\" " +
                                            attributes + "/>",
                                        {},
                                        "<label title=\"C\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"
                                        "<label title=\"L\" x=\"0\" y=\"20\" w=\"10\" h=\"10\"/>");
        if (built)
        {
            Anim().SetClock([this] { return now; });
            // Connected after the build, so calls holds just the signals that follow it. The
            // LogVoid_ slots are made as they are asked for and write the signal's name.
            SignalConnector connector(&Anim(), &Action<Recorder>("r"));
            for (const char* name : {"AnimationStarted", "AnimationLastStep", "AnimationEnded"})
                connector.Connect(name, std::string("LogVoid_") + name);
        }
        return built;
    }
    Animation& Anim() { return Action<Animation>("A"); }
    SmartComponent& Label() { return Component("C"); }
    /** The frame the component paints: frame i is red i, 0 for none. */
    int ShownFrame()
    {
        // The image starts transparent, so a component that paints nothing reads 0. Its opacity is
        // applied when painting, so the red is sure to equal the frame number at full opacity
        // only.
        juce::Image image(juce::Image::ARGB, 10, 10, true);
        juce::Graphics g(image);
        Label().paintEntireComponent(g, false);
        return image.getPixelAt(5, 5).getRed();
    }
    std::vector<std::string>& Emitted() { return Action<Recorder>("r").calls; }
    void Tick(int ms = 50)
    {
        // Widened before multiplying: as a 32-bit int, anything above 2147 ms would overflow.
        now += static_cast<std::int64_t>(ms) * 1000000;
        Anim().timerCallback();
    }
    /** The first request, which is never animated unless asked. */
    void FirstRequest(bool visible) { Label().setVisible(visible); }

    std::string strip;
    std::int64_t now = 1000000000;
};

// Frame 1 is there as soon as the component is shown. Ticks 1 to 8 bring frames 2 to 9 without a
// signal, tick 9 brings frame 10 with AnimationLastStep, and tick 10 ends the run, so the last
// frame gets its 50 ms as well.
TEST_F(Animations, AShowRunPlaysEveryFrameAndSignalsItsEnds)
{
    ASSERT_TRUE(BuildAnimation("type=\"show\"")) << recording->GetLastError();
    FirstRequest(false);
    ASSERT_FALSE(Label().isVisible());
    Label().setVisible(true);
    EXPECT_TRUE(Label().isVisible()) << "visible at once";
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"AnimationStarted"}));
    EXPECT_EQ(Anim().getTimerInterval(), 50);
    std::vector<int> frames{ShownFrame()};
    for (int frame = 2; frame <= 9; ++frame)
    {
        Tick();
        frames.push_back(ShownFrame());
    }
    EXPECT_EQ(Emitted().size(), 1u);
    Tick();
    frames.push_back(ShownFrame());
    EXPECT_EQ(Emitted().back(), "AnimationLastStep");
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    Tick();
    EXPECT_EQ(Emitted().back(), "AnimationEnded");
    EXPECT_FALSE(Anim().isTimerRunning());
    EXPECT_TRUE(Label().isVisible());
}

TEST_F(Animations, AHideRunKeepsTheComponentUntilItsLastFrame)
{
    ASSERT_TRUE(BuildAnimation("type=\"hide\" alpha-fading=\"1\" easing=\"InQuad\"")) << recording->GetLastError();
    FirstRequest(true);
    Label().setVisible(false);
    EXPECT_TRUE(Label().isVisible()) << "the request is refused while frames play";
    EXPECT_FLOAT_EQ(Label().getAlpha(), 1.0f);
    // The opacity is InQuad of the part still left, (1 - t) squared: after tick 3, t is 1/3 and
    // the opacity about 0.44. JUCE keeps opacity in 8 bits, hence the tolerance of one level.
    // After tick 9 it is 0, yet the component is hidden by the tick after that.
    for (int tick = 1; tick < 10; ++tick)
    {
        Tick();
        const float t = static_cast<float>(tick) / 9.0f;
        EXPECT_NEAR(Label().getAlpha(), (1.0f - t) * (1.0f - t), 1.0f / 255.0f) << tick;
    }
    EXPECT_TRUE(Label().isVisible());
    Tick();
    EXPECT_FALSE(Label().isVisible());
}

TEST_F(Animations, RequestsThatAreNotAnimated)
{
    ASSERT_TRUE(BuildAnimation("type=\"show\"")) << recording->GetLastError();
    FirstRequest(false);
    EXPECT_TRUE(Emitted().empty()) << "the first request is not animated";
    Label().setVisible(true);
    Emitted().clear();
    EXPECT_FALSE(Anim().onSmartComponentSetVisible(&Label(), true)) << "the same visibility twice";
    EXPECT_TRUE(Emitted().empty());

    ASSERT_TRUE(BuildAnimation("type=\"show\" trig-even-on-first-time=\"1\"")) << recording->GetLastError();
    Label().setVisible(false);
    Label().setVisible(true);
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"AnimationStarted"}));

    ASSERT_TRUE(BuildAnimation("type=\"show\"")) << recording->GetLastError();
    FirstRequest(false);
    // The hook answers false both times, so the signals tell the two requests apart. The cancelled
    // one is not remembered as the last visibility: the same show asked again starts a run instead
    // of being dropped as a repeat.
    CallSlot<void()>(Anim(), "CancelAnimation");
    EXPECT_FALSE(Anim().onSmartComponentSetVisible(&Label(), true));
    EXPECT_TRUE(Emitted().empty()) << "cancelled once";
    EXPECT_FALSE(Anim().onSmartComponentSetVisible(&Label(), true));
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"AnimationStarted"}));
}

TEST_F(Animations, WithTheSignalTriggerAShowWaitsForTrigAnimation)
{
    ASSERT_TRUE(BuildAnimation("type=\"show\" trig-on-signal=\"1\"")) << recording->GetLastError();
    FirstRequest(false);
    // The request is held back with the component still hidden; the slot then both makes it
    // visible and starts the run.
    Label().setVisible(true);
    EXPECT_FALSE(Label().isVisible());
    EXPECT_TRUE(Emitted().empty());
    CallSlot<void()>(Anim(), "TrigAnimation");
    EXPECT_TRUE(Label().isVisible());
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"AnimationStarted"}));
}

TEST_F(Animations, ReversingAndSpeedsDuringARun)
{
    ASSERT_TRUE(BuildAnimation("type=\"show\"")) << recording->GetLastError();
    FirstRequest(false);
    Label().setVisible(true);
    Tick();
    Tick();
    ASSERT_EQ(Anim().GetStep(), 3);
    CallSlot<void(int)>(Anim(), "SetReversed", 1);
    // Steps count from 0 and name the frame due next: step 3 is frame 4. Reversing turns 3 into 9
    // - 3 = 6, and step 6 read backwards is again frame 4, so the run turns round without a jump.
    EXPECT_EQ(Anim().GetStep(), 6);
    Tick();
    EXPECT_EQ(ShownFrame(), 4) << "frame of step 6 reversed";

    // 50 ms at double speed is 25 ms. Speed 0 leaves no frame time to compute, so the timer stops,
    // and the step reached is where the next speed picks up.
    CallSlot<void(double)>(Anim(), "SetRelativeSpeed", 2.0);
    EXPECT_EQ(Anim().FrameTime(), 25);
    CallSlot<void(double)>(Anim(), "SetRelativeSpeed", 0.0);
    EXPECT_FALSE(Anim().isTimerRunning()) << "paused";
    const int step = Anim().GetStep();
    CallSlot<void(double)>(Anim(), "SetRelativeSpeed", 1.0);
    EXPECT_EQ(Anim().GetStep(), step + 1) << "a frame at once";
    EXPECT_TRUE(Anim().isTimerRunning());
}

// One frame has no gaps, so tick / (steps - 1) cannot give a progress to fade by. The frame takes
// the opacity of a finished show, 1, and the next tick ends the run.
TEST_F(Animations, ASingleStepShowsItsFrameAtTheEndOpacity)
{
    ASSERT_TRUE(BuildAnimation("type=\"show\" alpha-fading=\"1\"", 1)) << recording->GetLastError();
    FirstRequest(false);
    Label().setVisible(true);
    EXPECT_EQ(ShownFrame(), 1);
    EXPECT_FLOAT_EQ(Label().getAlpha(), 1.0f);
    Tick();
    EXPECT_EQ(Emitted().back(), "AnimationEnded");
}

TEST_F(Animations, CreationErrors)
{
    ASSERT_TRUE(BuildAnimation("type=\"show\" img-ext=\"png\"")) << recording->GetLastError();
    ASSERT_TRUE(BuildActions("<animation title=\"A\" component=\"C\" time-ms=\"450\" nb-step=\"10\" type=\"show\" "
                             "img-path=\"img/none\"/>",
                             {}, "<label title=\"C\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>") == false);
    EXPECT_TRUE(FailedWith("Can't find image strip img/none for slider C"));
    // No case gives an img-path, so each message has to come ahead of any complaint about the
    // strip. L is a label, which is why type on is refused for it.
    const std::pair<std::string, std::string> cases[] = {
        {"type=\"on\" component=\"L\"", "A should be a button to have access to type on or off"},
        {"type=\"flash\" component=\"L\"", "Type not known for animation A. Enabled are show or hide"},
        {"type=\"show\" component=\"L\" nb-step=\"0\"", "A: nb-step must be at least 1"},
    };
    for (const auto& [attributes, message] : cases)
    {
        // XML allows an attribute once per element, so the usual nb-step is added just when the
        // case brings none.
        EXPECT_FALSE(BuildActions("<animation title=\"A\" time-ms=\"450\" " +
                                      std::string(attributes.find("nb-step") == std::string::npos ? "nb-step=\"10\" "
                                                                                                  : "") +
                                      attributes + "/>",
                                  {}, "<label title=\"L\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>"));
        EXPECT_TRUE(FailedWith(message)) << attributes;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
