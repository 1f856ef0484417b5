// Rule containers of the mapping configuration: destination rules with their
// curves, conditions and "for" expansion, layouts, the instrument data lists,
// per-instrument rules and default macros.

#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "wrapperlib/src/Macros/ParamMappingInstrumentData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{

using Corvane::Test::MessageOf;
using Data = ParamMappingInstrumentData;

/** Reads a rule container written as XML. */
class RuleTest : public ::testing::Test
{
protected:
    // Returns whether the container held at least one rule. The rules and lists of an earlier load
    // are replaced, so a test can call it repeatedly.
    bool Load(const std::string& xml)
    {
        mDocument = ParseXmlString(xml);
        return Data::LoadDefaultParams(*mDocument->Root(), mRules, mData);
    }
    // For input that must be refused: gives the text of the exception that Load throws.
    std::string LoadError(const std::string& xml)
    {
        return MessageOf([&] { Load(xml); });
    }
    // Lists the conditions by parameter name in reading order, which shows at once which were
    // dropped and where a loop's conditions ended up.
    std::vector<std::string> ConditionParams(std::size_t rule = 0) const
    {
        std::vector<std::string> params;
        for (const MappingCondition& condition : mRules.at(rule).mConditions)
            params.push_back(condition.mParam);
        return params;
    }

    std::unique_ptr<XmlDocument> mDocument;
    Data::RuleList mRules;
    Data mData;
    Corvane::Test::CapturingLogSink mLog;
};

// Builds the attributes env_step<from> to env_step<to>, each with its own number as value and a
// space in front, so the result can follow another attribute.
std::string Steps(int from, int to)
{
    std::string attributes;
    for (int n = from; n <= to; ++n)
        attributes += " env_step" + std::to_string(n) + "=\"" + std::to_string(n) + "\"";
    return attributes;
}

