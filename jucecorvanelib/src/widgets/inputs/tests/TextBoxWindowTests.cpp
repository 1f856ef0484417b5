// The text box on a desktop window (the toolkit gives the keyboard focus
// only to showing components): entering and leaving edit mode with the
// mouse and the keys, and what each way reports.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/inputs/TextBox.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include "testsupport/XDisplayForJuce.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::EventOn;

/** Counts the validations the box reports to its listeners. */
class ValidationListener : public DeclarativeUI::ISmartComponentListener
{
public:
    void onSmartComponentTextValidated(SmartComponent*, bool validated) override
    {
        endings.push_back(validated);
    }
    // One entry per finished edit, in order: {true} means a single validated ending, {false} a
    // single cancelled one, and an empty list means no edit has ended yet.
    std::vector<bool> endings;
};

// Fixture for one box inside a root window. A test calls Show() first, because Key(), Type() and
// Click() use box without checking it. These helpers flush the message loop before they return, so
// a check can follow them directly.
class TextBoxWindowTest : public InputBuilderTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before the initialiser on the next line starts the toolkit's
        // GUI side.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        InputBuilderTest::SetUp();
        root.setTopLeftPosition(100, 100);
        root.addToDesktop(0);
        root.setVisible(true);
    }
    void TearDown() override
    {
        // box is null when Show() was not called or built nothing. The listener goes first,
        // because the next step deletes the box it is registered on.
        if (box != nullptr)
            box->RemoveListener(&listener);
        root.DeleteAllNamedChildren();
        root.removeFromDesktop();
        InputBuilderTest::TearDown();
    }

    // Builds the box with the given extra attributes, or returns null when the build fails, so
    // tests assert on the result and print Error(). The box covers x 10 to 160 and y 10 to 50 of
    // the root, which matters for the points used as "outside".
    TextBox* Show(const std::string& attributes)
    {
        box = BuildOne<TextBox>("<textbox title=\"C\" x=\"10\" y=\"10\" w=\"150\" h=\"40\" " + attributes + "/>");
        if (box == nullptr)
            return nullptr;
        box->AddListener(&listener);
        // Only these five signals reach the log, so an empty Take() says nothing about others.
        for (const char* signal : {"ReturnKeyPressed", "EscapeKeyPressed", "CurrentlyEditing",
                                   "TextValidatedSuccessfully", "TextEditorFocusLost"})
            signals.Listen(*box, signal);
        return box;
    }
    /** Runs the message loop until everything posted so far has run. */
    static void Flush()
    {
        // The marker message is queued behind those already posted, so once it has run they have
        // run too. Capturing done by reference is sound because the loop cannot leave this scope
        // before the callback has set it.
        bool done = false;
        juce::MessageManager::callAsync([&done] { done = true; });
        while (!done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    void Key(const juce::KeyPress& key)
    {
        // The key goes straight to the editor, not through the window system, so it arrives even
        // if the editor has no focus. Tests that care about focus check it separately.
        box->GetEditor().keyPressed(key);
        Flush();
    }
    void Type(const std::string& text)
    {
        // Each byte becomes one key press with its own flush, so the text has to be plain ASCII; a
        // multi-byte character would be split.
        for (const char c : text)
            Key(juce::KeyPress(c, juce::ModifierKeys(), static_cast<juce::juce_wchar>(c)));
    }
    void Click()
    {
        // Only the press is sent. A test that needs a release passes one to a GlobalMouseHandler
        // itself.
        box->mouseDown(EventOn(*box, 20.0f, 20.0f));
        Flush();
    }

    // Shared by the whole suite: the toolkit starts once before the first test and is shut down
    // after the last.
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
    TextBox* box = nullptr;
    ValidationListener listener;
    SignalLog signals;
};

TEST_F(TextBoxWindowTest, ABoxThatIsNotEditableNeverEdits)
{
    ASSERT_NE(Show("text=\"fixed\""), nullptr) << Error();
    Click();
    box->mouseDoubleClick(EventOn(*box, 20.0f, 20.0f));
    Flush();
    EXPECT_FALSE(box->IsEditing());
    EXPECT_FALSE(box->EditorHasFocus());
    // Not even CurrentlyEditing may be reported, so the refused clicks leave no trace for
    // listeners.
    EXPECT_TRUE(signals.Take().empty());
}

TEST_F(TextBoxWindowTest, ReturnCommitsAndReportsAValidatedEdit)
{
    ASSERT_NE(Show("editable=\"1\" immediate-text-update=\"0\""), nullptr) << Error();
    Click();
    ASSERT_TRUE(box->EditorHasFocus());
    EXPECT_TRUE(box->IsEditing());
    Type("abc");
    EXPECT_EQ(box->GetText(), "") << "committed only on Return";
    // Drops what the click and the typing logged, so that the exact list checked below holds only
    // what Return caused.
    signals.Take();
    Key(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_EQ(box->GetText(), "abc");
    // The order is part of the check: the box reports that editing is over before it reports the
    // key, then the committed text, then the focus loss.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"CurrentlyEditing:0", "ReturnKeyPressed",
                                                        "TextValidatedSuccessfully:abc", "TextEditorFocusLost"}));
    EXPECT_EQ(listener.endings, std::vector<bool>{true});
}

