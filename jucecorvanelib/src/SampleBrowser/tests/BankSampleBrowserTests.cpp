// The bank sample browser built from GUI snippets over temporary factory and
// user roots: its modes, children, the view of its parameters, choices,
// imports, guarded removals and stepping across banks.

// GCC 12 with the sanitizers warns that the slot group key inside
// signals2's connect "may be used uninitialized"; connect without a group
// never reads it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "jucecorvanelib/src/SampleBrowser/tests/BankSampleBrowserTestSupport.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

// The number and order of the parameters decide between a single slot and several. Each case gives
// either the resulting layout or a part of the expected error.
TEST_F(BankSampleBrowserTest, ParameterListsChooseTheModeOrAreRefused)
{
    struct Case
    {
        std::string params;
        std::string attributes;
        bool manager;
        std::string error; // "" when it builds
        std::size_t slots;
        bool additional;
    };
    // One path means a single slot, and a selector followed by two paths means two. Id 8 after the
    // path counts only when additional-parameters is "1". In the refused lists, a selector stands
    // where a path is expected, three values meet five paths, or two slots share one additional
    // parameter.
    const Case cases[] = {
        {Params({5}), "", true, "", 1, false},
        {Params({5, 8}), "additional-parameters=\"0\"", true, "", 1, false},
        {Params({5, 8}), "additional-parameters=\"1\"", true, "", 1, true},
        {Params({7, 5, 6}), "", true, "", 2, false},
        {Params({7, 5, 6, 8, 9}), "additional-parameters=\"1\"", true, "", 2, true},
        {Params({7, 5}), "", true, "SampleBrowser : Sample path param must be a data.", 0, false},
        {Params({10, 5, 6, 11, 12, 13}), "", true,
         "SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples.", 0, false},
        {Params({7, 5, 6, 8}), "additional-parameters=\"1\"", true,
         "SampleBrowser : every slot needs its additional parameter.", 0, false},
        {Params({5}), "", false, "SampleBrowser : sample root folder not defined.", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.params + " " + c.attributes);
        SampleBrowser* browser = Make(c.params, c.attributes, BankChildren(), kSamplePopup, c.manager);
        if (!c.error.empty())
        {
            EXPECT_EQ(browser, nullptr);
            // Only a part of the message is matched, so text around it may change.
            EXPECT_NE(Error().find(c.error), std::string::npos) << Error();
            continue;
        }
        ASSERT_NE(browser, nullptr) << Error();
        EXPECT_EQ(browser->GetParams().paths.size(), c.slots);
        EXPECT_EQ(browser->IsSingle(), c.slots == 1);
        EXPECT_EQ(!browser->GetParams().additionals.empty(), c.additional);
        EXPECT_EQ(browser->GetCurrentSlot(), 0);
    }
}

// The factory list, sample list, close button and popup are required. The three user children are
// accepted only together or not at all.
TEST_F(BankSampleBrowserTest, MissingChildrenStopTheBuildOrLeaveFactorySamplesOnly)
{
    const std::pair<std::string, std::string> cases[] = {
        {"SB_FactoryBankList", "SampleBrowser : couldn't find sample factory bank list component."},
        {"SB_SampleList", "SampleBrowser : couldn't find sample list component."},
        {"SB_Close", "SampleBrowser : couldn't find close button."},
        {"SB_ImportSample", "SampleBrowser : To support user sample, define all children SB_UserBankList, "
                            "SB_ImportFolder, SB_ImportSample. Define none of them to support only Factory samples"},
    };
    for (const auto& [omit, error] : cases)
    {
        SCOPED_TRACE(omit);
        EXPECT_EQ(Make(Params({5}), "", BankChildren(omit)), nullptr);
        EXPECT_NE(Error().find(error), std::string::npos) << Error();
    }
    // The children are complete here, but the popup markup is empty, which also stops the build.
    EXPECT_EQ(Make(Params({5}), "", BankChildren(), ""), nullptr);
    EXPECT_NE(Error().find("Mandatory component MessagePopup not found"), std::string::npos) << Error();

    SampleBrowser* browser = Make(Params({5}), "", BankChildren("user"));
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(browser->GetUserBankList(), nullptr);
    // The argument 0 asks for the user list. As there is none, the factory list has to stay
    // current.
    CallSlot<void(int)>(*browser, "ViewFactoryBankList", 0);
    EXPECT_EQ(browser->GetCurrentBankList(), browser->GetFactoryBankList());
}

