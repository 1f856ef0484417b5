// What the folds of the last slider types answer on the real bar, knob and
// text views: the order of magnetism and the grid, popups, hit tests, record
// marks and the wheel; the constraint and sum arithmetic; the fade, the fold
// and the mouse-down parameter on the injected clocks.

#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFade.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithAutoFoldFader.h"
#include "jucecorvanelib/src/widgets/sliders/features/WithFader.h"
#include "jucecorvanelib/src/widgets/sliders/tests/CompositionTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/TextSlider.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

// The parameter that Bar binds with param="1", so a write or a drag on kMain concerns the value
// the bar itself shows.
constexpr int kMain = 1;
// The injected clocks count nanoseconds, so 375 * kMs stands for 375 ms.
constexpr std::int64_t kMs = 1000000;

using Writes = std::vector<std::pair<int, float>>;

// Tests build a slider from XML with Bar, drive it by a direct call or by a host change through
// counting.Move, then compare the answer or the writes that counting recorded. Those that check
// writes note counting.values.size() first and pass it to WritesSince, which leaves out whatever
// creation wrote.
class TypeBehaviour : public CompositionTest
{
protected:
    /** The writes since the mark, as (parameter, value). */
    Writes WritesSince(std::size_t mark) const
    {
        // The mark is an index into the growing list counting.values, so it only stays meaningful
        // while nothing clears that list. A mark equal to the current size gives an empty result.
        Writes found;
        for (std::size_t i = mark; i < counting.values.size(); ++i)
            found.emplace_back(counting.values[i].paramId, counting.values[i].value);
        return found;
    }

    static std::string Multi(int param, const std::string& title)
    {
        // The title is what a feature searches for to find its extra parameter, so it has to match
        // the feature's spelling exactly. It goes into the XML unescaped, so a title must not
        // contain quotes or markup.
        return "<multiple_params param=\"" + std::to_string(param) + "\" title=\"" + title + "\"/>";
    }

    /** A vertical 20 x 200 bar of the type at the value. */
    std::unique_ptr<ISlider> Bar(const std::string& type, const std::string& attributes = {},
                                 const std::string& children = {}, float value = 0.5f)
    {
        // The value is set before Make, so the slider already finds it while it is being created.
        // Setting it afterwards would leave the creator's update working on an older value.
        Value(kMain, value);
        return Make("<softbar param=\"1\" type=\"" + type + "\" fader-size=\"10\" " + attributes + ">" + children +
                        "</softbar>",
                    20, 200);
    }

    // Finds the fader by its dynamic type, so a feature derived from WithFader counts too. The
    // pointer belongs to the slider and must not outlive it; null means that the type has no
    // fader, as with "magneticfeedback".
    static WithFader* FaderOf(ISlider& slider)
    {
        for (std::size_t i = 0; i < slider.GetFeatureCount(); ++i)
            if (auto* fader = dynamic_cast<WithFader*>(&slider.GetFeature(i)))
                return fader;
        return nullptr;
    }
};

// Two zones, centred on 0.2 and 0.5. Neither 0.2 nor the other grid points of a five-step slider
// coincide except at 0.5, which lets a test tell a zone's answer from the grid's.
const std::string kZones = R"(<zone val="0.2" size="0.1"/><zone val="0.5" size="0.1"/>)";

