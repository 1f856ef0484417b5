// The knob mover built from GUI files over a knob with a five-frame strip
// and a coloured label, its timer ticked by hand: the run's timing and
// signals, stopping and restarting, reversed knobs, the copies' painting,
// the creation errors and the container's deletion.

#include "jucecorvanelib/src/actions/FakeComponent.h"
#include "jucecorvanelib/src/actions/FakeSlider.h"
#include "jucecorvanelib/src/actions/KnobMover.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/ImageTestFiles.h"
#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// Frame n gets the red level n * 40, so frames 1 to 5 read 40, 80, 120, 160 and 200. The colours
// differ, which lets one probed pixel tell which frame was painted. A strip of more than six
// frames would wrap in the cast to a byte: frame 7 gives 280, stored as 24.
juce::Colour FrameColour(int frame)
{
    return juce::Colour(static_cast<std::uint8_t>(frame * 40), 0, 0);
}

class KnobMovers : public ActionTest
{
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        // Sliders need controllers that answer a mapping.
        parameters = &sliders;
        // The knob K is bound to this parameter through the name table below. Its value of 1 is
        // the end point of a show run and, reversed, becomes the 0 that the restart test expects.
        sliders.params[5].name = "Cut";
        sliders.params[5].value = 1.0f;
        names = {{"Cut", 5}};
        std::vector<juce::Colour> colours;
        for (int frame = 1; frame <= 5; ++frame)
            colours.push_back(FrameColour(frame));
        // The strip is written before a build because BuildMover puts its path into the knob's
        // image attribute. Five colours at 8 by 8 match image-nb and the knob's size there.
        stripPath = Write("img/k.zstr", JuceCorvaneLib::Test::StripOf(colours, 8, 8));
    }
    // Returns whether the build succeeded instead of asserting, so the error test can pass bad
    // children or a bad type and then look at the message.
    bool BuildMover(const std::string& type, const std::string& children = kChildren)
    {
        // 300 ms over 10 steps gives the 30 ms timer interval checked later. The tab B is there as
        // a component that exists but is no slider.
        const bool built = BuildActions(
            "<recorder title=\"r\"/><knob-mover title=\"M\" component=\"O\" time-ms=\"300\" nb-step=\"10\" type=\"" +
                type + "\">" + children + "</knob-mover>",
            {},
            "<label title=\"O\" x=\"0\" y=\"0\" w=\"200\" h=\"100\"/>"
            "<knob title=\"K\" param=\"Cut\" x=\"10\" y=\"10\" w=\"8\" h=\"8\" image=\"" + stripPath +
                "\" image-nb=\"5\"/>"
                "<label title=\"L\" x=\"30\" y=\"10\" w=\"8\" h=\"8\" bg-color=\"FF00FF00\"/>"
                "<tab title=\"B\" x=\"50\" y=\"10\" w=\"8\" h=\"8\"/>");
        if (built)
        {
            // The mover and the recorder exist only after a successful build, so the signals are
            // connected here. The recorder logs the part of the slot name after the underscore:
            // "last" and "ended".
            SignalConnector connector(&Mover(), &Action<Recorder>("r"));
            connector.Connect("AnimationLastStep", "LogVoid_last");
            connector.Connect("AnimationEnded", "LogVoid_ended");
        }
        return built;
    }
    KnobMover& Mover() { return Action<KnobMover>("M"); }
    std::vector<std::string>& Emitted() { return Action<Recorder>("r").calls; }
    // Paints into a cleared image and reads the centre pixel. Passing false keeps the component's
    // own alpha in play, so a label copy at alpha 0, as at the start of a show run, would not give
    // its colour.
    static juce::Colour Probe(SmartComponent& component)
    {
        juce::Image image(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
        juce::Graphics g(image);
        component.paintEntireComponent(g, false);
        return image.getPixelAt(component.getWidth() / 2, component.getHeight() / 2);
    }

    static constexpr const char* kChildren = "<knob title=\"K\"/><smartcomponent title=\"L\"/>";
    SliderGenerator sliders;
    std::string stripPath;
};

