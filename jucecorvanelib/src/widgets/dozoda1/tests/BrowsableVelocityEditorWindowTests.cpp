// The ".vel" curve browser's "Save As" on a desktop inside the test's own
// virtual X server: the modal save dialog in its window, the typed name
// written as a user curve, a refused name keeping the dialog open.

#include "jucecorvanelib/src/widgets/dozoda1/tests/VelocityCurveTestSupport.h"

#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"

#include "testsupport/XDisplayForJuce.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

// Runs the browser in a real window with a live message loop, on top of the curve files of the
// base fixture. JUCE is started once for the whole suite, and each test takes its own window down
// again.
class VelocityCurveWindowTest : public VelocityCurveFilesTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be in place before JUCE's GUI starts, because the windows are opened
        // on it.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void TearDown() override
    {
        // The browser goes first, along with any dialog it still has open, then the window, and
        // last the state of the base fixture.
        root.DeleteAllNamedChildren();
        if (root.isOnDesktop())
            root.removeFromDesktop();
        VelocityCurveFilesTest::TearDown();
    }

    BrowsableVelocityEditor* MakeOnDesktop()
    {
        BrowsableVelocityEditor* browser = Make();
        root.addToDesktop(0);
        root.setVisible(true);
        return browser;
    }
    /** Clicks the list button and chooses "Save As": the dialog opens. */
    OkCancelDialog* ChooseSaveAs(BrowsableVelocityEditor& browser)
    {
        ClickList(browser);
        menus.Answer(EntryOf("Save As").id);
        // Null when no dialog is open or it has another type, so callers check the result before
        // using it.
        return dynamic_cast<OkCancelDialog*>(browser.GetSaveDialog());
    }
    /** Runs the message loop until the condition holds (bounded rounds). */
    template <typename Condition>
    static bool RunUntil(Condition condition)
    {
        // At most 500 rounds of 5 ms, about 2.5 seconds. The condition is tested before each
        // round, so one that already holds costs no waiting.
        for (int round = 0; round < 500 && !condition(); ++round)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return condition();
    }

    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> VelocityCurveWindowTest::sInitialiser;

TEST_F(VelocityCurveWindowTest, SaveAsAsksForTheNameInAModalDialogAndWritesTheUserCurve)
{
    WriteCurve("Factory", "Hard.vel", Point("0", "0") + Point("0.5", "0.2") + Point("1", "1"));
    BrowsableVelocityEditor* browser = MakeOnDesktop();
    ASSERT_NE(browser, nullptr);
    ClickList(*browser);
    ASSERT_EQ(menus.menus.size(), 1u) << "the list button opens the menu";
    // Makes "Hard" the current curve, whose name the dialog then offers. Its three points let the
    // later count show that "Soft" holds this curve.
    menus.Answer(EntryOf("Hard").id);

    OkCancelDialog* dialog = ChooseSaveAs(*browser);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->GetWindow(), nullptr);
    EXPECT_TRUE(dialog->GetWindow()->isCurrentlyModal());
    EXPECT_EQ(dialog->GetWindow()->getName(), "Save current velocity curve");
    EXPECT_EQ(dialog->GetDescription().getText(), "Please choose a new name \nfor this velocity curve");
    ASSERT_EQ(dialog->GetTextEditorCount(), 1u);
    EXPECT_EQ(dialog->GetTextEditor(0).getText(), "Hard") << "the current curve's name to start with";
    EXPECT_EQ(dialog->GetButton(OkCancelDialog::kOk).getButtonText(), "Ok");
    EXPECT_EQ(dialog->GetButton(OkCancelDialog::kCancel).getButtonText(), "Cancel");

    // A name the dialog refuses keeps it open and writes nothing.
    dialog->GetTextEditor(0).setText("../Hard", true);
    // triggerClick only posts the click, so the result has to be awaited in the message loop. The
    // disabled OK button is the sign that the refusal has been handled.
    dialog->GetButton(OkCancelDialog::kOk).triggerClick();
    ASSERT_TRUE(RunUntil([dialog] { return !dialog->GetButton(OkCancelDialog::kOk).isEnabled(); }));
    EXPECT_EQ(browser->GetSaveDialog(), dialog);
    EXPECT_FALSE(fs::exists(CurvePath("", "Hard.vel")));

    // Passing true reports the change to the field's listeners, as typing would. OK has to be
    // enabled again by then, since a disabled button ignores the click.
    dialog->GetTextEditor(0).setText("Soft", true);
    dialog->GetButton(OkCancelDialog::kOk).triggerClick();
    ASSERT_TRUE(RunUntil([browser] { return browser->GetSaveDialog() == nullptr; })) << "gone once closed";
    ASSERT_TRUE(fs::exists(CurvePath("User", "Soft.vel")));
    ClickList(*browser);
    // Saving does not switch curves: "Hard" keeps the mark until "Soft" is chosen.
    EXPECT_EQ(MenuLines(), (std::vector<std::string>{"[Velocity Curve Presets]", "Hard *", "Soft x", "-", "Save As"}));
    menus.Answer(EntryOf("Soft").id);
    EXPECT_EQ(browser->GetCurveEditor()->GetPointCount(), 3);
    EXPECT_EQ(browser->GetCurrentCurveName(), "Soft");

    // Cancel writes nothing.
    dialog = ChooseSaveAs(*browser);
    ASSERT_NE(dialog, nullptr);
    dialog->GetTextEditor(0).setText("Other", true);
    dialog->GetButton(OkCancelDialog::kCancel).triggerClick();
    ASSERT_TRUE(RunUntil([browser] { return browser->GetSaveDialog() == nullptr; }));
    EXPECT_FALSE(fs::exists(CurvePath("User", "Other.vel")));
}

TEST_F(VelocityCurveWindowTest, AnOpenDialogGoesWithTheBrowser)
{
    WriteCurve("Factory", "Hard.vel", Point("0", "0") + Point("1", "1"));
    BrowsableVelocityEditor* browser = MakeOnDesktop();
    ASSERT_NE(browser, nullptr);
    OkCancelDialog* dialog = ChooseSaveAs(*browser);
    ASSERT_NE(dialog, nullptr);
    // A SafePointer becomes null when its component is deleted, so it can still be tested
    // afterwards, when the raw dialog pointer no longer may be used.
    juce::Component::SafePointer<juce::Component> window(dialog->GetWindow());
    ASSERT_NE(window.getComponent(), nullptr);
    root.DeleteAllNamedChildren();
    // No message loop has run since the deletion, so the window must have been destroyed together
    // with the browser.
    EXPECT_EQ(window.getComponent(), nullptr);
    // JUCE's modal manager drops its entry for a deleted component asynchronously, so this check
    // needs the loop.
    EXPECT_TRUE(RunUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