// The purely magnetic bar serves as the reference: where both types answer alike for the painted
// parameter, the discretization had no say in the result.
TEST_F(TypeBehaviour, MagnetismAnswersThePaintedDragBeforeTheGrid)
{
    const auto discretized = Bar("magneticdiscretized", R"(steps="5")", kZones + Multi(2, "other"));
    const auto magnetic = Bar("magnetic", {}, kZones + Multi(2, "other"));
    // Pairs of current value and drag delta, which aim at 0.51, 0.58, 0.32 and 0.75. The last is
    // itself a grid point for five steps, the others are not.
    const std::pair<float, float> drags[] = {{0.5f, 0.01f}, {0.5f, 0.08f}, {0.3f, 0.02f}, {0.7f, 0.05f}};
    for (const auto& [current, delta] : drags)
    {
        // Both sliders get the same zones and the same extra parameter, so the grid is the one
        // difference between them. The rebase flag is compared as well, since it is part of the
        // answer to the drag.
        const DraggedValue zones = magnetic->ComposedComputeDraggedValue(current, delta, kMain);
        const DraggedValue both = discretized->ComposedComputeDraggedValue(current, delta, kMain);
        EXPECT_FLOAT_EQ(both.value, zones.value) << current << " + " << delta;
        EXPECT_EQ(both.rebase, zones.rebase) << current << " + " << delta;
    }
    EXPECT_FLOAT_EQ(discretized->ComposedComputeDraggedValue(0.5f, 0.08f, kMain).value,
                    magnetic->ComposedComputeDraggedValue(0.5f, 0.08f, kMain).value);
    // Five steps put the grid at 0, 0.25, 0.5, 0.75 and 1. The drag aims at 0.32, whose nearest
    // grid point is 0.25, so getting 0.25 here would mean that the grid had answered before the
    // zones.
    EXPECT_NE(discretized->ComposedComputeDraggedValue(0.3f, 0.02f, kMain).value, 0.25f)
        << "the grid point would be 0.25";

    // Parameter 2 is not the painted one, so magnetism passes the drag on and the discretization
    // answers: 0.3 + 0.01 = 0.31 rounds to 0.25. The rebase flag shows that the grid moved the
    // value away from the plain sum.
    const DraggedValue other = discretized->ComposedComputeDraggedValue(0.3f, 0.01f, 2);
    EXPECT_FLOAT_EQ(other.value, 0.25f) << "another parameter is left to the grid";
    EXPECT_TRUE(other.rebase);
}

TEST_F(TypeBehaviour, PopupIsTheFadersWhenSetElseTheComponentsOwn)
{
    for (const char* type : {"magneticconstrainedfader", "autofold", "magneticfaderswitch", "magneticfeedback"})
    {
        // One set of children meets the needs of all four types: a zone for the magnetic ones,
        // "Switch" for the switch and "constrain-upper" for the constrainer, which refuses
        // creation without a bound.
        const std::string children = kZones + Multi(5, "Switch") + Multi(10, "constrain-upper");
        const auto tracking = Bar(type, R"(fader-tooltip-tracking="1")", children);
        // With tracking on, a type with a fader must give the fader's position, whatever point was
        // stored. The point (10, 20) is expected back only where FaderOf finds nothing.
        tracking->SetPopupPosition({10, 20});
        if (WithFader* fader = FaderOf(*tracking))
            EXPECT_EQ(tracking->GetPopupPosition(), fader->GetPopupPosition()) << type;
        else
            EXPECT_EQ(tracking->GetPopupPosition(), juce::Point<int>(10, 20)) << type << " has no fader";

        // Without tracking the stored point comes back for all four types, even those that have a
        // fader.
        const auto stored = Bar(type, {}, children);
        stored->SetPopupPosition({10, 20});
        EXPECT_EQ(stored->GetPopupPosition(), juce::Point<int>(10, 20)) << type;
        // A slider whose position was never set answers INT_MAX in both coordinates. A fresh bar
        // is built because the one above already has a point stored.
        EXPECT_EQ(Bar(type, {}, children)->GetPopupPosition(), juce::Point<int>(INT_MAX, INT_MAX)) << type;
    }
}