TEST_F(RuleTest, CurvesHoldAtMostThirtyOneStepsReadUpToTheFirstGap)
{
    // 31 steps make 32 points, the largest curve allowed. One more step throws and is not cut off
    // silently.
    ASSERT_TRUE(Load("<c><dest name=\"A\"" + Steps(1, 31) + "/></c>"));
    EXPECT_EQ(mRules[0].mCurve.mSteps.size(), 31u);

    EXPECT_NE(LoadError("<c><dest name=\"A\"" + Steps(1, 32) + "/></c>")
                  .find("Does not support more than 31 steps (e.g 32 points) on envelopes - you must modify both "
                        "gui-macro.xml and macro-internal-params.xml"),
              std::string::npos);

    // env_step4 is missing, so reading stops after the third step and env_step5 is ignored.
    ASSERT_TRUE(Load(R"(<c><dest name="A" env_step1="0" env_step2="0.5" env_step3="1" env_step5="9"/></c>)"));
    EXPECT_EQ(mRules[0].mCurve.mSteps, (std::vector<std::string>{"0", "0.5", "1"}));

    // A condition starts from a copy of its rule's curve. Its own env_step1 is appended after the
    // inherited a and b and doesn't replace a, while max is set on the copy only.
    ASSERT_TRUE(Load(R"(<c><dest name="A" env_step1="a" env_step2="b" min="0.1" env_ymid="m">)"
                     R"(<condition if="1" param="B" env_step1="c" max="0.9"/></dest></c>)"));
    const MappingCurveSpec& inherited = mRules[0].mConditions.at(0).mCurve;
    EXPECT_EQ(inherited.mSteps, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(inherited.mMin, "0.1");
    EXPECT_EQ(inherited.mMax, "0.9");
    EXPECT_EQ(inherited.mEnvYMid, "m");
    EXPECT_EQ(mRules[0].mCurve.mMax, "") << "the rule's own curve is unchanged";
}

TEST_F(RuleTest, ConditionsNeedATestUnlessTheyAlwaysHold)
{
    // The rule's own if and param become the first condition. Dropped has an if other than 1 and
    // no test, and NoIf has no if attribute, so both are left out. With if="1" a condition always
    // holds and needs no test.
    ASSERT_TRUE(Load(R"(<c><dest name="A" if="1" param="Own">)"
                     R"(<condition if="1" param="Always"/><condition if="2" param="Dropped"/>)"
                     R"(<condition if="X" param="Value" value="0.5"/><condition if="X" param="Sample" sample_active="0"/>)"
                     R"(<condition param="NoIf" if_not="1"/><condition if="X" param="First" less_than="0.2" value="0.7"/>)"
                     R"(</dest></c>)"));
    EXPECT_EQ(ConditionParams(), (std::vector<std::string>{"Own", "Always", "Value", "Sample", "First"}));
    const MappingCondition& first = mRules[0].mConditions[4];
    // less_than comes first in the XML, yet value is the one read: the fixed order of the tests
    // decides, not the order of the attributes.
    EXPECT_EQ(first.mValue, 0.7f);
    EXPECT_EQ(first.mLessThan, kUnsetRuleValue) << "only the first test attribute, in test order, is read";
    // sample_active="0" still sets the flag, so the attribute's presence counts and not its value.
    EXPECT_TRUE(mRules[0].mConditions[3].mSampleActive);
}

TEST_F(RuleTest, ForLoopsReadTheirConditionsOncePerIndex)
{
    // For index 1, IDX2 is 1+1, so P_IDX2_IDX becomes P_2_1. IDX2 has to be replaced before IDX,
    // or the name would turn into P_12_1. The second loop has no idx2, so only IDX is replaced and
    // Q_IDX2 becomes Q_32. A loop from 2 to 1 runs zero times.
    ASSERT_TRUE(Load(R"(<c><dest name="A"><for from="1" to="3" idx2="IDX+1">)"
                     R"(<condition if="S_IDX" param="P_IDX2_IDX" value="1" else_param="E_IDX2"/></for>)"
                     R"(<for from="3" to="3"><condition if="1" param="Q_IDX2"/></for>)"
                     R"(<for from="2" to="1"><condition if="1" param="Never"/></for></dest></c>)"));
    EXPECT_EQ(ConditionParams(), (std::vector<std::string>{"P_2_1", "P_3_2", "P_4_3", "Q_32"}));
    EXPECT_EQ(mRules[0].mConditions[1].mIfParam, "S_2");
    EXPECT_EQ(mRules[0].mConditions[2].mElseParam, "E_4");

    EXPECT_NE(LoadError(R"(<c><dest name="A"><for from="1"/></dest></c>)")
                  .find("[XML] Mapping : For Node bad formed (from and to are mandatory)"),
              std::string::npos);
    // The raw string needs the delimiter x because the faulty expression ends in a parenthesis and
    // a quote, which would otherwise close the literal.
    EXPECT_NE(LoadError(R"x(<c><dest name="A"><for from="1" to="2" idx2="IDX)"/></dest></c>)x")
                  .find("Unknown character or missing operator"),
              std::string::npos);
}

TEST_F(RuleTest, DiscreteRulesComeBeforeTheFirstContinuousOne)
{
    try
    {
        // A rule with envelope steps is discrete and one without is continuous, so B after A
        // breaks the order.
        Load(R"(<c><dest name="A"/><dest name="B" env_step1="1"/></c>)");
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& e)
    {
        const std::string message =
            "[Mapping] Cannot define a discrete parameter after a continuous parameter on mapping";
        EXPECT_EQ(e.Message(), message);
        // what() puts the throwing function after the message. The test compares only the
        // beginning, so the line number that follows the colon may change.
        const std::string located = message + "(Corvane::WrapperLib::ParamMappingInstrumentData::LoadDefaultParams:";
        EXPECT_EQ(std::string(e.what()).rfind(located, 0), 0u) << e.what();
    }
    // Both rules were stored before the order was checked, so after the exception the list is not
    // empty.
    EXPECT_EQ(mRules.size(), 2u) << "what was read stays";

    EXPECT_TRUE(Load(R"(<c><dest name="A" env_step1="1"/><dest name="B" env_step1="0"/><dest name="C"/></c>)"));
    // A rule with an empty name doesn't count as continuous, so a discrete one may follow it.
    EXPECT_TRUE(Load(R"(<c><dest name=""/><dest name="B" env_step1="1"/></c>)"));
}

