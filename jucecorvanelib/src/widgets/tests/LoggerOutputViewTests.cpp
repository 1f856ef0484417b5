// The log output view: built from its tag, it becomes the logger's sink;
// lines logged from any thread reach the document in order when the
// message thread drains them; each line is coloured by its level.

#include "jucecorvanelib/src/widgets/LoggerOutputView.h"

#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

class LoggerOutputViewTest : public DeclarativeUI::Test::BuilderTest
{
protected:
    // The logger is a singleton that outlives the test, so its sink is cleared once the views are
    // gone and before the next test starts.
    void TearDown() override
    {
        builder.reset();
        root.DeleteAllNamedChildren();
        CLog::GetInstance().SetOutput(nullptr);
        BuilderTest::TearDown();
    }
    // Returns null when the build fails or the named component has another type, so callers assert
    // on the result before using it.
    LoggerOutputView* BuildView(const std::string& name = "L")
    {
        EXPECT_TRUE(Build(DeclarativeUI::Test::Gui("<logger_output title=\"" + name +
                                                    "\" x=\"0\" y=\"0\" w=\"300\" h=\"120\"/>")))
            << Error();
        return dynamic_cast<LoggerOutputView*>(Find(name));
    }
    static std::string Text(LoggerOutputView& view) { return view.GetDocument().getAllContent().toStdString(); }
};

/** The token types of a text, one per token. */
std::vector<int> Types(const std::string& text)
{
    juce::CodeDocument document;
    document.replaceAllContent(juce::String::fromUTF8(text.c_str()));
    LoggerOutputView::CodeTok tokeniser;
    std::vector<int> types;
    juce::CodeDocument::Iterator source(document);
    // A zero character marks the end of the document. The loop ends only because readNextToken
    // consumes input on each call.
    while (source.peekNextChar() != 0)
        types.push_back(tokeniser.readNextToken(source));
    return types;
}

TEST_F(LoggerOutputViewTest, BuiltFromItsTagItShowsLoggedLinesInOrderWhenDrained)
{
    LoggerOutputView* view = BuildView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(CLog::GetInstance().GetOutput(), view);
    EXPECT_EQ(view->GetEditor().getBounds(), juce::Rectangle<int>(0, 0, 300, 120));

    view->Write("first\n");
    std::thread worker([view] { view->Write("second\n"); });
    // Joining here fixes the order of the lines and proves that the second write has finished, so
    // the empty document below is due to the missing Flush and not to timing.
    worker.join();
    EXPECT_EQ(Text(*view), "") << "nothing is painted from the logging thread";
    view->Flush();
    view->Write("third\n");
    view->Flush();
    EXPECT_EQ(Text(*view), "first\nsecond\nthird\n");
}

TEST_F(LoggerOutputViewTest, AFullQueueDropsTheOldestLinesAndSaysHowMany)
{
    LoggerOutputView* view = BuildView();
    ASSERT_NE(view, nullptr);
    for (std::size_t i = 0; i < LoggerOutputView::kQueueCapacity + 2; ++i)
        view->Write(std::to_string(i) + "\n");
    view->Flush();
    const std::string text = Text(*view);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // drop notice comes before the surviving lines.
    EXPECT_EQ(text.rfind("[2 log lines dropped]\n2\n3\n", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find("\n" + std::to_string(LoggerOutputView::kQueueCapacity + 1) + "\n"), std::string::npos);
}

TEST_F(LoggerOutputViewTest, DestroyingAnyViewLeavesTheLoggerWithoutSink)
{
    auto first = std::make_unique<LoggerOutputView>("first");
    LoggerOutputView* second = BuildView("second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CLog::GetInstance().GetOutput(), second) << "a later view replaces an earlier one";
    // The first view is no longer the sink at this point, yet its destruction clears the sink all
    // the same. The second view is alive but detached from the logger.
    first.reset();
    EXPECT_EQ(CLog::GetInstance().GetOutput(), nullptr);
}

TEST(LoggerOutputTokeniser, ColoursEachLineByTheLastLevelNameItHolds)
{
    struct Case
    {
        std::string text;
        std::vector<int> types;
    };
    // A line without a level name takes the level of the line before it, or kDebug at the start;
    // an empty line still yields a token. "info" followed by "error" gives kError, but "assert"
    // followed by "error" gives kAssert, so position in the line alone does not decide.
    const Case cases[] = {
        {"0.1 | gui | warning | slow\nplain\n", {CLog::kWarning, CLog::kWarning}},
        {"0.1 | gui | info | an error occurred\n", {CLog::kError}},
        {"x | assert | error\n", {CLog::kAssert}},
        {"plain first\n", {CLog::kDebug}},
        {"a | notice | n\n\nb\n", {CLog::kNotice, CLog::kNotice, CLog::kNotice}},
        {"a | except | e", {CLog::kExcept}},
    };
    // Types makes a new tokeniser for each text, so no level carries over from one case to the
    // next.
    for (const Case& c : cases)
        EXPECT_EQ(Types(c.text), c.types) << c.text;

    LoggerOutputView::CodeTok tokeniser;
    const auto scheme = tokeniser.getDefaultColourScheme();
    // The scheme is indexed by level number, so a wrong size must stop the test before the lookups
    // below.
    ASSERT_EQ(scheme.types.size(), static_cast<std::size_t>(CLog::kLevelCount));
    EXPECT_EQ(scheme.types[CLog::kWarning].name, "warning");
    EXPECT_EQ(scheme.types[CLog::kWarning].colour, juce::Colour(0xFFFFA500u));
    EXPECT_EQ(scheme.types[CLog::kExcept].colour, juce::Colour(0xFF800080u));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
