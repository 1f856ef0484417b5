/*
 * Drives the preset save popup as a user would and checks what it shows, what it refuses and what
 * it hands over for saving. The usual path is to build the popup, fill it with ShowForPreset,
 * type, press Ok, then look at the SaveRecorder passed in as listener or at the message popup.
 * Outcomes are steered through the fixture's manager: soundDesign, saveValidation and
 * presetFileExists must be set before the step that reads them, which is ShowForPreset for the
 * bank and the Ok click for the checks.
 */
#include "PresetEditTestSupport.h"

#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using SavePopupTest = PresetEditTest;

/** Types the text into the box as the user does: the box's filter applies. */
void Type(TextBox& box, const std::string& text)
{
    // The old text goes first, so a length limit counts only the new text. setText does not pass
    // through the editor's input filter, whereas insertTextAtCaret does, which is why the new text
    // is inserted and not set.
    box.GetEditor().setText("", false);
    box.GetEditor().insertTextAtCaret(juce::String::fromUTF8(text.c_str()));
    box.CommitText();
}

// Looks the button up by its name in the popup's tree and hands the click straight to the popup's
// handler, so no real mouse input is involved. A renamed button breaks each test that calls this.
void PressOk(PresetSavePopup& popup)
{
    auto* ok = popup.FindChildRecursive("SP Save Buttons Ok", true);
    popup.onSmartComponentClicked(ok, DeclarativeUI::MakeMouseEvent({0.0f, 0.0f, ok}));
}

// The third argument leaves a mandatory child out of the popup. The build must then give null and
// a readable error, not a popup that is only partly usable.
TEST_F(SavePopupTest, AMissingMandatoryChildFailsTheBuild)
{
    EXPECT_EQ(BuildSavePopup({}, true, false), nullptr);
    EXPECT_NE(Error().find("Missing mandatory components in PresetSavePopup"), std::string::npos) << Error();
}

// Artist and designer are given different values, so a mix-up of the two entries would show. The
// part argument 0 gives the plain title.
TEST_F(SavePopupTest, ShowForPresetFillsTheEntriesFromThePreset)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    EXPECT_FALSE(popup->GetTypeSelector()->GetTextBox()->IsEditable());
    PresetDataId preset = Preset(1);
    preset.comment = "dark";
    preset.artist = "Someone";
    preset.SetSubtype("");
    SaveRecorder recorder;
    popup->ShowForPreset(preset, &recorder, 0);
    EXPECT_EQ(popup->GetNameEditor()->GetText(), "P1");
    EXPECT_EQ(popup->GetAuthorEditor()->GetText(), "Designer");
    EXPECT_EQ(popup->GetArtistEditor()->GetText(), "Someone");
    EXPECT_EQ(popup->GetCommentEditor()->GetText(), "dark");
    EXPECT_EQ(popup->GetBankSelector()->GetComboboxText(), "B");
    EXPECT_EQ(popup->GetTitle()->GetText(), "Save As");
    EXPECT_EQ(popup->GetTypeSelector()->GetComboboxText(), "Default");
    // The category the selector had during the fill is kept as the previous one, while the current
    // one is blank again afterwards. Code that needs the category after ShowForPreset finds it
    // only in the previous one.
    EXPECT_EQ(popup->GetTypeSelector()->GetPreviousTypeCategory(), "Template");
    EXPECT_EQ(popup->GetTypeSelector()->GetCurrentTypeCategory(), "") << "cleared after the fill";
    EXPECT_TRUE(popup->GetNameEditor()->IsEditing());
}

