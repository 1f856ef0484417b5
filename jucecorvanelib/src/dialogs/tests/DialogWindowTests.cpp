// The dialogs' windows on a desktop inside the test's own virtual X server:
// a modal ok/cancel dialog from a built GUI ended by a click on "Ok" and by
// its close button, and a non-modal dialog closed by Escape.

#include "jucecorvanelib/src/dialogs/CorvaneDialog.h"
#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/src/dialogs/tests/PopupTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::SignalRecorder;

// Gives the tests real windows. JUCE is started once for the whole suite, while each test builds
// its own component tree and puts the root on the desktop.
class DialogWindowTest : public PopupBuilderTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before the initialiser below starts JUCE's GUI side.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Shuts JUCE down at the end of the suite instead of leaving it to static destruction.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void TearDown() override
    {
        // Takes the root's native window away before the base fixture tears down. A test whose
        // build failed never had one, hence the check.
        if (root.isOnDesktop())
            root.removeFromDesktop();
        PopupBuilderTest::TearDown();
    }

    // On a failed build the root stays off the desktop, and the caller's assertion prints the
    // error.
    bool BuildOnDesktop(const std::string& children)
    {
        if (!BuildInParent(children))
            return false;
        root.addToDesktop(0);
        root.setVisible(true);
        return true;
    }

    /** Runs the message loop until the condition holds (a bounded number of
        rounds, each handing out what is queued). */
    template <typename Condition>
    static bool RunUntil(Condition condition)
    {
        // The condition is tested before each round, so one that already holds dispatches nothing.
        // Otherwise there are at most 500 rounds of 5 ms, about 2.5 seconds, before the test fails
        // instead of hanging.
        for (int round = 0; round < 500 && !condition(); ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return condition();
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> DialogWindowTest::sInitialiser;

// Follows one dialog through two modal runs and checks that each result arrives only once the
// window has been deleted.
TEST_F(DialogWindowTest, AModalOkCancelDialogEndsWithOkAfterItsWindowIsGone)
{
    ASSERT_TRUE(BuildOnDesktop("<okcanceldialog title=\"Ask\" window-title=\"Question\" label=\"Sure?\" "
                               "x=\"0\" y=\"0\" w=\"400\" h=\"130\"/>"))
        << Error();
    auto* dialog = Get<OkCancelDialog>("Ask");
    ASSERT_NE(dialog, nullptr);
    // The recorders are attached before the dialog opens, so their counts include the signals sent
    // while it opens.
    SignalRecorder shown(*dialog, "IsVisible");
    SignalRecorder hidden(*dialog, "IsNotVisible");
    SignalRecorder closing(*dialog, "ButtonClosePressed");

    std::optional<int> result;
    // ShowModal does not block: it returns with the window open, and the result comes later
    // through the callback while messages are dispatched.
    dialog->ShowModal([&result](int r) { result = r; });
    juce::DialogWindow* window = dialog->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isOnDesktop());
    EXPECT_TRUE(window->isCurrentlyModal());
    EXPECT_EQ(window->getName(), "Question");
    EXPECT_EQ(dialog->getParentComponent(), window);
    EXPECT_TRUE(dialog->GetDarkeningPanel().isVisible());
    EXPECT_EQ(dialog->GetDarkeningPanel().getParentComponent(), Find("P"));
    EXPECT_EQ(shown.Count(), 1u);
    EXPECT_EQ(hidden.Count(), 0u);

    // triggerClick only posts the click, so nothing happens until RunUntil dispatches it.
    dialog->GetButton(OkCancelDialog::kOk).triggerClick();
    ASSERT_TRUE(RunUntil([&result] { return result.has_value(); }));
    // The result is the index of the button that ended the run; "Ok" is the third, so 2.
    EXPECT_EQ(*result, 2);
    EXPECT_EQ(dialog->GetWindow(), nullptr) << "the window is deleted";
    EXPECT_FALSE(dialog->GetDarkeningPanel().isVisible());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(hidden.Count(), 1u);
    // Ending with a button does not count as using the window's close button.
    EXPECT_EQ(closing.Count(), 0u);

    // Shown again: the close button hides it with -1.
    result.reset();
    dialog->ShowModal([&result](int r) { result = r; });
    ASSERT_NE(dialog->GetWindow(), nullptr);
    dialog->GetWindow()->closeButtonPressed();
    ASSERT_TRUE(RunUntil([&result] { return result.has_value(); }));
    EXPECT_EQ(*result, -1);
    EXPECT_EQ(closing.Count(), 1u);
    EXPECT_EQ(dialog->GetWindow(), nullptr);
}

// A refused "Ok" must leave the window open and modal, with no result reported, so that the user
// can still correct the name or cancel.
TEST_F(DialogWindowTest, ABadNameKeepsTheModalRunAndCancelEndsItWithOne)
{
    ASSERT_TRUE(BuildOnDesktop("<okcanceldialog title=\"Ask\" window-title=\"Question\" label=\"Name?\" "
                               "x=\"0\" y=\"0\" w=\"400\" h=\"130\"/>"))
        << Error();
    auto* dialog = Get<OkCancelDialog>("Ask");
    ASSERT_NE(dialog, nullptr);
    dialog->AddTextField("name", "Name", "a/b");
    std::optional<int> result;
    dialog->ShowModal([&result](int r) { result = r; });
    dialog->GetButton(OkCancelDialog::kOk).triggerClick();
    // No result will come from this click, so the disabled button serves as the sign that it has
    // been processed.
    ASSERT_TRUE(RunUntil([dialog] { return !dialog->GetButton(OkCancelDialog::kOk).isEnabled(); }));
    EXPECT_FALSE(result.has_value());
    ASSERT_NE(dialog->GetWindow(), nullptr);
    EXPECT_TRUE(dialog->GetWindow()->isCurrentlyModal());

    dialog->GetButton(OkCancelDialog::kCancel).triggerClick();
    ASSERT_TRUE(RunUntil([&result] { return result.has_value(); }));
    // "Cancel" has index 1, and it works although the name in the field is still invalid.
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(dialog->GetAttributeValue("name"), "a/b");
}

// Covers the non-modal life cycle: button clicks leave the window open, and closing takes two
// steps, first hiding and then deletion from the message loop.
TEST_F(DialogWindowTest, ANonModalDialogReturnsAtOnceAndGoesOnlyWhenItsCloseMessageArrives)
{
    ASSERT_TRUE(BuildOnDesktop("<dialog title=\"D\" window-title=\"Tools\" modal=\"0\" "
                               "x=\"0\" y=\"0\" w=\"300\" h=\"100\"/>"))
        << Error();
    auto* dialog = Get<CorvaneDialog>("D");
    ASSERT_NE(dialog, nullptr);
    int clicks = 0;
    dialog->AddButton("Apply", [&clicks](CorvaneDialog&) { return ++clicks, true; });
    // Serves below to show that the signal belongs to the teardown and not to the moment the
    // window disappears.
    SignalRecorder hidden(*dialog, "IsNotVisible");

    dialog->Show();
    juce::DialogWindow* window = dialog->GetWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isCurrentlyModal());
    dialog->GetButton(0).triggerClick();
    ASSERT_TRUE(RunUntil([&clicks] { return clicks == 1; }));
    EXPECT_EQ(dialog->GetWindow(), window) << "a non-modal dialog's buttons do not close it";

    // Escape hides the window; the teardown waits for the posted message.
    EXPECT_TRUE(static_cast<juce::Component*>(window)->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialog->GetWindow(), window) << "not deleted inside its own notification";
    EXPECT_EQ(hidden.Count(), 0u);
    // Only dispatching lets the posted message run; it deletes the window, sends the signal and
    // hides the darkening panel.
    ASSERT_TRUE(RunUntil([dialog] { return dialog->GetWindow() == nullptr; }));
    EXPECT_EQ(hidden.Count(), 1u);
    EXPECT_FALSE(dialog->GetDarkeningPanel().isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
