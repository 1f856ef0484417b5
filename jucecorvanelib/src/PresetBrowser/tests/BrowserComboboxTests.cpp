/*
 * Checks the combobox that picks a sub-type or a bank when a preset is edited, built from XML in
 * the preset edit fixture. A test makes the browser controller first, since without it no combobox
 * is built, then clicks the button or the text, reads the captured menu and answers it with an
 * entry id. Results are read from the text box, the current type category and the recorded
 * commits. Other cases cover failing builds, narrowing for the button, enabling and the signals.
 */
#include "PresetEditTestSupport.h"

#include "jucecorvanelib/src/widgets/ButtonBase.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using ComboboxTest = PresetEditTest;

// Flattens an entry to "subMenu/text=id", so that grouping, wording and numbering are compared at
// once: a1 in sub-menu A with id 1 becomes "A/a1=1".
std::vector<std::string> TextsOf(const std::vector<MenuEntry>& entries)
{
    std::vector<std::string> texts;
    for (const MenuEntry& entry : entries)
        texts.push_back(entry.subMenu + "/" + entry.text + "=" + std::to_string(entry.id));
    return texts;
}

TEST_F(ComboboxTest, TheTypeMenuNumbersSubtypesAcrossTypesThenTheNewEntries)
{
    MakeBrowser();
    UseSmallVocabulary();
    BrowserCombobox* box = BuildCombobox("item-type=\"Types\"");
    ASSERT_NE(box, nullptr) << Error();
    CommitRecorder commits;
    box->AddListener(&commits);
    MenuCapture menus;
    ClickChild(*box, *box->GetButton());
    ASSERT_EQ(menus.menus.size(), 1u);
    // Ids don't follow the visual order. The three sub-types take 1 to 3 across both types, and
    // the New entries come after them, 4 for A and 5 for B, though each is shown at the end of its
    // own sub-menu.
    EXPECT_EQ(TextsOf(menus.menus[0]),
              (std::vector<std::string>{"A/a1=1", "A/a2=2", "A/ + New=4", "B/b1=3", "B/ + New=5"}));

    menus.Answer(3);
    EXPECT_EQ(box->GetTextBox()->GetText(), "b1");
    EXPECT_EQ(box->GetCurrentTypeCategory(), "B");
    ASSERT_EQ(commits.commits.size(), 1u);
    EXPECT_EQ(commits.commits[0], std::make_pair(static_cast<DeclarativeUI::SmartComponent*>(box), true));

    // A click into the read-only text opens the menu too.
    ClickChild(*box, *box->GetTextBox());
    ASSERT_EQ(menus.menus.size(), 2u);
    // Id 4 is the New entry of A: the text is emptied and unlocked, the category moves to A, and B
    // is kept as the previous one.
    menus.Answer(4);
    EXPECT_EQ(box->GetTextBox()->GetText(), "");
    EXPECT_TRUE(box->GetTextBox()->IsEditable());
    EXPECT_TRUE(box->IsNewSubtypeMode());
    EXPECT_EQ(box->GetCurrentTypeCategory(), "A");
    EXPECT_EQ(box->GetPreviousTypeCategory(), "B");

    // While typing a new subtype a click into the text keeps it editable.
    ClickChild(*box, *box->GetTextBox());
    EXPECT_EQ(menus.menus.size(), 2u);
    EXPECT_TRUE(box->GetTextBox()->IsEditable());
}

TEST_F(ComboboxTest, ANewSubtypeCommittedEmptyRestoresTheFormerTypeAndAnyCommitLocksTheText)
{
    MakeBrowser();
    UseSmallVocabulary();
    BrowserCombobox* box = BuildCombobox("item-type=\"Types\"");
    ASSERT_NE(box, nullptr) << Error();
    MenuCapture menus;
    // With an empty commit the category goes from A back to B; with "x" it stays at A. The text is
    // locked again both times.
    for (const bool typed : {false, true})
    {
        SCOPED_TRACE(typed);
        ClickChild(*box, *box->GetButton());
        menus.Answer(3); // b1 of B
        ClickChild(*box, *box->GetButton());
        menus.Answer(4); // " + New" of A
        // With false JUCE sends no text change message, so the text is handed on by the commit
        // below.
        box->GetTextBox()->GetEditor().setText(typed ? "x" : "", false);
        box->GetTextBox()->CommitText();
        box->GetTextBox()->NotifyEditingEnded(true);
        EXPECT_EQ(box->GetCurrentTypeCategory(), typed ? "A" : "B");
        // Only the category is restored; the text stays empty and doesn't return to b1.
        EXPECT_EQ(box->GetTextBox()->GetText(), typed ? "x" : "");
        EXPECT_FALSE(box->GetTextBox()->IsEditable());
    }
}

