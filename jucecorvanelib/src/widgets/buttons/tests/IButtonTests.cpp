// The parameter-bound on/off button built from GUI files: what a switch
// writes, what the parameter shows, the signals and slots, MIDI learn's
// presses, the alpha hit test, the per-state effects and the learn overlay.

#include "jucecorvanelib/src/DeclarativeUI/tests/SignalTestOwners.h"
#include "jucecorvanelib/src/graphics/ComponentFXStack.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "jucecorvanelib/src/widgets/buttons/tests/ButtonsTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::SignalRecorder;

// Tests set parameter 1 in the generator, build one button and then act from one of two sides: as
// the user, through mouse calls, or as the host, by changing the parameter and calling
// UpdateViewFromModel. User switches must show up in generator.values, while host changes must
// reach the toggle state and the signals but leave that log empty. The drawing tests set the state
// first and then call PreDraw or Draw on an image, whose pixels or effects they inspect.
class IButtonTest : public ButtonBuildTest
{
protected:
    IButton* Build(const std::string& attributes = {}, const std::string& param = R"(param="1")")
    {
        return BuildOne<IButton>(R"(<ibutton title="B" x="0" y="0" w="20" h="20" )" + param + " " + attributes +
                                 "/>");
    }
    // Returns the writes to any parameter since the log was last cleared, in order, so
    // expectations accumulate over a press and its release.
    std::vector<float> Values() const
    {
        std::vector<float> out;
        for (const auto& w : generator.values)
            out.push_back(w.value);
        return out;
    }
};

TEST_F(IButtonTest, AUserSwitchWritesTheStateValue)
{
    struct Case
    {
        std::string attributes;
        float start;
        std::vector<float> afterPress;
        std::vector<float> afterRelease;
    };
    // A latching button writes on release, trig-on-mouse-down moves that write to the press, and
    // monostable writes 1 on the press and 0 on the release. With invert, 0.3 is not the active
    // value 1, so the button starts on; the click turns it off, which writes 1.
    for (const Case& c : {Case{"", 0.0f, {}, {1.0f}}, Case{R"(trig-on-mouse-down="1")", 0.0f, {1.0f}, {1.0f}},
                          Case{R"(monostable="1")", 0.0f, {1.0f}, {1.0f, 0.0f}},
                          Case{R"(invert="1")", 0.3f, {}, {1.0f}}})
    {
        generator.params[1] = {};
        generator.params[1].value = c.start;
        // Cleared before Build, so a write made during the build would also fail the check after
        // the press.
        generator.values.clear();
        IButton* button = Build(c.attributes);
        ASSERT_NE(button, nullptr) << c.attributes;
        // The state has to be read before the press, because the click changes it.
        const bool before = button->GetToggleState();
        button->mouseDown(MouseAt(*button));
        EXPECT_EQ(Values(), c.afterPress) << c.attributes;
        // 300, 300 lies far outside the 20 by 20 button, yet the release counts for each of these
        // modes.
        button->mouseUp(MouseAt(*button, 300.0f, 300.0f));
        EXPECT_EQ(Values(), c.afterRelease) << c.attributes << " (released outside)";
        if (c.attributes.empty())
        {
            Click(*button);
            EXPECT_EQ(Values(), (std::vector<float>{1.0f, 0.0f})) << "a second click switches back";
        }
        if (c.attributes == R"(invert="1")")
        {
            EXPECT_TRUE(before) << "inverted: a value other than the active one shows on";
        }
    }
}

TEST_F(IButtonTest, ActiveAndInactiveValuesFollowTheParameter)
{
    Discrete(1, 5);
    IButton* button = Build(R"(active-discrete-value="2")");
    ASSERT_NE(button, nullptr);
    // Index 2 of 5 is 2/4 = 0.5. The inactive value keeps its default 0, and without the attribute
    // the active value is 1.
    EXPECT_FLOAT_EQ(button->GetActiveValue(), 0.5f);
    EXPECT_FLOAT_EQ(button->GetInactiveValue(), 0.0f);
    button = Build();
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->GetActiveValue(), 1.0f);

    // With a single discrete value, active and inactive cannot differ, so the defaults alone cause
    // the same error as two equal attributes.
    for (const auto& [values, attributes] :
         {std::pair{1, std::string()}, std::pair{0, std::string(R"(active-value="0.4" inactive-value="0.4")")}})
    {
        generator.params[1] = {};
        if (values > 0)
            Discrete(1, values);
        EXPECT_FALSE(BuildComponents(R"(<ibutton title="B" x="0" y="0" w="20" h="20" param="1" )" + attributes +
                                     "/>"));
        EXPECT_EQ(BuildError(), "[IButton] B: active-value and inactive-value cannot be the same.");
    }
}

