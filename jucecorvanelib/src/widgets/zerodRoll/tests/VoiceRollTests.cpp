// The float-parameter zerod roll and the velocity roll over plain voice
// parameters: title layout, the writes of a pattern into voices, the
// rebuild from voices, unbound titles, the edited voice's reports, and the
// velocity roll's sliders (visibility, width, outline, group drags).

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/graphics/AttributesDescription.h"
#include "jucecorvanelib/src/widgets/scrolling/tests/ScrollingTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/zerodRoll/tests/ZerodRollTestSupport.h"
#include "jucecorvanelib/src/widgets/zerodRoll/VelocityRollWithFloatParams.h"
#include "testsupport/ExceptionMessage.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using F = ZerodRollWithFloatParams;
using V = VelocityRollWithFloatParams;

/** Voice rolls made in memory: id = title position + 1. */
class VoiceFixture
{
public:
    // Positions in skip are left undeclared, which gives a test a roll with some titles unbound.
    // The other positions keep their ids, because an id depends on the position and not on how
    // many titles were declared.
    VoiceFixture(std::uint32_t steps, std::uint32_t voices, const std::vector<int>& skip = {})
        : layout(steps, voices), mSteps(steps), mVoices(voices)
    {
        declared = AddVoiceParams(generator, layout, 128, skip);
    }
    // Names and ids are parallel lists, so entry i of one belongs to entry i of the other and both
    // must grow together.
    DeclarativeUI::ParamListInfo Info() const
    {
        std::vector<std::string> names;
        std::vector<std::int32_t> ids;
        for (const auto& [name, id] : declared)
        {
            names.push_back(name);
            ids.push_back(id);
        }
        return DeclarativeUI::ParamListInfo(names, ids);
    }
    F& MakeRoll()
    {
        roll = std::make_unique<F>("F", &generator, Info(), 128, mSteps, mVoices, false);
        // Ten pixels per step and ten per row of the 128 rows, so a point maps to a cell by
        // dividing by 10: (55, 906) is step 5, row 90.
        roll->setBounds(0, 0, static_cast<int>(mSteps) * 10, 1280);
        return *roll;
    }
    float Value(int position) const { return generator.params.at(position + 1).value; }
    /** Sets a voice title's value and tells the roll that has it. */
    void Set(ZerodRoll& target, int position, float value)
    {
        // The value has to be in the generator before the roll is told, since the notification
        // carries the id and no value. Tests that change several parameters write the others
        // directly and use this for the last one, so the roll sees them together.
        generator.params[position + 1].value = value;
        target.UpdateViewFromModel(position + 1);
    }
    /** The normalised value of a pitch parameter of 129 items for index h. */
    static float Pitch(int h) { return (static_cast<float>(h) + 0.5f) / 129.0f; }

    VoiceTitleLayout layout;
    RecordingGenerator generator;
    std::vector<std::pair<std::string, int>> declared;
    // Declared after the generator so that it is destroyed first, as the roll is built with a
    // pointer to the generator.
    std::unique_ptr<F> roll;

private:
    std::uint32_t mSteps;
    std::uint32_t mVoices;
};

TEST(FloatRollLayout, TitlesOfTheFullSizeSequencer)
{
    const VoiceTitleLayout layout(64, 6);
    const std::vector<std::string> titles = layout.Titles();
    // Three playback titles, 64 × 6 × 3 = 1152 voice titles and 64 step states make 1219. The
    // track length and the on/off title follow at 1219 and 1220, for 1221 in all.
    ASSERT_EQ(titles.size(), 1221u);
    EXPECT_EQ(layout.trackLength, 1219);
    EXPECT_EQ(layout.onOff, 1220);
    EXPECT_EQ(titles[3], "Pitch_S0_I0");
    EXPECT_EQ(titles[static_cast<std::size_t>(layout.Length(1, 2))], "Length_S1_I2");
    EXPECT_EQ(titles[static_cast<std::size_t>(layout.Velocity(63, 5))], "Velocity_S63_I5");
    EXPECT_EQ(titles[static_cast<std::size_t>(layout.StepState(7))], "StepState_S7");
    EXPECT_EQ(titles[1219], "TrackLength");
    EXPECT_EQ(layout.StepOf(layout.Velocity(9, 4)), 9);
    EXPECT_EQ(layout.StepOf(layout.StepState(9)), 9);
    // Position 1 is one of the three leading titles, which belong to no step, so the answer is -1.
    EXPECT_EQ(layout.StepOf(1), -1);
}