// The bank shown is worked out from the path text, and a path outside both sample trees falls back
// to the default bank.
TEST_F(BankSampleBrowserTest, ValuesShowTheirBankOrTheDefaultBankAndReportTheirName)
{
    SampleBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->UpdateViewFromModel(5);
    EXPECT_EQ(browser->GetShownBank(), "Drums");
    EXPECT_TRUE(browser->IsFactoryShown());
    EXPECT_EQ(Only("FileNameChanged:"), Strings{"FileNameChanged:Init"});
    // The default row leads the default bank and is the one selected.
    EXPECT_EQ(browser->GetSampleList()->GetItem(0)->GetItemName(), "Init");
    EXPECT_EQ(browser->GetSampleList()->GetSelectedIndex(true), 0);

    // Several of these files are never created, so the reported name comes from the path alone. A
    // path that belongs to no bank shows Drums, yet still reports its own name.
    const struct
    {
        std::string value;
        std::string root, bank, name;
    } cases[] = {
        {U("User/K/a.wav"), "User", "K", "a"},
        {F("Factory/Keys/Ep.wav"), "Factory", "Keys", "Ep"},
        {outside / "Elsewhere/B/x.wav", "Factory", "Drums", "x"},
        {F("Other/B/y.wav"), "Factory", "Drums", "y"},
        {F("User/K/a.wav"), "Factory", "Drums", "a"}, // User sits below the user root only
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        table.params[5].dataText = c.value;
        // One browser serves all the cases. Only empties the log each time, so every case sees
        // just its own signals.
        browser->UpdateViewFromModel(5);
        EXPECT_EQ(browser->GetLoadedRoot(), c.root);
        EXPECT_EQ(browser->GetLoadedBank(), c.bank);
        EXPECT_EQ(browser->GetShownBank(), c.bank);
        EXPECT_EQ(Only("FileNameChanged:"), Strings{"FileNameChanged:" + c.name});
    }

    // With an empty default sample name, an empty value is reported as "Empty" instead. The value
    // is cleared first because the last case above left a path in it.
    browser = Make(Params({5}), "default-sample=\"\"");
    ASSERT_NE(browser, nullptr) << Error();
    table.params[5].dataText.clear();
    browser->UpdateViewFromModel(5);
    EXPECT_EQ(Only("FileNameChanged:"), Strings{"FileNameChanged:Empty"});
}

// Parameter 7 selects the slot, 5 and 6 hold the paths of slots 0 and 1, and 8 and 9 are their
// additional parameters.
TEST_F(BankSampleBrowserTest, MultiModeReportsOtherSlotsByIndexAndFollowsTheAdditionalParameter)
{
    SampleBrowser* browser = Make(Params({7, 5, 6, 8, 9}), "additional-parameters=\"1\"");
    ASSERT_NE(browser, nullptr) << Error();
    Take();
    table.params[6].dataText = U("User/K/b.wav");
    browser->UpdateViewFromModel(6);
    // Slot 0 is current, so a change to slot 1's path is reported with its index and must cause no
    // other signal.
    EXPECT_EQ(Take(), Strings{"FileNameChangedOnIdx:b,1"});

    // Slot 1 selected with its additional parameter off: the factory
    // default bank, announced as "not additional".
    table.params[7].value = 1.0f;
    // 0.3 counts as off and 1.0, used further down, as on. With it off, slot 1 shows the default
    // bank although its path points into K.
    table.params[9].value = 0.3f;
    browser->UpdateViewFromModel(7);
    EXPECT_EQ(browser->GetShownBank(), "Drums");
    EXPECT_TRUE(browser->IsFactoryShown());
    EXPECT_EQ(Only("AdditionalDisplaySelected"), Strings{"AdditionalDisplaySelected:0"});

    table.params[9].value = 1.0f;
    browser->UpdateViewFromModel(7);
    EXPECT_EQ(browser->GetLoadedBank(), "K");
    const Strings seen = Take();
    // Searched for instead of compared as a whole list, so neither the order nor further signals
    // are fixed by this test.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "AdditionalDisplaySelected:1"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "FileNameChangedOnIdx:b,1"), seen.end());

    CallSlot<void(int)>(*browser, "ViewFactoryBankList", 1);
    CallSlot<void(int)>(*browser, "AdditionalParamTrigger", 1);
    // The additional parameter stood at 1.0, so the trigger has to have written the 0.
    EXPECT_FLOAT_EQ(table.params[9].value, 0.0f);
}

