// Resolving rules against live values, and writing a rule's curve and range
// into a mapping's parameters.

#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"
#include "wrapperlib/src/Macros/tests/MacroTestSupport.h"

#include <cstring>

namespace Corvane::WrapperLib::Test
{
namespace
{

// Tests how a mapping rule becomes parameter values, in two halves. The first parses a dest
// element, resolves it against the values the controller holds at that moment, and checks the
// chosen parameter and curve attributes. The second hands a curve spec to the manager and reads
// the written points, step count and range back from macro 1's parameters. Both halves work on the
// controller that the base fixture provides, so a value a rule depends on has to be set before the
// resolve or write call.
class ResolveTest : public MacroTest
{
protected:
    // The snippet is wrapped in a root element because the loader reads rules from the children of
    // the element it is given. Only the first rule is returned, and at(0) throws if the snippet
    // yields none, so a bad snippet fails the test instead of reading past the list.
    MappingDestRule Rule(const std::string& xml)
    {
        const auto document = ParseXmlString("<c>" + xml + "</c>");
        ParamMappingInstrumentData::RuleList rules;
        ParamMappingInstrumentData data;
        ParamMappingInstrumentData::LoadDefaultParams(*document->Root(), rules, data);
        return rules.at(0);
    }
    // Conditions read the values held at the time of the call, so any Set has to come first. The
    // slot chooses whose parameters are looked up and is the number that appears in the log
    // messages.
    ResolvedDestRule Resolve(const std::string& xml, std::uint32_t slot = 0)
    {
        return Manager().ResolveDestRule(Rule(xml), kMacroInstrument, slot);
    }
    // Stores the serialised reference as bytes, not as a float, since that is what a sample
    // condition looks at. A failing ASSERT leaves only this helper, and the calling test goes on.
    void SetSample(const std::string& path)
    {
        using Samples = JuceCorvaneLib::ISamplesManager;
        const std::string bytes = Samples::SerializeAudioSample(Samples::AudioSample(path, 0));
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        ASSERT_TRUE(mController->SetParamValue(2, Id("SampleSlot"), value));
    }
};

TEST(DiscreteIndex, TruncatesAndStaysInsideTheValueNames)
{
    // The index is value times count, cut off and held within 0 to count - 1: 0.999 * 4 = 3.996
    // gives 3, and 1.0 * 4 = 4 is pulled back to 3. A negative value and a count of zero both give
    // 0.
    const std::vector<std::tuple<std::size_t, float, std::int32_t>> cases{
        {4, 0.999f, 3}, {4, 1.0f, 3}, {4, 0.5f, 2}, {4, 0.0f, 0}, {4, -0.5f, 0}, {0, 0.7f, 0}, {1, 1.0f, 0}};
    for (const auto& [count, value, index] : cases)
        EXPECT_EQ(ParamMappingInstrumentData::DiscreteIndex(count, value), index) << count << " at " << value;
}

TEST_F(ResolveTest, TheFirstConditionThatDecidesGivesTheDestinationAndCurve)
{
    // Mode at 0 has value index 0. The first condition wants 3 and has no else_param, so it
    // decides nothing; the second fails too, but its else_param does decide. The third would match
    // and must not be reached. The minimum comes from the dest element, the maximum from the
    // deciding condition.
    Set("Mode", 0.0f);
    const ResolvedDestRule resolved =
        Resolve(R"(<dest name="Default" min="0.1"><condition if="Mode" param="A" discrete_value="3"/>)"
                R"(<condition if="Mode" param="B" discrete_value="2" else_param="X" max="0.4"/>)"
                R"(<condition if="Mode" param="C" discrete_value="0"/></dest>)");
    EXPECT_EQ(resolved.mParam, "X");
    EXPECT_EQ(resolved.mCurve.mMin, "0.1");
    EXPECT_EQ(resolved.mCurve.mMax, "0.4");

    // A condition on "1" needs no parameter and is met whatever the slot holds. Its own attributes
    // apply as usual.
    const ResolvedDestRule always = Resolve(R"(<dest name="Default"><condition if="1" param="Always" min="0.3"/></dest>)");
    EXPECT_EQ(always.mParam, "Always");
    EXPECT_EQ(always.mCurve.mMin, "0.3");
}

TEST_F(ResolveTest, ConditionTestsReadTheSlotsValues)
{
    Set("Mode", 0.5f); // value index 2
    Set("Drive", 0.5f);
    // Drive sits exactly at 0.5, so these cases fix the limits as inclusive: greater_than 0.5 and
    // less_than 0.5 both hold there. An unknown parameter in an and_if part is logged and does not
    // stop the condition from being met, unlike one in the leading if.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"(if="Mode" discrete_value="2")", "Yes"},
        {R"(if="Mode" not_discrete_value="2")", "No"},
        {R"(if="Drive" value="0.5")", "Yes"},
        {R"(if="Drive" greater_than="0.5")", "Yes"},
        {R"(if="Drive" less_than="0.4")", "No"},
        {R"(if="Mode" discrete_value="2" and_if="Drive" and_greater_than="0.6")", "No"},
        {R"(if="Mode" discrete_value="2" and_if="Drive" and_value="0.5")", "Yes"},
        {R"(if="Mode" discrete_value="2" and_if="Drive" and_not_value="0.5")", "No"},
        {R"(if="Mode" discrete_value="2" and_if="Drive" and_less_than="0.5" and2_if="Mode" and2_not_discrete_value="2")",
         "No"},
        {R"(if="Mode" discrete_value="2" and_if="Drive" and_less_than="0.5" and2_if="Mode" and2_discrete_value="2")",
         "Yes"},
        {R"(if="Mode" discrete_value="2" and_if="Unknown" and_value="0.1")", "Yes"},
        {R"(if="SampleSlot" sample_active="1")", "No"},
    };
    // No case has an else_param, so a condition that is not met leaves the name of the dest
    // element, "No".
    for (const auto& [condition, expected] : cases)
        EXPECT_EQ(Resolve(R"(<dest name="No"><condition param="Yes" )" + condition + "/></dest>").mParam, expected)
            << condition;
    EXPECT_TRUE(Logged("ParamMappingMgr: Can't find parameter 'Unknown' in slot 0"));
}

TEST_F(ResolveTest, ASampleParameterHoldingASampleIsActive)
{
    const std::string rule = R"(<dest name="No"><condition if="SampleSlot" param="Yes" sample_active="1"/></dest>)";
    EXPECT_EQ(Resolve(rule).mParam, "No") << "no sample yet";
    SetSample("pad.wav");
    EXPECT_EQ(Resolve(rule).mParam, "Yes");
    SetSample("");
    EXPECT_EQ(Resolve(rule).mParam, "No") << "an empty reference";
    EXPECT_EQ(Resolve(R"(<dest name="No"><condition if="Drive" param="Yes" sample_active="1"/></dest>)").mParam, "No")
        << "not a data parameter";
}

TEST_F(ResolveTest, AnUnknownParameterEndsTheResolutionWithTheResultReachedSoFar)
{
    // The first condition is not met, the second names a parameter that slot 1 lacks, and
    // resolution stops there. The third would be met at once, so a result of "C" would mean that
    // the unknown name had merely been skipped.
    const ResolvedDestRule resolved = Resolve(R"(<dest name="Own" env_ymax="0.7">)"
                                              R"(<condition if="Drive" param="A" value="0.123"/>)"
                                              R"(<condition if="P" param="B" value="1"/>)"
                                              R"(<condition if="1" param="C"/></dest>)",
                                              1);
    EXPECT_EQ(resolved.mParam, "Own");
    EXPECT_EQ(resolved.mCurve.mEnvYMax, "0.7");
    EXPECT_TRUE(Logged("ParamMappingMgr: Can't find parameter 'P' in slot 1"));
}

/** Macro 1's first mapping: a 4-point curve and its range. */
class CurveWriteTest : public MacroTest
{
protected:
    // Collects ids only and writes nothing. The points argument sets the curve's capacity, which
    // decides whether a point can still be inserted.
    MappingCurveRef Curve(const std::string& prefix, int points)
    {
        MappingCurveRef curve;
        curve.mStepsParam = Id(prefix + "Steps");
        for (int i = 0; i < points; ++i)
        {
            curve.mXParams.push_back(Id(prefix + "X" + std::to_string(i)));
            curve.mYParams.push_back(Id(prefix + "Y" + std::to_string(i)));
        }
        return curve;
    }
    // The current argument stands for the destination's value: formulas read it as _CUR_ and the
    // range is widened to include it.
    void Write(const MappingCurveSpec& spec, float current)
    {
        Manager().WriteRuleCurve(mCurve, Id("Macro1_Min1"), Id("Macro1_Max1"), spec, current);
    }
    // Reads all four points, including those beyond the used segments, so a test also sees that
    // unused points stay at 0.
    std::vector<float> Points(const char axis)
    {
        std::vector<float> values;
        for (int i = 0; i < 4; ++i)
            values.push_back(Value("Macro1_Env1_" + std::string(1, axis) + std::to_string(i)));
        return values;
    }
    // The size check has to be fatal, because the loop indexes both vectors by the length of the
    // first.
    static void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected, const char* what)
    {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (std::size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-6f) << what << " " << i;
    }