TEST(FloatRollBuild, MandatoryTitles)
{
    // Position 3 is the first voice title, Pitch_S0_I0, right after the three playback titles.
    // Leaving out this single pitch is enough to make construction throw.
    VoiceFixture fixture(4, 2, {3});
    // Just the start of each message is compared. The first 140 characters end at the comma after
    // Length_S_x_Ix, so the wording after that is not checked here.
    EXPECT_EQ(Corvane::Test::MessageOf([&] { fixture.MakeRoll(); }).substr(0, 140),
              std::string("Zerod Roll : unable to find mandatory parameter : IsRunning, PositionPointerCurrentStep, "
                          "PositionPointerInStep, Pitch_S_x_Ix, Length_S_x_Ix, and Velocity_S_x_Ix")
                  .substr(0, 140));
    EXPECT_EQ(Corvane::Test::MessageOf([&] { V("V", &fixture.generator, fixture.Info(), 4, 2, false); }).substr(0, 60),
              std::string("Velocity Roll : unable to find mandatory parameter : IsRunning").substr(0, 60));
}

TEST(FloatRoll, NotesBecomeVoicesFromTheBottomRow)
{
    VoiceFixture fixture(64, 6);
    F& roll = fixture.MakeRoll();
    // Writes straight into the roll's grids, so nothing reaches the voices until WriteParameters
    // runs.
    const auto note = [&](int row, int step, float length, float velocity) {
        roll.Notes().At(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(step)) = length;
        roll.Param2().At(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(step)) = velocity;
    };
    // Row r stands for note 127 - r, so these rows are notes 117, 87 and 37. Voices are filled
    // from the lowest note up, which gives voice 0 row 90, voice 1 row 40 and voice 2 row 10, the
    // reverse of the order here.
    note(10, 5, 1.0f, 0.9f);
    note(40, 5, 1.5f, 0.5f);
    note(90, 5, 64.0f, 0.25f);
    roll.WriteParameters();
    const VoiceTitleLayout& l = fixture.layout;
    // A pitch is stored as note / 128, which leaves 128 / 128 = 1.0 free to mean no note.
    EXPECT_FLOAT_EQ(fixture.Value(l.Pitch(5, 0)), 37.0f / 128.0f);
    EXPECT_FLOAT_EQ(fixture.Value(l.Pitch(5, 1)), 87.0f / 128.0f);
    EXPECT_FLOAT_EQ(fixture.Value(l.Pitch(5, 2)), 117.0f / 128.0f);
    // Lengths count in half steps, from index 0 for half a step: a length L has index 2L - 1 out
    // of 127. So 64 steps give 127 / 127, 1.5 steps give 2 / 127 and 1 step gives 1 / 127.
    EXPECT_FLOAT_EQ(fixture.Value(l.Length(5, 0)), 1.0f);
    EXPECT_FLOAT_EQ(fixture.Value(l.Length(5, 1)), 2.0f / 127.0f);
    EXPECT_FLOAT_EQ(fixture.Value(l.Length(5, 2)), 1.0f / 127.0f);
    EXPECT_FLOAT_EQ(fixture.Value(l.Velocity(5, 0)), 0.25f);
    // Three notes fill three of the six voices; the rest get the no-note pitch so that they hold
    // no stale note.
    for (int voice = 3; voice < 6; ++voice)
        EXPECT_EQ(fixture.Value(l.Pitch(5, voice)), 1.0f);
    EXPECT_EQ(fixture.Value(l.StepState(5)), 1.0f);
    EXPECT_EQ(fixture.Value(l.StepState(4)), 0.0f);
    for (const auto& write : fixture.generator.values)
        EXPECT_FALSE(write.notify);

    // The grids have not changed since the first write, so a second pass must find the voices
    // already equal. One write is tolerated.
    fixture.generator.values.clear();
    roll.WriteParameters();
    EXPECT_TRUE(fixture.generator.values.size() <= 1u) << "unchanged voices are not written again";
}

