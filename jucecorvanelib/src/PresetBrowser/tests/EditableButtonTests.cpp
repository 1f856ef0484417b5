// The editable item button and the search bar, built from GUI files by the
// UI builder: the shortened text, the in-place edit and how it ends, the
// delete cross, the search bar's delayed reports.

#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/graphics/tests/DrawableTestSupport.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBar.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::EventOn;

// Builds one button or search bar per call from a line of GUI markup, always titled "C", a name
// that the editor's and the cross's own names are made from.
class BrowserWidgetTest : public InputBuilderTest
{
protected:
    void SetUp() override
    {
        // Runs before each test, so the registration has to bear being repeated. It comes before
        // any element is built.
        RegisterBrowserViews();
        InputBuilderTest::SetUp();
        // The delete cross draws its glyph in the maker's icon font.
        std::filesystem::create_directories(mFolder / "fonts");
        // Needs the folder created just above. The copy throws if the file is already there, so
        // each test has to start with a fresh folder.
        std::filesystem::copy_file(TRELLION_TEST_FONT, mFolder / "fonts/Corvane.ttf");
    }

    // Passing an empty string leaves the editable attribute out, which gives a button that cannot
    // be edited. Callers assert on the pointer, as a failed build gives null.
    EditableButton* MakeButton(const std::string& attributes = "editable=\"1\"")
    {
        return BuildOne<EditableButton>("<editablebutton title=\"C\" x=\"0\" y=\"0\" w=\"100\" h=\"40\" " + attributes +
                                        "/>");
    }
    SmartSearchBar* MakeBar(const std::string& attributes = {})
    {
        return BuildOne<SmartSearchBar>("<smartsearchbar title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\" editable=\"1\" " +
                                        attributes + "/>");
    }
};

/** Clicks the button as a mouse release over it would. */
void Click(EditableButton& button)
{
    // No real pointer is over the button in these tests; the simulated hover makes the release
    // count as a click on it.
    button.SetSimulatedHover(true);
    button.mouseUp(EventOn(button, 10.0f, 10.0f));
}

/** Types into a text box's editor without the toolkit's asynchronous change
    notification. */
void TypeInto(TextBox& box, const std::string& text)
{
    box.GetEditor().insertTextAtCaret(juce::String::fromUTF8(text.c_str()));
}

// Works on whole pieces, so a character of several bytes is never split. A count of zero or less
// gives an empty string.
std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

TEST_F(BrowserWidgetTest, TheElementReadsTheEditSettingsAndLeavesTheBorderColourUnset)
{
    EditableButton* button = MakeButton();
    ASSERT_NE(button, nullptr) << Error();
    EXPECT_TRUE(button->IsEditable());
    // The markup sets neither the length nor the characters, so these are the defaults.
    EXPECT_EQ(button->GetMaxEditLength(), 32);
    EXPECT_EQ(button->GetEditCharacters(),
              "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._- (){}[]&'");
    // Alpha 0 means that no border colour was set.
    EXPECT_EQ(button->GetBorder().GetInheritedColour().getARGB(), 0x00FFFFFFu);
    EXPECT_TRUE(button->IsToggleable());

    EXPECT_FALSE(MakeButton("")->IsEditable());
    // Only the four listed spellings are accepted; any other value fails the build with a message
    // naming the attribute and the node.
    EXPECT_EQ(Failure<EditableButton>(
                  "<editablebutton title=\"C\" x=\"0\" y=\"0\" w=\"100\" h=\"40\" editable=\"2\"/>"),
              "Invalid argument for attribute editable in node editablebutton: required one of 0, false, 1, true "
              "instead of : 2");
}