TEST_F(KnobMovers, AShowRunTicksItsStepsThenHidesTheOverlay)
{
    ASSERT_TRUE(BuildMover("show")) << recording->GetLastError();
    EXPECT_FALSE(Component("O").isVisible());
    ASSERT_EQ(Mover().GetKnobs().size(), 1u);
    CallSlot<void()>(Mover(), "StartAnimation");
    EXPECT_EQ(Mover().getTimerInterval(), 30);
    EXPECT_TRUE(Component("O").isVisible());
    FakeSlider& knob = *Mover().GetKnobs().front();
    // The copy starts at 0.5 and has to reach 1.0 in ten steps, so a tick adds 0.05.
    EXPECT_FLOAT_EQ(knob.displayedValue, 0.5f);
    EXPECT_FLOAT_EQ(knob.targetValue, 1.0f);
    EXPECT_EQ(knob.getBounds(), Component("K").getBounds());
    EXPECT_FLOAT_EQ(Mover().GetComponents().front()->getAlpha(), 0.0f);
    // Ticks are called by hand, so the run doesn't depend on a message loop or on real time.
    for (int tick = 1; tick <= 8; ++tick)
        Mover().timerCallback();
    EXPECT_TRUE(Emitted().empty());
    Mover().timerCallback();
    EXPECT_EQ(Emitted(), (std::vector<std::string>{"last"})) << "at the ninth tick";
    EXPECT_NEAR(knob.displayedValue, 0.5f + 9 * 0.05f, 1e-5f) << "one step short of the target";
    // The tenth tick ends the run: it signals the end, hides the container and the copy, and stops
    // the timer.
    Mover().timerCallback();
    EXPECT_EQ(Emitted().back(), "ended");
    EXPECT_FALSE(Component("O").isVisible());
    EXPECT_FALSE(knob.isVisible());
    EXPECT_FALSE(Mover().isTimerRunning());
}

TEST_F(KnobMovers, StoppingKeepsTheStepAndAReversedKnobStartsFromItsReversedPlace)
{
    ASSERT_TRUE(BuildMover("hide")) << recording->GetLastError();
    CallSlot<void()>(Mover(), "StartAnimation");
    EXPECT_FLOAT_EQ(Mover().GetComponents().front()->getAlpha(), 1.0f);
    Mover().timerCallback();
    Mover().timerCallback();
    CallSlot<void()>(Mover(), "StopAnimation");
    EXPECT_FALSE(Mover().isTimerRunning());
    EXPECT_EQ(Mover().GetStep(), 2);
    // Reversing is done on the source knob K, not on the copy. The next start reads the source
    // again, so 1 turns into 1 - 1 = 0.
    CallSlot<void(int)>(Component("K"), "Reverse", 1);
    CallSlot<void()>(Mover(), "StartAnimation");
    EXPECT_EQ(Mover().GetStep(), 2) << "continues counting";
    EXPECT_FLOAT_EQ(Mover().GetKnobs().front()->startValue, 0.0f) << "value 1 reversed";
}

TEST_F(KnobMovers, CopiesPaintTheirSourcesFrameAndColour)
{
    ASSERT_TRUE(BuildMover("show")) << recording->GetLastError();
    FakeSlider& knob = *Mover().GetKnobs().front();
    knob.displayedValue = 0.5f;
    EXPECT_EQ(Probe(knob), FrameColour(3)) << "trunc(5 x 0.5) + 1";
    knob.displayedValue = 1.0f;
    // Without the limit, trunc(5 x 1.0) + 1 would ask for frame 6 of 5.
    EXPECT_EQ(Probe(knob), FrameColour(5)) << "clamped to the last frame";
    EXPECT_EQ(Probe(*Mover().GetComponents().front()), juce::Colour(0xFF00FF00u));
}

TEST_F(KnobMovers, BadChildrenStopTheBuild)
{
    // The first child names an existing tab, the second is an unknown node and the third names a
    // component that isn't in the GUI.
    const std::pair<std::string, std::string> cases[] = {
        {"<knob title=\"B\"/>", "The child component B is not a slider."},
        {"<foo/>", "[Fake Animator] Unknown node foo"},
        {"<smartcomponent title=\"Z\"/>", "The child component Z has not been found."},
    };
    for (const auto& [children, message] : cases)
    {
        EXPECT_FALSE(BuildMover("show", children));
        EXPECT_TRUE(FailedWith(message)) << children;
    }
    EXPECT_FALSE(BuildMover("spin"));
    EXPECT_TRUE(FailedWith("Invalid type for knob mover: valid types are 'show' and 'hide'."));
}

TEST_F(KnobMovers, DeletingTheContainerStopsTheMoverAndDeletesTheCopies)
{
    ASSERT_TRUE(BuildMover("show")) << recording->GetLastError();
    CallSlot<void()>(Mover(), "StartAnimation");
    // A SafePointer turns null when its component is deleted, so the check below can tell that the
    // copy is gone without touching freed memory.
    juce::Component::SafePointer<FakeSlider> copy(Mover().GetKnobs().front().get());
    root.DeleteNamedChild(&Component("O"));
    EXPECT_FALSE(Mover().isTimerRunning());
    EXPECT_EQ(copy.getComponent(), nullptr);
    EXPECT_EQ(Mover().GetContainer(), nullptr);
    // Nothing is expected after these two calls: the test passes if starting and ticking a mover
    // without a container does no harm.
    CallSlot<void()>(Mover(), "StartAnimation");
    Mover().timerCallback();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