TEST_F(ComboboxTest, TheBankMenuTicksOnlyTheExactTextAndAChoiceIsCommitted)
{
    MakeBrowser();
    browser->Model().AddPack("Mine", false);
    BrowserCombobox* box = BuildCombobox("item-type=\"Packs\"");
    ASSERT_NE(box, nullptr) << Error();
    EXPECT_TRUE(box->GetTextBox()->IsEditable()) << "a bank is typed or chosen";
    CommitRecorder commits;
    box->AddListener(&commits);
    MenuCapture menus;
    // A trailing space or another letter case is enough to leave the bank unticked.
    for (const char* text : {"Mine ", "mine", "Mine"})
    {
        SCOPED_TRACE(text);
        box->SetText(text);
        ClickChild(*box, *box->GetButton());
        std::vector<std::string> ticked;
        for (const MenuEntry& entry : menus.Items())
            if (entry.ticked)
                ticked.push_back(entry.text);
        EXPECT_EQ(ticked, std::string(text) == "Mine" ? std::vector<std::string>{"Mine"} : std::vector<std::string>{});
        // JUCE reports 0 for a menu closed without a choice.
        menus.Answer(0);
    }
    EXPECT_TRUE(commits.commits.empty()) << "a dismissed menu changes nothing";
    EXPECT_EQ(box->GetSelectedIndex(), -1);

    box->SetText("x");
    ClickChild(*box, *box->GetButton());
    EXPECT_EQ(menus.targets.back(), box);
    // Ids are the item index plus one, so id 2 selects index 1.
    menus.Answer(2);
    EXPECT_EQ(box->GetTextBox()->GetText(), "Mine");
    EXPECT_EQ(box->GetSelectedIndex(), 1);
    EXPECT_EQ(commits.commits.size(), 1u);
}

TEST_F(ComboboxTest, TheBanksOfSoundDesignModeAreEveryBrowsableBankOtherwiseTheUserBanks)
{
    MakeBrowser(1);
    Database& db = browser->Model().GetDatabase();
    Corvane::Test::FixturePreset factory("F0");
    factory.pack = "alpha";
    Corvane::Test::AddFixturePreset(db, factory);
    browser->Model().AddPack("Empty", false);
    browser->Model().AddPack("unused factory", true);
    BrowserCombobox* box = BuildCombobox("item-type=\"Packs\"");
    ASSERT_NE(box, nullptr) << Error();
    mManager.soundDesign = true;
    box->FillItems();
    // Empty and the unused factory bank hold no preset and are left out here. The order ignores
    // letter case: by bytes "B" would come before "alpha".
    EXPECT_EQ(box->GetItems(), (std::vector<std::string>{"alpha", "B"}));
    mManager.soundDesign = false;
    box->FillItems();
    // With the mode off a user bank is listed even without presets, and both factory banks drop
    // out.
    EXPECT_EQ(box->GetItems(), (std::vector<std::string>{"B", "Empty"}));
}

TEST_F(ComboboxTest, TheItemTypeIsReadExactlyAndRequired)
{
    MakeBrowser();
    // Lower case "types" isn't the known "Types". The box is still built, as kNone, with an
    // editable text and a menu without entries, whereas leaving the attribute out fails the build.
    BrowserCombobox* none = BuildCombobox("item-type=\"types\"");
    ASSERT_NE(none, nullptr) << Error();
    EXPECT_EQ(none->GetItemType(), BrowserCombobox::ItemType::kNone);
    EXPECT_TRUE(none->GetTextBox()->IsEditable());
    MenuCapture menus;
    ClickChild(*none, *none->GetButton());
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_TRUE(menus.menus[0].empty());

    EXPECT_EQ(BuildCombobox(""), nullptr);
    EXPECT_NE(Error().find("Attribute (item-type) required not defined"), std::string::npos) << Error();
}

