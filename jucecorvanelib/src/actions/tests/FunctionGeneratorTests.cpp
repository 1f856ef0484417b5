// The function generator built from GUI files, its timer ticks called
// directly: the functions' values over a period, the period from a second
// parameter, the written range and the build errors.

#include "jucecorvanelib/src/actions/FunctionGenerator.h"
#include "jucecorvanelib/src/actions/tests/LinkingTestSupport.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

class FunctionGenerators : public LinkingTest
{
protected:
    void SetUp() override
    {
        LinkingTest::SetUp();
        Param(81, "Out");
        Param(82, "Period");
    }
    /** Bound to "Out" unless children declare the parameters. */
    FunctionGenerator& Build(const std::string& attributes, const std::string& children = {})
    {
        // The function returns a reference, so it cannot use ASSERT, which needs a void function.
        // The exception ends the test and carries the build error into the report.
        if (!BuildActions(Element("increment-time=\"100\" " + attributes, children)))
            throw std::runtime_error(recording->GetLastError());
        TakeWrites();
        return Action<FunctionGenerator>("F");
    }
    // The param attribute is only written when there are no children. Passing a single space as
    // children therefore gives an element with no parameter at all, which the build errors below
    // make use of.
    static std::string Element(const std::string& attributes, const std::string& children)
    {
        if (children.empty())
            return "<function-generator title=\"F\" param=\"Out\" " + attributes + "/>";
        return "<function-generator title=\"F\" " + attributes + ">" + children + "</function-generator>";
    }
    /** The values the next ticks write. */
    std::vector<float> Ticks(FunctionGenerator& generator, int count)
    {
        std::vector<float> written;
        for (int i = 0; i < count; ++i)
        {
            // The timer's callback is called directly, so the test does not wait for real time.
            // One call stands for one increment, 100 ms in Build.
            generator.timerCallback();
            // Reads the last reported value, which relies on every tick writing one. The two
            // checks after it make sure the write was notified and went to "Out", not to the
            // period parameter.
            written.push_back(reporting.values.back().value);
            EXPECT_TRUE(reporting.values.back().notify);
            EXPECT_EQ(reporting.values.back().paramId, 81);
        }
        return written;
    }
};

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what)
{
    // A failed ASSERT leaves only this helper, but that is enough to keep the loop from reading
    // past the end of the shorter vector.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << what << ", tick " << i;
}

TEST_F(FunctionGenerators, PeriodicFunctionsOverAPeriod)
{
    struct Case
    {
        std::string attributes;
        std::vector<float> ticks;
    };
    // 1000 / 100 gives ten steps, and both ends are written, so a linear ramp takes eleven ticks
    // from 0 to 1 before it restarts. Sine follows 0.5 + 0.5 * sin(2 * pi * i / 4), and the 0.5 of
    // step 4 is followed by the 0.5 of step 0. Square starts at the maximum and flips on every
    // tick. Exponential is 1 - exp(-5 * i / 4): 0.7135 at i = 1 and 0.9933 at i = 4.
    const Case cases[] = {
        {"function-time=\"1000\" function-type=\"linear\"",
         {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.0f, 0.1f}},
        {"function-time=\"1000\" function-type=\"linear\" reverse=\"true\"",
         {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f, 1.0f, 0.9f}},
        {"function-time=\"1000\" function-type=\"square\" min-val=\"0.2\" max-val=\"0.6\"",
         {0.6f, 0.2f, 0.6f, 0.2f, 0.6f}},
        {"function-time=\"400\" function-type=\"sine\"", {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 0.5f, 1.0f}},
        {"function-time=\"400\" function-type=\"cosine\"", {1.0f, 0.5f, 0.0f, 0.5f, 1.0f, 1.0f, 0.5f}},
        {"function-time=\"400\" function-type=\"exponential\"", {0.0f, 0.7134952f, 0.917915f, 0.976482f, 0.993262f,
                                                                 0.0f}},
    };
    // Each case builds a new generator, so its ticks start at step 0 and owe nothing to the case
    // before.
    for (const Case& c : cases)
        ExpectValues(Ticks(Build(c.attributes), static_cast<int>(c.ticks.size())), c.ticks, c.attributes);
}

TEST_F(FunctionGenerators, PureFunctionsAreWrittenWithinZeroToOne)
{
    FunctionGenerator& generator = Build("function-time=\"400\" function-type=\"pure-sine\" min-val=\"0.2\" "
                                         "max-val=\"0.6\"");
    const std::vector<float> written = Ticks(generator, 4);
    // The sine is scaled by 0.6 - 0.2 = 0.4 but not moved up to the minimum, so it runs 0, 0.4, 0,
    // -0.4. The negative value cannot go into a parameter and is written as 0.
    ExpectValues(written, {0.0f, 0.4f, 0.0f, 0.0f}, "pure-sine");
    EXPECT_NEAR(generator.GetValue(), -0.4f, 1e-5f) << "the function keeps its own value";
}