TEST_F(BrowserWidgetTest, LongTextsAreShortenedInTheMiddleByCharacters)
{
    EditableButton* button = MakeButton();
    ASSERT_NE(button, nullptr) << Error();
    // One character held in two bytes, so a count by bytes would give a different cut.
    const std::string e = "\xC3\xA9";
    struct Case
    {
        int limit;
        std::string text, shown;
    };
    // With a limit of 16, a text of 20 characters keeps its first 12 and last 4, and the dots come
    // on top, 19 in all. A text of exactly 16 is left whole. Limits of 3 and 0 do not shorten at
    // all.
    const Case cases[] = {
        {16, "abcdefghijklmnopqrst", "abcdefghijkl...qrst"},
        {16, "abcdefghijklmnop", "abcdefghijklmnop"},
        {16, Repeat(e, 20), Repeat(e, 12) + "..." + Repeat(e, 4)},
        {3, "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {0, "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
    };
    for (const Case& c : cases)
    {
        button->SetMaxDisplayChars(c.limit);
        button->SetText(c.text);
        EXPECT_EQ(button->GetDisplayedText(), c.shown) << c.limit << " " << c.text;
        EXPECT_EQ(button->GetText(), c.text) << "the full text stays";
    }
}

TEST_F(BrowserWidgetTest, AClickOpensTheEditorOverTheTextOnlyWhenEditable)
{
    // Without editing, the click still toggles the button, but no editor is ever created.
    EditableButton* button = MakeButton("");
    ASSERT_NE(button, nullptr) << Error();
    Click(*button);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_EQ(button->GetTextEditor(), nullptr);

    button = MakeButton();
    ASSERT_NE(button, nullptr) << Error();
    Click(*button);
    EXPECT_TRUE(button->GetToggleState());
    TextBox* editor = button->GetTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getName(), "C_textEditor");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(editor->isEnabled());
    EXPECT_TRUE(editor->IsEditing());
    const int textX = static_cast<int>(button->GetTextDrawable().GetDrawingBounds().getX());
    // The editor starts where the drawn text starts and runs to the button's right edge: 100 −
    // textX wide and the full 40 high.
    EXPECT_EQ(editor->getBounds(), juce::Rectangle<int>(textX, 0, 100 - textX, 40));
    EXPECT_FALSE(button->GetInheritedTextDisplay()) << "the editor shows the text while editing";

    // A second edit selects what the editor holds.
    editor->GetEditor().setText("abc", false);
    // The button is already toggled on and its editor open. The range has an exclusive end, so (0,
    // 3) covers all of "abc".
    Click(*button);
    EXPECT_EQ(editor->GetEditor().getHighlightedRegion(), juce::Range<int>(0, 3));
}

TEST_F(BrowserWidgetTest, TheEditorWritesAtTheButtonsTextSizeAtEveryViewScale)
{
    // 100 % and 200 % of the product: the field replaces the text in place,
    // so it is drawn at the button's size, not a smaller one.
    for (const float scale : {0.5f, 1.0f})
    {
        SCOPED_TRACE(scale);
        // Lives for one pass of the loop only, which is why the button has to let go of it below.
        ScaleState state(scale);
        EditableButton* button = MakeButton("editable=\"1\" text-fontsize=\"20\"");
        ASSERT_NE(button, nullptr) << Error();
        // Set before the click, so the editor opens at a scale that is already in force.
        button->ZDrawable::SetScaleSource(&state);
        Click(*button);
        TextBox* editor = button->GetTextEditor();
        ASSERT_NE(editor, nullptr);
        // A font size of 20 gives 10 at scale 0.5 and 20 at scale 1.
        EXPECT_FLOAT_EQ(button->GetTextDrawable().GetFont().getHeight(), 20.0f * scale);
        EXPECT_FLOAT_EQ(editor->GetTextDrawable().GetFont().getHeight(), 20.0f * scale);
        // The box's own text and the toolkit editor inside it hold separate fonts, so both are
        // checked.
        EXPECT_FLOAT_EQ(editor->GetEditor().getFont().getHeight(), 20.0f * scale);
        EXPECT_EQ(editor->GetTextDrawable().GetFont().getTypefaceName(),
                  button->GetTextDrawable().GetFont().getTypefaceName());
        // The button must not keep a pointer to the state, which is destroyed at the end of this
        // pass.
        button->ZDrawable::SetScaleSource(nullptr);
        // Clears the root so that the next pass builds its button "C" alone.
        root.DeleteAllNamedChildren();
    }
}