TEST_F(TextBoxWindowTest, ReturnInAMultiLineBoxStartsALine)
{
    ASSERT_NE(Show("editable=\"1\" multiline=\"1\" return-starts-new-line=\"1\" immediate-text-update=\"0\""),
              nullptr)
        << Error();
    Click();
    Type("a");
    Key(juce::KeyPress(juce::KeyPress::returnKey));
    Type("b");
    // Return goes into the text as a line break here, so the edit stays open and no ending is
    // reported.
    EXPECT_EQ(box->GetEditor().getText(), "a\nb");
    EXPECT_TRUE(box->IsEditing());
    EXPECT_TRUE(listener.endings.empty());
}

TEST_F(TextBoxWindowTest, EscapeRestoresTheTextAndEndsNotValidated)
{
    ASSERT_NE(Show("editable=\"1\" immediate-text-update=\"0\""), nullptr) << Error();
    // Set before the click, so this is the text the edit starts from and the one Escape has to
    // bring back.
    box->SetTextBoxText("kept");
    Click();
    Type("xyz");
    signals.Take();
    Key(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_EQ(box->GetEditor().getText(), "kept");
    EXPECT_EQ(box->GetText(), "kept");
    // There is no TextValidatedSuccessfully entry, and the listener below gets false: a cancelled
    // edit still reports its end, but not as a validated one.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"CurrentlyEditing:0", "EscapeKeyPressed",
                                                        "TextEditorFocusLost"}));
    EXPECT_EQ(listener.endings, std::vector<bool>{false});
}

TEST_F(TextBoxWindowTest, AnEmptyBoxForcedToItsEmptyTextShowsItAfterReturn)
{
    ASSERT_NE(Show("editable=\"1\" force-empty-text=\"1\" empty-text=\"Untitled\""), nullptr) << Error();
    Click();
    Key(juce::KeyPress(juce::KeyPress::returnKey));
    // Nothing was typed, yet the placeholder becomes the real text returned by GetText(), not just
    // something drawn in the empty box.
    EXPECT_EQ(box->GetText(), "Untitled");
}

TEST_F(TextBoxWindowTest, AReleaseOutsideThenTheFocusLossEndValidated)
{
    ASSERT_NE(Show("editable=\"1\""), nullptr) << Error();
    // The toolkit polls the pointer for every global listener: a box hears
    // it only while it edits.
    EXPECT_FALSE(box->IsListeningToPointer()) << "at rest";
    Click();
    EXPECT_TRUE(box->IsListeningToPointer()) << "editing";
    EXPECT_EQ(signals.Take().front(), "CurrentlyEditing:1");
    Type("hi");
    // A release at (280, 180) in the root, beyond the box, which ends at (160, 50). The event
    // names root as its component, so the box must work out for itself that the point is not its
    // own.
    const juce::MouseEvent outside =
        juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {280.0f, 180.0f}, juce::ModifierKeys(),
                         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &root, &root, juce::Time(), {280.0f, 180.0f}, juce::Time(), 1,
                         false);
    ASSERT_TRUE(box->EditorHasFocus());
    // The desktop tells the box's handler of every release; this one does the same.
    GlobalMouseHandler handler(*box);
    handler.mouseUp(outside);
    Flush();
    EXPECT_FALSE(box->IsEditing());
    EXPECT_FALSE(box->EditorHasFocus());
    EXPECT_FALSE(box->IsListeningToPointer()) << "the edit ended";
    EXPECT_EQ(listener.endings, std::vector<bool>{true});
    const std::vector<std::string> seen = signals.Take();
    EXPECT_EQ(seen.front(), "CurrentlyEditing:0");
    // Searched for rather than compared as a full list: this test fixes only the first signal and
    // the presence of the commit, not the order of the rest.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "TextValidatedSuccessfully:hi"), seen.end());

    const juce::MouseEvent inside = EventOn(*box, 20.0f, 20.0f);
    Click();
    handler.mouseUp(inside);
    EXPECT_TRUE(box->IsEditing()) << "a release over the box keeps editing";
}