TEST(FloatRoll, VoicesRebuildTheStepOnlyWhileItPlays)
{
    VoiceFixture fixture(8, 2);
    F& roll = fixture.MakeRoll();
    const VoiceTitleLayout& l = fixture.layout;
    // Length and velocity are changed without telling the roll; the pitch update that follows
    // makes it read the step. The value 3.5 / 128 is the middle of length index 3, which is (3 +
    // 1) / 2 = 2 steps.
    fixture.generator.params[l.Length(3, 0) + 1].value = 3.5f / 128.0f;
    fixture.generator.params[l.Velocity(3, 0) + 1].value = 0.6f;
    fixture.Set(roll, l.Pitch(3, 0), VoiceFixture::Pitch(20));
    // Pitch 20 belongs to row 127 - 20 = 107. The voice is complete by now, but its step state is
    // still 0.
    EXPECT_EQ(roll.GetNotes().At(107, 3), 0.0f) << "step state 0 shows nothing";
    fixture.Set(roll, l.StepState(3), 1.0f);
    EXPECT_EQ(roll.GetNotes().At(107, 3), 2.0f);
    EXPECT_FLOAT_EQ(roll.GetParam2().At(107, 3), 0.6f);
    EXPECT_FLOAT_EQ(roll.GetParam1().At(107, 3), 20.0f / 128.0f);

    // The note is made the primary one first, to show that a rebuild which removes a note also
    // drops the reference to its cell.
    roll.SetPrimary({107, 3});
    fixture.Set(roll, l.Pitch(3, 0), 1.0f);
    EXPECT_EQ(roll.GetNotes().At(107, 3), 0.0f);
    EXPECT_FALSE(roll.GetPrimary().IsSet()) << "the edited note went away";
}

TEST(FloatRoll, AnUnboundVoiceTitleIsNeverWritten)
{
    // Computed from a separate layout because the fixture needs the position in its constructor.
    // Both must have the same steps and voices, or the number would name a different title.
    const int skipped = VoiceTitleLayout(4, 4).Length(3, 2);
    VoiceFixture fixture(4, 4, {skipped});
    F& roll = fixture.MakeRoll();
    // Rows 30, 20 and 10 become voices 0, 1 and 2 from the bottom up, so the missing length
    // belongs to the note in row 10. Its pitch, 127 - 10 = 117, is still expected in the voice.
    for (const int row : {10, 20, 30})
        roll.Notes().At(static_cast<std::uint32_t>(row), 3) = 1.0f;
    roll.WriteParameters();
    for (const auto& write : fixture.generator.values)
    {
        EXPECT_NE(write.paramId, 1) << "IsRunning";
        EXPECT_NE(write.paramId, skipped + 1);
    }
    EXPECT_FLOAT_EQ(fixture.Value(fixture.layout.Pitch(3, 2)), 117.0f / 128.0f) << "the voice's other titles are";
}