TEST_F(TypeBehaviour, AFaderTypeHitsOnItsHandleUnlessTheWholeBoundsTakeTheMouse)
{
    const std::string children = kZones + Multi(5, "Switch") + Multi(10, "constrain-upper");
    for (const char* type : {"constrainedfader", "magneticconstrainedfader", "magneticfaderswitch", "autofold"})
    {
        // The second argument of GetValueMarkerBounds below equals the fader-size of 10 that Bar
        // sets, so the centre is taken from a marker as large as the handle.
        const auto handle = Bar(type, R"(enable-hit-test="1" fader-color="red")", children);
        const juce::Point<float> centre = handle->GetValueMarkerBounds(0.5f, 10.0f).getCentre();
        EXPECT_TRUE(handle->hitTest(static_cast<int>(centre.x), static_cast<int>(centre.y)))
            << type << " on the handle at 0.5";
        // The bar is 200 high and its value is 0.5, so a point 5 pixels from the top is well away
        // from the handle.
        EXPECT_FALSE(handle->hitTest(10, 5)) << type << " far from the handle";
        // "alpha-hit-test" false, which the builder applies to every widget.
        handle->SetIgnoreAlphaHit(true);
        // The same point that missed just before now hits, so the flag alone decides between the
        // handle's area and the whole bounds.
        EXPECT_TRUE(handle->hitTest(10, 5)) << type;
    }
    EXPECT_TRUE(Bar("autofade")->hitTest(10, 5)) << "no fader: the bar's own test";
}

TEST_F(TypeBehaviour, OnlyTheFirstRecordOfTheCurrentParameterIsMarked)
{
    // Parameter 1 enters the list twice, once as the main parameter and once through "again".
    // Marking by parameter id alone would therefore mark two records.
    const auto bar = Bar("constrainedfader", {}, Multi(10, "constrain-upper") + Multi(kMain, "again"));
    std::vector<ParamInfo> list;
    // The value -1 matches no parameter id, so no record may be marked.
    bar->mLastMouseParamId = -1;
    bar->AppendParamInfo(list);
    ASSERT_FALSE(list.empty());
    for (const ParamInfo& record : list)
        EXPECT_FALSE(record.shown) << "no pointer yet";

    // AppendParamInfo adds to the vector it is given, so the records of the first call have to go
    // before the second.
    list.clear();
    bar->mLastMouseParamId = kMain;
    bar->AppendParamInfo(list);
    // Both checks are needed: the count catches a second mark, and the index catches a single mark
    // that sits on the later duplicate.
    int marked = 0;
    int firstMain = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        marked += list[i].shown ? 1 : 0;
        if (firstMain < 0 && list[i].paramId == kMain)
            firstMain = static_cast<int>(i);
    }
    EXPECT_EQ(marked, 1);
    // This stops the test before the index is cast to an unsigned type, where -1 would become a
    // huge position.
    ASSERT_GE(firstMain, 0);
    EXPECT_TRUE(list[static_cast<std::size_t>(firstMain)].shown);
}

TEST_F(TypeBehaviour, TheWheelStepsZonesOnlyWhereMagnetismIsPartOfTheType)
{
    const std::string children = kZones + Multi(10, "constrain-upper");
    const std::pair<const char*, bool> types[] = {
        {"magneticfeedback", true},  {"magneticdiscretized", true}, {"magneticconstrainedfader", true},
        {"magneticfaderswitch", true}, {"constrainedfader", false},  {"autofold", false},
    };
    // Each bar starts at 0.2, on the lower zone, so one notch up has 0.5 as its next zone. The
    // return value tells whether a feature took the wheel; on false the features themselves must
    // have written nothing.
    for (const auto& [type, zoned] : types)
    {
        const auto bar = Bar(type, {}, children + Multi(5, "Switch"), 0.2f);
        const std::size_t mark = counting.values.size();
        int id = kMain;
        EXPECT_EQ(bar->ComposedHandleMouseWheel(At(*bar, 10, 10), Wheel(1.0f), id), zoned) << type;
        if (zoned)
            EXPECT_EQ(WritesSince(mark), (Writes{{kMain, 0.5f}})) << type << ": the next zone";
        else
            EXPECT_TRUE(WritesSince(mark).empty()) << type << ": left to the slider's own step";
    }
}

