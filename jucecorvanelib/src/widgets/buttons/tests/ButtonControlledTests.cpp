// The parameter-bound Button built from GUI files: its on and off values,
// the gesture around each write, MIDI learn's presses, "midi-only", the
// view following the parameter and the timed release fade.

#include "jucecorvanelib/src/widgets/buttons/ButtonControlled.h"
#include "jucecorvanelib/src/widgets/buttons/tests/ButtonsTestSupport.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** Records "ParameterValueChangedWithParamId" as "<id>:<value>". */
class ParamIdSignalLog : public DeclarativeUI::Slots
{
public:
    // The slot must be registered before Connect, which looks it up by name. A failed connection
    // throws because a constructor cannot use the ASSERT macros, and a silent failure would look
    // like a signal that was never sent.
    explicit ParamIdSignalLog(DeclarativeUI::SmartComponent& component)
    {
        RegisterSlot<void(int, float)>("Record", [this](int id, float v) {
            // Two fixed decimals keep the entries comparable as text: id 1 with value 1 becomes
            // "1:1.00".
            entries.push_back(std::to_string(id) + ":" + juce::String(v, 2).toStdString());
        });
        if (!DeclarativeUI::SignalConnector(&component, this).Connect("ParameterValueChangedWithParamId", "Record"))
            throw std::runtime_error("cannot record the parameter signal");
    }
    std::vector<std::string> entries;
};

// Tests set up the parameter in the generator first, then call Build, which reads it. Writes come
// back through generator.values, or through TakeEdits where the order of gesture and write
// matters.
class ButtonControlledTest : public ButtonBuildTest
{
protected:
    /** Under the pointer: a release there is a click. */
    ButtonControlled* Build(const std::string& attributes = {}, int param = 1)
    {
        auto* button = BuildOne<ButtonControlled>(
            R"(<buttoncontrolled title="B" x="0" y="0" w="40" h="20" bg-color="FF202020" param=")" +
            std::to_string(param) + "\" " + attributes + "/>");
        // A failed build returns null, which is left to the caller's ASSERT_NE.
        if (button != nullptr)
            button->SetSimulatedHover(true);
        return button;
    }
};

TEST_F(ButtonControlledTest, OnAndOffValuesComeFromTheElement)
{
    struct Case
    {
        int values;
        std::string attributes;
        float on;
        float off;
    };
    // A discrete index is divided by the number of values minus one: index 2 of 3 gives 2/2 = 1,
    // while "1+1" of 5 gives 2/4 = 0.5 and index 1 gives 1/4 = 0.25. The attributes are evaluated
    // as expressions. Without attributes the values are 1 and 0.
    for (const Case& c : {Case{0, "", 1.0f, 0.0f}, Case{3, R"(state-on-discrete-value="2")", 1.0f, 0.0f},
                          Case{5, R"(state-on-discrete-value="1+1" state-off-discrete-value="1")", 0.5f, 0.25f},
                          Case{0, R"(state-on-value="0.75" state-off-value="0.25")", 0.75f, 0.25f}})
    {
        generator.params.clear();
        if (c.values > 0)
            Discrete(1, c.values);
        else
            generator.params[1] = {};
        ButtonControlled* button = Build(c.attributes);
        ASSERT_NE(button, nullptr) << c.attributes;
        EXPECT_FLOAT_EQ(button->onValue, c.on) << c.attributes;
        EXPECT_FLOAT_EQ(button->offValue, c.off) << c.attributes;
    }
}