    // The ids collected here stay usable after a test makes a new controller, as they follow from
    // the names.
    void SetUp() override
    {
        MacroTest::SetUp();
        mCurve = Curve("Macro1_Env1_", 4);
    }

    MappingCurveRef mCurve;
};

TEST_F(CurveWriteTest, EndPointsAloneMakeOneSegment)
{
    MappingCurveSpec spec;
    spec.mEnvYMin = "0.2";
    spec.mEnvYMax = "0.8";
    Write(spec, 0.5f);
    ExpectNear(Points('X'), {0, 1, 0, 0}, "x");
    ExpectNear(Points('Y'), {0.2f, 0.8f, 0, 0}, "y");
    // Steps holds the segment count as a fraction of the point count: 1 segment of 4 points is
    // 0.25. UsedSegmentCount turns it back into 1.
    EXPECT_FLOAT_EQ(Value("Macro1_Env1_Steps"), 0.25f);
    EXPECT_EQ(UsedSegmentCount(4, Value("Macro1_Env1_Steps")), 1u);
}

TEST_F(CurveWriteTest, StepsSpreadOverTheCurveWithTheLastOneRepeated)
{
    MappingCurveSpec spec;
    // Three steps make three segments, so the points lie at x = i / 3. The fourth point closes the
    // last segment and takes the last step's value, 1, again.
    spec.mSteps = {"0", "0.5", "1"};
    Write(spec, 0.5f);
    ExpectNear(Points('X'), {0, 1.0f / 3, 2.0f / 3, 1}, "x");
    ExpectNear(Points('Y'), {0, 0.5f, 1, 1}, "y");
    EXPECT_FLOAT_EQ(Value("Macro1_Env1_Steps"), 0.75f);
    EXPECT_EQ(UsedSegmentCount(4, Value("Macro1_Env1_Steps")), 3u);
}