TEST_F(TypeBehaviour, TheConstrainerKeepsMainDragsBetweenItsBounds)
{
    constexpr int kUpper = 10;
    constexpr int kLower = 11;
    const std::string children = Multi(kUpper, "constrain-upper") + Multi(kLower, "constrain-lower");
    struct Case
    {
        const char* name;
        std::string attributes;
        Writes moves;
        float current;
        float delta;
        int dragged;
        float expected;
    };
    // Traced cases: crossed bounds give 0.6 from either side, as when the upper bound 0.4 is
    // applied first and the lower bound 0.6 last. A margin narrows the range, 0.8 - 0.1 = 0.7 and
    // 0.2 + 0.1 = 0.3. Reversed, the upper bound 0.25 acts as 1 - 0.25 = 0.75. With no bound
    // reported, 0.5 + 0.7 = 1.2 still stops at 1.
    const std::vector<Case> cases{
        {"crossed bounds", "", {{kUpper, 0.4f}, {kLower, 0.6f}}, 0.5f, 0.2f, kMain, 0.6f},
        {"crossed bounds downwards", "", {{kUpper, 0.4f}, {kLower, 0.6f}}, 0.5f, -0.3f, kMain, 0.6f},
        {"upper margin", R"(constrain-upper-margin="0.1")", {{kUpper, 0.8f}}, 0.6f, 0.3f, kMain, 0.7f},
        {"below the upper margin", R"(constrain-upper-margin="0.1")", {{kUpper, 0.8f}}, 0.6f, 0.05f, kMain, 0.65f},
        {"lower margin", R"(constrain-lower-margin="0.1")", {{kLower, 0.2f}}, 0.5f, -0.4f, kMain, 0.3f},
        {"reversed", R"(reverse="1")", {{kUpper, 0.25f}}, 0.5f, 0.4f, kMain, 0.75f},
        {"no bound reported yet", "", {}, 0.5f, 0.7f, kMain, 1.0f},
        {"the upper parameter itself", "", {{kUpper, 0.4f}}, 0.3f, 0.45f, kUpper, 0.75f},
        {"the lower parameter itself", "", {{kLower, 0.6f}}, 0.7f, -0.5f, kLower, 0.2f},
    };
    for (const Case& c : cases)
    {
        // A new bar for each case, because a bound that was reported once would otherwise carry
        // over into the next case.
        const auto bar = Bar("constrainedfader", c.attributes, children);
        // The bounds reach the constrainer as host changes of its two parameters, so they have to
        // be moved before the drag is computed.
        for (const auto& [id, value] : c.moves)
            counting.Move(*bar, id, value);
        const DraggedValue result = bar->ComposedComputeDraggedValue(c.current, c.delta, c.dragged);
        EXPECT_NEAR(result.value, c.expected, 1e-6f) << c.name;
        // Holding a value at a bound does not ask for a rebase, unlike the grid's answer to a
        // drag.
        EXPECT_FALSE(result.rebase) << c.name;
    }

    // The magnetism answers the painted parameter first, whatever the bounds.
    const auto magnetic = Bar("magneticconstrainedfader", {}, children + kZones);
    const auto zonesOnly = Bar("magnetic", {}, kZones);
    counting.Move(*magnetic, kUpper, 0.3f);
    const DraggedValue snapped = magnetic->ComposedComputeDraggedValue(0.5f, 0.01f, kMain);
    EXPECT_FLOAT_EQ(snapped.value, zonesOnly->ComposedComputeDraggedValue(0.5f, 0.01f, kMain).value);
    // The drag aims at 0.51 while the upper bound is 0.3. A result above 0.3 can only come from
    // the magnetism, since the constrainer would have held the value at 0.3.
    EXPECT_GT(snapped.value, 0.3f) << "above the upper bound";
}