TEST_F(TextBoxWindowTest, TheReleaseOfAPressMadeElsewhereBeforeTheEditBeganDoesNotEndIt)
{
    ASSERT_NE(Show("editable=\"1\""), nullptr) << Error();
    const juce::MouseEvent outside =
        juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {280.0f, 180.0f}, juce::ModifierKeys(),
                         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &root, &root, juce::Time(), {280.0f, 180.0f}, juce::Time(), 1,
                         false);
    GlobalMouseHandler handler(*box);
    // The press that closed a popup above the box is still held when the box edits again.
    const juce::ModifierKeys before = juce::ModifierKeys::currentModifiers;
    // currentModifiers is global toolkit state. It claims a held left button only while the edit
    // starts and is put back right after, so that neither the releases below nor later tests see
    // it.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
    box->SetCurrentlyEditing(true);
    juce::ModifierKeys::currentModifiers = before;
    ASSERT_TRUE(box->IsListeningToPointer());
    // The same event is sent twice with different results: the first release belongs to the press
    // held when editing began and is used up, the second counts as a click outside.
    handler.mouseUp(outside);
    EXPECT_TRUE(box->IsEditing()) << "that release ends no edit";
    EXPECT_TRUE(box->EditorHasFocus());
    handler.mouseUp(outside);
    EXPECT_FALSE(box->IsEditing()) << "the next click outside does";
}

TEST_F(TextBoxWindowTest, AClickOnAShortenedTextEditsTheWholeText)
{
    ASSERT_NE(Show("editable=\"1\" text-ellipsize=\"1\""), nullptr) << Error();
    const std::string text = "The quick brown fox jumps over the lazy dog and keeps running";
    box->SetTextBoxText(text);
    // Makes sure the text really is cut for a box 150 wide; otherwise the check after the click
    // would pass without proving anything.
    ASSERT_TRUE(box->GetEditor().getText().endsWith("..."));
    Click();
    EXPECT_EQ(box->GetEditor().getText().toStdString(), text);
}

TEST_F(TextBoxWindowTest, SlotsOpenAndCloseTheEditorAndAHiddenEditorShowsOnlyWhileEditing)
{
    ASSERT_NE(Show("editable=\"1\" hide-editor-if-not-focused=\"1\" immediate-text-update=\"0\""), nullptr)
        << Error();
    box->SetTextBoxText("name");
    EXPECT_FALSE(box->GetEditor().isVisible()) << "the drawable shows a text while idle";
    EXPECT_TRUE(box->GetInheritedTextDisplay());
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*box, "OpenEditor", 1);
    Flush();
    EXPECT_TRUE(box->GetEditor().isVisible());
    EXPECT_TRUE(box->EditorHasFocus());
    EXPECT_FALSE(box->GetInheritedTextDisplay());
    // The typed letter replaces "name" instead of extending it, which is why the committed text
    // below is "x".
    Type("x");
    DeclarativeUI::Test::SlotFunctionCall<void(int)>(*box, "SetEditable", 0);
    Flush();
    EXPECT_EQ(box->GetText(), "x") << "made read-only, the edit is committed";
    EXPECT_FALSE(box->IsEditing());
    EXPECT_FALSE(box->GetEditor().isVisible());
    Click();
    EXPECT_FALSE(box->IsEditing()) << "no longer editable";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