TEST(FloatRoll, ClickReportsTheVoiceAndFollowsSetEditedNote)
{
    VoiceFixture fixture(64, 6);
    F& roll = fixture.MakeRoll();
    // Row 100 is the lower note, 27, and so voice 0; row 90 is note 37 and voice 1. The click at y
    // 906 falls in row 90, hence the expected report (5,1).
    roll.Notes().At(90, 5) = 1.0f;
    roll.Notes().At(100, 5) = 1.0f;
    SignalLog log(roll);
    log.WatchVoices();
    const juce::Point<float> at{55.0f, 906.0f};
    roll.mouseMove(MouseOn(roll, at.x, at.y, at.x, at.y, 0));
    // Discards whatever the mouse move reported, so the next check sees the signals of the click
    // alone.
    log.Take();
    roll.mouseDown(MouseOn(roll, at.x, at.y, at.x, at.y));
    roll.mouseUp(MouseOn(roll, at.x, at.y, at.x, at.y));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CurentNoteChanged(-1,-1)", "CurentNoteChanged(5,1)"}));

    // The slot names a step and a voice, not a row. The voice's pitch parameter has to hold 27 for
    // the selection to land in row 127 - 27 = 100.
    fixture.generator.params[fixture.layout.Pitch(5, 0) + 1].value = VoiceFixture::Pitch(27);
    CallSlot(roll, "SetEditedNote", 5, 0);
    EXPECT_EQ(roll.GetPrimary(), (Cell{100, 5}));
    EXPECT_EQ(roll.GetEditSelected(), (Cell{100, 5}));
    EXPECT_EQ(roll.GetCurrentLength(), 1.0f);
    // A step and voice of -1 clear the selection, and the current length falls back to 0.
    CallSlot(roll, "SetEditedNote", -1, -1);
    EXPECT_FALSE(roll.GetPrimary().IsSet());
    EXPECT_FALSE(roll.GetEditSelected().IsSet());
    EXPECT_EQ(roll.GetCurrentLength(), 0.0f);
}

/** A slider that records the events it gets and keeps the fader style
    attributes the velocity roll sets. */
class RecordingSlider : public DeclarativeUI::ISlider
{
public:
    RecordingSlider(const std::string& name, RecordingGenerator& generator, int paramId)
        : ISlider(name, DeclarativeUI::ISliderAttribute{}, &generator, {paramId})
    {
    }
    const AttributesDescription& GetAttributesDescription() const override
    {
        // One description serves all instances, so the setters capture no slider. They get the
        // holder as an argument and cast it; the reference cast throws if the holder is of another
        // type.
        static const AttributesDescription description = [] {
            AttributesDescription d;
            d.name = "recording-slider";
            const auto self = [](AttributesHolder& h) -> RecordingSlider& { return dynamic_cast<RecordingSlider&>(h); };
            AttributeDescriptor colour;
            colour.type = AttributeType::kColour;
            colour.setter = [self](AttributesHolder& h, const AttributeValue& v) { self(h).faderColour = v.ToColour(); };
            d.Add("fader-color", colour);
            colour.setter = [self](AttributesHolder& h, const AttributeValue& v) { self(h).borderColour = v.ToColour(); };
            d.Add("fader-border-color", colour);
            AttributeDescriptor thickness;
            thickness.type = AttributeType::kDouble;
            thickness.setter = [self](AttributesHolder& h, const AttributeValue& v) {
                self(h).borderThickness = v.ToFloat();
            };
            d.Add("fader-border-thickness", thickness);
            return d;
        }();
        return description;
    }
    // The event is recorded before the base class handles it, so the log keeps the order of
    // arrival even when the handling sends events to other sliders.
    void mouseDown(const juce::MouseEvent& e) override { Record("down", e), ISlider::mouseDown(e); }
    void mouseDrag(const juce::MouseEvent& e) override { Record("drag", e), ISlider::mouseDrag(e); }
    void mouseUp(const juce::MouseEvent& e) override { Record("up", e), ISlider::mouseUp(e); }

    void Record(const char* kind, const juce::MouseEvent& e)
    {
        char text[64];
        // The %g format drops trailing zeros, giving "50" and "74.5". The expected strings in the
        // group drag test depend on that.
        std::snprintf(text, sizeof text, "%s %g,%g from %g,%g", kind, static_cast<double>(e.position.x),
                      static_cast<double>(e.position.y), static_cast<double>(e.mouseDownPosition.x),
                      static_cast<double>(e.mouseDownPosition.y));
        events.emplace_back(text);
    }