// A bank the user may not save into is replaced by "User". "Factory" therefore shows as "User"
// normally and as "Factory" in sound design mode, "Unknown" falls back to "User", and the existing
// bank "B" is kept.
TEST_F(SavePopupTest, TheBankShownDependsOnTheBanksAUserMaySaveInto)
{
    struct Case
    {
        std::string pack;
        bool soundDesign;
        std::string shown;
    };
    // One popup serves all the cases, so each fill must replace the bank left by the case before
    // it.
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    for (const Case& c : {Case{"B", false, "B"}, Case{"Factory", false, "User"}, Case{"Factory", true, "Factory"},
                          Case{"Unknown", false, "User"}})
    {
        SCOPED_TRACE(c.pack + (c.soundDesign ? " sound design" : ""));
        // Set before ShowForPreset, because the bank to show is chosen during the fill. The null
        // listener below is accepted, as nothing gets saved here.
        mManager.soundDesign = c.soundDesign;
        PresetDataId preset = Preset(0);
        preset.pack = c.pack;
        popup->ShowForPreset(preset, nullptr, 0);
        EXPECT_EQ(popup->GetBankSelector()->GetComboboxText(), c.shown);
    }
}

// A part number above zero is put in the title: part 2 gives "Save As (Part 2)". With part 0, a
// multi preset of the preset player names the instrument instead, and a single one gets the bare
// "Save As".
TEST_F(SavePopupTest, TheTitleNamesThePartOrThePresetPlayer)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    PresetDataId preset = Preset(0);
    preset.instrumentType = kPresetPlayerInstrumentType;
    preset.mode = PresetDataId::kModeMulti;
    for (const auto& [part, title] : {std::pair<int, std::string>{1, "Save As (Part 1)"}, {2, "Save As (Part 2)"}})
    {
        popup->ShowForPreset(preset, nullptr, part);
        EXPECT_EQ(popup->GetTitle()->GetText(), title);
    }
    popup->ShowForPreset(preset, nullptr, 0);
    EXPECT_EQ(popup->GetTitle()->GetText(),
              "Save As " + GetInstrumentFullName(kPresetPlayerInstrumentType, false) + " Preset");
    // Only the mode changes from the call before, which shows that the instrument type alone does
    // not bring the longer title.
    preset.mode = PresetDataId::kModeSingle;
    popup->ShowForPreset(preset, nullptr, 0);
    EXPECT_EQ(popup->GetTitle()->GetText(), "Save As");
}

// The limits are applied as the text is typed, so GetText already returns the shortened text. The
// name limit depends on the instrument type; name and comment also differ in the characters they
// accept.
TEST_F(SavePopupTest, TheEntriesAreRestrictedInLengthAndCharacters)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    // Forty characters exceed both name limits, so the length that remains is the limit itself: 13
    // for type 66 and 32 for type 2.
    const std::string longName(40, 'a');
    for (const std::uint32_t type : {66u, 2u})
    {
        PresetDataId preset = Preset(0);
        preset.instrumentType = type;
        // The same popup goes from the limit of 13 to that of 32, so ShowForPreset has to renew
        // the limit on each fill and not only when the popup is built.
        popup->ShowForPreset(preset, nullptr, 0);
        Type(*popup->GetNameEditor(), longName);
        EXPECT_EQ(popup->GetNameEditor()->GetText().size(), type == 66u ? 13u : 32u);
    }
    Type(*popup->GetNameEditor(), "a/b:c");
    EXPECT_EQ(popup->GetNameEditor()->GetText(), "abc") << "a name becomes a file name";
    // The same five characters that shrink to three in the name stay whole here, since the comment
    // is free text.
    Type(*popup->GetCommentEditor(), "a/b:c");
    EXPECT_EQ(popup->GetCommentEditor()->GetText(), "a/b:c");
    // Thirty characters are cut to 21 for the author and, below, to 24 for the bank.
    Type(*popup->GetAuthorEditor(), std::string(30, 'x'));
    EXPECT_EQ(popup->GetAuthorEditor()->GetText().size(), 21u);
    Type(*popup->GetBankSelector()->GetTextBox(), std::string(30, 'x'));
    EXPECT_EQ(popup->GetBankSelector()->GetComboboxText().size(), 24u);
}