TEST_F(BrowserWidgetTest, ReturnAndFocusLossTakeTheEditEscapeKeepsTheText)
{
    struct Case
    {
        const char* name;
        // Calls the editor's callback directly, so no keyboard focus or real key press is needed.
        std::function<void(TextBox&)> end;
        std::string text;
    };
    const Case cases[] = {
        {"Return", [](TextBox& box) { box.textEditorReturnKeyPressed(box.GetEditor()); }, "Keys"},
        {"Escape", [](TextBox& box) { box.textEditorEscapeKeyPressed(box.GetEditor()); }, "Bass"},
        {"focus lost", [](TextBox& box) { box.textEditorFocusLost(box.GetEditor()); }, "Keys"},
    };
    for (const Case& c : cases)
    {
        EditableButton* button = MakeButton();
        ASSERT_NE(button, nullptr) << Error();
        button->SetText("Bass");
        Click(*button);
        ASSERT_TRUE(button->GetToggleState());
        TextBox& editor = *button->GetTextEditor();
        // For "Keys" to come out, the typed word has to replace the old "Bass", not be added to
        // it.
        TypeInto(editor, "Keys");
        c.end(editor);
        EXPECT_EQ(button->GetText(), c.text) << c.name;
        EXPECT_FALSE(button->GetToggleState()) << c.name;
        EXPECT_FALSE(editor.isVisible()) << c.name;
        EXPECT_FALSE(editor.isEnabled()) << c.name;
        EXPECT_EQ(editor.GetText(), "") << c.name << ": the next edit starts empty";
        EXPECT_TRUE(button->GetInheritedTextDisplay()) << c.name;
    }

    // With nothing open, the keys change nothing.
    EditableButton* button = MakeButton();
    button->SetText("Bass");
    // A field that belongs to neither button; the callbacks must do nothing when no edit is open,
    // whichever editor they name.
    juce::TextEditor field;
    button->textEditorEscapeKeyPressed(field);
    button->textEditorReturnKeyPressed(field);
    button->textEditorFocusLost(field);
    EXPECT_EQ(button->GetText(), "Bass");
}

TEST_F(BrowserWidgetTest, SwitchingEditingOffValidatesTheEditAndClosesTheEditor)
{
    EditableButton* button = MakeButton();
    ASSERT_NE(button, nullptr) << Error();
    Click(*button);
    // The reference is used after the editor closes: closing hides and disables the box but does
    // not delete it.
    TextBox& editor = *button->GetTextEditor();
    // Records the text at every change report, so values that are quickly overwritten can still be
    // seen.
    struct TextListener : DeclarativeUI::ISmartComponentListener
    {
        void onSmartComponentTextChanged(DeclarativeUI::SmartComponent* c) override { texts.push_back(c->GetText()); }
        std::vector<std::string> texts;
    } listener;
    std::vector<std::string>& validated = listener.texts;
    editor.AddListener(&listener);
    TypeInto(editor, "Keys");
    // Switched off in the middle of an edit, which must end as Return would end it and not drop
    // what was typed.
    button->SetEditable(false);
    EXPECT_EQ(validated, (std::vector<std::string>{"Keys", ""})) << "validated, then emptied for the next edit";
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(editor.IsEditable());
    EXPECT_TRUE(button->GetInheritedTextDisplay());
    Click(*button);
    EXPECT_FALSE(editor.isVisible()) << "no edit once switched off";
    // The listener is a local object, so it is removed before it goes out of scope.
    editor.RemoveListener(&listener);
}

TEST_F(BrowserWidgetTest, TheDeleteCrossIsAddedOnceAtTheRightAndLetsClicksThrough)
{
    EditableButton* button = MakeButton("");
    ASSERT_NE(button, nullptr) << Error();
    button->AddDeleteIcon("\xEE\xA4\x85");
    // The second call must change nothing: there is still one cross, and below it still has the
    // first call's text.
    button->AddDeleteIcon("x");
    int crosses = 0;
    for (juce::Component* child : button->getChildren())
        crosses += child->getName() == "C delete" ? 1 : 0;
    EXPECT_EQ(crosses, 1);
    Button* cross = button->GetDeleteIcon();
    ASSERT_NE(cross, nullptr);
    // The 30 × 30 cross ends at x = 89, which leaves 11 pixels on the right of the 100 wide
    // button.
    EXPECT_EQ(cross->getBounds(), juce::Rectangle<int>(59, 6, 30, 30));
    EXPECT_EQ(cross->GetIconAttributes().text, "\xEE\xA4\x85");
    EXPECT_FALSE(cross->IsToggleable());
    // Both start as true, so a false in self can only come from the call.
    bool self = true, children = true;
    cross->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self) << "a click on the cross reaches the button";
}

// -- Search bar ----------------------------------------------------------------------------------

