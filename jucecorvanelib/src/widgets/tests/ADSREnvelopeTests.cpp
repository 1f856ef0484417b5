// The envelope editor: built by the UI builder from GUI files (errors and
// settings), its layout from parameter values, the writes its gestures make,
// its software drawing painted into images, and what its OpenGL frames read
// (samples, uniforms, the animation clock) without OpenGL.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/DeclarativeUI/Signals/SignalConnector.h"
#include "jucecorvanelib/src/widgets/tests/AdsrTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using E = ADSREnvelope;
using DeclarativeUI::SignalConnector;
using DeclarativeUI::SignalSlotEntry;

// The four titles an envelope cannot be built without. Throughout these tests the parameter id of
// a title is the title plus 1.
const std::vector<int> kRequired{E::kAttack, E::kDecay, E::kSustain, E::kRelease};

// Takes the first list by value, so kRequired stays unchanged and calls can be nested.
std::vector<int> With(std::vector<int> titles, const std::vector<int>& more)
{
    titles.insert(titles.end(), more.begin(), more.end());
    return titles;
}

// The size of 400 by 200 and the point size of 20 are fixed here, and the expected widths in the
// build tests rest on them. The extra attributes are inserted as written, so they must be valid
// XML.
std::string Element(const std::string& attributes, const std::vector<int>& titles)
{
    return "<adsrenvelope title=\"E\" x=\"0\" y=\"0\" w=\"400\" h=\"200\" point-size=\"20\" " + attributes + ">" +
           ParamChildren(titles) + "</adsrenvelope>";
}

// Each case breaks one rule in an otherwise complete element, so the message can be compared
// whole. Finding no component named E shows that a failed build leaves no envelope behind.
TEST(AdsrEnvelopeBuild, ConfigurationErrorsNameTheirCause)
{
    struct Case
    {
        const char* attributes;
        std::vector<int> titles;
        const char* message;
    };
    // The first case leaves out the sustain title. In the fourth, the phase parameter is bound but
    // given no items, so it is not discrete.
    const Case cases[] = {
        {"", {E::kAttack, E::kDecay, E::kRelease}, "E: Missing required parameter ."},
        {"feedback-type=\"scanner\"", kRequired, "[ADSR] Unknown feedback type scanner"},
        {"", With(kRequired, {E::kFeedbackValue, E::kFeedbackPhasePosition}),
         "(E) can't use both feedback_value and feedback_phase_position"},
        {"", With(kRequired, {E::kFeedbackCurrentPhase}), "[ADSR] Feedback Current Phase must be discrete"},
        // A plain decimal that is the whole text, in its range: never its leading number.
        {"widgets-scale=\"12abc\"", kRequired,
         "attribute widgets-scale of adsrenvelope is not a number from 0.01 to 100: \"12abc\""},
        {"widgets-scale=\"nan\"", kRequired,
         "attribute widgets-scale of adsrenvelope is not a number from 0.01 to 100: \"nan\""},
        {"widgets-scale=\"-3\"", kRequired,
         "attribute widgets-scale of adsrenvelope is not a number from 0.01 to 100: \"-3\""},
    };
    for (const Case& c : cases)
    {
        BuilderFixture fixture;
        EXPECT_FALSE(fixture.Build(Element(c.attributes, c.titles))) << c.message;
        EXPECT_EQ(fixture.Message(), c.message);
        EXPECT_EQ(fixture.Find<E>("E"), nullptr);
    }
}