TEST_F(CurveWriteTest, AMiddlePointReplacesTheSteps)
{
    MappingCurveSpec spec;
    spec.mSteps = {"0", "0.5", "1"};
    // With a middle value the curve is (0, 0), (0.5, 0.8), (1, 1). That is two segments, hence
    // Steps at 2 / 4 = 0.5, and the step list is ignored.
    spec.mEnvYMid = "0.8";
    Write(spec, 0.5f);
    ExpectNear(Points('X'), {0, 0.5f, 1, 0}, "x");
    ExpectNear(Points('Y'), {0, 0.8f, 1, 0}, "y");
    EXPECT_FLOAT_EQ(Value("Macro1_Env1_Steps"), 0.5f);

    // A new controller clears the points written above. The middle point (0.25, 0.25) lies on the
    // line from (0, 0) to (1, 1), so a single segment is left.
    MakeController(kMacroInstrument);
    spec.mEnvXMid = "0.25";
    spec.mEnvYMid = "0.25";
    Write(spec, 0.5f);
    ExpectNear(Points('X'), {0, 1, 0, 0}, "x (a point on the segment adds nothing)");
}

TEST_F(CurveWriteTest, FormulasReadTheDestinationsValueAndFallBackToTheirDefault)
{
    MappingCurveSpec spec;
    // With a current value of 0.3 the first formula gives 0.6. The second is incomplete, so the
    // upper end keeps its default of 1 and the formula is logged.
    spec.mEnvYMin = "_CUR_*2";
    spec.mEnvYMax = "1+";
    Write(spec, 0.3f);
    EXPECT_NEAR(Value("Macro1_Env1_Y0"), 0.6f, 1e-6f);
    EXPECT_FLOAT_EQ(Value("Macro1_Env1_Y1"), 1.0f);
    EXPECT_TRUE(Logged("Invalid formula 1+"));
}