TEST_F(ButtonControlledTest, InconsistentValueAttributesStopTheBuild)
{
    struct Case
    {
        int values;
        std::string attributes;
        std::string error;
    };
    // Three values have indices 0 to 2, so 3 is refused. A raw value and a discrete index for the
    // same state exclude each other even when each would be valid alone. The reset time must be a
    // plain expression: a unit suffix as in "100ms" does not parse.
    for (const Case& c :
         {Case{3, R"(state-on-discrete-value="3")",
               R"(buttoncontrolled B: using state-on-discrete-value="3" but param has 3 discrete values.)"},
          Case{3, R"(state-on-value="1" state-on-discrete-value="1")",
               "buttoncontrolled B: state-on-value and state-on-discrete-value are exclusive."},
          Case{3, R"(state-off-value="0" state-off-discrete-value="1")",
               "buttoncontrolled B: state-off-value and state-off-discrete-value are exclusive."},
          Case{0, R"(state-on-discrete-value="1")",
               "buttoncontrolled B: can't use state-on-discrete-value with non-discrete parameter.Gain"},
          Case{0, R"(automatic-reset-ms="abc")", "Unknown constant: abc"},
          Case{0, R"(automatic-reset-ms="100ms")", "in expression:\n100ms\n"}})
    {
        generator.params.clear();
        if (c.values > 0)
            Discrete(1, c.values);
        // When the case has no discrete values, this access also creates the parameter, after the
        // clear above removed it.
        generator.params[1].name = "Gain";
        // Build is not used here because it expects the build to succeed.
        EXPECT_FALSE(BuildComponents(R"(<buttoncontrolled title="B" x="0" y="0" w="40" h="20" bg-color="FF202020" param="1" )" +
                                     c.attributes + "/>"));
        // A substring is enough, since the expression errors carry further text around the quoted
        // part.
        EXPECT_NE(BuildError().find(c.error), std::string::npos) << BuildError();
        EXPECT_EQ(recording->FindComponent("B"), nullptr);
    }
}

TEST_F(ButtonControlledTest, TheViewFollowsTheParameterWithoutWritingBack)
{
    // Set before the build, so the button has to pick up its first state from the parameter
    // without an update call.
    generator.params[1].value = 0.3f;
    ButtonControlled* button = Build();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetToggleState()) << "a continuous parameter above 0 shows on";
    generator.params[1].value = 0.0f;
    // Assigning to the generator's parameter notifies nobody, so the test makes the update call
    // itself.
    button->UpdateViewFromModel(1);
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_TRUE(generator.values.empty());

    // 0.9 lies in the last of three bands, index 2, which is the on value 1. With invert it shows
    // off, and the click that shows on writes 0.
    Discrete(2, 3, 0.9f);
    ButtonControlled* inverted = Build(R"(invert="1")", 2);
    ASSERT_NE(inverted, nullptr);
    EXPECT_FALSE(inverted->GetToggleState()) << "inverted: the on value shows off";
    Click(*inverted);
    EXPECT_TRUE(inverted->GetToggleState());
    ASSERT_EQ(generator.values.size(), 1u);
    EXPECT_FLOAT_EQ(generator.values[0].value, 0.0f) << "on writes the off value when inverted";
}

TEST_F(ButtonControlledTest, AUserSwitchWritesInsideOneGesture)
{
    ButtonControlled* button = Build();
    ASSERT_NE(button, nullptr);
    button->mouseDown(MouseAt(*button));
    EXPECT_TRUE(TakeEdits().empty()) << "a latching button switches on release";
    button->mouseUp(MouseAt(*button));
    // The write must lie between begin and end, so that one click is one complete gesture.
    // TakeEdits empties the log, so each comparison covers just the step before it.
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 1", "1=1", "end 1"}));
    Click(*button);
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 1", "1=0", "end 1"}));

    ButtonControlled* momentary = Build(R"(monostable="1")");
    ASSERT_NE(momentary, nullptr);
    momentary->mouseDown(MouseAt(*momentary));
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 1", "1=1", "end 1"}));
    // The point is far outside the 40 by 20 button. The release must still write the off value, or
    // the parameter would stay on after the finger is lifted.
    momentary->mouseUp(MouseAt(*momentary, 500.0f, 500.0f));
    EXPECT_EQ(TakeEdits(), (std::vector<std::string>{"begin 1", "1=0", "end 1"})) << "released outside";
}