// When typing lost characters, the first Ok only reports the loss and leaves the popup open; the
// second Ok saves. When nothing was lost, the first Ok saves at once.
TEST_F(SavePopupTest, WhatTheEntriesLeaveOutIsSaidBeforeSavingAndTheNextOkSavesTheNameShown)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    struct Case
    {
        std::string typed;
        std::string told; // in the message; "" when nothing is said
        std::string saved;
    };
    // The saved column follows from dropping characters and then trimming. "../../escape" loses
    // its two slashes and becomes "....escape". "Pad" with a space and a four-byte character loses
    // that character, then the space left at its end. The 200 letters are cut to 32.
    const std::vector<Case> cases = {
        {"../../escape", "\"/\" was left out", "....escape"},
        {"x\ny", "a line break was left out", "xy"},
        {"a/b", "\"/\" was left out", "ab"},
        {std::string(200, 'a'), "at most 32 characters: the rest was cut", std::string(32, 'a')},
        {"Pad \xF0\x9F\x8E\xB9", "\"\xF0\x9F\x8E\xB9\" was left out", "Pad"},
        {".x", "", ".x"}, // kept as typed: the preset manager's check refuses it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // A new recorder for each case, so the count of one checked at the end belongs to this
        // case alone.
        SaveRecorder recorder;
        popup->ShowForPreset(Preset(0), &recorder, 0);
        popup->Show();
        Type(*popup->GetNameEditor(), c.typed);
        PressOk(*popup);
        if (!c.told.empty())
        {
            // This must be checked before the second press, as that press does save.
            EXPECT_TRUE(recorder.saved.empty()) << "said before saving";
            MessagePopup* messages = Messages();
            ASSERT_NE(messages, nullptr);
            EXPECT_EQ(messages->GetTitleText(), "Some characters were left out");
            const std::string message = messages->GetMessageComponent()->GetText();
            EXPECT_NE(message.find("The preset name keeps only"), std::string::npos) << message;
            EXPECT_NE(message.find(c.told), std::string::npos) << message;
            // The message quotes the name after filtering and trimming, so the user agrees to
            // exactly the name that is written.
            EXPECT_NE(message.find("Press Ok again to save \"" + c.saved + "\" in the bank \"B\"."),
                      std::string::npos)
                << message;
            EXPECT_TRUE(popup->isVisible());
            PressOk(*popup);
        }
        // Holds for both paths: after one press when there was nothing to tell, after two
        // otherwise. A count of two would mean that the first press had saved as well.
        ASSERT_EQ(recorder.saved.size(), 1u);
        EXPECT_EQ(recorder.saved[0].name, c.saved) << "the name the popup showed";
    }
}

// Each viewer lists the values that the presets in the browser use for its category. The preset
// being saved only decides which of them are selected.
TEST_F(SavePopupTest, TheViewersListTheirCategoryAndSelectThePresetsCharacteristics)
{
    // The values are given as "Warm" and then "Cold", while the list is expected as "Cold",
    // "Warm": the viewer shows them in alphabetical order, not in the order they were added.
    MakeBrowser();
    Characterise("P0", "Styles", "Warm");
    Characterise("P1", "Styles", "Cold");
    for (const bool editable : {true, false})
    {
        SCOPED_TRACE(editable);
        PresetSavePopup* popup = BuildSavePopup(editable ? "" : "editable-characteristics=\"false\"");
        ASSERT_NE(popup, nullptr) << Error();
        PresetDataId preset = Preset(0);
        preset.characteristics = {{"Styles", {"Warm"}}};
        popup->ShowForPreset(preset, nullptr, 0);
        ASSERT_EQ(popup->GetViewers().size(), 2u);
        SmartFilledComponent* styles = popup->GetViewers()[0].second;
        std::vector<std::string> expected{"Cold", "Warm"};
        // The extra element for adding a value exists only when the characteristics are editable,
        // and it comes after the sorted values. That is why it is appended and not sorted in.
        if (editable)
            expected.push_back(styles->GetAdditionalElementName());
        EXPECT_EQ(styles->GetAllNames(), expected);
        EXPECT_EQ(styles->GetSelectedNames(), (std::vector<std::string>{"Warm"}));
        // No preset has a genre: the category is known, its list is empty.
        EXPECT_EQ(popup->GetViewers()[1].second->GetAllNames(),
                  editable ? std::vector<std::string>{styles->GetAdditionalElementName()} : std::vector<std::string>{});
    }
}