TEST(AdsrEnvelopeBuild, TheBuilderMakesTheEnvelopeWithItsSettings)
{
    BuilderFixture fixture;
    // The five items make the phase parameter discrete; without them the build would be refused.
    fixture.generator.params[E::kFeedbackCurrentPhase + 1].items = {"off", "a", "d", "s", "r"};
    // The constant is set before the build because the index attribute is an expression using it:
    // N + 1 = 3.
    fixture.Context().GetDoubleConstants()["N"] = 2.0;
    ASSERT_TRUE(fixture.Build(Element("feedback-type=\"vertical-bar\" horizontal-grid=\"0\" vertical-grid=\"4\" "
                                      "index=\"N + 1\" sustain-style=\"line\" sustain-size=\"0.5\" "
                                      "allow-curve-edition=\"1\" pt-color=\"FF112233\" using-rates=\"1\"",
                                      With(kRequired, {E::kFeedbackCurrentPhase, E::kDecCurve}))))
        << fixture.builder->GetLastError();
    E* envelope = fixture.Find<E>("E");
    ASSERT_NE(envelope, nullptr);
    EXPECT_TRUE(envelope->IsOpenGLRendered());
    EXPECT_EQ(envelope->GetFeedbackType(), E::kVerticalBar);
    EXPECT_EQ(envelope->GetHorizontalGrid(), 1u) << "0 is refused";
    EXPECT_EQ(envelope->GetVerticalGrid(), 4u);
    EXPECT_EQ(envelope->GetIndex(), 3);
    EXPECT_EQ(envelope->sustainStyle, E::kSustainLine);
    // The plateau takes half of a third of the width: 400 × 0.5 / 3, about 66.7 pixels.
    EXPECT_FLOAT_EQ(envelope->GetPlateauWidth(), 400.0f * 0.5f / 3.0f);
    EXPECT_TRUE(envelope->usingRates);
    EXPECT_EQ(envelope->GetStatus(), 3);
    EXPECT_EQ(envelope->GetPoint(2).look.pointColour, juce::Colour(0xFF112233u));
    // Only the decay curve is bound, so handle 0 is absent although curve editing is allowed.
    EXPECT_EQ(envelope->GetHandle(0), nullptr);
    ASSERT_NE(envelope->GetHandle(1), nullptr) << "only bound curves get a handle";
    EXPECT_EQ(envelope->GetHandle(1)->colour, juce::Colour(0xFF112233u)) << "handles take the point colour";
    EXPECT_EQ(envelope->GetHandle(1)->getName(), "E Segments 1");
    EXPECT_EQ(envelope->GetPoint(3).getWidth(), 20);
}

// The tests set parameter values first and make the envelope afterwards, so its first layout
// already uses them.
class AdsrEnvelopeTest : public ::testing::Test, public EnvelopeFixture
{
};

// Without a delay three times share the width, so a full attack reaches 400 / 3 = 133. A bound
// delay makes it four and the same attack reaches 400 / 4 = 100, even though the delay itself is
// 0.
TEST_F(AdsrEnvelopeTest, TimesShareTheWidthLeftByThePlateau)
{
    SetValue(E::kAttack, 1.0f);
    SetValue(E::kSustain, 0.5f);
    E& plain = Make(kRequired);
    EXPECT_EQ(plain.GetPoint(2).getBounds().getCentreX(), 133);
    // A level v puts the centre of a point at 200 - v × 190: level 0.5 gives 105 and a full level
    // gives 10. The added 10 is half the point size and turns a top edge into a centre.
    EXPECT_EQ(plain.GetPoint(3).getY() + 10, 105) << "sustain 0.5 of 200 − 10";
    EXPECT_EQ(plain.GetPoint(2).getY() + 10, 10) << "an unbound peak sits at the top";
    EXPECT_FALSE(plain.GetPoint(1).isVisible());

    E& delayed = Make(With(kRequired, {E::kDelay}));
    EXPECT_EQ(delayed.GetPoint(2).getX() + 10, 100);
    EXPECT_TRUE(delayed.GetPoint(1).isVisible());
}

// The envelope is built directly and told of a change while it still has no bounds. Its points may
// then lie at most one point size from the left edge, and the later layout must place them as if
// the early change had not happened.
TEST_F(AdsrEnvelopeTest, AChangeBeforeTheFirstLayoutKeepsThePointsInReach)
{
    // Titles not computed yet must not throw the later points out of range.
    SetValue(E::kAttack, 1.0f);
    const std::vector<std::string> names{"attack", "decay", "sustain", "release"};
    // The ids are paired with the names by position, and each is the title plus 1, so the
    // generator values set above apply.
    E envelope("E", &generator, DeclarativeUI::ParamListInfo(names, {1, 2, 3, 4}), false);
    envelope.pointSize = 20.0f;
    envelope.UpdateViewFromModel(E::kAttack + 1);
    for (int k = 1; k < 5; ++k)
        EXPECT_LE(std::abs(envelope.GetPoint(k).getX()), 20) << "point " << k;

    panel.addAndMakeVisible(envelope);
    envelope.setBounds(0, 0, 400, 200);
    EXPECT_EQ(envelope.GetPoint(2).getBounds().getCentreX(), 133) << "the layout places it as usual";
    // The envelope is local to this test while the panel belongs to the fixture, so it is taken
    // out before it goes.
    panel.removeChildComponent(&envelope);
}