TEST_F(ComboboxTest, ChildrenOfTheWrongKindAndAMissingControllerFailTheBuild)
{
    MakeBrowser();
    EXPECT_EQ(BuildCombobox("item-type=\"Packs\"", "button"), nullptr);
    EXPECT_NE(Error().find("[BrowserCombobox] Missing mandatory component <textbox> in BrowserCombobox"),
              std::string::npos)
        << Error();
    // The child is titled as a button but is of another kind, so the title alone doesn't satisfy
    // the lookup.
    EXPECT_FALSE(Build("<browsercombobox title=\"C\" x=\"0\" y=\"0\" w=\"200\" h=\"20\" item-type=\"Packs\">"
                       "<smartcomponent title=\"C button\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/></browsercombobox>"));
    EXPECT_NE(Error().find("[BrowserCombobox] Missing mandatory component <button> or <ibutton> in BrowserCombobox"),
              std::string::npos)
        << Error();

    mManager.SetPresetBrowserController(nullptr);
    browser = nullptr;
    // Unlike a child of the wrong kind, a null controller lets the build succeed, with an
    // UnavailableView under the same title.
    EXPECT_TRUE(Build(ComboboxXml("Combo", "item-type=\"Packs\""))) << Error();
    EXPECT_NE(dynamic_cast<DeclarativeUI::UnavailableView*>(Find("Combo")), nullptr) << "without a browser controller a stand-in takes its place";
}

TEST_F(ComboboxTest, NarrowingForTheButtonKeepsAFixedButtonWidth)
{
    MakeBrowser();
    for (const bool fixed : {false, true})
    {
        SCOPED_TRACE(fixed);
        BrowserCombobox* box =
            BuildCombobox(std::string("item-type=\"Packs\"") + (fixed ? " fixed-button-w=\"true\"" : ""));
        ASSERT_NE(box, nullptr) << Error();
        DeclarativeUI::Test::SlotFunctionCall<void()>(*box, "SetEllipsis");
        EXPECT_FALSE(box->IsNarrowed()) << "only a text that ellipsizes narrows";
        box->GetTextBox()->GetTextDrawable().SetEllipsize(true);
        box->GetButton()->setSize(30, 20);
        // Taken after the button is resized and before narrowing: the text must lose 20 from this
        // width and later get exactly this width back.
        const int textWidth = box->GetTextBox()->getWidth();
        DeclarativeUI::Test::SlotFunctionCall<void()>(*box, "SetEllipsis");
        EXPECT_TRUE(box->IsNarrowed());
        EXPECT_EQ(box->GetTextBox()->getWidth(), textWidth - 20);
        // The text gives up 20 in both runs. A free button shrinks from 30 to 20, a fixed one
        // keeps 30.
        EXPECT_EQ(box->GetButton()->getWidth(), fixed ? 30 : 20);
        DeclarativeUI::Test::SlotFunctionCall<void()>(*box, "SetEllipsis");
        EXPECT_EQ(box->GetTextBox()->getWidth(), textWidth - 20) << "narrowed once";
        DeclarativeUI::Test::SlotFunctionCall<void()>(*box, "SetNoEllipsis");
        EXPECT_FALSE(box->IsNarrowed());
        EXPECT_EQ(box->GetTextBox()->getWidth(), textWidth);
    }
}

TEST_F(ComboboxTest, DisablingHidesTheButtonAndEnablingRestoresTheTextsEditability)
{
    MakeBrowser();
    for (const char* type : {"Types", "Packs"})
    {
        SCOPED_TRACE(type);
        BrowserCombobox* box = BuildCombobox(std::string("item-type=\"") + type + "\"");
        ASSERT_NE(box, nullptr) << Error();
        box->setEnabled(false);
        EXPECT_FALSE(box->GetButton()->isVisible());
        EXPECT_FALSE(box->GetTextBox()->isEnabled());
        // Enabling must not simply make the text editable: the Types box has to come back
        // read-only and the Packs box editable.
        box->setEnabled(true);
        EXPECT_TRUE(box->GetButton()->isVisible());
        EXPECT_TRUE(box->GetTextBox()->isEnabled());
        EXPECT_EQ(box->GetTextBox()->IsEditable(), std::string(type) == "Packs") << "a subtype is chosen, a bank typed";
    }
}

TEST_F(ComboboxTest, ReturnInTheTextReachesTheComboboxListenersAndEditabilityIsSignalled)
{
    MakeBrowser();
    BrowserCombobox* box = BuildCombobox("item-type=\"Packs\"");
    ASSERT_NE(box, nullptr) << Error();
    CommitRecorder recorder;
    box->AddListener(&recorder);
    Emissions editable(*box, "TextIsEditable");
    box->GetTextBox()->textEditorReturnKeyPressed(box->GetTextBox()->GetEditor());
    EXPECT_EQ(recorder.returns, (std::vector<DeclarativeUI::SmartComponent*>{box}));
    // A Packs box starts editable, so switching off first makes both calls real changes, signalled
    // as "0" and "1".
    box->SetTextEditable(false);
    box->SetTextEditable(true);
    EXPECT_EQ(editable.Values(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(box->GetComboboxTextBox(), box->GetTextBox());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