// Name, author and bank lose their outer spaces, while the comment is saved exactly as typed.
TEST_F(SavePopupTest, SavingTrimsTheNamesKeepsTheCommentAndFindsTheType)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    PresetDataId preset = Preset(0);
    preset.SetSubtype("");
    SaveRecorder recorder;
    popup->ShowForPreset(preset, &recorder, 0);
    popup->Show();
    Type(*popup->GetNameEditor(), "  Warm  ");
    // Validating the text trims what the box shows, before any save, so the user sees the name
    // that will be used.
    popup->onSmartComponentTextValidated(popup->GetNameEditor(), true);
    EXPECT_EQ(popup->GetNameEditor()->GetText(), "Warm");
    Type(*popup->GetCommentEditor(), " x ");
    Type(*popup->GetAuthorEditor(), " Me ");
    // Set on the selector directly and not typed, so the trimming seen in the saved bank is not
    // the work of the typing filter.
    popup->GetBankSelector()->SetText(" Mine ");
    PressOk(*popup);
    ASSERT_EQ(recorder.saved.size(), 1u);
    const PresetDataId& saved = recorder.saved[0];
    EXPECT_TRUE(recorder.flags[0]);
    EXPECT_EQ(saved.name, "Warm");
    EXPECT_EQ(saved.soundDesigner, "Me");
    EXPECT_EQ(saved.pack, "Mine");
    EXPECT_EQ(saved.comment, " x ");
    EXPECT_EQ(saved.GetSubtype(), "Default");
    // The type is not an entry of its own: it is looked up from the instrument type and the
    // subtype, with "Custom" when the lookup finds nothing.
    EXPECT_EQ(saved.GetType(), GetTypeOfSubtype(2, "Default").value_or("Custom"));
    EXPECT_EQ(saved.timestamp, 1'800'000'000u);
    EXPECT_FALSE(saved.factory);
    EXPECT_EQ(recorder.closed, 1) << "a save closes the popup";
    EXPECT_FALSE(popup->isVisible());
}

// Saving "P2" from bank "B" as "Mine" gives a preset in "User" that is no longer factory but still
// records "B" and "P2" as its origin. The origin must be the old name and bank, not the ones just
// entered.
TEST_F(SavePopupTest, AFactoryPresetSavedOutsideSoundDesignBecomesAUserCopyThatNamesItsOrigin)
{
    MakeBrowser(5, true);
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    SaveRecorder recorder;
    popup->ShowForPreset(Preset(2), &recorder, 0);
    EXPECT_EQ(popup->GetBankSelector()->GetComboboxText(), "User");
    Type(*popup->GetNameEditor(), "Mine");
    PressOk(*popup);
    ASSERT_EQ(recorder.saved.size(), 1u);
    const PresetDataId& saved = recorder.saved[0];
    EXPECT_FALSE(saved.factory);
    EXPECT_EQ(saved.pack, "User");
    EXPECT_TRUE(saved.IsOriginalFactory());
    EXPECT_EQ(saved.GetOriginalPackName(), "B");
    EXPECT_EQ(saved.GetOriginalPresetName(), "P2");
}

// Two separate checks stand before the save: the manager's validation, whose title and text are
// shown unchanged, and then the test for a file already there. Both leave the popup open, so the
// user can correct the entries and press Ok again.
TEST_F(SavePopupTest, ARefusalOrAFileInTheWayIsShownAndNothingIsSaved)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    SaveRecorder recorder;
    popup->ShowForPreset(Preset(0), &recorder, 0);
    popup->Show();
    Type(*popup->GetNameEditor(), "New");
    mManager.saveValidation = {false, "Title", "Msg"};
    PressOk(*popup);
    MessagePopup* messages = Messages();
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->GetTitleText(), "Title");
    EXPECT_EQ(messages->GetMessageComponent()->GetText(), "Msg");
    EXPECT_TRUE(popup->isVisible());

    // The refusal is taken back first; otherwise the validation would stop the save before the
    // file check is reached.
    mManager.saveValidation = {};
    // "New" has a file but is not a preset the browser lists. Such a file cannot be offered for
    // overwriting, so the save is refused, unlike in the next test, where the browser does list
    // the preset.
    mManager.presetFileExists = [](const PresetDataId& identity) { return identity.name == "New"; };
    PressOk(*popup);
    EXPECT_EQ(messages->GetTitleText(), "Overwriting (Case-Sensitive)");
    EXPECT_EQ(messages->GetMessageComponent()->GetText(),
              "You are trying to update to an existing preset.\nOperation not permitted.");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(recorder.saved.empty());
    EXPECT_EQ(recorder.closed, 0);
}

