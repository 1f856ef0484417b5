// How a composition folds its view and its features: model updates and
// tooltip records, ghost values and rebinding, hit test, drawing and popup,
// mouse, wheel and drag answers, and the shared attribute descriptors.
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/tests/GuiXmlFixture.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"

#include "basictools/exception/CException.h"
#include "basictools/mapping/PotardMappingFactory.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using Corvane::JuceCorvaneLib::Test::XmlText;

// Global so that views and features can write to the running test's log without knowing the
// fixture. It is null outside SliderFold, and Log then drops the line; the descriptor tests use
// FoldView that way.
std::vector<std::string>* gLog = nullptr;

void Log(const std::string& line)
{
    if (gLog != nullptr)
        gLog->push_back(line);
}

/** A view that records its own steps; its answers are chosen by the test. */
class FoldView : public ISlider
{
public:
    FoldView(const std::string& name, const ISliderAttribute& settings, IParameterControllerGenerator* generator,
             const std::vector<int>& ids)
        : ISlider(name, settings, generator, ids)
    {
        // Gives the view a size at once, so the point (50, 50) used by the tests lies inside it.
        setBounds(0, 0, 100, 100);
    }
    void UpdateViewStep(int paramId) override
    {
        // Logged before the base step, so the line is there whatever that step does.
        Log("view update " + std::to_string(paramId));
        ISlider::UpdateViewStep(paramId);
    }
    bool ViewHitTest(int, int) override
    {
        Log("view hit");
        return viewHit;
    }
    // paramId is read and written: the id logged is the one left by the features before it, and
    // the one set here is what the slider goes on with. Returning false means the view never
    // consumes the event.
    bool HandleMouseEvent(int kind, const juce::MouseEvent&, int& paramId) override
    {
        Log("view mouse" + std::to_string(kind) + " " + std::to_string(paramId));
        // Like a bar hovering its main handle: the main parameter wins.
        if (mainWins)
            paramId = GetMainParamId();
        return false;
    }

    bool viewHit = true;
    bool mainWins = false;
};

/** A scripted feature that also records model updates, records and ghost values. */
class FoldFeature : public ScriptedFeature
{
public:
    // The base gets a copy and the member then takes the string by move. This order is sure
    // because a base is built before the members.
    explicit FoldFeature(std::string name) : ScriptedFeature(name), mFoldName(std::move(name)) {}

    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override
    {
        // Logs the id as it arrives, before the base class can redirect it. A feature that turns 1
        // into 2 therefore shows 1 on its own line and 2 on the next one's.
        Log(mFoldName + " mouse" + std::to_string(kind) + " " + std::to_string(paramId));
        return ScriptedFeature::HandleMouseEvent(kind, event, paramId);
    }
    bool HandleMouseWheel(const juce::MouseEvent&, const juce::MouseWheelDetails&, int&) override
    {
        Log(mFoldName + " wheel");
        return wheel;
    }
    DraggedValue ComputeDraggedValue(float, float, int) override { return answer; }
    bool HitTest(int, int) override
    {
        Log(mFoldName + " hit");
        return hit;
    }
    void UpdateViewFromModel(int paramId) override { Log(mFoldName + " update " + std::to_string(paramId)); }
    void AppendParamInfo(std::vector<ParamInfo>& list) const override
    {
        // The records go in before the throw below, so a failing feature still leaves its own
        // records in the list.
        for (const ParamInfo& record : records)
            list.push_back(record);
        if (throwsInRecords)
            CORVANE_THROW(mFoldName + " refuses");
    }
    void OnGhostValue(int paramId, float value) override
    {
        // std::to_string prints a float with six decimals, so 0.25 is logged as "0.250000".
        Log(mFoldName + " ghost " + std::to_string(paramId) + " " + std::to_string(value));
    }

    std::vector<ParamInfo> records;
    bool throwsInRecords = false;
    bool wheel = false;
    // Left as it is, this counts as no answer: the fold passes over such a feature and goes on to
    // the next one, or to the view.
    DraggedValue answer{};

private:
    std::string mFoldName;
};

// The text only helps to read the cases; the checks compare ids and marks.
ParamInfo Record(int paramId, const std::string& text, bool shown = false)
{
    ParamInfo info;
    info.paramId = paramId;
    info.text = text;
    info.shown = shown;
    return info;
}