TEST_F(RuleTest, ElseDisplayNamesFollowTheDisplayNameOnlyWhenAbsent)
{
    // The first condition has else_param and no else name, so it takes over Cutoff. In the second
    // the name is given but empty, which is kept. The third has no else_param, so there is nothing
    // to name.
    ASSERT_TRUE(Load(R"(<c><dest name="A">)"
                     R"(<condition if="1" param="P" display_name="Cutoff" else_param="E"/>)"
                     R"(<condition if="1" param="P" display_name="Cutoff" else_param="E" else_display_name=""/>)"
                     R"(<condition if="1" param="P" display_name="Cutoff"/></dest></c>)"));
    EXPECT_EQ(mRules[0].mConditions[0].mElseDisplayName, "Cutoff");
    EXPECT_EQ(mRules[0].mConditions[1].mElseDisplayName, "");
    EXPECT_EQ(mRules[0].mConditions[2].mElseDisplayName, "");
}

TEST_F(RuleTest, RuleAttributesLayoutsAndTheRequiredOnes)
{
    ASSERT_TRUE(Load(R"(<c><dest name="A" selectable="false" display_name="Amp" display_param_name="AmpName">)"
                     R"(<layout name="Keys" param="K1"/><layout name="Pads" param="P1"/></dest></c>)"));
    EXPECT_FALSE(mRules[0].mSelectable);
    ASSERT_EQ(mRules[0].mLayouts.size(), 2u);
    EXPECT_EQ(mRules[0].mLayouts[1].mParam, "P1");

    // Numbers must be read to their end: 0.5x and 2x are refused although they begin with a valid
    // number. Each of these cases throws, so a faulty rule doesn't get a default value.
    const std::vector<std::pair<std::string, std::string>> failures{
        {R"(<c><dest/></c>)", "Attribute (name) required not defined"},
        {R"(<c><dest name="A"><layout name="K"/></dest></c>)", "Attribute (param) required not defined"},
        {R"(<c><dest name="A" selectable="maybe"/></c>)", "Invalid argument for attribute selectable"},
        {R"(<c><dest name="A" if="X" param="P" value="high"/></c>)", "dest attribute value is not a number"},
        {R"(<c><dest name="A" if="X" param="P" value="0.5x"/></c>)", "dest attribute value is not a number"},
        {R"(<c><dest name="A"><for from="one" to="2"/></dest></c>)",
         "for attribute from is not a whole number from -2147483648 to 2147483647: \"one\""},
        {R"(<c><dest name="A"><for from="1" to="2x"/></dest></c>)", "for attribute to is not a whole number"},
    };
    for (const auto& [xml, message] : failures)
        EXPECT_NE(LoadError(xml).find(message), std::string::npos) << xml;
}