TEST_F(BankSampleBrowserTest, PickedSamplesAreWrittenUpTo256CharactersAndLongerOnesFail)
{
    SampleBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    const std::string fits(256, 'a');
    // 256 characters is the longest path accepted. At 257 the earlier value stays in place and the
    // popup gives the reason.
    browser->SampleSelected(fits, false);
    EXPECT_EQ(Value(5), fits);
    browser->SampleSelected(std::string(257, 'b'), false);
    EXPECT_EQ(Value(5), fits);
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Failed to load sample: Sample path is too long.");
    // When the default row is picked, the path is ignored and an empty value is written.
    browser->SampleSelected("whatever", true);
    EXPECT_EQ(Value(5), "");

    // A bank and a sample name: the bank is shown and the name written.
    CallSlot<void(const std::string&)>(*browser, "LoadInSampleRoot", std::string("Keys/Ep"));
    // Only the name after the slash is written, not a full path. "Drums/Init" names the default
    // row, so it writes an empty value.
    EXPECT_EQ(Value(5), "Ep");
    CallSlot<void(const std::string&)>(*browser, "LoadInSampleRoot", std::string("Drums/Init"));
    EXPECT_EQ(Value(5), "");
    // Three parts are not a bank and a sample name, so the value stays as the call before left it.
    CallSlot<void(const std::string&)>(*browser, "LoadInSampleRoot", std::string("a/b/c"));
    EXPECT_EQ(Value(5), "");
}

// An import never overwrites: a taken name gets the next free number, for a single file as well as
// for a whole folder.
TEST_F(BankSampleBrowserTest, ImportsNumberTakenNamesAndLeaveTheFactoryForTheDefaultUserBank)
{
    SampleBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    outside.WriteFile("kick.wav", "new");
    outside.WriteFile("Drop/K/k1.wav", "");
    outside.WriteFile("K/k2.wav", "");
    // kick.wav and kick(1).wav are both taken, so the imported file has to become kick(2).wav.
    userRoot.WriteFile("User/Default/kick.wav", "");
    userRoot.WriteFile("User/Default/kick(1).wav", "");

    // The factory list is showing at this point. The import switches to the default user bank and
    // loads the new file.
    CallSlot<void(const std::string&)>(*browser, "AddSample", outside / "kick.wav");
    EXPECT_FALSE(browser->IsFactoryShown());
    EXPECT_EQ(browser->GetShownBank(), "Default");
    EXPECT_EQ(Value(5), U("User/Default/kick(2).wav"));

    // The user root already has a bank K, so the folder is copied as K(1), which becomes the
    // target of the imports that follow.
    CallSlot<void(const std::string&)>(*browser, "AddFolder", outside / "K");
    EXPECT_EQ(browser->GetShownBank(), "K(1)");
    EXPECT_TRUE(fs::is_regular_file(userRoot / "User/K(1)/k2.wav"));

    table.params[5].dataText.clear();
    // Paths are separated by semicolons. The same file given twice is stored as kick.wav and
    // kick(1).wav, and with more than one file none is loaded, so the value stays empty.
    CallSlot<void(const std::string&)>(*browser, "AddSamples", outside / "kick.wav" + ";" + outside / "kick.wav");
    EXPECT_EQ(Value(5), "");
    EXPECT_EQ(fs::exists(userRoot / "User/K(1)/kick(1).wav"), true);
    // A single path is loaded after the copy. It gets number 2 because the call above used the
    // first two names.
    CallSlot<void(const std::string&)>(*browser, "AddSamples", outside / "kick.wav");
    EXPECT_EQ(Value(5), U("User/K(1)/kick(2).wav"));
}