TEST_F(BrowserWidgetTest, TheSearchIsReportedOnceTypingPauses)
{
    SmartSearchBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr) << Error();
    EXPECT_EQ(bar->GetRefreshDelay(), 400);
    SignalLog signals;
    // The two search signals wait for the pause in typing, while IsEmpty is sent with each change.
    for (const char* name : {"SearchChanged", "SearchChangedString", "IsEmpty"})
        signals.Listen(*bar, name);
    for (const char* text : {"b", "ba", "bas", "bass"})
    {
        bar->SetTextBoxText(text);
        EXPECT_TRUE(bar->isTimerRunning(SmartSearchBar::kSearchDelayTimer));
        EXPECT_EQ(bar->getTimerInterval(SmartSearchBar::kSearchDelayTimer), 400);
    }
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"IsEmpty:0", "IsEmpty:0", "IsEmpty:0", "IsEmpty:0"}));
    // Called by hand instead of waiting 400 ms. Four changes lead to a single report, with the
    // last text.
    bar->timerCallback(SmartSearchBar::kSearchDelayTimer);
    EXPECT_FALSE(bar->isTimerRunning(SmartSearchBar::kSearchDelayTimer));
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:bass"}));

    bar->SetTextBoxText("");
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"IsEmpty:1"});
    bar->SetTextBoxText("keys");
    // Drops the report for "keys", so that only what the clearing sends is compared.
    signals.Take();
    DeclarativeUI::Test::SlotFunctionCall<void()>(*bar, "ClearSearchBar");
    const std::vector<std::string> cleared = signals.Take();
    ASSERT_FALSE(cleared.empty());
    // Only the last report is fixed, so the slot may send others before it.
    EXPECT_EQ(cleared.back(), "IsEmpty:1");
    EXPECT_TRUE(bar->isTimerRunning(SmartSearchBar::kSearchDelayTimer));
    bar->timerCallback(SmartSearchBar::kSearchDelayTimer);
    // Clearing is a search too: after the delay an empty text is reported.
    EXPECT_EQ(signals.Take(), (std::vector<std::string>{"SearchChanged", "SearchChangedString:"}));
}

TEST_F(BrowserWidgetTest, ReturnRunsItsHookJustAfterTheSearchDelay)
{
    // Made directly, not from GUI markup, so that the two hooks can be overridden and their order
    // recorded.
    struct HookedBar : SmartSearchBar
    {
        using SmartSearchBar::SmartSearchBar;
        void OnSearchDelayElapsed() override { hooks.push_back("search"); }
        void OnReturnDelayElapsed() override { hooks.push_back("return"); }
        std::vector<std::string> hooks;
    };
    HookedBar bar("bar", TextBoxAttribute{});
    bar.SetEditable(true);
    // Set without a notification, so the search timer seen below is started by Return itself.
    bar.GetEditor().setText("pad", false);
    bar.textEditorReturnKeyPressed(bar.GetEditor());
    EXPECT_TRUE(bar.isTimerRunning(SmartSearchBar::kReturnDelayTimer));
    // The search delay of 400 plus 5, so the hook for Return is due after the search has run.
    EXPECT_EQ(bar.getTimerInterval(SmartSearchBar::kReturnDelayTimer), 405);
    EXPECT_TRUE(bar.isTimerRunning(SmartSearchBar::kSearchDelayTimer)) << "Return validates the text";
    bar.timerCallback(SmartSearchBar::kSearchDelayTimer);
    bar.timerCallback(SmartSearchBar::kReturnDelayTimer);
    EXPECT_FALSE(bar.isTimerRunning(SmartSearchBar::kReturnDelayTimer));
    EXPECT_EQ(bar.hooks, (std::vector<std::string>{"search", "return"}));
    EXPECT_EQ(bar.GetText(), "pad");
}

TEST_F(BrowserWidgetTest, TheRefreshDelayIsAnExpression)
{
    SmartSearchBar* bar = MakeBar("refresh-delay=\"100*2.5\"");
    ASSERT_NE(bar, nullptr) << Error();
    // 100 × 2.5 = 250.
    EXPECT_EQ(bar->GetRefreshDelay(), 250);
    // An expression that cannot be read fails the build and is not replaced by the default delay.
    EXPECT_NE(Failure<SmartSearchBar>(
                  "<smartsearchbar title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"30\" refresh-delay=\"4x\"/>")
                  .find("Unknown character or missing operator"),
              std::string::npos)
        << Message();
}

TEST_F(BrowserWidgetTest, TheSearchBarTakesShortNamesOfPlainCharacters)
{
    SmartSearchBar* bar = MakeBar();
    ASSERT_NE(bar, nullptr) << Error();
    // Fifty characters go in. The slash and the star are filtered out, leaving 48, and the limit
    // cuts these to 32: "basslead" and 24 of the x.
    bar->GetEditor().insertTextAtCaret("bass/lead*" + juce::String::repeatedString("x", 40));
    const juce::String text = bar->GetEditor().getText();
    EXPECT_EQ(text.length(), 32);
    EXPECT_TRUE(text.startsWith("basslead"));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