// A start level alone does not make a start point; a delay must be bound too. The two levels
// differ, 1.0 and 0.5, so point 0 sharing the height of point 4 shows that it follows the release
// level. With the delay bound, it rises to the top at its own level.
TEST_F(AdsrEnvelopeTest, AStartLevelWithoutDelayLeavesPointZeroHiddenOnTheReleaseLevel)
{
    SetValue(E::kAmplitudeStart, 1.0f);
    SetValue(E::kReleaseLevel, 0.5f);
    E& envelope = Make(With(kRequired, {E::kAmplitudeStart, E::kReleaseLevel}));
    EXPECT_FALSE(envelope.HasStartPoint());
    EXPECT_FALSE(envelope.GetPoint(0).isVisible());
    EXPECT_EQ(envelope.GetPoint(0).getY(), envelope.GetPoint(4).getY());

    E& withDelay = Make(With(kRequired, {E::kAmplitudeStart, E::kReleaseLevel, E::kDelay}));
    EXPECT_TRUE(withDelay.HasStartPoint());
    EXPECT_TRUE(withDelay.GetPoint(0).isVisible());
    EXPECT_EQ(withDelay.GetPoint(0).getY() + 10, 10);
}

// Nothing is laid out here, so the states checked come from the constructor alone. Point 4 is the
// counter-check that the later points are not hidden as well.
TEST_F(AdsrEnvelopeTest, ConstructionDisablesPointZeroWithoutAStartPoint)
{
    const std::vector<std::string> names{"attack", "decay", "sustain", "release", "amplitudeStart"};
    E envelope("E", &generator, DeclarativeUI::ParamListInfo(names, {1, 2, 3, 4, 15}), false);
    EXPECT_FALSE(envelope.GetPoint(0).isVisible());
    EXPECT_FALSE(envelope.GetPoint(0).isEnabled());
    EXPECT_TRUE(envelope.GetPoint(4).isVisible());
}

// Both envelopes receive the same call with 0 and 2. It changes the one with index 1, so the
// slot's first argument counts envelopes from zero while the index counts from one. The second
// argument is the new status.
TEST_F(AdsrEnvelopeTest, StatusSlotReachesOnlyTheEnvelopeOfItsIndex)
{
    E& first = Make(kRequired, [](E& e) { e.SetIndex(1); }, 400, 200, "first");
    E& second = Make(kRequired, [](E& e) { e.SetIndex(2); }, 400, 200, "second");
    for (E* envelope : {&first, &second})
    {
        SignalSlotEntry entry;
        ASSERT_TRUE(envelope->GetSlot("adsrenvelope_status", entry));
        SignalConnector::SlotFunction<void(int, int)>(entry)(0, 2);
    }
    EXPECT_EQ(first.GetStatus(), 2);
    EXPECT_EQ(second.GetStatus(), 3);
    EXPECT_FALSE(first.GetPoint(2).isVisible()) << "points only in the editable status";
    EXPECT_TRUE(second.GetPoint(2).isVisible());
}

// No curve is bound, so no handle exists and the slot has nothing to colour. It must accept the
// call without creating handles. The dot colour slot then shows that the points can still be
// recoloured.
TEST_F(AdsrEnvelopeTest, SegmentColourWithoutHandlesChangesNothing)
{
    E& envelope = Make(kRequired);
    SignalSlotEntry entry;
    ASSERT_TRUE(envelope.GetSlot("SetSegmentPointColor", entry));
    EXPECT_NO_THROW(SignalConnector::SlotFunction<void(const std::string&)>(entry)("FF00FF00"));
    for (int i = 0; i < E::kHandleCount; ++i)
        EXPECT_EQ(envelope.GetHandle(i), nullptr);

    ASSERT_TRUE(envelope.GetSlot("SetPointInnerDotColor", entry));
    SignalConnector::SlotFunction<void(const std::string&)>(entry)("FF00FF00");
    EXPECT_EQ(envelope.GetPoint(3).look.dotColour, juce::Colour(0xFF00FF00u));
}

// The ratio is the right edge of the last point divided by the width, and it is 0 in status 1.
// Entering status 1 must send nothing, and returning to status 3 must send the ratio exactly once.
TEST_F(AdsrEnvelopeTest, ReferenceRatioAndLastPointFollowTheStatus)
{
    SetValue(E::kRelease, 1.0f);
    E& envelope = Make(kRequired);
    std::vector<double> sent;
    envelope.GetLastPointSignal().connect([&sent](double value) { sent.push_back(value); });
    const DraggablePoint& last = envelope.GetPoint(4);
    const float expected = static_cast<float>(last.getX() + last.getWidth()) / 400.0f;
    EXPECT_FLOAT_EQ(envelope.GetReferenceRatio(), expected);
    envelope.SetStatus(1);
    EXPECT_EQ(envelope.GetReferenceRatio(), 0.0f);
    EXPECT_TRUE(sent.empty());
    envelope.SetStatus(3);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0], expected, 1e-6);
}