TEST_F(RuleTest, TheInstrumentDataListsAreReplacedAndFilledFromElementsLoopsAndRules)
{
    // An entry from before the load, which must be gone afterwards.
    mData.mBipolar = {"Old"};
    ASSERT_TRUE(Load(
        R"(<c><dest name="Cutoff" display_name="Cut" display_param_name="CutName">)"
        R"(<condition if="1" param="Alt" display_name="Alternative" else_param="Else"/></dest>)"
        R"(<link name="Cutoff" linked_param="Mode" linked_value="0.25" linked_if_value="0"/>)"
        R"(<link name="Cutoff" linked_param="Mode" linked_value="1" linked_param2="Drive" linked_value2="0.5"/>)"
        R"(<link name="Cutoff" linked_param="Mode" linked_value="1" linked_param2="Drive"/>)"
        R"(<link name="Cutoff" linked_param="Mode"/>)"
        R"(<names name="Drive" display_param_name="DriveName"/><names name="Drive"/>)"
        R"(<display param="Drive" display_name="Heat" cond_param="Mode" cond_discrete_value="2"/>)"
        R"(<display param="Drive" display_name="Plain"/><display param="Drive"/>)"
        R"(<for from="1" to="2"><display param="Osc_IDX" display_name="O" cond_param="M_IDX" cond_discrete_value="1"/>)"
        R"(<display param="Osc_IDX" display_name="O"/><bipolar name="Pan_IDX"/></for>)"
        R"(<for to="2"><bipolar name="Never"/></for>)"
        R"(<bipolar name="Pan"/><bipolar/></c>)"));

    // Four links are written and three kept: the last has no linked_value. The third keeps its
    // first pair and loses only the incomplete second one.
    ASSERT_EQ(mData.mLinks.size(), 3u);
    EXPECT_EQ(mData.mLinks[0].mLinkedIfValue, 0.0f);
    EXPECT_EQ(mData.mLinks[1].mLinkedParam2, "Drive");
    EXPECT_EQ(mData.mLinks[1].mLinkedValue2, 0.5f);
    EXPECT_EQ(mData.mLinks[2].mLinkedParam2, "") << "a half pair is left out";

    std::vector<std::pair<std::string, std::string>> names;
    for (const MappingParamName& name : mData.mParamNames)
        names.emplace_back(name.mName, name.mDisplayParamName);
    // Names from the names elements come first, then those taken from rules. The second Drive
    // element has no display_param_name and adds nothing.
    EXPECT_EQ(names, (std::vector<std::pair<std::string, std::string>>{{"Drive", "DriveName"}, {"Cutoff", "CutName"}}));

    std::vector<std::string> displays;
    for (const MappingDisplayEntry& entry : mData.mDisplays)
        displays.push_back(entry.mParam + "=" + entry.mDisplayName + "|" + entry.mCondParam + "|" +
                           std::to_string(entry.mCondDiscreteValue));
    // The order is plain display elements, then loops, then rules, with a rule's conditions before
    // the rule itself. Entries from rules have the value -1, and a plain display without a
    // condition has 0. Inside the loop the display without a condition is left out, although the
    // same form is kept outside.
    EXPECT_EQ(displays, (std::vector<std::string>{"Drive=Heat|Mode|2", "Drive=Plain||0", "Osc_1=O|M_1|1",
                                                  "Osc_2=O|M_2|1", "Alt=Alternative||-1", "Else=Alternative||-1",
                                                  "Cutoff=Cut||-1"}));
    // Pan comes before Pan_1 although it is written after the loop, because the direct elements
    // are read first.
    EXPECT_EQ(mData.mBipolar, (std::vector<std::string>{"Pan", "Pan_1", "Pan_2"}));
    // A loop without from is logged and skipped here, while the same mistake inside a dest element
    // throws.
    EXPECT_TRUE(mLog.Contains("[XML] Mapping : For Node bad formed (from and to are mandatory)"));

    // The result is false because there is no rule, yet the lists are still replaced: the new link
    // is there and the old bipolar names are gone.
    EXPECT_FALSE(Load(R"(<c><link name="A" linked_param="B" linked_value="1"/></c>)")) << "no rule";
    EXPECT_EQ(mData.mLinks.size(), 1u);
    EXPECT_TRUE(mData.mBipolar.empty());
    EXPECT_TRUE(mRules.empty());
}