// The popup hides while the question is open, which already counts as closed for the listener
// although nothing is saved yet. Only the answer decides: slot 0 saves, slot 1 brings the popup
// back.
TEST_F(SavePopupTest, OverwritingAVisiblePresetIsAskedFirst)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    // The message expected after a cancel is looked for in the log sink, so the category has to
    // let debug output through.
    CLog::GetInstance().SetCategoryLevel("preset", CLog::kDebug);
    SaveRecorder recorder;
    popup->ShowForPreset(Preset(3), &recorder, 0);
    popup->Show();
    Type(*popup->GetCommentEditor(), "typed");
    mManager.presetFileExists = [](const PresetDataId&) { return true; };
    PressOk(*popup);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(recorder.closed, 1);
    MessagePopup* messages = Messages();
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->isVisible());
    EXPECT_EQ(messages->GetMessageComponent()->GetText(),
              "The preset \"P3\" already exists in the bank \"B\". Are you sure you want to overwrite it ? This "
              "operation cannot be reverted.")
        << "the question names the preset and its bank";
    EXPECT_TRUE(recorder.saved.empty());

    // Cancel: the popup comes back with the user's entries.
    ASSERT_TRUE(messages->GetButtonSlot(1).callback);
    messages->GetButtonSlot(1).callback();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->IsFocusPending());
    EXPECT_EQ(popup->GetCommentEditor()->GetText(), "typed");
    EXPECT_TRUE(mSink.Contains("save action canceled by the user to not overwrite another preset "));
    EXPECT_TRUE(recorder.saved.empty());

    // Ok: saved at once, the checks are not run again.
    PressOk(*popup);
    // The validation is turned to a refusal only after the question is up. If the answer ran the
    // checks again, the save would be stopped and the next assertion would fail.
    mManager.saveValidation = {false, "Title", "Msg"};
    ASSERT_TRUE(messages->GetButtonSlot(0).callback);
    messages->GetButtonSlot(0).callback();
    ASSERT_EQ(recorder.saved.size(), 1u);
    EXPECT_EQ(recorder.saved[0].name, "P3");
    EXPECT_EQ(recorder.saved[0].comment, "typed");
}

// For a factory preset in sound design mode the bank stays "B" rather than becoming "User", and
// the question adds "(FACTORY)" after the bank's name.
TEST_F(SavePopupTest, InSoundDesignModeTheOverwriteQuestionNamesTheKind)
{
    MakeBrowser(5, true);
    mManager.soundDesign = true;
    CLog::GetInstance().SetCategoryLevel("preset", CLog::kDebug);
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    SaveRecorder recorder;
    popup->ShowForPreset(Preset(0), &recorder, 0);
    PressOk(*popup);
    EXPECT_TRUE(mSink.Contains("Sound Design Mode : save into Factory"));
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(),
              "The preset \"P0\" already exists in the bank \"B\" (FACTORY). Are you sure you want to overwrite it "
              "? This operation cannot be reverted.");
}