TEST_F(IButtonTest, AHostChangeSwitchesAndSignalsWithoutWriting)
{
    IButton* button = Build();
    ASSERT_NE(button, nullptr);
    SignalRecorder changed(*button, "ToggleStateChanged");
    SignalRecorder on(*button, "ToggledOn");
    generator.params[1].value = 1.0f;
    button->UpdateViewFromModel(1);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(changed.Values(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(on.Count(), 1u);
    EXPECT_TRUE(generator.values.empty());

    SignalRecorder off(*button, "ToggledOff");
    // The call sends the signals for the current state again although nothing switched, so
    // listeners connected during loading can start in step. ToggledOff stays silent because the
    // button is on.
    button->InitAfterAllGUILoaded();
    EXPECT_EQ(changed.Values(), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(on.Count(), 2u);
    EXPECT_EQ(off.Count(), 0u);
}

TEST_F(IButtonTest, TheSetToggleStateSlotSwitchesOnForPositiveValues)
{
    IButton* button = Build();
    ASSERT_NE(button, nullptr);
    DeclarativeUI::Test::Owner sender;
    auto& signal = sender.AddSignal<void(int)>("Set");
    ASSERT_TRUE(DeclarativeUI::SignalConnector(&sender, button).Connect("Set", "SetToggleState"));
    // The values alternate between on and off, so each call has to change the state; a slot that
    // did nothing would fail at the first value.
    for (const auto& [value, on] : {std::pair{2, true}, std::pair{0, false}, std::pair{1, true}, std::pair{-3, false}})
    {
        signal(value);
        EXPECT_EQ(button->GetToggleState(), on) << value;
    }
}

TEST_F(IButtonTest, PressesItMustNotTakeDoNothing)
{
    IButton* learning = Build(R"(monostable="1")");
    ASSERT_NE(learning, nullptr);
    LearnTakesPresses(*learning);
    Click(*learning);
    EXPECT_TRUE(generator.values.empty()) << "MIDI learn took the press";

    // The press before this one was recorded as a selection and would spoil the check that a
    // disabled button asks nobody.
    generator.selections.clear();
    IButton* disabled = Build(R"(monostable="1")");
    ASSERT_NE(disabled, nullptr);
    disabled->setEnabled(false);
    // The mouse calls go straight to the component, so the button itself has to check that it is
    // enabled.
    Click(*disabled);
    EXPECT_TRUE(generator.values.empty()) << "disabled";
    EXPECT_TRUE(generator.selections.empty()) << "a disabled button asks nobody";
}

TEST_F(IButtonTest, AMissingActiveImageStopsTheBuild)
{
    EXPECT_FALSE(BuildComponents(R"(<ibutton title="B" x="0" y="0" w="20" h="20" active-bg-image="gone.png"/>)"));
    EXPECT_EQ(BuildError(), "Can't find image gone.png for component B");
}

TEST_F(IButtonTest, TheAlphaHitTestNeedsTheActiveImage)
{
    IButton* plain = Build();
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->GetIgnoreAlphaHit()) << "no active-bg-image: every point inside hits";

    // The two pixels are stretched over the 20 by 20 button: x = 5 falls on the left one and x =
    // 15 on the right. Their alphas of 63 and 64 lie on either side of the hit limit.
    juce::Image half(juce::Image::ARGB, 2, 1, true);
    half.setPixelAt(0, 0, juce::Colour::fromRGBA(255, 255, 255, 63));
    half.setPixelAt(1, 0, juce::Colour::fromRGBA(255, 255, 255, 64));
    juce::MemoryOutputStream png;
    // PNG is lossless, so the exact alpha values survive the trip through the file.
    juce::PNGImageFormat().writeImageToStream(half, png);
    Write("half.png", std::string(static_cast<const char*>(png.getData()), png.getDataSize()));
    IButton* imaged = Build(R"(bg-image="half.png" active-bg-image="half.png")");
    ASSERT_NE(imaged, nullptr);
    EXPECT_FALSE(imaged->hitTest(5, 5)) << "alpha 63";
    EXPECT_TRUE(imaged->hitTest(15, 5)) << "alpha 64";
    imaged->SetToggleState(true);
    EXPECT_TRUE(imaged->hitTest(15, 5));
}

TEST_F(IButtonTest, EffectsFollowTheirOnFlags)
{
    // The effect is switched off for the on state only; the off state keeps it.
    IButton* button = Build(R"(fx1="drop-shadow" fx1-drop-shadow="1" active-fx1-on="0")");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetFXStack(), nullptr);
    IComponentFX& effect = *button->GetFXStack()->GetEffects().at(0);
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(image);
    button->SetToggleState(true);
    // The flag reaches the effect in PreDraw, so each state change needs one before IsOn is read.
    button->PreDraw(g);
    EXPECT_FALSE(effect.IsOn());
    button->SetToggleState(false);
    button->PreDraw(g);
    EXPECT_TRUE(effect.IsOn());
    EXPECT_FALSE(effect.HasCachedImage()) << "switching on drops the cache";
}

TEST_F(IButtonTest, MidiLearnPaintsThroughTheImageOrTheShape)
{
    // The image has the button's size, so image pixels and button points match one to one. Only
    // the pixel at 5, 5 is opaque.
    juce::Image dot(juce::Image::ARGB, 20, 20, true);
    dot.setPixelAt(5, 5, juce::Colours::white);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream(dot, png);
    Write("dot.png", std::string(static_cast<const char*>(png.getData()), png.getDataSize()));
    for (const std::string& attributes : {std::string(R"(bg-image="dot.png")"), std::string()})
    {
        IButton* button = Build(attributes);
        ASSERT_NE(button, nullptr);
        MidiAssignable& learn = button->GetMidiAssignable(1);
        // The overlay is tested with the parameter assignable and learn mode on, both set before
        // drawing.
        learn.SetAssignable(0, true);
        learn.SetMidiLearnMode(true);
        juce::Image image(juce::Image::ARGB, 20, 20, true);
        {
            juce::Graphics g(image);
            button->Draw(g);
        }
        const juce::Colour overlay = learn.GetMidiAssignOverlayColour();
        // A fully transparent overlay would change no pixel, and the checks below could not tell
        // whether it was painted.
        ASSERT_GT(overlay.getAlpha(), 0);
        if (attributes.empty())
            EXPECT_GT(image.getPixelAt(10, 10).getAlpha(), 0) << "no image: the drawable's outline is filled";
        else
        {
            EXPECT_NE(image.getPixelAt(5, 5), juce::Colour(juce::Colours::white)) << "the overlay over the image";
            EXPECT_EQ(image.getPixelAt(12, 12).getAlpha(), 0) << "the transparent part stays clear";
        }
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