// Points that are not in use are left out of the numbering. With delay and start level bound,
// point 2 is number 2 and the value written is 2 / 4 = 0.5. With neither, it is number 1 and the
// value is 1 / 3.
TEST_F(AdsrEnvelopeTest, PressingAPointWritesItsNumberWithoutNotification)
{
    struct Case
    {
        std::vector<int> extra;
        float expected;
    };
    for (const Case& c : {Case{{E::kDelay, E::kAmplitudeStart}, 0.5f}, Case{{}, 1.0f / 3.0f}})
    {
        E& envelope = Make(With(kRequired, With(c.extra, {E::kEditedPoint})));
        std::vector<int> numbers;
        SignalSlotEntry entry;
        ASSERT_TRUE(envelope.GetSignal(DeclarativeUI::IViewControlled::kDiscreteValueChangedSignal, entry));
        // The slot entry holds the signal as a boost any, so the cast must name its exact type;
        // another type would throw.
        boost::any_cast<boost::signals2::signal<void(int)>*>(entry.holder)->connect([&](int n) {
            numbers.push_back(n);
        });
        // Drops the writes made so far, so that only those of the press are counted.
        TakeWrites();
        DraggablePoint& point = envelope.GetPoint(2);
        point.mouseDown(EventOn(point, 10, 10, juce::ModifierKeys::leftButtonModifier));
        const std::vector<ValueWrite> writes = TakeWrites();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].paramId, E::kEditedPoint + 1);
        EXPECT_NEAR(writes[0].value, c.expected, 1e-6f);
        // The point number is written without notification, unlike the values a drag sets.
        EXPECT_FALSE(writes[0].notify);
        EXPECT_EQ(numbers, std::vector<int>{c.expected == 0.5f ? 2 : 1});
    }
}

// The drag goes to x = 1000, far outside the 400 pixels of the envelope, so the release must stop
// at its limit. When the parameters are rates the scale is inverted: the longest release is rate 0
// instead of time 1.
TEST_F(AdsrEnvelopeTest, DraggingTheLastPointRightSetsTheLongestRelease)
{
    for (const bool rates : {false, true})
    {
        E& envelope = Make(kRequired, [rates](E& e) { e.usingRates = rates; });
        DraggablePoint& point = envelope.GetPoint(4);
        point.mouseDown(EventOn(point, 10, 10, juce::ModifierKeys::leftButtonModifier));
        TakeWrites();
        point.mouseDrag(DeclarativeUI::MakeMouseEvent({1000, 10, &point, 10, 10, juce::ModifierKeys::leftButtonModifier}));
        const std::vector<ValueWrite> writes = TakeWrites();
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(writes[0].paramId, E::kRelease + 1);
        EXPECT_FLOAT_EQ(writes[0].value, rates ? 0.0f : 1.0f);
        EXPECT_TRUE(writes[0].notify);
        EXPECT_EQ(envelope.GetDragIndex(), 4);
    }
}

// A press must open one edit for each parameter the point can move, and the release of the button
// must close it, however many drag events come in between. The peak is not bound here, so point 2
// edits only the attack, and with shift the decay as well.
TEST_F(AdsrEnvelopeTest, APointsDragIsOneEditOfEachParameterItMoves)
{
    struct Case
    {
        int point;
        bool shift;
        std::vector<std::string> edits;
    };
    const auto id = [](int title) { return std::to_string(title + 1); };
    const Case cases[] = {
        {2, false, {"begin " + id(E::kAttack), "end " + id(E::kAttack)}},
        {2, true, {"begin " + id(E::kAttack), "begin " + id(E::kDecay), "end " + id(E::kAttack), "end " + id(E::kDecay)}},
        {3, false, {"begin " + id(E::kDecay), "begin " + id(E::kSustain), "end " + id(E::kDecay), "end " + id(E::kSustain)}},
        {4, false, {"begin " + id(E::kRelease), "end " + id(E::kRelease)}},
    };
    for (const Case& c : cases)
    {
        E& envelope = Make(kRequired, [](E& e) { e.shiftDrag = true; });
        // Making the envelope may record edits of its own, so the list is emptied just before the
        // gesture.
        generator.edits.clear();
        DraggablePoint& point = envelope.GetPoint(c.point);
        const int mods = c.shift ? juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier
                                 : juce::ModifierKeys::leftButtonModifier;
        point.mouseDown(EventOn(point, 4, 4, mods));
        // Three drag events are sent, so an edit opened anew on each of them would show up as
        // extra begin entries.
        for (const int x : {20, 40, 60})
            point.mouseDrag(EventOn(point, static_cast<float>(x), 4, mods));
        point.mouseUp(EventOn(point, 60, 4, mods));
        std::vector<std::string> gestures;
        for (const std::string& edit : generator.edits)
            if (edit.rfind("begin ", 0) == 0 || edit.rfind("end ", 0) == 0)
                gestures.push_back(edit);
        EXPECT_EQ(gestures, c.edits) << "point " << c.point << (c.shift ? " with shift" : "");
    }
}

