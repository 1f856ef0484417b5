// Constants and "if" conditions read element by element.

#include "wrapperlib/src/CorvaneProcessor/ContentReader/tests/ContentTestSupport.h"

#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentConstants.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

// Runs the constants table and the if condition on small parsed fragments, without loading a
// content file. ReadConstants wraps the given children in a root element and lets ParseConstants
// fill mContext; the tests then look into its numeric and string maps, or take the exception text
// from ConstantsError. The context lasts for one test, so a later read sees, and can clash with,
// the constants of an earlier one. Each parameterised failure starts from an empty context.
class ConstantsTest : public ContentElementTest
{
protected:
    // False and an exception are separate outcomes: an unsupported element kind gives false, while
    // a bad name or a missing attribute throws.
    bool ReadConstants(const std::string& children)
    {
        return ParseConstants(Parse("<root><constants>" + children + "</constants></root>"), mContext);
    }
    // The boolean is dropped here, so a table that only returns false looks like one that read
    // well.
    std::string ConstantsError(const std::string& children)
    {
        return MessageOf([&] { ReadConstants(children); });
    }
};

TEST_F(ConstantsTest, DoubleConstantsAreEvaluatedInOrder)
{
    // M can use N only because N is stored first: 4*2 gives 8, then N+1 gives 9.
    ASSERT_TRUE(ReadConstants(R"(<double name="N" value="4*2"/><double name="M" value="N+1"/>)"));
    EXPECT_EQ(mContext.mNumericConstants.at("N"), 8.0);
    EXPECT_EQ(mContext.mNumericConstants.at("M"), 9.0);
}

TEST_F(ConstantsTest, StringConstantsExpandEarlierOnes)
{
    // BASE is replaced inside the longer text BASE_Lfo, which gives Osc_Lfo. The name A-B is
    // accepted for a string, although a double of that name is refused.
    ASSERT_TRUE(ReadConstants(R"(<string name="BASE" value="Osc"/><string name="FULL" value="BASE_Lfo"/>
                                 <string name="A-B" value="text"/>)"));
    EXPECT_EQ(mContext.mStringConstants.at("FULL"), "Osc_Lfo");
    EXPECT_EQ(mContext.mStringConstants.at("A-B"), "text");
}

TEST_F(ConstantsTest, IgnoreIfExistsSkipsOnlyAnEqualNameWithTheExactValueOne)
{
    // The second N is skipped, so N stays 1. Names are compared with case: osc is not part of
    // Osc2, so both can be stored.
    ASSERT_TRUE(ReadConstants(R"(<double name="N" value="1"/><double name="N" value="2" ignore-if-exists="1"/>
                                 <string name="osc" value="a"/><string name="Osc2" value="b"/>)"));
    EXPECT_EQ(mContext.mNumericConstants.at("N"), 1.0);
    // The text "true" does not count as 1, so the duplicate is reported.
    EXPECT_EQ(ConstantsError(R"(<double name="N" value="3" ignore-if-exists="true"/>)"),
              "Arithmetic constant \"N\" already exists !");
    // Osc equals no stored name, since only osc and Osc2 exist, so ignore-if-exists does not apply
    // and the substring check still fails.
    EXPECT_EQ(ConstantsError(R"(<string name="Osc" value="c" ignore-if-exists="1"/>)"),
              "Conflict in constant names (one is a substring of the other): Osc vs Osc2 ");
}

struct ConstantsCase
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits or underscores.
    const char* mCase;
    std::string mChildren;
    std::string mMessage;
};

class ConstantsFailureTest : public ConstantsTest, public ::testing::WithParamInterface<ConstantsCase>
{
};

TEST_P(ConstantsFailureTest, Fails)
{
    // The whole text is compared, including the blank that ends the conflict messages.
    EXPECT_EQ(ConstantsError(GetParam().mChildren), GetParam().mMessage);
}

// In FirstConflictInOrder, Level is part of both earlier names. Osc1Level is reported although
// Osc2Level was declared first, so the search follows name order, not declaration order. An empty
// name fails as a bad first character, with nothing after the colon.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConstantsFailureTest,
    ::testing::Values(
        ConstantsCase{"ReservedCharacter", R"(<double name="A-B" value="1"/>)",
                      "Invalid arithmetic constant name \"A-B\": contains reserved characters ( ()*/\\%+-<>=!&|)"},
        ConstantsCase{"SubstringOfExisting", R"(<string name="Osc" value="a"/><string name="Osc2" value="b"/>)",
                      "Conflict in constant names (one is a substring of the other): Osc2 vs Osc "},
        ConstantsCase{"FirstConflictInOrder",
                      R"(<string name="Osc2Level" value="a"/><string name="Osc1Level" value="b"/>
                         <string name="Level" value="c"/>)",
                      "Conflict in constant names (one is a substring of the other): Level vs Osc1Level "},
        ConstantsCase{"Redeclared", R"(<string name="Osc" value="a"/><string name="Osc" value="b"/>)",
                      "Conflict in constant names (one is a substring of the other): Osc vs Osc "},
        ConstantsCase{"LeadingDigit", R"(<double name="2N" value="1"/>)",
                      "Constants can't begin with a '-' or a number: 2N"},
        ConstantsCase{"EmptyName", R"(<string name="" value="1"/>)", "Constants can't begin with a '-' or a number: "},
        ConstantsCase{"MissingValue", R"(<double name="N"/>)", "Attribute (value) required not defined"},
        ConstantsCase{"MissingName", R"(<double value="1"/>)", "Attribute (name) required not defined"}),
    [](const auto& info) { return std::string(info.param.mCase); });

