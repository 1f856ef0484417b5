// The browser's separator built from GUI files: its attributes, its clones
// and where a column places them.

#include "jucecorvanelib/src/MultiColumnBrowser/MCBSeparator.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

// Builds separators from one-element GUI texts and checks what they read, what a clone takes over
// and where SetupFromTemplate puts it.
class MCBSeparatorTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        // Has to happen before a GUI text naming MCBItemseparator is built, as the builder finds
        // the element through its registration.
        RegisterBrowserViews();
        InputBuilderTest::SetUp();
    }

    // The title "C" and the bounds (4, 2, 50, 3) are fixed here, and the expected names and
    // positions in the tests are worked out from them.
    MCBSeparator* Make(const std::string& attributes)
    {
        return BuildOne<MCBSeparator>("<MCBItemseparator title=\"C\" x=\"4\" y=\"2\" w=\"50\" h=\"3\" " + attributes +
                                      "/>");
    }
};

TEST_F(MCBSeparatorTest, TheElementReadsItsColumnsAndOrientation)
{
    MCBSeparator* separator = Make("list-names=\"Left;;Right\" is-vertical=\"1\"");
    ASSERT_NE(separator, nullptr) << Error();
    EXPECT_EQ(separator->GetListNames(), (std::vector<std::string>{"Left", "Right"}));
    EXPECT_TRUE(separator->IsVertical());
    EXPECT_FALSE(Make("list-names=\"Left\"")->IsVertical());
}

TEST_F(MCBSeparatorTest, WithoutListNamesItIsBuiltAndSaysSoAtDebugLevel)
{
    // The message is logged at debug level, so the category is opened before the build. It is set
    // back right after it, ahead of the assertions, because a failed ASSERT leaves the test and
    // would keep debug output on for the tests that follow.
    CLog::GetInstance().SetCategoryLevel("GUI", CLog::kDebug);
    ::Corvane::Test::CapturingLogSink log;
    MCBSeparator* separator = Make("");
    CLog::GetInstance().SetCategoryLevel("GUI", CLog::kWarning);
    ASSERT_NE(separator, nullptr) << Error();
    EXPECT_TRUE(separator->GetListNames().empty());
    EXPECT_TRUE(log.Contains("| GUI | debug | Mandatory attribute list-names not found or is empty for component : C"));
}

TEST_F(MCBSeparatorTest, AClonedSeparatorIsNamedTmpUntilSetUp)
{
    MCBSeparator* separator = Make("list-names=\"Left\" is-vertical=\"1\" bg-color=\"FF102030\"");
    ASSERT_NE(separator, nullptr) << Error();
    // A bare clone has the orientation but not the column names. Name, bounds and background are
    // checked after SetupFromTemplate.
    std::unique_ptr<MCBSeparator> clone = separator->Clone();
    EXPECT_EQ(clone->getName(), "tmp");
    EXPECT_TRUE(clone->IsVertical());
    EXPECT_TRUE(clone->GetListNames().empty());
    // Index and count of -1 mean no row and no grid: the template's bounds are kept and the name
    // gets no number.
    clone->SetupFromTemplate(*separator, -1, 0, 0, -1);
    EXPECT_EQ(clone->getName(), "C");
    EXPECT_EQ(clone->getBounds(), juce::Rectangle<int>(4, 2, 50, 3));
    EXPECT_EQ(clone->GetBackground().GetInheritedColour().getARGB(), 0xFF102030u);
    clone->separatorIndex = 3;
    clone->SetupFromTemplate(*separator, 3, 20, 50, 1);
    EXPECT_EQ(clone->getName(), "C_3");
}

// Index is the row or item the separator belongs to, count the number of columns in the grid, with
// -1 for none given.
struct PlaceCase
{
    const char* what;
    bool vertical;
    std::uint64_t index;
    std::int64_t count;
    juce::Rectangle<int> expected;
};

TEST_F(MCBSeparatorTest, AColumnPlacesItsSeparatorsByRowAndGridLine)
{
    // Declared templates (4, 2, 50, 3), horizontal and vertical, as a column
    // holds them; item extent E = 20, item width W = 40, row separators 5 high.
    std::unique_ptr<MCBSeparator> templates[2];
    for (int vertical = 0; vertical < 2; ++vertical)
    {
        MCBSeparator* declared = Make(vertical ? "list-names=\"L\" is-vertical=\"1\"" : "list-names=\"L\"");
        ASSERT_NE(declared, nullptr) << Error();
        // The clone is owned by the array, so it does not depend on the declared view when the
        // next round builds another one. The gap is set on this template and reaches the placed
        // clones from there.
        templates[vertical] = declared->Clone();
        templates[vertical]->SetupFromTemplate(*declared, -1, 0, 0, -1);
        templates[vertical]->lineGap = 5;
    }
    const PlaceCase cases[] = {
        {"one column: after row n at (n+1)E + nh", false, 0, 1, {4, 20, 50, 3}},
        {"one column, row 4", false, 4, 1, {4, 112, 50, 3}},
        {"no column count keeps the template's place", false, 7, -1, {4, 2, 50, 3}},
        {"two columns, between lines 0 and 1", false, 1, 2, {4, 22, 50, 3}},
        {"two columns, vertical beside item 0, inside line 0", true, 0, 2, {44, 2, 50, 3}},
        {"two columns, vertical beside item 2 in line 1", true, 2, 2, {44, 27, 50, 3}},
    };
    for (const PlaceCase& c : cases)
    {
        const MCBSeparator& source = *templates[c.vertical ? 1 : 0];
        auto clone = source.Clone();
        // The index is set before the setup call, which also receives it as an argument; both have
        // to agree.
        clone->separatorIndex = c.index;
        clone->SetupFromTemplate(source, static_cast<std::int64_t>(c.index), 20, 40, c.count);
        EXPECT_EQ(clone->IsVertical(), c.vertical) << c.what;
        EXPECT_EQ(clone->getBounds(), c.expected) << c.what;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