// With shift, the decay must take up what the attack gives away, so that the next point stays
// where it is. Attack 0.5 puts the centre of point 2 at 66, and the drag from 10 to -10 moves it
// 20 pixels left to 46.
TEST_F(AdsrEnvelopeTest, ShiftDragKeepsTheNextPointWhenEnabled)
{
    for (const bool enabled : {true, false})
    {
        SetValue(E::kAttack, 0.5f);
        SetValue(E::kDecay, 0.5f);
        SetValue(E::kSustain, 0.5f);
        E& envelope = Make(With(kRequired, {E::kPeak}), [enabled](E& e) { e.shiftDrag = enabled; });
        DraggablePoint& point = envelope.GetPoint(2);
        const int nextX = envelope.GetPoint(3).getX();
        point.mouseDown(EventOn(point, 10, 10, juce::ModifierKeys::leftButtonModifier));
        TakeWrites();
        point.mouseDrag(DeclarativeUI::MakeMouseEvent(
            {-10, 10, &point, 10, 10, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier}));
        std::vector<std::pair<int, bool>> order;
        // Ids are turned back into titles, and the notify flag is kept beside each, so both the
        // order of the writes and their notification are checked.
        for (const ValueWrite& w : TakeWrites())
            order.emplace_back(w.paramId - 1, w.notify);
        if (enabled)
        {
            // The decay and attack are written without notification, so the envelope has to place
            // the point itself. Only the peak, written last, notifies.
            EXPECT_EQ(order, (std::vector<std::pair<int, bool>>{{E::kDecay, false}, {E::kAttack, false},
                                                                 {E::kPeak, true}}));
            EXPECT_NEAR(envelope.GetPoint(2).getX() + 10, 66 - 20, 1) << "placed by the envelope";
            EXPECT_EQ(envelope.GetPoint(3).getX(), nextX);
        }
        else
            EXPECT_EQ(order, (std::vector<std::pair<int, bool>>{{E::kAttack, true}, {E::kPeak, true}}));
    }
}

// Here the sustain point moves 10 pixels left and the release must grow by as much. The plateau
// lies between the two points, so its width, 400 × 0.75 / 3 = 100, must be left out when the
// release is worked out.
TEST_F(AdsrEnvelopeTest, ShiftDragOfTheSustainPointKeepsTheReleaseEndWithAPlateau)
{
    SetValue(E::kAttack, 0.5f);
    SetValue(E::kDecay, 0.5f);
    SetValue(E::kRelease, 0.5f);
    E& envelope = Make(kRequired, [](E& e) {
        e.shiftDrag = true;
        e.sustainStyle = E::kSustainLine;
        e.sustainSize = 0.75f;
    });
    DraggablePoint& point = envelope.GetPoint(3);
    const int releaseEnd = envelope.GetPoint(4).getX();
    point.mouseDown(EventOn(point, 10, 10, juce::ModifierKeys::leftButtonModifier));
    point.mouseDrag(DeclarativeUI::MakeMouseEvent(
        {0, 10, &point, 10, 10, juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier}));
    // The release written without notification comes back on the next change.
    envelope.UpdateViewFromModel(E::kRelease + 1);
    // One pixel of tolerance covers the rounding of the positions to whole pixels.
    EXPECT_NEAR(envelope.GetPoint(4).getX(), releaseEnd, 1);
}