/** A view bound to parameters 1 (main) and 2 with features A and B. */
class SliderFold : public SliderTest
{
protected:
    // Points the global log at this test's own list, which starts out empty since each test gets a
    // new fixture.
    void SetUp() override { gLog = &log; }
    // The view is destroyed with the fixture, after this. With the pointer cleared, a line logged
    // that late is dropped.
    void TearDown() override { gLog = nullptr; }

    // Makes the view on the first call and returns the same one afterwards, so settings passed to
    // a later call have no effect. A test that needs others must call view.reset() first, or pass
    // them before its first Add.
    FoldView& View(ISliderAttribute settings = Bounded())
    {
        if (!view)
            view = std::make_unique<FoldView>("v", settings, &generator, std::vector<int>{1, 2});
        return *view;
    }
    FoldFeature& Add(const std::string& name)
    {
        auto feature = std::make_unique<FoldFeature>(name);
        // The reference is taken before the pointer is moved away. The view owns the feature from
        // then on, so the reference is good only until view.reset().
        FoldFeature& added = *feature;
        View().AddFeature(std::move(feature));
        return added;
    }
    std::vector<ParamInfo> Records()
    {
        std::vector<ParamInfo> list;
        View().AppendParamInfo(list);
        return list;
    }
    static std::vector<std::pair<int, bool>> IdsAndMarks(const std::vector<ParamInfo>& list)
    {
        std::vector<std::pair<int, bool>> out;
        for (const ParamInfo& info : list)
            out.emplace_back(info.paramId, info.shown);
        return out;
    }

    std::vector<std::string> log;
    std::unique_ptr<FoldView> view;
};

// -- Model update, records, ghost value and rebinding ---------------------------------

TEST_F(SliderFold, ModelUpdateRunsTheViewStepThenEveryFeatureWithTheSameId)
{
    Add("A");
    Add("B");
    // The view is bound to 1 and 2, so 9 is an id it does not have: the update must still reach
    // the view and both features, with the id unchanged.
    for (const int id : {9, 1})
    {
        log.clear();
        View().UpdateViewFromModel(id);
        EXPECT_EQ(log, (std::vector<std::string>{"view update " + std::to_string(id), "A update " + std::to_string(id),
                                                 "B update " + std::to_string(id)}));
    }
}

TEST_F(SliderFold, RecordsAreRebuiltAndTheActiveParameterMarked)
{
    struct Case
    {
        const char* what;
        bool sliderTooltip;
        int activeId;
        std::vector<ParamInfo> aRecords;
        std::vector<std::pair<int, bool>> expected;
    };
    // The slider's own record, if its tooltip is on, comes first, then those of the feature. One
    // mark goes to the first record with the active id: with id 1 and two records of 1, the second
    // stays unmarked. A mark set by a feature is not removed, so two can be shown at once.
    const std::vector<Case> cases{
        {"no mouse yet: nothing marked", true, -1, {Record(2, "b")}, {{1, false}, {2, false}}},
        {"the secondary parameter addressed", true, 2, {Record(2, "b")}, {{1, false}, {2, true}}},
        {"only the first of two records of one id", true, 1, {Record(1, "zone")}, {{1, true}, {1, false}}},
        {"a feature's mark is kept", true, 1, {Record(2, "b", true)}, {{1, true}, {2, true}}},
        {"no main record: the features' still come", false, 2, {Record(2, "b")}, {{2, true}}},
        {"no record of the active id", true, 7, {}, {{1, false}}},
        {"nothing at all", false, 1, {}, {}},
    };
    for (const Case& c : cases)
    {
        ISliderAttribute settings = Bounded();
        settings.mShowValueTooltip = c.sliderTooltip;
        // Without the reset, View(settings) would return the previous case's view, with its old
        // settings and feature.
        view.reset();
        View(settings);
        Add("A").records = c.aRecords;
        // Set directly, in place of the mouse event that would otherwise choose the active
        // parameter.
        view->mLastMouseParamId = c.activeId;
        EXPECT_EQ(IdsAndMarks(Records()), c.expected) << c.what;
    }
}