TEST_F(ButtonControlledTest, APressMidiLearnTakesDoesNothing)
{
    ButtonControlled* button = Build(R"(monostable="1")");
    ASSERT_NE(button, nullptr);
    // This changes the controller of the view just built, so it has to follow Build; another build
    // would need it again.
    LearnTakesPresses(*button);
    Click(*button);
    EXPECT_FALSE(button->GetToggleState());
    EXPECT_TRUE(generator.edits.empty());
    EXPECT_EQ(generator.selections.size(), 1u) << "the press went to the controller first";
}

TEST_F(ButtonControlledTest, MidiOnlySwitchesTheLookAndAnnouncesTheValue)
{
    ButtonControlled* button = Build(R"(midi-only="1")");
    ASSERT_NE(button, nullptr);
    // Connected after the build and before the click, so the log holds just the click's
    // announcement.
    ParamIdSignalLog log(*button);
    Click(*button);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_TRUE(generator.edits.empty());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"1:1.00"}));
}

TEST_F(ButtonControlledTest, AutomaticResetFadesInTenMillisecondTicks)
{
    // The button must start out on, because the fade begins when the parameter falls from on to
    // off.
    generator.params[1].value = 1.0f;
    Corvane::Test::CapturingLogSink sink;
    ASSERT_TRUE(BuildComponents(
        R"(<buttoncontrolled title="B" x="0" y="0" w="40" h="20" param="1" automatic-reset-ms="100"/>)",
        DeclarativeUI::UIBuilder::kDumpUsedComponents));
    auto* button = dynamic_cast<ButtonControlled*>(recording->FindComponent("B"));
    ASSERT_NE(button, nullptr);
    // The used-names table records the attribute together with its element's name.
    EXPECT_EQ(recording->GetContext().usedNames.count("buttoncontrolled_automatic-reset-ms"), 1u);
    ASSERT_TRUE(button->GetToggleState());

    generator.params[1].value = 0.0f;
    button->UpdateViewFromModel(1);
    ButtonTimerReset& timer = button->GetResetTimer();
    EXPECT_TRUE(timer.isTimerRunning());
    EXPECT_EQ(timer.getTimerInterval(), 10);
    // The callback is called by hand, so the test neither waits for real time nor needs a message
    // loop.
    timer.timerCallback();
    // One 10 ms tick of 100 ms takes off a tenth: 0.9 * 255 = 229.5, which rounds to 230.
    // Comparing on the 0 to 255 scale avoids float differences from the component's 8-bit alpha.
    EXPECT_EQ(juce::roundToInt(button->getAlpha() * 255.0f), 230);
    EXPECT_EQ(timer.getTimerInterval(), 10) << "even steps, not the 1 ms second tick";
    // Ticks 2 to 5 only fade. The look is still on although the parameter is already 0.
    for (int tick = 2; tick <= 5; ++tick)
    {
        timer.timerCallback();
        EXPECT_TRUE(button->GetToggleState()) << tick;
    }
    timer.timerCallback();
    EXPECT_FALSE(button->GetToggleState()) << "off at the sixth tick";
    // Alpha goes back to full once the look is off, or the off state would stay half transparent.
    EXPECT_EQ(button->getAlpha(), 1.0f);
    EXPECT_TRUE(generator.values.empty()) << "the fade never writes";

    // The build replaces the earlier button, so "button" and "timer" must not be used below this
    // line.
    ButtonControlled* immediate = Build(R"(automatic-reset-ms="0")");
    ASSERT_NE(immediate, nullptr);
    // ShowState turns the look on while the parameter stays 0. With a reset time of 0 the update
    // then switches it off at once, without waiting for a tick.
    immediate->ShowState(true);
    immediate->UpdateViewFromModel(1);
    EXPECT_FALSE(immediate->GetToggleState());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