// The same drag of 10 pixels upwards is made on two fresh envelopes, once plain and once with the
// command modifier, which is the ctrl key outside macOS. The changes in tension are then compared
// as a ratio, so the test does not depend on the normal speed.
TEST_F(AdsrEnvelopeTest, CtrlDragBendsTheCurveTenTimesMoreSlowly)
{
    RecordingPointer pointer;
    float change[2] = {0.0f, 0.0f};
    for (const bool fine : {false, true})
    {
        // The range of the mapping decides how a tension is written: tension 0 becomes (0 + 0.95)
        // / 1.9 = 0.5, which is also the value set below.
        generator.mappings[E::kDecCurve + 1].SetRange(-0.95f, 0.95f);
        SetValue(E::kDecCurve, 0.5f);
        // With the peak at the top, a sustain of 0.3 makes the decay segment slope, so that
        // bending it has a visible height to work in.
        SetValue(E::kSustain, 0.3f);
        E& envelope = Make(With(kRequired, {E::kDecCurve}), [](E& e) { e.allowCurveEdition = true; });
        BendableSegment* handle = envelope.GetHandle(1);
        ASSERT_NE(handle, nullptr);
        const float before = handle->GetTension();
        const int mods = juce::ModifierKeys::leftButtonModifier | (fine ? juce::ModifierKeys::commandModifier : 0);
        handle->mouseDown(EventOn(*handle, 25, 25, mods));
        TakeWrites();
        handle->mouseDrag(DeclarativeUI::MakeMouseEvent({25, 15, handle, 25, 25, mods}));
        change[fine ? 1 : 0] = handle->GetTension() - before;
        const std::vector<ValueWrite> writes = TakeWrites();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].paramId, E::kDecCurve + 1);
        EXPECT_TRUE(writes[0].notify);
        EXPECT_NEAR(writes[0].value, (handle->GetTension() + 0.95f) / 1.9f, 1e-5f);
    }
    // The plain change is the divisor below, so the test ends here if the drag had no effect.
    ASSERT_NE(change[0], 0.0f);
    EXPECT_NEAR(change[1] / change[0], 0.1f, 0.015f);
}

// Counts the releases of the mouse button that the envelope passes on to its listeners.
class UpCounter : public DeclarativeUI::ISmartComponentListener
{
public:
    UpCounter() : ISmartComponentListener("counter") {}
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override { ++ups; }
    int ups = 0;
};

// The counter is not reset between the two points: it must still be 0 after the start point and
// become 1 after point 3.
TEST_F(AdsrEnvelopeTest, ReleasingPointsOtherThanTheStartTellsTheListeners)
{
    E& envelope = Make(With(kRequired, {E::kDelay, E::kAmplitudeStart}));
    UpCounter counter;
    envelope.AddListener(&counter);
    for (const int index : {0, 3})
    {
        DraggablePoint& point = envelope.GetPoint(index);
        point.mouseDown(EventOn(point, 10, 10, juce::ModifierKeys::leftButtonModifier));
        point.mouseUp(EventOn(point, 10, 10));
        EXPECT_EQ(counter.ups, index == 0 ? 0 : 1) << index;
    }
    // The envelope was given the address of a local counter, so it must forget the counter before
    // this test returns.
    envelope.RemoveListener(&counter);
}

// The same spot, the middle of the sustain point, is tested in each status. The loop ends in
// status 3, so the last check is made in the editable status too: there, clicks between the points
// are still refused.
TEST_F(AdsrEnvelopeTest, OnlyTheEditableStatusTakesClicksOnItsPoints)
{
    E& envelope = Make(kRequired);
    const juce::Point<int> centre = envelope.GetPoint(3).getBounds().getCentre();
    for (const int status : {0, 1, 2, 3})
    {
        envelope.SetStatus(status);
        EXPECT_EQ(envelope.hitTest(centre.x, centre.y), status == 3) << status;
    }
    EXPECT_FALSE(envelope.hitTest(200, 2)) << "between the points";
}

// The sizes are 2 pixels more than a round number: 320 / 16 = 20, so grid lines fall on whole
// pixels at x = 20 × k + 1.
class AdsrDrawingTest : public AdsrEnvelopeTest
{
protected:
    static constexpr int kW = 322;
    static constexpr int kH = 202;
};

TEST_F(AdsrDrawingTest, GridWeightsEveryFourthOfSixteenLines)
{
    SetValue(E::kSustain, 1.0f);
    SetValue(E::kRelease, 1.0f);
    E& sixteen = Make(kRequired, [](E& e) {
        e.gridColour = juce::Colours::white;
        e.SetGrid(16, 1);
    }, kW, kH);
    sixteen.SetStatus(0);
    const juce::Image image = Paint(sixteen, kW, kH);
    EXPECT_EQ(image.getPixelAt(81, 20), juce::Colour(juce::Colours::white));
    EXPECT_NEAR(image.getPixelAt(21, 20).getRed(), 89, 1) << "35 % of the grid colour";
    EXPECT_NEAR(image.getPixelAt(21, 20).getGreen(), 89, 1);

    E& single = Make(kRequired, [](E& e) { e.gridColour = juce::Colours::white; }, kW, kH);
    single.SetStatus(0);
    const juce::Image edges = Paint(single, kW, kH);
    EXPECT_EQ(edges.getPixelAt(321, 20), juce::Colour(juce::Colours::white));
    EXPECT_EQ(edges.getPixelAt(161, 20), juce::Colour(juce::Colours::black));
    EXPECT_EQ(edges.getPixelAt(200, 100), juce::Colour(juce::Colours::black)) << "no horizontal line";
}