    juce::Colour faderColour;
    juce::Colour borderColour;
    float borderThickness = 0.0f;
    std::vector<std::string> events;
};

/** A 640 × 100 velocity roll of 64 steps and one voice with its sliders
    (10 × 100 at x = step × 10). */
class VelocityRollTest : public ::testing::Test
{
protected:
    VelocityRollTest() : fixture(64, 1)
    {
        roll = std::make_unique<V>("Vel", &fixture.generator, fixture.Info(), 64, 1, false);
        roll->setBounds(0, 0, 640, 100);
        for (int step = 0; step < 64; ++step)
        {
            // The names follow the pattern of the velocity titles, with step and voice, and each
            // slider is bound to the velocity parameter of its step.
            auto* slider = new RecordingSlider("Vel_Slider_S" + std::to_string(step) + "_I0", fixture.generator,
                                               fixture.layout.Velocity(step, 0) + 1);
            sliders.push_back(slider);
            slider->setBounds(step * 10, 0, 10, 100);
            roll->addAndMakeVisible(*slider);
            roll->AddNamedChild(slider);
        }
        // Called after the loop, when all 64 sliders are children of the roll.
        roll->UpdateAfterChildrenLoading();
    }
    void Play(int step, int lengthIndex, float velocity)
    {
        // Length, velocity and step state are written silently and the pitch goes last through
        // Set, so the roll meets a complete voice in one update instead of passing through
        // half-set states.
        const VoiceTitleLayout& l = fixture.layout;
        fixture.generator.params[l.Length(step, 0) + 1].value = (static_cast<float>(lengthIndex) + 0.5f) / 128.0f;
        fixture.generator.params[l.Velocity(step, 0) + 1].value = velocity;
        fixture.generator.params[l.StepState(step) + 1].value = 1.0f;
        fixture.Set(*roll, l.Pitch(step, 0), VoiceFixture::Pitch(60));
    }

    VoiceFixture fixture;
    // Destroyed before the fixture, whose generator it was given by pointer.
    std::unique_ptr<V> roll;
    std::vector<RecordingSlider*> sliders;
};

TEST_F(VelocityRollTest, SlidersFollowTheirVoices)
{
    Play(4, 3, 1.0f);
    EXPECT_TRUE(sliders[4]->isVisible());
    // Length index 3 is two steps of 10 pixels, starting at step 4 × 10 = 40.
    EXPECT_EQ(sliders[4]->getBounds(), juce::Rectangle<int>(40, 0, 20, 100)) << "two steps wide";
    EXPECT_EQ(sliders[4]->faderColour, F::VelocityColour(roll->settings.steps, 1.0f));
    fixture.Set(*roll, fixture.layout.Pitch(4, 0), 1.0f);
    EXPECT_FALSE(sliders[4]->isVisible()) << "the no-note pitch hides it";
    // Shows the slider again first, so that the next check proves the step state hides it by
    // itself.
    Play(4, 3, 0.5f);
    fixture.Set(*roll, fixture.layout.StepState(4), 0.0f);
    EXPECT_FALSE(sliders[4]->isVisible());

    const juce::Colour base(0xFFCC3333u);
    // The base colour has a saturation of (204 - 51) / 204 = 0.75, so velocity 0 should give about
    // 0.3 and velocity 1 the full 0.75. The tolerance absorbs the rounding to 8-bit channels.
    EXPECT_NEAR(F::VelocityColour(base, 0.0f).getSaturation(), 0.4f * base.getSaturation(), 0.01f);
    EXPECT_NEAR(F::VelocityColour(base, 1.0f).getSaturation(), base.getSaturation(), 0.01f);
}