TEST_F(BankSampleBrowserTest, AnImportTheBankCannotTakeIsToldAndWritesNothing)
{
    SampleBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    outside.WriteFile("kick.wav", "new");
    fs::remove_all(userRoot / "User/Default");
    // A plain file with the bank's name prevents a folder from being created there, which makes
    // the import fail.
    userRoot.WriteFile("User/Default", "a file where the bank belongs");
    CallSlot<void(const std::string&)>(*browser, "AddSample", outside / "kick.wav");
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleText(), "Import failed");
    const std::string message = Popup().GetMessageComponent()->GetText();
    // Checks that the message starts with this text and leaves the reason after the colon open.
    EXPECT_EQ(message.rfind("Couldn't import kick.wav: ", 0), 0u) << message;
    EXPECT_TRUE(fs::is_regular_file(userRoot / "User/Default"));
}

TEST_F(BankSampleBrowserTest, RemovalsDeleteOnlyBelowTheUserRootAndMoveAwayFromTheRemovedBank)
{
    table.params[5].dataText = U("User/K/a.wav");
    SampleBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    ASSERT_EQ(browser->GetShownBank(), "K");
    Take();

    // Neither a factory file nor a path outside the roots may be removed. The signal check below
    // confirms it, since it expects one entry, for b.wav.
    browser->SampleRemoved(F("Factory/Drums/Kick.wav"));
    browser->SampleRemoved(outside / "none.wav");
    EXPECT_TRUE(fs::exists(factoryRoot / "Factory/Drums/Kick.wav"));
    browser->SampleRemoved(U("User/K/b.wav"));
    EXPECT_FALSE(fs::exists(userRoot / "User/K/b.wav"));
    EXPECT_EQ(Only("RemovedSample"), Strings{"RemovedSample:" + U("User/K/b.wav")});

    // This name would lead out of the user banks, so it has to be ignored. The single
    // RemovedFolder entry expected below is the one for K.
    browser->BankRemoved("../Factory");
    browser->BankRemoved("K");
    EXPECT_FALSE(fs::exists(userRoot / "User/K"));
    EXPECT_TRUE(fs::exists(factoryRoot / "Factory"));
    // The shown bank and the loaded bank differ from here on: the view moves to the default user
    // bank, while the loaded one falls back to the factory default.
    EXPECT_EQ(browser->GetShownBank(), "Default");
    EXPECT_EQ(browser->GetLoadedBank(), "Drums");
    EXPECT_EQ(browser->GetLoadedRoot(), "Factory");
    EXPECT_EQ(Value(5), U("User/K/a.wav")) << "the parameter is left as it is";
    EXPECT_EQ(Only("RemovedFolder"), Strings{"RemovedFolder:" + U("User/K")});

    // Banks are removed only from the user list.
    CallSlot<void(int)>(*browser, "ViewFactoryBankList", 1);
    // The folder does exist in the user root, so it survives only because the factory list is
    // showing.
    userRoot.WriteFile("User/Keep/x.wav", "");
    browser->BankRemoved("Keep");
    EXPECT_TRUE(fs::exists(userRoot / "User/Keep"));
}

// Stepping treats the banks of a root as one ring of rows. Drums alone has the default row, whose
// value is empty.
TEST_F(BankSampleBrowserTest, SteppingCrossesBanksSkipsEmptyOnesAndWraps)
{
    table.params[5].dataText = F("Factory/Drums/Snare.wav");
    SampleBrowser* browser = Make();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // Factory banks: Drums (Init, Kick, Snare), Keys (Ep), Pads (nothing).
    CallSlot<void()>(*browser, "LoadNext");
    // Snare is the last row of Drums, so the next one is the first row of Keys.
    EXPECT_EQ(Value(5), F("Factory/Keys/Ep.wav"));
    CallSlot<void()>(*browser, "LoadNext");
    EXPECT_EQ(Value(5), "") << "past the empty bank, wrapped to the default row of Drums";
    EXPECT_EQ(browser->GetShownBank(), "Drums");
    CallSlot<void()>(*browser, "LoadPrevious");
    // Going back from the first row of Drums wraps to the end, passes over Pads and lands on the
    // last row of Keys.
    EXPECT_EQ(Value(5), F("Factory/Keys/Ep.wav"));
    // The arrow keys step across banks just as the slots do: down from Ep wraps to Init, and down
    // again reaches Kick.
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(Value(5), "");
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(Value(5), F("Factory/Drums/Kick.wav"));
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(Value(5), "");
    // The browser leaves this key unhandled, whereas SampleList uses it to return to the bank
    // list.
    EXPECT_FALSE(browser->keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