// The midpoint between two neighbouring centres lies on the stroke only if the segment is
// straight, so one pixel for each segment is enough. The expected colour is the translucent
// default laid over black.
TEST_F(AdsrDrawingTest, BackgroundStatusStrokesStraightLinesInTheDefaultColourWithoutFill)
{
    for (const int title : kRequired)
        SetValue(title, 0.5f);
    E& envelope = Make(kRequired, {}, kW, kH);
    envelope.SetStatus(0);
    const juce::Image image = Paint(envelope, kW, kH);
    const juce::Colour expected = juce::Colours::black.overlaidWith(juce::Colour(0x4C6551D0u));
    for (int k = 1; k < 4; ++k)
    {
        const juce::Point<int> a = envelope.GetPoint(k).getBounds().getCentre();
        const juce::Point<int> b = envelope.GetPoint(k + 1).getBounds().getCentre();
        const juce::Colour middle = image.getPixelAt((a.x + b.x) / 2, (a.y + b.y) / 2);
        EXPECT_NEAR(middle.getRed(), expected.getRed(), 2) << k;
        EXPECT_NEAR(middle.getBlue(), expected.getBlue(), 2) << k;
    }
    const juce::Point<int> sustain = envelope.GetPoint(3).getBounds().getCentre();
    // A filled envelope would colour the area under the sustain point, so a pixel 5 rows above the
    // bottom edge is read there.
    EXPECT_EQ(image.getPixelAt(sustain.x, kH - 5), juce::Colour(juce::Colours::black)) << "no fill";
}

// Three situations are covered: with only the phase known, the dot sits on the point of that
// phase; with a level as well, it sits where the curve of the phase passes that level; on a flat
// curve no such place exists and a fallback is needed.
TEST_F(AdsrDrawingTest, PhaseDotFollowsThePhaseOrTheLevel)
{
    for (const int title : kRequired)
        SetValue(title, 0.5f);
    generator.params[E::kFeedbackCurrentPhase + 1].items = {"off", "a", "d", "s", "r"};
    // Five items have the indexes 0 to 4, so 0.7 × 4 = 2.8 selects 3 and, further down, 0.5 × 4 =
    // 2 selects 2.
    SetValue(E::kFeedbackCurrentPhase, 0.7f); // index 3: sustain
    E& sustained = Make(With(kRequired, {E::kFeedbackCurrentPhase}), {}, kW, kH);
    const auto dot = sustained.GetPhaseDot();
    ASSERT_TRUE(dot.has_value());
    EXPECT_EQ(dot->toInt(), sustained.GetPoint(3).getBounds().getCentre());

    SetValue(E::kFeedbackCurrentPhase, 0.5f); // index 2: decay
    // Level 0.75 lies between the peak at the top and the sustain at 0.5, so the decay is sure to
    // pass it.
    SetValue(E::kFeedbackValue, 0.75f);
    E& level = Make(With(kRequired, {E::kFeedbackCurrentPhase, E::kFeedbackValue}),
                    [](E& e) { e.fakeDecayReleaseCurve = 3.0f; }, kW, kH);
    const auto reached = level.GetPhaseDot();
    ASSERT_TRUE(reached.has_value());
    const juce::Point<int> peak = level.GetPoint(2).getBounds().getCentre();
    const juce::Point<int> sustain = level.GetPoint(3).getBounds().getCentre();
    EXPECT_FLOAT_EQ(reached->y, kH - level.GetCache(E::kFeedbackValue));
    // The check runs backwards: the x of the dot is turned into a fraction of the decay segment,
    // the exponential curve with strength 3 is worked out there, and its height must match that of
    // the dot. The 4 pixels allow for the curve being followed in steps.
    const float u = (reached->x - static_cast<float>(peak.x)) / static_cast<float>(sustain.x - peak.x);
    const float curveY = static_cast<float>(peak.y) +
                         static_cast<float>(sustain.y - peak.y) * std::expm1(3.0f * u) / std::expm1(3.0f);
    EXPECT_NEAR(curveY, reached->y, 4.0f) << "where the curve passes the level";

    // Peak and sustain are now equal, so the segment has no height and the level 0.75 is never
    // reached. Dividing by that height would give an infinite x; the dot must go to the sustain
    // point instead.
    SetValue(E::kSustain, 1.0f); // a flat decay at the top
    SetValue(E::kPeak, 1.0f);
    E& flat = Make(With(kRequired, {E::kFeedbackCurrentPhase, E::kFeedbackValue, E::kPeak}), {}, kW, kH);
    const auto flatDot = flat.GetPhaseDot();
    ASSERT_TRUE(flatDot.has_value());
    EXPECT_TRUE(std::isfinite(flatDot->x));
    EXPECT_EQ(static_cast<int>(flatDot->x), flat.GetPoint(3).getBounds().getCentreX());
}