// Works on the relation between three parameters: "positive" means result = base + offset,
// "negative" means result = base - offset, and "bipolar" means result = base + 2 * offset - 1,
// with results held between 0 and 1. A change of the offset rewrites the result; a change of the
// result or the base rewrites the offset.
class ParameterSum : public TypeBehaviour
{
protected:
    static constexpr int kResult = 1;
    static constexpr int kBase = 2;
    static constexpr int kOffset = 3;
    static constexpr int kOther = 4;

    std::unique_ptr<ISlider> Sum(const std::string& type, float result, float base, float offset)
    {
        Value(kResult, result);
        Value(kBase, base);
        Value(kOffset, offset);
        // The element has no "param" attribute, so the result parameter is known by its
        // "sum-result" title alone.
        return Make("<softbar type=\"parametersum\" sum-offset-type=\"" + type + "\">" + Multi(kResult, "sum-result") +
                        Multi(kBase, "sum-base") + Multi(kOffset, "sum-offset") + Multi(kOther, "other") +
                        "</softbar>",
                    20, 200);
    }

    /** The writes one host change of the parameter makes. */
    Writes Change(ISlider& slider, int paramId, float value)
    {
        // The mark is taken here and not before creation, so an offset that the creator's update
        // mended is not counted as an answer to this change.
        const std::size_t mark = counting.values.size();
        counting.Move(slider, paramId, value);
        return WritesSince(mark);
    }

    static void ExpectWrites(const Writes& actual, const Writes& expected, const std::string& what)
    {
        std::string written;
        for (const auto& [id, value] : actual)
            written += " " + std::to_string(id) + "=" + std::to_string(value);
        // The sizes must agree before the loop indexes both lists. In a helper an ASSERT leaves
        // only the helper, so the calling test goes on with its next case.
        ASSERT_EQ(actual.size(), expected.size()) << what << ":" << written;
        for (std::size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(actual[i].first, expected[i].first) << what;
            EXPECT_NEAR(actual[i].second, expected[i].second, 1e-6f) << what;
        }
    }
};

TEST_F(ParameterSum, OneParameterIsRewrittenSoTheSumHolds)
{
    struct Case
    {
        const char* type;
        float result;
        float base;
        float offset;
        // Changes applied in turn to one slider, each with the writes it must cause. A later
        // change starts from the values the earlier ones left.
        std::vector<std::pair<Writes::value_type, Writes>> changes;
    };
    // Examples: "positive" 0.3 + 0.9 = 1.2 is held at 1. "bipolar" with base 0.5 gives 0.5 + 0 - 1
    // = -0.5, held at 0, and with base 0.3 and offset 0.7 gives 0.3 + 1.4 - 1 = 0.7. "negative"
    // 0.6 - 0.2 = 0.4, and a result of 0.5 then needs the offset 0.6 - 0.5 = 0.1. An unrelated
    // parameter causes no write.
    const std::vector<Case> cases{
        {"positive", 0.3f, 0.3f, 0.0f, {{{kOffset, 0.9f}, {{kResult, 1.0f}}}}},
        {"bipolar", 0.25f, 0.5f, 0.5f, {{{kOffset, 0.0f}, {{kResult, 0.0f}}}}},
        {"bipolar", 0.25f, 0.5f, 0.0f, {{{kOffset, 0.5f}, {{kResult, 0.5f}}}}},
        {"bipolar", 0.25f, 0.5f, 0.5f, {{{kOffset, 1.0f}, {{kResult, 1.0f}}}}},
        {"positive", 0.2f, 0.2f, 0.0f, {{{kResult, 0.5f}, {{kOffset, 0.3f}}}}},
        {"positive", 0.5f, 0.2f, 0.3f, {{{kBase, 0.1f}, {{kOffset, 0.4f}}}}},
        {"negative", 0.6f, 0.6f, 0.0f, {{{kOffset, 0.2f}, {{kResult, 0.4f}}}, {{kResult, 0.5f}, {{kOffset, 0.1f}}}}},
        {"positive", 0.5f, 0.2f, 0.3f, {{{kOther, 0.9f}, {}}}},
        // The host reports the written value back: the relation already holds,
        // though in floats 0.5 - 0.3 is not 0.2.
        {"positive",
         0.3f,
         0.3f,
         0.0f,
         {{{kOffset, 0.2f}, {{kResult, 0.5f}}}, {{kResult, 0.5f}, {}}, {{kOffset, 0.2f}, {}}}},
        {"bipolar", 0.5f, 0.3f, 0.6f, {{{kOffset, 0.7f}, {{kResult, 0.7f}}}, {{kResult, 0.7f}, {}}}},
    };
    for (const Case& c : cases)
    {
        const auto slider = Sum(c.type, c.result, c.base, c.offset);
        for (const auto& [change, expected] : c.changes)
            ExpectWrites(Change(*slider, change.first, change.second), expected,
                         std::string(c.type) + " change of " + std::to_string(change.first) + " to " +
                             std::to_string(change.second));
    }
}