TEST_F(CurveWriteTest, TheRangeWidensToHoldTheDestinationsValue)
{
    struct Case
    {
        const char* mMin;
        const char* mMax;
        float mCurrent;
        float mLow;
        float mHigh;
    };
    // A range may run downwards, and then the ends keep their order: 0.8 to 0.2 with a value of
    // 0.1 becomes 0.8 to 0.1. A value already inside, such as 0.5, changes nothing.
    const std::vector<Case> cases{{"0.2", "0.6", 0.8f, 0.2f, 0.8f},
                                  {"0.2", "0.6", 0.1f, 0.1f, 0.6f},
                                  {"0.8", "0.2", 0.1f, 0.8f, 0.1f},
                                  {"0.8", "0.2", 0.5f, 0.8f, 0.2f},
                                  {"", "", 0.4f, 0.0f, 1.0f}};
    for (const Case& c : cases)
    {
        // Each case starts from a new controller, so a range written by the case before cannot
        // satisfy this one.
        MakeController(kMacroInstrument);
        MappingCurveSpec spec;
        spec.mMin = c.mMin;
        spec.mMax = c.mMax;
        Write(spec, c.mCurrent);
        EXPECT_FLOAT_EQ(Value("Macro1_Min1"), c.mLow) << c.mMin << ".." << c.mMax << " at " << c.mCurrent;
        EXPECT_FLOAT_EQ(Value("Macro1_Max1"), c.mHigh) << c.mMin << ".." << c.mMax << " at " << c.mCurrent;
    }
}

TEST_F(CurveWriteTest, InsertingIntoACurveTooShortToSplitWritesNothing)
{
    // Two points hold one segment and leave no spare point for a split. A point already on the
    // segment is turned down without a message, as nothing needs to change.
    const MappingCurveRef shortCurve = Curve("Macro2_Env1_", 2);
    EXPECT_FALSE(Manager().InsertCurvePoint(shortCurve, 0.5f, 0.5f)) << "on the segment";
    EXPECT_FALSE(LoggedContaining("curve too short"));

    EXPECT_FALSE(Manager().InsertCurvePoint(shortCurve, 0.5f, 0.8f));
    EXPECT_TRUE(Logged("[Mapping] curve too short to insert a point"));
    // The refusal has to come before the first write, or the curve would be left half changed.
    for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
             {"Steps", 0.5f}, {"X0", 0.0f}, {"X1", 1.0f}, {"Y0", 0.0f}, {"Y1", 1.0f}})
        EXPECT_FLOAT_EQ(Value("Macro2_Env1_" + name), value) << name;

    EXPECT_TRUE(Manager().InsertCurvePoint(shortCurve, 1.0f, 0.3f)) << "the last point moves, no split";
    EXPECT_FLOAT_EQ(Value("Macro2_Env1_Y1"), 0.3f);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
