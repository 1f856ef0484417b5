// The log level panel: what pressing its button does to the logger's
// category table and what it prints, and its layout.

#include "jucecorvanelib/src/debug/LogLevelEditor.h"

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Debug::Test
{
namespace
{

// The panel writes into the table of CLog::GetInstance(), which outlives each fixture. Levels set
// in one test are still there in the next, so the tests use category names of their own.
class LogLevelEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { panel.setSize(500, 180); }

    /** Types both rows, presses the button (released outside it) and returns what was printed. */
    std::string Apply(const std::string& category, const std::string& level)
    {
        panel.GetCategoryRow().SetValueText(category);
        panel.GetLevelRow().SetValueText(level);
        Button& button = panel.GetUpdateButton();
        DeclarativeUI::MouseState state;
        state.component = &button;
        state.x = state.downX = 5.0f;
        state.y = state.downY = 5.0f;
        ::testing::internal::CaptureStdout();
        // The press happens after the capture starts, so whatever it prints is caught.
        // GetCapturedStdout ends the capture, which lets Apply be called again.
        button.mouseDown(DeclarativeUI::MakeMouseEvent(state));
        // The pointer leaves the button before the release. A button that acted on a completed
        // click would do nothing here, so the expected output shows that the press alone applies
        // the level.
        state.x = -50.0f;
        button.mouseUp(DeclarativeUI::MakeMouseEvent(state));
        return ::testing::internal::GetCapturedStdout();
    }

    LogLevelEditor panel{"Log Level Editor"};
};

TEST_F(LogLevelEditorTest, PressingTheButtonSetsTheTypedCategoryLevel)
{
    struct Case
    {
        std::string category;
        std::string level;
        int expected;
        std::string printed;
    };
    // An unknown level name does not stop the update. "Info" first prints the complaint, then the
    // category is set to error, so both lines are expected in that order.
    const Case cases[] = {
        {"panel_test_a", "warning", CLog::kWarning, "[LOG] Setting category panel_test_a to level warning\n"},
        {"panel_test_b", "Info", CLog::kError,
         "Log level Info not existing.\n[LOG] Setting category panel_test_b to level error\n"},
        {"panel_test_c", "debug", CLog::kDebug, "[LOG] Setting category panel_test_c to level debug\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Apply(c.category, c.level), c.printed) << c.category;
        EXPECT_EQ(CLog::GetInstance().GetCategoryLevel(c.category), c.expected) << c.category;
    }
}

TEST_F(LogLevelEditorTest, CategoriesAreExactAndEmptyRowsChangeNothing)
{
    // The two spellings must stay separate entries. If case were ignored, the second call would
    // overwrite assert with debug.
    Apply("panel_case", "assert");
    Apply("PANEL_CASE", "debug");
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("panel_case"), CLog::kAssert);
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("PANEL_CASE"), CLog::kDebug);

    // With either row empty the press prints nothing and sets nothing. The level from the first
    // Apply, assert, must therefore still be in the table at the end.
    EXPECT_EQ(Apply("panel_case", ""), "");
    EXPECT_EQ(Apply("", "debug"), "");
    EXPECT_EQ(CLog::GetInstance().GetCategoryLevel("panel_case"), CLog::kAssert);
}

TEST_F(LogLevelEditorTest, LaysOutTitleRowsAndButton)
{
    panel.UpdateChildrenBounds();
    EXPECT_EQ(panel.GetTitle().getBounds(), juce::Rectangle<int>(25, 0, 500, 50));
    EXPECT_EQ(panel.GetTitle().GetText(), "Log Level Updater");
    // Each part starts where the one above ends: the title fills 0 to 50, the rows 50 to 90 and 90
    // to 130, and the button 130 to 170.
    EXPECT_EQ(panel.GetCategoryRow().getBounds(), juce::Rectangle<int>(50, 50, 500, 40));
    EXPECT_EQ(panel.GetLevelRow().getBounds(), juce::Rectangle<int>(50, 90, 500, 40));
    EXPECT_EQ(panel.GetUpdateButton().getBounds(), juce::Rectangle<int>(150, 130, 250, 40));
    EXPECT_EQ(panel.GetUpdateButton().GetText(), "Update log level");
    EXPECT_EQ(panel.GetCategoryRow().GetLabel().GetText(), "Category");
    // These bounds are relative to the row, not to the panel: 10 above and below a 20 high box
    // make up the row height of 40.
    EXPECT_EQ(panel.GetCategoryRow().GetTextEditor().getBounds(), juce::Rectangle<int>(100, 10, 250, 20));
    EXPECT_EQ(panel.GetTitle().getParentComponent(), &panel);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Debug::Test