TEST_F(ParameterSum, CreationMendsTheOffsetAndALoadFreezesIt)
{
    // Without "sum-result" the main parameter is the result, and the
    // creator's update rewrites the offset once.
    Value(kMain, 0.7f);
    Value(kBase, 0.2f);
    Value(kOffset, 0.1f);
    const std::size_t mark = counting.values.size();
    const auto slider = Make("<softbar param=\"1\" type=\"parametersum\" sum-offset-type=\"positive\">" +
                                 Multi(kBase, "sum-base") + Multi(kOffset, "sum-offset") + "</softbar>",
                             20, 200);
    // The result 0.7 and the base 0.2 are kept, and the offset goes from 0.1 to 0.7 - 0.2 = 0.5.
    ExpectWrites(WritesSince(mark), {{kOffset, 0.5f}}, "creation");

    // While the host is busy, changes of the base and the result leave the offset alone. A change
    // of the offset still updates the result: 0.3 + 0.4 = 0.7, which replaces the 0.9 just set.
    counting.busy = true;
    ExpectWrites(Change(*slider, kBase, 0.3f), {}, "busy: base");
    ExpectWrites(Change(*slider, kMain, 0.9f), {}, "busy: result");
    ExpectWrites(Change(*slider, kOffset, 0.4f), {{kMain, 0.7f}}, "busy: offset");
    counting.busy = false;
    // The relation is taken up again from the current values: the result is 0.7 and the base 0.1,
    // so the offset becomes 0.6.
    ExpectWrites(Change(*slider, kBase, 0.1f), {{kOffset, 0.6f}}, "after the load");
}

TEST_F(TypeBehaviour, AnAutoFadeSliderFadesWithItsChildren)
{
    const auto bar = Bar("autofade", {}, {}, 0.1f);
    std::int64_t now = 0;
    // The cast to a reference throws if the first feature has another type, so the test cannot go
    // on with a wrong one.
    auto& fade = dynamic_cast<WithAutoFade&>(bar->GetFeature(0));
    fade.SetClock([&now] { return now; });
    auto* child = new SmartComponent("child");
    bar->AddNamedChild(child);
    EXPECT_EQ(bar->getAlpha(), 0.0f);
    EXPECT_FALSE(fade.GetFadeTimer()->isTimerRunning()) << "the creator's update starts nothing";

    // The value has to differ from the 0.1 used at creation; this change starts the fade, at clock
    // time 0.
    counting.Move(*bar, kMain, 0.3f);
    // The fade-in takes 100 ms by default, so 51 ms gives an opacity of 0.51, and 101 ms is past
    // the end and stays at 1.
    for (const auto& [ms, alpha] : {std::pair<int, float>{51, 0.51f}, {101, 1.0f}})
    {
        now = ms * kMs;
        // The callback is called by hand, so the opacity depends on the injected clock alone and
        // not on when a real timer would fire.
        fade.GetFadeTimer()->timerCallback();
        EXPECT_NEAR(bar->getAlpha(), alpha, 0.01f) << ms;
        EXPECT_EQ(child->getAlpha(), 1.0f) << ms << ": drawn inside the bar's opacity, not faded twice";
    }
}

