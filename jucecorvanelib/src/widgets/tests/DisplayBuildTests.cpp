// The parameter label and the spinner in memory, and every parameter
// display as the UI builder makes it from a GUI file: attributes, bound
// parameters, their errors, and a spinner copied by a dynamic list.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/widgets/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/DynaList.h"
#include "jucecorvanelib/src/widgets/ParamLabel.h"
#include "jucecorvanelib/src/widgets/Spinner.h"
#include "jucecorvanelib/src/widgets/WaveformDisplay.h"
#include "jucecorvanelib/src/widgets/tests/DisplayTestSupport.h"

#include "basictools/exception/CException.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::RecordingGenerator;
using DeclarativeUI::Test::SlotFunctionCall;

// The constant is 2π / 100, the step of a spinner that needs 100 ticks for a turn of two seconds.
// The first tests construct a label or a spinner directly and call its timer or update method by
// hand, so no message loop or waiting is involved. The DisplayBuildTest cases pass GUI text
// through BuildDisplays, which builds it with a RecordingBuilder and returns the widget titled
// "M". They then compare its getters with the values set in the generator, or expect null and look
// for the reason in Error().
constexpr float kTurnPerTickOf2s = 0.0628319f;

TEST(ParamLabelTest, ShowsTheTruncatedNumberASpaceAndTheUnit)
{
    struct Case
    {
        float value;
        int min;
        int max;
        const char* unit;
        const char* text;
    };
    // The text shows min + value × (max - min), cut towards zero: 0.999 of 0 to 100 is 99.9 and
    // reads 99, while 0.49 of -24 to 24 is -0.48 and reads 0, not -1. The space stays even when
    // the unit is empty.
    for (const Case& c : std::vector<Case>{{0.5f, 0, 100, "%", "50 %"},
                                           {0.999f, 0, 100, "%", "99 %"},
                                           {0.49f, -24, 24, "", "0 "},
                                           {0.0f, -24, 24, "st", "-24 st"},
                                           {1.0f, -24, 24, "st", "24 st"}})
        EXPECT_EQ(ParamLabel::Format(c.value, c.min, c.max, c.unit), c.text) << c.value;

    RecordingGenerator generator;
    generator.params[1].value = 0.25f;
    ParamLabel label("L", &generator, 1, "Hz", 0, 400);
    EXPECT_EQ(label.GetText(), "100 Hz");
    // Changing the parameter doesn't touch the label by itself. UpdateViewFromModel reads it
    // again, and 0.5 of 0 to 400 gives 200.
    generator.params[1].value = 0.5f;
    label.UpdateViewFromModel(1);
    EXPECT_EQ(label.GetText(), "200 Hz");
}

TEST(SpinnerTest, ATickTurnsTheGlyphByItsStepAndSwitchingOffPutsItUpright)
{
    Spinner spinner("S", 2.0);
    EXPECT_NEAR(spinner.GetStep(), kTurnPerTickOf2s, 1e-4f);
    // Another style is set first, to show that the tick itself switches the glyph to turning about
    // its centre.
    spinner.GetTextDrawable().SetRotationStyle(TextDrawable::kAboutTopLeft);
    spinner.timerCallback();
    EXPECT_NEAR(spinner.GetTextDrawable().GetInheritedRotation(), kTurnPerTickOf2s, 1e-4f);
    EXPECT_EQ(spinner.GetTextDrawable().GetInheritedRotationStyle(), TextDrawable::kAboutCentre);
    // Together with the tick above this makes 101, or about 6.35 radians, just over a full turn of
    // 6.28. The range check below therefore fails if the angle isn't wrapped.
    for (int i = 0; i < 100; ++i)
        spinner.timerCallback();
    const float angle = spinner.GetTextDrawable().GetInheritedRotation();
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 6.2831855f) << "kept within a turn";

    // The timer runs only while the spinner is both visible and switched on, so it has to be shown
    // before the slot is called.
    spinner.setVisible(true);
    SlotFunctionCall<void(int)>(spinner, "SetSpinning", 1);
    EXPECT_TRUE(spinner.isTimerRunning());
    SlotFunctionCall<void(int)>(spinner, "SetSpinning", 0);
    EXPECT_FALSE(spinner.isTimerRunning());
    // Switching off also clears the angle, where hiding is checked only for stopping the timer.
    EXPECT_FLOAT_EQ(spinner.GetTextDrawable().GetInheritedRotation(), 0.0f);
}