TEST_F(ConstantsTest, UnsupportedKindIsLoggedAndStopsTheTable)
{
    EXPECT_FALSE(ReadConstants(R"(<int name="I" value="1"/><double name="After" value="1"/>)"));
    EXPECT_EQ(mContext.mNumericConstants.count("After"), 0u);
    EXPECT_TRUE(mLog.Contains("[ParseConstants] [XML] Constants Node not supported in param xml: int title = I"));
}

TEST_F(ConstantsTest, OnlyTheFirstConstantsElementIsRead)
{
    ASSERT_TRUE(ParseConstants(Parse(R"(<root><constants><double name="A" value="1"/></constants>
                                        <constants><double name="B" value="1"/></constants></root>)"),
                               mContext));
    EXPECT_EQ(mContext.mNumericConstants.count("B"), 0u);
}

TEST_F(ConstantsTest, IfConditionTruncatesTowardZero)
{
    ReadConstants(R"(<double name="HALF" value="0.5"/><string name="TWICE" value="HALF*2"/>)");
    // The condition goes into the attribute unescaped, so it must not contain a double quote.
    const auto holds = [this](const std::string& condition) {
        return IfConditionHolds(Parse("<if constant=\"" + condition + "\"/>"), mContext);
    };
    // The fraction is cut off before the test: 0.9 and -0.5 become 0, 1.5 becomes 1. Anything
    // above -1 and below 2 is therefore accepted, while 2 and -1 themselves throw.
    EXPECT_FALSE(holds("0.9"));
    EXPECT_TRUE(holds("1.5"));
    EXPECT_TRUE(holds("TWICE")); // string constants expand before evaluation
    EXPECT_FALSE(holds("-0.5"));
    EXPECT_EQ(MessageOf([&] { holds("2"); }), "<if>: constant must evaluate to 0 or 1.");
    EXPECT_EQ(MessageOf([&] { holds("-1"); }), "<if>: constant must evaluate to 0 or 1.");
    EXPECT_EQ(MessageOf([&] { IfConditionHolds(Parse("<if/>"), mContext); }),
              "if: Attribute (constant) required not defined");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