// Follows the order a frame depends on: the samples are rebuilt, a snapshot is published, and only
// then do frames begin and read it. One hundred frames must not cause another rebuild, while a
// parameter change must ask for one.
TEST_F(AdsrDrawingTest, OpenGLModeSamplesOnceAndFeedsTheFrames)
{
    for (const int title : kRequired)
        SetValue(title, 0.5f);
    E& envelope = Make(kRequired, [](E& e) { e.SetFeedbackType(E::kVerticalBar); }, kW, kH);
    ASSERT_TRUE(envelope.IsOpenGLRendered());
    juce::Image blank(juce::Image::ARGB, kW, kH, true);
    {
        juce::Graphics g(blank);
        envelope.Draw(g);
    }
    // In this mode the ordinary drawing must leave the image empty. Every third pixel in both
    // directions is enough to notice a curve or a fill.
    for (int y = 0; y < kH; y += 3)
        for (int x = 0; x < kW; x += 3)
            ASSERT_EQ(blank.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;

    envelope.RebuildCurveSamples();
    const std::vector<float>& samples = envelope.GetCurveSamples();
    // Each sample takes two floats, followed by a fixed padding that must be zero.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(2 * envelope.GetSampleCount() + E::kSamplePadding));
    for (std::size_t i = samples.size() - E::kSamplePadding; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], 0.0f);
    EXPECT_FALSE(envelope.NeedsRebuild());

    envelope.PublishRenderSnapshot();
    const int rebuilds = envelope.GetRebuildCount();
    RecordingUniforms uniforms;
    for (int frame = 0; frame < 100; ++frame)
        ASSERT_TRUE(envelope.BeginFrame());
    EXPECT_EQ(envelope.GetRebuildCount(), rebuilds) << "frames only read the samples";
    envelope.SetShaderUniforms(uniforms);
    // A vertical bar has a single position, so both ends of the feedback are the same marker.
    EXPECT_EQ(uniforms.floats["feedback_x0"], envelope.GetMarkerX());
    EXPECT_EQ(uniforms.floats["feedback_x1"], envelope.GetMarkerX());
    EXPECT_EQ(uniforms.ints["feedback_type"], E::kVerticalBar);
    // The feedback is a quarter of the width: 322 × 0.25 = 80.5.
    EXPECT_FLOAT_EQ(uniforms.floats["feedback_width"], kW * 0.25f);

    envelope.UpdateViewFromModel(E::kAttack + 1);
    EXPECT_TRUE(envelope.NeedsRebuild()) << "a parameter change asks for new samples";
}

// The time given to the shader counts from the first frame, not from the zero of the clock. The
// clock starts at 500000 seconds, where neighbouring floats are about 0.03 apart, so a step of 16
// ms would be lost if the absolute time were passed on.
TEST_F(AdsrDrawingTest, AnimationTimeStartsAtTheFirstFrame)
{
    E& envelope = Make(kRequired, [](E& e) { e.SetFeedbackType(E::kSmoothScanner); }, kW, kH);
    std::int64_t now = 500000000000000; // 5·10^14 ns
    // The clock reads the local variable by reference, so the test moves time forward by changing
    // it.
    envelope.SetClock([&now] { return now; });
    envelope.RebuildCurveSamples();
    envelope.PublishRenderSnapshot();
    RecordingUniforms uniforms;
    ASSERT_TRUE(envelope.BeginFrame());
    envelope.SetShaderUniforms(uniforms);
    EXPECT_EQ(uniforms.floats["time"], 0.0f);
    // 16000000 ns are 0.016 s, about one frame at 60 Hz. The new time reaches the uniforms only
    // through another BeginFrame.
    now += 16000000;
    ASSERT_TRUE(envelope.BeginFrame());
    envelope.SetShaderUniforms(uniforms);
    EXPECT_FLOAT_EQ(uniforms.floats["time"], 0.016f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