TEST_F(VelocityRollTest, AClickOutlinesOnlyThatSlider)
{
    SignalLog log(*roll);
    log.WatchVoices();
    // The log is already watching here, and the first Take below holds just the two reports of the
    // click, so selecting through the slot reports nothing.
    CallSlot(*roll, "SetEditedNote", 2, 0);
    EXPECT_EQ(sliders[2]->borderThickness, 2.0f);
    roll->onSmartComponentClicked(sliders[7], MouseOn(*sliders[7], 5.0f, 5.0f, 5.0f, 5.0f));
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CurentNoteChanged(-1,-1)", "CurentNoteChanged(7,0)"}));
    EXPECT_EQ(sliders[2]->borderThickness, 0.0f);
    EXPECT_EQ(sliders[7]->borderThickness, 2.0f);
    EXPECT_EQ(sliders[7]->borderColour, roll->settings.editedNote);
    roll->onSmartComponentClicked(sliders[7], MouseOn(*sliders[7], 5.0f, 5.0f, 5.0f, 5.0f));
    EXPECT_TRUE(log.Take().empty()) << "a selected slider stays as it is";
    // A click on the roll itself, not on a slider, must neither report nor change the selection.
    roll->onSmartComponentClicked(roll.get(), MouseOn(*roll, 5.0f, 5.0f, 5.0f, 5.0f));
    EXPECT_TRUE(log.Take().empty());

    CallSlot(*roll, "SetEditedNote", -1, -1);
    EXPECT_EQ(sliders[7]->borderThickness, 0.0f);
    EXPECT_TRUE(roll->GetSelectedSliders().empty());
}

TEST_F(VelocityRollTest, EditSlotsKeepTheGridsLocal)
{
    // The edit slots act on the selected cell, so one has to be chosen first. A normalised length
    // of 0.5 over 64 steps then gives 32.
    roll->SetEditSelected({100, 3});
    CallSlot(*roll, "CurrentEditedLengthChanged", 0, 0.5f);
    CallSlot(*roll, "CurrentEditedParam2Changed", 0, 0.5f);
    EXPECT_EQ(roll->GetNotes().At(100, 3), 32.0f);
    EXPECT_TRUE(fixture.generator.data.empty()) << "no block reaches a voice parameter";
    EXPECT_TRUE(fixture.generator.values.empty());
}

TEST_F(VelocityRollTest, ADragOnOneSelectedSliderDragsTheOthers)
{
    // Different velocities give the two followers different handle positions, so the test can tell
    // a shared offset from a copied position.
    fixture.generator.params[fixture.layout.Velocity(1, 0) + 1].value = 0.5f;
    fixture.generator.params[fixture.layout.Velocity(2, 0) + 1].value = 0.25f;
    // Each call adds to the selection, so all three sliders are selected when the drag starts.
    for (const int step : {1, 2, 3})
        CallSlot(*roll, "SetEditedNote", step, 0);
    RecordingSlider& x = *sliders[3];
    x.mouseDown(MouseOn(x, 5.0f, 50.0f, 5.0f, 50.0f));
    x.mouseDrag(MouseOn(x, 5.0f, 40.0f, 5.0f, 50.0f));
    x.mouseUp(MouseOn(x, 5.0f, 40.0f, 5.0f, 50.0f));
    // Value rectangles of 2 px: y = 98 × (1 − v), centred one pixel lower.
    EXPECT_EQ(sliders[1]->events, (std::vector<std::string>{"down 5,50 from 5,50", "drag 5,40 from 5,50",
                                                             "up 5,40 from 5,50"}));
    // Velocity 0.25 puts the handle at 98 × 0.75 + 1 = 74.5. The drag moves up by 10, so this
    // slider sees 64.5 while the one at velocity 0.5 goes from 50 to 40.
    EXPECT_EQ(sliders[2]->events, (std::vector<std::string>{"down 5,74.5 from 5,74.5", "drag 5,64.5 from 5,74.5",
                                                             "up 5,64.5 from 5,74.5"}));
    EXPECT_EQ(x.events.size(), 3u) << "the dragged slider gets only its own events";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