TEST_F(RuleTest, InstrumentsAreNamedByTypeOrFullNameAndNeedRulesExceptThePresetPlayer)
{
    // Starts empty and is sized by the load itself, while macros and data come with one entry per
    // type.
    std::vector<Data::RuleList> rules;
    std::vector<std::vector<DefaultMacro>> macros(Data::kTypeCount);
    std::vector<Data> data(Data::kTypeCount);
    const auto load = [&](const std::string& xml) {
        mDocument = ParseXmlString(xml);
        return Data::LoadInstrumentDefaults(*mDocument->Root(), rules, macros, data);
    };
    // Trellion and this full name both stand for type 2, so the XML below describes one instrument
    // twice.
    const std::string fullName = JuceCorvaneLib::GetInstrumentFullName(2, true);
    ASSERT_TRUE(load(R"(<p><instrument name="Trellion"><dest name="Cutoff"/><link name="Cutoff" linked_param="M")"
                     R"( linked_value="1"/><defaultmappingmacro><macro name="One"><dest name="Drive"/>)"
                     R"(<link name="Drive" linked_param="M" linked_value="1"/></macro></defaultmappingmacro></instrument>)"
                     R"(<instrument name=")" +
                     fullName + R"("><dest name="Drive"/></instrument></p>)"));
    ASSERT_EQ(rules.size(), Data::kTypeCount);
    EXPECT_EQ(rules[2].at(0).mName, "Drive") << "the second element replaced the first";
    // The second element has no link, and the first one's link doesn't survive it. The macros do
    // stay, since the second element has no macro list to replace them.
    EXPECT_TRUE(data[2].mLinks.empty());
    ASSERT_EQ(macros[2].size(), 1u);
    EXPECT_EQ(macros[2][0].mRules.at(0).mName, "Drive");

    EXPECT_FALSE(load(R"(<p><instrument name="X"><dest name="Cutoff"/></instrument></p>)"));
    EXPECT_TRUE(mLog.Contains("[XML] Mapping : bad instrument name found : X"));

    // An instrument without rules ends the reading with false, so the unknown name after it is not
    // reached and not logged.
    EXPECT_FALSE(load(R"(<p><instrument name="Trellion"/><instrument name="Nowhere"/></p>)"));
    EXPECT_TRUE(mLog.Contains("[XML] Mapping : instrument " + JuceCorvaneLib::GetInstrumentTypeName(2) +
                              " not found."));
    EXPECT_FALSE(mLog.Contains("bad instrument name found : Nowhere")) << "the reading ended";

    const std::string player = JuceCorvaneLib::GetInstrumentTypeEntry(JuceCorvaneLib::kPresetPlayerInstrumentType).baseName;
    // The preset player needs no rules. The result is true even though an unknown name follows,
    // which on its own makes the load fail.
    EXPECT_TRUE(load(R"(<p><instrument name=")" + player + R"("/><instrument name="Nowhere"/></p>)"));
}

TEST_F(RuleTest, DefaultMacrosReplaceTheTypesMacros)
{
    std::vector<std::vector<DefaultMacro>> macros(Data::kTypeCount);
    std::vector<Data> data(Data::kTypeCount);
    // Two macros from before, as many as the XML holds, so the size alone proves nothing and the
    // contents are checked as well.
    macros[7] = {DefaultMacro{}, DefaultMacro{}};
    mDocument = ParseXmlString(R"(<d><macro name="Bright" display_param_name="BrightName"><dest name="A"/></macro>)"
                               R"(<macro/></d>)");
    EXPECT_TRUE(Data::LoadDefaultMacros(mDocument->Root(), macros, data, 7));
    ASSERT_EQ(macros[7].size(), 2u);
    EXPECT_EQ(macros[7][0].mDisplayParamName, "BrightName");
    EXPECT_EQ(macros[7][0].mRules.at(0).mName, "A");
    // An empty macro element keeps its place with no rules, so the macros after it would not move
    // up.
    EXPECT_TRUE(macros[7][1].mRules.empty());
    // Without a node the call still succeeds, and the type is left with no macros instead of its
    // previous ones.
    EXPECT_TRUE(Data::LoadDefaultMacros(nullptr, macros, data, 7));
    EXPECT_TRUE(macros[7].empty());
}

} // namespace
} // namespace Corvane::WrapperLib::Test