TEST_F(TypeBehaviour, AnAutoFoldLeftMidAnimationFoldsFromWhereItWas)
{
    const auto bar = Bar("autofold", R"(fader-padding-height="10" fader-padding-width="4")");
    std::int64_t now = 0;
    auto& fold = dynamic_cast<WithAutoFoldFader&>(bar->GetFeature(0));
    fold.SetClock([&now] { return now; });
    EXPECT_EQ(fold.mPaddingHeight, 0);
    EXPECT_EQ(fold.mPaddingWidth, 0);

    // The listener is called directly, so no real pointer is needed. It starts the unfolding from
    // (0, 0) towards (10, 4) at clock time 0, with the default duration of 500 ms.
    fold.mMouseListener.mouseEnter(At(*bar, 10, 10));
    // The easing is quadratic at both ends: 1 - 2 * 0.25 * 0.25 = 0.875 here, and 2 * 0.25 * 0.25
    // = 0.125 after the exit.
    now = 375 * kMs; // t = 0.75: eased 0.875
    fold.GetFoldTimer().timerCallback();
    EXPECT_EQ(fold.mPaddingHeight, 8) << "8.75 truncated";
    EXPECT_EQ(fold.mPaddingWidth, 3) << "3.5 truncated";

    // Leaving restarts the animation from the paddings as they stand, already truncated to 8 and
    // 3, and not from the full 10 and 4.
    fold.mMouseListener.mouseExit(At(*bar, 10, 10));
    now += 125 * kMs; // t = 0.25 of the fold back from (8, 3): eased 0.125
    fold.GetFoldTimer().timerCallback();
    EXPECT_EQ(fold.mPaddingHeight, 7) << "8 - 1";
    EXPECT_EQ(fold.mPaddingWidth, 2) << "3 - 0.375, truncated";
    // This makes 525 ms since the exit, past the 500 ms duration, so the paddings end at exactly 0
    // and the timer stops itself.
    now += 400 * kMs;
    fold.GetFoldTimer().timerCallback();
    EXPECT_EQ(fold.mPaddingHeight, 0);
    EXPECT_FALSE(fold.GetFoldTimer().isTimerRunning());
}

TEST_F(TypeBehaviour, APressOnTheValueTextWritesNoMouseDownParameter)
{
    Value(kMain, 0.5f);
    const auto text =
        Make(R"(<textslider param="1" type="mousedownparam">)" + Multi(7, "mouse-down-param") + "</textslider>", 100,
             40);
    // The drawn text's own area is used, which may be smaller than the 100 x 40 component, so
    // there can be room beside it for the second press.
    const juce::Rectangle<float> area = dynamic_cast<TextSlider&>(*text).GetTextDrawable().GetDrawingBounds();
    ASSERT_FALSE(area.isEmpty());
    const std::size_t mark = counting.values.size();
    text->mouseDown(At(*text, area.getCentreX(), area.getCentreY()));
    text->mouseUp(At(*text, area.getCentreX(), area.getCentreY()));
    // Other parameters may be written by a press on the text; only parameter 7 must stay
    // untouched.
    for (const auto& write : WritesSince(mark))
        EXPECT_NE(write.first, 7);

    // Beside the text the press does reach it.
    const float x = area.getX() > 2.0f ? 1.0f : area.getRight() + 1.0f;
    const juce::Point<float> beside(x, area.getCentreY());
    ASSERT_FALSE(area.contains(beside));
    text->mouseDown(At(*text, beside.x, beside.y));
    // The press sets the mouse-down parameter to 1 and the release sets it back to 0, so it has to
    // be read between the two calls.
    EXPECT_EQ(counting.Value(7), 1.0f);
    text->mouseUp(At(*text, beside.x, beside.y));
    EXPECT_EQ(counting.Value(7), 0.0f);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
