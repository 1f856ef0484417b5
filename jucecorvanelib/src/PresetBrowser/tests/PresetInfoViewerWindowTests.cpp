/*
 * Checks that ending an edit in the info panel hands the keyboard focus to the preset result list,
 * after Return as after Escape. The suite prepares the display and then holds one JUCE initialiser
 * for its whole run. Around each test the host window joins the desktop after the base fixture's
 * set-up and leaves it after the base tear-down.
 */
#include "PresetInfoTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

/** The panel beside the browser page on a desktop window, where the
    keyboard focus moves as for the user. */
class InfoPanelWindowTest : public InfoPanelTest
{
protected:
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        InfoPanelTest::SetUp();
        host.setTopLeftPosition(100, 100);
        // JUCE gives the keyboard focus only to components that are showing, so the host has to be
        // on the desktop and visible before an edit starts.
        host.addToDesktop(0);
        host.setVisible(true);
    }
    void TearDown() override
    {
        InfoPanelTest::TearDown();
        host.removeFromDesktop();
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> InfoPanelWindowTest::sInitialiser;

TEST_F(InfoPanelWindowTest, EndingAnEditInThePanelGivesTheFocusBackToTheResultList)
{
    MakeBrowser();
    MakeCurrentFromRow(1);
    ASSERT_NE(BuildPanel(), nullptr) << Error();
    TextBox* comments = panel->GetCommentsEditor();
    for (const bool committed : {true, false})
    {
        SCOPED_TRACE(committed ? "Return" : "Escape");
        comments->SetCurrentlyEditing(true);
        comments->StartEditing();
        ASSERT_TRUE(comments->EditorHasFocus());
        if (committed)
            Commit(*comments, "focused");
        else
            comments->textEditorEscapeKeyPressed(comments->GetEditor());
        EXPECT_TRUE(list->hasKeyboardFocus(true));
    }
    // Return ran first and stored this text, so finding it here also shows that the later Escape
    // pass changed nothing.
    EXPECT_EQ(Row("P1").comment, "focused");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