// A user preset and a factory preset share both name and bank, so the general overwrite question
// would not say which one is lost. This case has a text of its own that says the factory preset is
// erased.
TEST_F(SavePopupTest, InSoundDesignModeAUserPresetOverAFactoryOneOfTheSameNameIsAskedFirst)
{
    MakeBrowser();
    Corvane::Test::FixturePreset factory("P0");
    factory.pack = "B";
    // Added straight to the database that MakeBrowser has set up, so this has to follow that call.
    Corvane::Test::AddFixturePreset(Model().GetDatabase(), factory);
    mManager.soundDesign = true;
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    SaveRecorder recorder;
    popup->ShowForPreset(Preset(0), &recorder, 0);
    PressOk(*popup);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(Messages()->GetMessageComponent()->GetText(),
              "You are trying to save a modified USER preset under a FACTORY preset with the SAME PRESET and BANK "
              "name (\"P0\" in the bank \"B\"). This will erase the FACTORY preset. Are you sure you want to "
              "overwrite it ? This operation cannot be reverted.");
    EXPECT_TRUE(recorder.saved.empty());
}

// Return reaches the same save as the Ok button, both from the type selector and from the name
// editor. Without an artist editor there is no entry to read, so the artist of the preset passed
// in must survive the save.
TEST_F(SavePopupTest, ReturnAnywhereSavesAndAMissingArtistEditorKeepsTheArtist)
{
    PresetSavePopup* popup = BuildSavePopup({}, false);
    ASSERT_NE(popup, nullptr) << Error();
    EXPECT_EQ(popup->GetArtistEditor(), nullptr);
    SaveRecorder recorder;
    PresetDataId preset = Preset(0);
    preset.artist = "Kept";
    popup->ShowForPreset(preset, &recorder, 0);
    Type(*popup->GetNameEditor(), "Other");
    // Return on the type selector itself (its text is read-only), then in
    // the name editor.
    popup->GetTypeSelector()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_EQ(recorder.saved.size(), 1u);
    EXPECT_EQ(recorder.saved[0].artist, "Kept");
    EXPECT_EQ(recorder.saved[0].name, "Other");
    EXPECT_FALSE(popup->GetTypeSelector()->GetTextBox()->IsEditable());
    // The popup is filled again from the same preset before the second save, and the recorder is
    // reused, so the second result stands at index 1.
    popup->ShowForPreset(preset, &recorder, 0);
    Type(*popup->GetNameEditor(), "Third");
    popup->GetNameEditor()->textEditorReturnKeyPressed(popup->GetNameEditor()->GetEditor());
    ASSERT_EQ(recorder.saved.size(), 2u);
    EXPECT_EQ(recorder.saved[1].name, "Third");
}

// Cancelling saves nothing, but still reports the close once and clears the pending focus.
TEST_F(SavePopupTest, HidingTellsTheListenerAndLocksTheTypeText)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    SaveRecorder recorder;
    popup->ShowForPreset(Preset(0), &recorder, 0);
    popup->Show();
    // The type text is unlocked by hand, so the final check proves that hiding locks it again and
    // not merely that it was never editable.
    popup->GetTypeSelector()->SetTextEditable(true);
    auto* cancel = popup->FindChildRecursive("SP Save Buttons Cancel", true);
    popup->onSmartComponentClicked(cancel, DeclarativeUI::MakeMouseEvent({0.0f, 0.0f, cancel}));
    EXPECT_EQ(recorder.closed, 1);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->IsFocusPending());
    EXPECT_FALSE(popup->GetTypeSelector()->GetTextBox()->IsEditable());
    EXPECT_TRUE(recorder.saved.empty());
}

// With no controller, the lookup of a preset quietly answers false, whereas filling the popup
// throws, because it needs the list of banks.
TEST_F(SavePopupTest, WithoutABrowserControllerTheBanksCannotBeRead)
{
    PresetSavePopup* popup = BuildSavePopup();
    ASSERT_NE(popup, nullptr) << Error();
    // Copied while the controller is still there, since the calls below run without one.
    const PresetDataId preset = Preset(0);
    // The popup outlives the controller only in this test.
    mManager.SetPresetBrowserController(nullptr);
    // The manager has given up the controller in the line above, so this plain pointer must not be
    // used again.
    browser = nullptr;
    EXPECT_FALSE(popup->PresetExistsInBrowser(preset));
    EXPECT_THROW(popup->ShowForPreset(preset, nullptr, 0), std::runtime_error);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