TEST(SpinnerTest, ASpinnerSwitchedOffDoesNotTurnWhenShownUntilSwitchedOn)
{
    Spinner spinner("S", 1.0);
    spinner.SetSpinning(false);
    // Hiding first makes the next call a real change of visibility, since JUCE reports nothing
    // when the state stays the same.
    spinner.setVisible(false);
    spinner.setVisible(true);
    EXPECT_FALSE(spinner.isTimerRunning());
    spinner.SetSpinning(true);
    EXPECT_TRUE(spinner.isTimerRunning());
    spinner.setVisible(false);
    EXPECT_FALSE(spinner.isTimerRunning()) << "hidden";

    // Zero and negative periods are both refused by the constructor, so ADD_FAILURE is reached
    // only if nothing was thrown.
    for (const double period : {0.0, -1.0})
    {
        try
        {
            Spinner bad("X", period);
            ADD_FAILURE() << period;
        }
        catch (const CException& e)
        {
            EXPECT_EQ(e.Message(), "spinner X: period must be positive.");
        }
    }
}

// Builds one set of displays at a time over three parameters: a plain value at 0.5, a data block
// of 16 floats for the curve, and a phase that a test sets when it needs it.
class DisplayBuildTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    DisplayBuildTest()
    {
        generator.params[kValue].value = 0.5f;
        generator.params[kCurveData].name = "Curve";
        generator.params[kCurveData].data = true;
        generator.params[kCurveData].bytes = FloatBytes(std::vector<float>(16, 0.0f));
    }
    /** Builds the components; the widget named "M" or null. */
    DeclarativeUI::SmartComponent* BuildDisplays(const std::string& components, const std::string& sections = {})
    {
        // The widgets of the previous call are deleted while their builder still exists, and the
        // builder is replaced after that. Pointers from an earlier call must not be used
        // afterwards.
        root.DeleteAllNamedChildren();
        recording = std::make_unique<DeclarativeUI::Test::RecordingBuilder>(&presetManager, &midi, &root, 0,
                                                                             generator);
        // These names are what the param attributes in the GUI text refer to, and each one leads
        // to an id below.
        recording->names = {{"VALUE", kValue}, {"CURVE", kCurveData}, {"PHASE", kPhase}};
        const std::string path = Write("gui_xml/main.xml", DeclarativeUI::Test::Gui(components, sections));
        // Null can mean a failed build or a build without an "M", so tests that expect null also
        // check the error text.
        if (!recording->BuildUI(path))
            return nullptr;
        return recording->FindComponent("M");
    }
    // Valid only after a call to BuildDisplays, because recording is null until then.
    std::string Error() const { return recording->GetLastError(); }

    static constexpr int kValue = 1;
    static constexpr int kCurveData = 2;
    static constexpr int kPhase = 3;
    // Declared before recording and so destroyed after it, which lets the generator outlive the
    // builder it is passed to.
    RecordingGenerator generator;
    std::unique_ptr<DeclarativeUI::Test::RecordingBuilder> recording;
};

TEST_F(DisplayBuildTest, ACurveViewIsBuiltWithItsRolesAndColour)
{
    // The view has no colour of its own in the GUI text. The blue can only come from the
    // predefined style it names.
    auto* view = dynamic_cast<CurveSmallView*>(BuildDisplays(
        R"(<curve-small-view title="M" x="0" y="0" w="100" h="40" predefined-style="Blue">)"
        R"(<multiple_params title="Curve" param="CURVE"/><multiple_params title="Tracking" param="VALUE"/>)"
        R"(</curve-small-view>)",
        R"(<predefined-styles><predefined-style title="Blue" color="FF0000FF"/></predefined-styles>)"));
    ASSERT_NE(view, nullptr) << Error();
    EXPECT_EQ(view->GetParamIdForRole(CurveSmallView::kCurve), kCurveData);
    EXPECT_EQ(view->GetParamIdForRole(CurveSmallView::kTracking), kValue);
    // One point per float in the 16-value block set up by the fixture.
    EXPECT_EQ(view->GetPointCount(), 16);
    EXPECT_EQ(view->GetColour(), juce::Colour(0xFF0000FFu));

    auto* plain = dynamic_cast<CurveSmallView*>(BuildDisplays(
        R"(<curve-small-view title="M" x="0" y="0" w="100" h="40"><multiple_params title="Curve" param="CURVE"/>)"
        R"(</curve-small-view>)"));
    ASSERT_NE(plain, nullptr) << Error();
    EXPECT_EQ(plain->GetColour(), juce::Colour(0xFFFFFFFFu)) << "opaque white by default";

    // The build before this one left out Tracking and succeeded. Leaving out Curve fails, so only
    // that role is required.
    EXPECT_EQ(BuildDisplays(R"(<curve-small-view title="M" x="0" y="0" w="100" h="40">)"
                            R"(<multiple_params title="Tracking" param="VALUE"/></curve-small-view>)"),
              nullptr);
    EXPECT_NE(Error().find("Not curve param id for curve-small-view M"), std::string::npos) << Error();
}