TEST_F(FunctionGenerators, ASecondParameterSetsThePeriod)
{
    // The period is the second parameter times max-time: 0.1 * 10000 = 1000 ms, or ten steps of
    // 100 ms. It is set before the build so that the step count is right before the first tick.
    reporting.params[82].value = 0.1f;
    FunctionGenerator& generator =
        Build("function-time=\"1000\" function-type=\"linear\" max-time=\"10000\"",
              "<multiple_params param=\"Out\"/><multiple_params param=\"Period\"/>");
    EXPECT_EQ(generator.GetStepCount(), 10);
    // Only the stored value changes and nobody is told, so the tick has to read the period itself:
    // 0.01 * 10000 = 100 ms, which leaves one step.
    reporting.params[82].value = 0.01f;
    generator.timerCallback();
    EXPECT_EQ(generator.GetStepCount(), 1);
    // A single step is too short for a ramp, so the generator uses square for the time being.
    EXPECT_EQ(generator.GetFunctionTypeInUse(), FunctionGenerator::kSquare);
    // 0.05 * 10000 = 500 ms gives five steps again. The type from the GUI file must have been
    // kept, because the generator goes back to linear.
    reporting.params[82].value = 0.05f;
    generator.timerCallback();
    EXPECT_EQ(generator.GetFunctionTypeInUse(), FunctionGenerator::kLinear);
}

TEST_F(FunctionGenerators, RandomValuesComeFromTheGivenSource)
{
    FunctionGenerator& generator =
        Build("function-time=\"1000\" function-type=\"random\" min-val=\"0.2\" max-val=\"0.6\"");
    // Two sources with the same seed give the same sequence, so the twin predicts each value. This
    // holds only as long as a tick draws exactly one float.
    juce::Random source(1234);
    juce::Random twin(1234);
    generator.SetRandom(source);
    const std::vector<float> written = Ticks(generator, 2);
    EXPECT_FLOAT_EQ(written[0], 0.2f + 0.4f * twin.nextFloat());
    EXPECT_FLOAT_EQ(written[1], 0.2f + 0.4f * twin.nextFloat());
}

TEST_F(FunctionGenerators, BuildErrorsStopTheBuild)
{
    struct Case
    {
        std::string attributes;
        std::string message;
        std::string children = {};
    };
    const std::string times = "increment-time=\"100\" function-time=\"1000\" ";
    const std::string linear = "function-type=\"linear\" ";
    // The attributes go to Element directly and not through Build, which would add an increment
    // time and hide its absence. The increment must be above 0 and below half of the function
    // time: 500 of 1000 is refused. Type names are case sensitive, and a min-val needs a max-val
    // beside it. Unknown parameter names among the children leave the generator with nothing to
    // write.
    const Case cases[] = {
        {"increment-time=\"500\" function-time=\"1000\" " + linear, "Invalid increment time for this action"},
        {"increment-time=\"0\" function-time=\"1000\" " + linear, "Invalid increment time for this action"},
        {times + "function-type=\"Sine\"", "Invalid function type : Sine"},
        {times + "min-val=\"0.7\" max-val=\"0.3\" " + linear, "Invalid range : min is higher than max"},
        {times + "min-val=\"0.7\" " + linear, "Attribute (max-val) required not defined"},
        {"function-time=\"1000\" " + linear, "Attribute (increment-time) required not defined"},
        {times + "reverse=\"2\" " + linear, "Invalid argument for attribute reverse"},
        {times + linear, "Function generator F needs a parameter to write", " "},
        {times + linear, "Function generator F needs a parameter to write", "<multiple_params param=\"Nothing\"/>"},
        {times + linear, "Too many parameters attached to this function, only 2 parameters can be used",
         "<multiple_params param=\"Out\"/><multiple_params param=\"Period\"/><multiple_params param=\"Out\"/>"},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(BuildActions(Element(c.attributes, c.children))) << c.attributes;
        EXPECT_TRUE(FailedWith(c.message)) << c.attributes;
    }
}

TEST_F(FunctionGenerators, TheRangeIsLimitedToZeroToOneAnd499IsAccepted)
{
    FunctionGenerator& generator =
        Build("function-time=\"1000\" function-type=\"linear\" min-val=\"-0.5\" max-val=\"2\"");
    // The limits -0.5 and 2 are cut to 0 and 1, so the first step is 0.1. With the limits as
    // given, the two ticks would be -0.5 and -0.25.
    ExpectValues(Ticks(generator, 2), {0.0f, 0.1f}, "range 0..1");
    // 499 is the largest whole increment below half of 1000, the counterpart of the refused 500
    // above.
    EXPECT_TRUE(BuildActions("<function-generator title=\"F\" param=\"Out\" increment-time=\"499\" "
                             "function-time=\"1000\" function-type=\"square\"/>"))
        << recording->GetLastError();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