TEST_F(SliderFold, RecordsLeftInTheListAreReplaced)
{
    Add("A").records = {Record(2, "b")};
    // Three old records against two new ones, so that overwriting from the front without emptying
    // the list would leave 7 behind and fail.
    std::vector<ParamInfo> list{Record(5, "old"), Record(6, "old"), Record(7, "old")};
    View().AppendParamInfo(list);
    EXPECT_EQ(IdsAndMarks(list), (std::vector<std::pair<int, bool>>{{1, false}, {2, false}}));
}

TEST_F(SliderFold, AFailingRecordStepKeepsWhatCameBeforeIt)
{
    Add("A").records = {Record(2, "a")};
    FoldFeature& b = Add("B");
    b.records = {Record(3, "b")};
    b.throwsInRecords = true;
    // Parameter 2 is active and has a record, so it would be marked if that step ran. The expected
    // list shows it unmarked, with B's record 3 already in place.
    View().mLastMouseParamId = 2;
    std::vector<ParamInfo> list;
    EXPECT_THROW(View().AppendParamInfo(list), CException);
    EXPECT_EQ(IdsAndMarks(list), (std::vector<std::pair<int, bool>>{{1, false}, {2, false}, {3, false}}))
        << "the mark is the last step, which did not run";
}

TEST_F(SliderFold, GhostValueIsStoredThenEveryFeatureIsTold)
{
    Add("A");
    Add("B");
    View().SetGhostValue(2, 0.25f);
    EXPECT_FLOAT_EQ(View().mGhostValue, 0.25f);
    // A negative value is stored and passed on like another one, not filtered out.
    View().SetGhostValue(2, -1.0f);
    EXPECT_FLOAT_EQ(View().mGhostValue, -1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"A ghost 2 0.250000", "B ghost 2 0.250000", "A ghost 2 -1.000000",
                                             "B ghost 2 -1.000000"}));
}

TEST_F(SliderFold, RebindingThePaintedEntryTakesOverItsMapping)
{
    // The range must be one the default mapping can't give, so the maximum of 20000 can only come
    // from parameter 9.
    generator.extras[9].mapping =
        WrapperLib::ParamValueMapping(MappingTools::CreatePotardMappingFromString("linear"), 20.0f, 20000.0f);
    struct Case
    {
        int index;
        float expectedMax;
    };
    // Index 1 is not the painted entry, so binding it to 9 leaves the maximum at 1. Index 0 is,
    // and takes over 20000.
    for (const Case& c : {Case{1, 1.0f}, Case{0, 20000.0f}})
    {
        // A new view for each index, so that one rebinding can't affect the next check.
        view.reset();
        View();
        CallSlot<void(int, int)>(*view, "SetParamIdForIndex", c.index, 9);
        EXPECT_FLOAT_EQ(view->mMapping.GetMax(), c.expectedMax) << "index " << c.index;
    }
}

// -- Hit test, drawing, popup --------------------------------------------------------

TEST_F(SliderFold, HitTestIsTheAndOfEveryTestBehindAlphaHitTest)
{
    struct Case
    {
        bool alphaHitTest;
        bool intercepts;
        bool viewHit;
        bool aHit;
        bool expected;
        std::vector<std::string> asked;
    };
    // With alpha hit testing off the answer is true and nobody is asked, even though both tests
    // and the click setting say no. Otherwise one no is enough for false, but the rest are still
    // asked: in the third row A refuses and B is called all the same.
    const std::vector<Case> cases{
        {false, false, false, false, true, {}},
        {true, true, true, true, true, {"view hit", "A hit", "B hit"}},
        {true, true, true, false, false, {"view hit", "A hit", "B hit"}},
        {true, true, false, true, false, {"view hit", "A hit", "B hit"}},
    };
    for (const Case& c : cases)
    {
        view.reset();
        // This first Add also makes the view, which is why the lines below can use it directly.
        Add("A").hit = c.aHit;
        Add("B");
        // The setter takes the opposite of the flag in the table: ignoring is true when alpha hit
        // testing is off.
        view->SetIgnoreAlphaHit(!c.alphaHitTest);
        view->setInterceptsMouseClicks(c.intercepts, c.intercepts);
        view->viewHit = c.viewHit;
        // The log outlives the view, so the lines of the case before must go first.
        log.clear();
        EXPECT_EQ(view->hitTest(50, 50), c.expected);
        EXPECT_EQ(log, c.asked);
    }
}