TEST_F(DisplayBuildTest, TheDistortionAndWaveformScreensReadTheirParametersAndAttributes)
{
    auto* screen = dynamic_cast<DistortionScreen*>(
        BuildDisplays(R"(<distortion-screen title="M" x="0" y="0" w="100" h="60" param="VALUE"/>)"));
    ASSERT_NE(screen, nullptr) << Error();
    EXPECT_FLOAT_EQ(screen->GetValue(), 0.5f);
    EXPECT_FLOAT_EQ(screen->GetMargin(), 3.0f);
    EXPECT_FALSE(screen->IsRepaintingOnMouseActivity());

    // Set before the build, since the widget takes its parameter values while it is built and no
    // update call follows.
    generator.params[kPhase].value = 0.25f;
    auto* wave = dynamic_cast<WaveformDisplay*>(
        BuildDisplays(R"(<waveformdisplay title="M" x="0" y="0" w="100" h="50" centered="false" )"
                      R"(wave-color="FF00FF00"><multiple_params title="WaveForm" param="VALUE"/>)"
                      R"(<multiple_params title="Phase" param="PHASE"/></waveformdisplay>)"));
    ASSERT_NE(wave, nullptr) << Error();
    EXPECT_EQ(wave->GetWaveform(), 2) << "0.5 × 4";
    EXPECT_FLOAT_EQ(wave->GetPhase(), 0.25f);
    EXPECT_FLOAT_EQ(wave->GetLineThickness(), 6.0f) << "at its loaded height";
}

TEST_F(DisplayBuildTest, AParamLabelNeedsBothBounds)
{
    auto* label = dynamic_cast<ParamLabel*>(BuildDisplays(
        R"(<param-label title="M" x="0" y="0" w="50" h="10" param="VALUE" unit="%" min-val="0" max-val="100"/>)"));
    ASSERT_NE(label, nullptr) << Error();
    EXPECT_EQ(label->GetText(), "50 %");
    EXPECT_EQ(label->GetParamIdFromIdx(0), kValue);

    // The upper bound alone isn't enough: the build fails and names the absent attribute, with no
    // default put in its place.
    EXPECT_EQ(BuildDisplays(R"(<param-label title="M" x="0" y="0" w="50" h="10" param="VALUE" max-val="1"/>)"),
              nullptr);
    EXPECT_NE(Error().find("Attribute (min-val) required not defined"), std::string::npos) << Error();
}

TEST_F(DisplayBuildTest, ASpinnerReadsItsPeriodAndStartState)
{
    // The period may be an expression. "1 + 1" gives 2 and so the same step as a plain period of
    // 2.
    auto* spinner = dynamic_cast<Spinner*>(
        BuildDisplays(R"(<spinner title="M" x="0" y="0" w="20" h="20" period="1 + 1" spinning="false"/>)"));
    ASSERT_NE(spinner, nullptr) << Error();
    EXPECT_NEAR(spinner->GetStep(), kTurnPerTickOf2s, 1e-4f);
    EXPECT_FALSE(spinner->IsSpinning());
    EXPECT_FALSE(spinner->isTimerRunning());

    // An absent period and a period of zero fail differently: the first as a required attribute,
    // the second with the message the constructor throws.
    EXPECT_EQ(BuildDisplays(R"(<spinner title="M" x="0" y="0" w="20" h="20"/>)"), nullptr);
    EXPECT_NE(Error().find("Attribute (period) required not defined"), std::string::npos) << Error();
    EXPECT_EQ(BuildDisplays(R"(<spinner title="M" x="0" y="0" w="20" h="20" period="0"/>)"), nullptr);
    EXPECT_NE(Error().find("spinner M: period must be positive."), std::string::npos) << Error();
}

TEST_F(DisplayBuildTest, ADynamicListCopiesASpinnerWithItsSpeed)
{
    // BuildDisplays returns the widget titled "M", so a small label carries that title to show
    // that the build succeeded. The list itself is fetched by its own title.
    ASSERT_NE(BuildDisplays(R"(<dynalist title="L" x="0" y="0" w="100" h="50" template-comp="Row" )"
                            R"(initial-nb-elem="1"><spinner title="Row" x="0" y="0" w="20" h="20" period="2"/>)"
                            R"(</dynalist><label title="M" x="0" y="0" w="1" h="1"/>)"),
              nullptr)
        << Error();
    auto* list = dynamic_cast<DynaList*>(recording->FindComponent("L"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItems().size(), 1u);
    auto* copy = dynamic_cast<Spinner*>(list->GetItems()[0]);
    ASSERT_NE(copy, nullptr);
    // The copy is ticked by hand. Its angle matches only if the period of 2 was carried over from
    // the template.
    copy->timerCallback();
    EXPECT_NEAR(copy->GetTextDrawable().GetInheritedRotation(), kTurnPerTickOf2s, 1e-4f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