TEST_F(SliderFold, ThePlainViewHitsItsBoundsUnlessItIgnoresTheMouse)
{
    // A bare ISlider, not the scripted view, so the answer comes from the default hit test. The
    // point (1, 1) is inside the 10 by 10 bounds both times and only the click setting changes.
    ISlider slider("s", Bounded(), &generator, {1});
    slider.setBounds(0, 0, 10, 10);
    EXPECT_TRUE(slider.hitTest(1, 1));
    slider.setInterceptsMouseClicks(false, false);
    EXPECT_FALSE(slider.hitTest(1, 1));
}

TEST_F(SliderFold, ThePlainViewDrawsNothingOfItsOwn)
{
    ISlider slider("s", Bounded(), &generator, {1});
    slider.setBounds(0, 0, 8, 8);
    // An opaque background colour makes the check strict: if the plain view painted its
    // background, the pixels would not stay transparent.
    slider.GetAttributesDescription().GetAttribute("bg-color").setter(slider, AttributeValue(juce::Colour(0xFFFF0000u)));
    juce::Image image(juce::Image::ARGB, 8, 8, true);
    {
        // The graphics object is gone at the end of this block, so drawing is finished before the
        // pixels are read.
        juce::Graphics g(image);
        slider.Draw(g);
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(image.getPixelAt(x, y).getAlpha(), 0) << x << "," << y;
}

TEST_F(SliderFold, APopupWithOneCoordinateSetCountsAsSet)
{
    // INT_MAX stands for a coordinate that is not set. Here only y is set, and that is enough for
    // A's position to win over the view's own (10, 20), with x passed on as INT_MAX.
    Add("A").popup = {INT_MAX, 0};
    Add("B");
    View().SetPopupPosition({10, 20});
    EXPECT_EQ(View().GetPopupPosition(), juce::Point<int>(INT_MAX, 0));
}

// -- Mouse, wheel and drag -------------------------------------------------------------

TEST_F(SliderFold, WithoutAnAnswerTheViewDecides)
{
    // The value -1 means no answer, so the re-anchoring flag beside it must be dropped too.
    Add("A").answer = {-1.0f, true};
    const juce::MouseEvent e = MouseAt(View(), 50, 50);
    int id = 1;
    EXPECT_FALSE(View().ComposedHandleMouseWheel(e, Wheel(0.5f), id));
    EXPECT_FLOAT_EQ(View().ComposedGetDragSensitivity(e, 1), 1000.0f);
    // With no answer from A the view adds the movement to the start value: 0.9 + 0.3 = 1.2, left
    // above 1.
    const DraggedValue v = View().ComposedComputeDraggedValue(0.9f, 0.3f, 1);
    EXPECT_FLOAT_EQ(v.value, 1.2f) << "not clamped by the fold";
    EXPECT_FALSE(v.rebase) << "-1 is no answer whatever its re-anchoring";
}

TEST_F(SliderFold, AFeaturesAnswerKeepsItsReanchoring)
{
    Add("A");
    // A is asked first and has no answer, so B's 0.4 is used in place of the view's 0.9 + 0.3 =
    // 1.2.
    Add("B").answer = {0.4f, true};
    const DraggedValue v = View().ComposedComputeDraggedValue(0.9f, 0.3f, 1);
    EXPECT_FLOAT_EQ(v.value, 0.4f);
    EXPECT_TRUE(v.rebase);
}

TEST_F(SliderFold, ARedirectedIdIsWhatTheLaterFeaturesTheViewAndTheSliderSee)
{
    Add("A").redirectTo = 2;
    Add("B");
    View().mouseDown(MouseAt(View(), 50, 50, juce::ModifierKeys::shiftModifier));
    // A is given 1 and changes it to 2; B and then the view receive 2, and the slider keeps 2 as
    // the parameter last touched and dragged.
    EXPECT_EQ(log, (std::vector<std::string>{"A mouse0 1", "B mouse0 2", "view mouse0 2"}));
    EXPECT_EQ(View().mLastMouseParamId, 2);
    EXPECT_EQ(View().mDraggedParamId, 2);
}

TEST_F(SliderFold, TheViewsRuleComesLastUnlessAFeatureConsumed)
{
    // A moves the event from 1 to 2, but the view runs after it and sets the main parameter again.
    // Parameter 1 therefore gets the 0.04 of a 10 pixel drag and 2 stays at 0.
    Add("A").redirectTo = 2;
    View().mainWins = true;
    DragUp(View(), 10.0f);
    EXPECT_NEAR(generator.Value(1), 0.04f, 1e-6f) << "the main parameter is dragged";
    EXPECT_EQ(generator.Value(2), 0.0f);

    log.clear();
    view.reset();
    FoldFeature& a = Add("A");
    // A consumes the press only, so the press ends with A while the drag below goes on to the
    // view.
    a.consumeKind = ISlider::kPress;
    View().mainWins = true;
    int id = 1;
    EXPECT_TRUE(View().ComposedHandleMouseEvent(ISlider::kPress, MouseAt(View(), 50, 50), id));
    EXPECT_EQ(log, (std::vector<std::string>{"A mouse0 1"})) << "the view's handler does not run";
    // The id is passed by reference and may have been redirected, so it is set again before the
    // second call.
    id = 1;
    EXPECT_FALSE(View().ComposedHandleMouseEvent(ISlider::kDrag, MouseAt(View(), 50, 50), id))
        << "no view handler consumes";
}

TEST_F(SliderFold, TheFirstFeatureTakingTheWheelEndsTheSlidersStep)
{
    generator.params[1].value = 0.5f;
    ISliderAttribute settings = Bounded();
    settings.mUseWheel = true;
    settings.mDiscreteWheel = true;
    // Must come before the first Add, which would otherwise make the view with the default
    // settings and no wheel.
    View(settings);
    Add("A");
    FoldFeature& b = Add("B");
    Add("C");
    // B takes the wheel: A is asked before it, C is never reached, and the slider's own step is
    // skipped.
    b.wheel = true;
    View().mouseWheelMove(MouseAt(View(), 50, 50, 0, 50, 50, 1), Wheel(0.5f));
    EXPECT_EQ(log, (std::vector<std::string>{"A wheel", "B wheel"}));
    // No value has reached the generator yet, so one found there after the second wheel move must
    // come from the slider's own step.
    EXPECT_TRUE(generator.values.empty()) << "no wheel step of the slider";

    b.wheel = false;
    View().mouseWheelMove(MouseAt(View(), 50, 50, 0, 50, 50, 2), Wheel(0.5f));
    EXPECT_FALSE(generator.values.empty()) << "no feature took it: the slider steps";
}

TEST_F(SliderFold, DragStepFoldsAllocateNothing)
{
    // As many features as the longest tag, none answering: every fold runs to its end.
    ISlider slider("s", Bounded(), &generator, {1});
    slider.setBounds(0, 0, 100, 100);
    // Plain features give the default answers, so no fold can stop early and the count covers the
    // longest path.
    for (int i = 0; i < 4; ++i)
        slider.AddFeature(std::make_unique<SliderFeature>());
    // Made before counting starts, so that allocations of the event itself are not counted.
    const juce::MouseEvent e = MouseAt(slider, 50, 50);
    int id = 1;
    const Corvane::Test::ScopedCountingThread counting;
    // The results are kept in locals and checked after the count, because the checks themselves
    // may allocate.
    const bool hit = slider.hitTest(10, 10);
    const juce::Point<int> popup = slider.GetPopupPosition();
    const bool consumed = slider.ComposedHandleMouseEvent(ISlider::kDrag, e, id);
    const float sensitivity = slider.ComposedGetDragSensitivity(e, id);
    const DraggedValue value = slider.ComposedComputeDraggedValue(0.5f, 0.1f, id);
    EXPECT_EQ(counting.Allocations(), 0);
    EXPECT_TRUE(hit);
    EXPECT_EQ(popup.x, INT_MAX);
    EXPECT_FALSE(consumed);
    EXPECT_FLOAT_EQ(sensitivity, 1000.0f);
    EXPECT_FLOAT_EQ(value.value, 0.6f);
}

// -- Descriptors ------------------------------------------------------------------------

const AttributesDescription& FoldViewDescription()
{
    static const AttributesDescription description = [] {
        AttributesDescription d = ISlider::SliderAttributesDescription();
        // Differs on purpose from the registered name "foldview", so a test can see which of the
        // two a composition takes.
        d.name = "copied-view";
        return d;
    }();
    return description;
}

// Shared by all calls of the FoldThrowing describer, so a test that counts them must set it to 0
// first.
int gThrowingCalls = 0;

// Each row has room for four features; unused places stay empty and the last number tells how many
// to read. In doublemagnetic that is 2. Create takes these rows by pointer, so they are constants
// that live as long as the program.
constexpr SliderTag kMagnetic{"magnetic", "Magnetic", {"FoldMagnetism", {}, {}, {}}, 1};
constexpr SliderTag kDouble{"double", "Double", {"FoldSecondary", {}, {}, {}}, 1};
constexpr SliderTag kDoubleMagnetic{"doublemagnetic", "DoubleMagnetic", {"FoldSecondary", "FoldMagnetism", {}, {}}, 2};
constexpr SliderTag kFader{"fader", "Fader", {"FoldFader", {}, {}, {}}, 1};
constexpr SliderTag kGhost{"ghost", "Ghost", {"FoldGhost", {}, {}, {}}, 1};
constexpr SliderTag kFailing{"failing", "Failing", {"FoldFader", "FoldThrowing", {}, {}}, 2};

// Only the name matters to the tests: the getter returns an empty text and the setter does
// nothing.
void AddNamed(AttributesDescription& description, const std::string& name)
{
    AttributesHolder::AddStringAttribute(
        description, name, [](const AttributesHolder&) { return std::string(); }, [](AttributesHolder&, const std::string&) {});
}

/** Compositions of a view whose own descriptor is named otherwise, with
    features that add named entries (the magnetism adds none). */
class SliderFoldDescriptors : public ::testing::Test
{
protected:
    // The view and features are registered under names of their own, so TearDown can remove them
    // one by one without saving the registry.
    void SetUp() override
    {
        context.SetSyntaxVersion(2);
        context.controllerGenerator = &generator;
        context.paramIdResolver = [](std::string_view, std::string_view, bool&) { return -1; };
        SliderComposer::RegisterViewClass<FoldView>("foldview", [] () -> const AttributesDescription& {
            return FoldViewDescription();
        });
        Feature("FoldMagnetism", {});
        Feature("FoldSecondary", {"secondary-color", "hide-secondary-tooltip"});
        Feature("FoldFader", {"fader-image"});
        Feature("FoldGhost", {"ghost-color"});
        SliderComposer::RegisterFeature(
            "FoldThrowing", [] { return std::make_unique<ScriptedFeature>("T"); },
            [](AttributesDescription& description, std::size_t) {
                // The entry is added before the throw, and its name holds the call number. The
                // first build adds "throwing-0" and fails; the second adds "throwing-1" and
                // succeeds, so a leftover of the first would be visible.
                AddNamed(description, "throwing-" + std::to_string(gThrowingCalls));
                if (gThrowingCalls++ == 0)
                    CORVANE_THROW("first build refused");
            });
    }
    void TearDown() override
    {
        SliderComposer::UnregisterView("foldview");
        for (const char* id : {"FoldMagnetism", "FoldSecondary", "FoldFader", "FoldGhost", "FoldThrowing"})
            SliderComposer::UnregisterFeature(id);
    }

    static void Feature(const std::string& id, std::vector<std::string> names)
    {
        SliderComposer::RegisterFeature(
            id, [id] { return std::make_unique<ScriptedFeature>(id); },
            names.empty() ? SliderComposer::FeatureDescriber()
                          : SliderComposer::FeatureDescriber([names](AttributesDescription& description, std::size_t) {
                                for (const std::string& name : names)
                                    AddNamed(description, name);
                            }));
    }

    std::unique_ptr<ISlider> Create(const SliderTag* tag, const std::string& name = "s")
    {
        documents.push_back(std::make_unique<XmlText>(R"(<softbar param="1"/>)"));
        // The view is named here directly, so the element being a softbar has no influence on
        // which view is made.
        return SliderComposer::Create("foldview", tag, nullptr, documents.back()->Root(), name, context);
    }

    static std::set<std::string> Names(const AttributesDescription& description)
    {
        std::set<std::string> names;
        for (const auto& entry : description.attributes)
            names.insert(entry.first);
        return names;
    }

    // Starts from the view's real entries, so an entry added to the slider's description later
    // needs no change in the expected lists.
    static std::set<std::string> ViewNamesPlus(std::initializer_list<std::string> more)
    {
        std::set<std::string> names = Names(FoldViewDescription());
        names.insert(more);
        return names;
    }

    SliderGenerator generator;
    SShared context;
    std::vector<std::unique_ptr<XmlText>> documents;
};

TEST_F(SliderFoldDescriptors, EveryCompositionHoldsTheViewsEntriesItsTypeAndItsFeaturesAdditions)
{
    struct Case
    {
        const SliderTag* tag;
        std::set<std::string> names;
    };
    // The empty type finds the row without features, so only "type" is added. Magnetic gives the
    // same names because its feature has no describer, and doublemagnetic the same as double.
    const std::vector<Case> cases{
        {SliderComposer::FindTag(""), ViewNamesPlus({"type"})},
        {&kMagnetic, ViewNamesPlus({"type"})},
        {&kDouble, ViewNamesPlus({"type", "secondary-color", "hide-secondary-tooltip"})},
        {&kDoubleMagnetic, ViewNamesPlus({"type", "secondary-color", "hide-secondary-tooltip"})},
    };
    for (const Case& c : cases)
    {
        const auto slider = Create(c.tag);
        const AttributesDescription& description = slider->GetAttributesDescription();
        EXPECT_EQ(description.name, "foldview") << "named by the view's element, not the copied descriptor";
        EXPECT_EQ(Names(description), c.names) << c.tag->type;
        EXPECT_EQ(description.GetAttribute("type").getter(*slider).ToString(), std::string(c.tag->type));
        EXPECT_EQ(FoldViewDescription().Find("type"), nullptr) << "the view's own descriptor is left alone";
    }
}

TEST_F(SliderFoldDescriptors, OneObjectPerTagSharedByItsSliders)
{
    const auto fader = Create(&kFader);
    const auto ghost = Create(&kGhost);
    const auto secondFader = Create(&kFader);
    // Compared by address: two faders share one object, while fader and ghost have one each
    // although their view is the same.
    EXPECT_EQ(&fader->GetAttributesDescription(), &secondFader->GetAttributesDescription());
    EXPECT_NE(&fader->GetAttributesDescription(), &ghost->GetAttributesDescription());
    for (const ISlider* slider : {fader.get(), ghost.get()})
        EXPECT_NE(&slider->GetAttributesDescription(), &FoldViewDescription());
}

TEST_F(SliderFoldDescriptors, TypeIsReadOnlyAndNeverCopied)
{
    const auto fader = Create(&kFader, "F");
    const auto ghost = Create(&kGhost, "G");
    // Must exist before the call, since the refusal is reported in the log and not by an
    // exception.
    Corvane::Test::CapturingLogSink sink;
    CallSlot<void(const std::string&, const std::string&)>(*ghost, "SetAttributeStr", std::string("type"),
                                                           std::string("x"));
    EXPECT_TRUE(sink.Contains("Slot SetAttributeStr: attribute 'type' is read only in component G"));
    const AttributeDescriptor& type = ghost->GetAttributesDescription().GetAttribute("type");
    EXPECT_EQ(type.getter(*ghost).ToString(), "ghost");
    // Copying from a fader must leave the ghost's type as it is, because the type tells which
    // features the slider was built with.
    ghost->CopyAttributes(*fader);
    EXPECT_EQ(type.getter(*ghost).ToString(), "ghost");
}

TEST_F(SliderFoldDescriptors, AFailedBuildLeavesNothingAndTheNextBuildIsClean)
{
    // Makes the next build the first call, the one that throws, whatever ran before.
    gThrowingCalls = 0;
    EXPECT_THROW(SliderComposer::GetDescription("foldview", kFailing), CException);
    const AttributesDescription& built = SliderComposer::GetDescription("foldview", kFailing);
    // The second build starts again from the view's entries: fader-image is there, and
    // "throwing-0" from the failed build is not.
    EXPECT_EQ(Names(built), ViewNamesPlus({"type", "fader-image", "throwing-1"}));
    // The third request returns the object already built, so the describer has run twice in all:
    // once failing, once succeeding.
    EXPECT_EQ(&SliderComposer::GetDescription("foldview", kFailing), &built);
    EXPECT_EQ(gThrowingCalls, 2) << "built once more, then kept";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
