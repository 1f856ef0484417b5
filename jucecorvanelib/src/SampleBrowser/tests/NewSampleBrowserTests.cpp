// The sample browser built from a GUI snippet over temporary factory and
// user roots: creation checks, the view of its parameters, imports,
// removals, stepping and keys.

#include "jucecorvanelib/src/SampleBrowser/NewSampleBrowserMessage.h"
#include "jucecorvanelib/src/SampleBrowser/SampleBrowserFiles.h"
#include "jucecorvanelib/src/SampleBrowser/tests/NewSampleBrowserTestSupport.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;
using ::Corvane::JuceCorvaneLib::Test::CallSlot;

//--- Creation ------------------------------------------------------------------------

TEST_F(NewSampleBrowserTest, CreationRefusesNodesItCannotServe)
{
    // Each case is a parameter set that trips a different check: three selector values for two
    // paths, a parameter that is no data, and a cue path where a sample path is needed.
    const struct
    {
        const char* what;
        std::string params;
        std::string expected;
    } cases[] = {
        {"selector of 3 values for 2 paths", Param("sample-path", 5) + Param("sample-path-1", 6) + Param("current-sample", 8),
         "SampleBrowser : Invalid correspondance between current slot discrete values and nb of samples."},
        {"a float sample path", Param("sample-path", 9), "SampleBrowser : Sample path param must be a data."},
        {"no sample path", Param("cue-sample-path", 6), "SampleBrowser : at least one sample-path parameter is needed."},
    };
    // Entries 8 and 9 exist for the cases only and must be in the table before the first build. A
    // Discrete with no values serves as the float.
    table.params[8] = Discrete("three", {"a", "b", "c"});
    table.params[9] = Discrete("float", {});
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MakeBrowser(c.params), nullptr);
        EXPECT_NE(Error().find(c.expected), std::string::npos) << Error();
    }
    // Comes last, because without a factory root no later build in this test could succeed.
    manager.factory.clear();
    EXPECT_EQ(MakeBrowser(), nullptr);
    EXPECT_NE(Error().find("SampleBrowser : sample root folder not defined."), std::string::npos) << Error();
}

TEST_F(NewSampleBrowserTest, EachMissingChildIsNamedInOrderAndThePopupIsMandatory)
{
    // The rows follow the order in which the children are checked. Just one is missing at a time,
    // so the message has to name that one.
    const struct
    {
        const char* removed;
        const char* expected;
    } cases[] = {
        {"SB_FactoryBankList", "SampleBrowser : couldn't find sample factory bank list component."},
        {"SB_UserBankList", "SampleBrowser : couldn't find sample user bank list component."},
        {"SB_SampleList", "SampleBrowser : couldn't find sample list component."},
        {"SB_Close", "SampleBrowser : couldn't find close button."},
        {"SB_ImportFolder", "SampleBrowser : couldn't find import folder button."},
        {"SB_ImportSample", "SampleBrowser : couldn't find import sample button."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.removed);
        std::string children = kChildren;
        // Searching with the quotes matches whole attribute values only.
        const std::string quoted = std::string("\"") + c.removed + "\"";
        // Replaces every occurrence, so that a zoomable parent still finds its renamed list and
        // the browser's own check is the one that fails. The loop ends because the replacement
        // does not contain the searched text.
        for (auto at = children.find(quoted); at != std::string::npos; at = children.find(quoted))
            children.replace(at, quoted.size(), "\"Other\"");
        EXPECT_EQ(MakeBrowser(Param("sample-path", 5), "default-sample=\"Init.wav\"", children), nullptr);
        EXPECT_NE(Error().find(c.expected), std::string::npos) << Error();
    }
    EXPECT_EQ(MakeBrowser(Param("sample-path", 5), "default-sample=\"Init.wav\"", kChildren, ""), nullptr);
    EXPECT_NE(Error().find("Mandatory component MessagePopup not found"), std::string::npos) << Error();
    // Here the attribute is absent. An empty default-sample is a different case and is accepted.
    EXPECT_EQ(MakeBrowser(Param("sample-path", 5), ""), nullptr);
    EXPECT_NE(Error().find("Attribute (default-sample) required not defined"), std::string::npos) << Error();
}

//--- Parameters --------------------------------------------------------------------------

TEST_F(NewSampleBrowserTest, SamplePathsAreSortedByIdAndTheSelectorPicksTheActiveOne)
{
    // The ids and titles are given out of order on purpose, so the sorted result cannot come from
    // the order in the snippet.
    table.params[6] = Data("p6", 512);
    table.params[8] = Data("p8", 512);
    // 0.5 is the middle of three values, index 1. In the sorted paths 5, 6, 8 that index is
    // parameter 6.
    table.params[7] = Discrete("current", {"a", "b", "c"}, 0.5f);
    table.params[5] = Data("p5", 512);
    NewSampleBrowser* browser = MakeBrowser(Param("sample-path-2", 8) + Param("sample-path", 5) +
                                            Param("sample-path-1", 6) + Param("current-sample", 7));
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(browser->GetParams().samplePaths, (std::vector<int>{5, 6, 8}));
    EXPECT_EQ(browser->GetActiveSamplePathId(), 6);
}

TEST_F(NewSampleBrowserTest, AnEmptyValueShowsTheDefaultBankAndNamesTheDefaultSample)
{
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(browser->GetCurrentBank(), "Drums");
    EXPECT_EQ(browser->GetCurrentCategory(), "Factory");
    // The default sample stands in for the empty value: the name signal carries its stem, Init,
    // and the path signal the attribute as written.
    browser->UpdateViewFromModel(5);
    EXPECT_EQ(signals.Take(), (Strings{"FileNameChanged:Init", "SamplePathChanged:Init.wav"}));

    browser = MakeBrowser(Param("sample-path", 5), "default-sample=\"\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->UpdateViewFromModel(5);
    // With neither a value nor a default sample the name shown is Empty, and no path signal is
    // sent.
    EXPECT_EQ(signals.Take(), Strings{"FileNameChanged:Empty"});
}

TEST_F(NewSampleBrowserTest, ValuesBelowEitherRootShowTheirCategoryAndBank)
{
    // The zero bytes at the end imitate a data field padded behind its text. The browser has to
    // cut them off, or the path would match no file or bank.
    table.params[5].dataText = U("User/K/a.wav") + std::string(3, '\0');
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    EXPECT_EQ(browser->GetCurrentCategory(), "User");
    EXPECT_EQ(browser->GetCurrentBank(), "K");
    EXPECT_EQ(browser->GetCurrentSample(), U("User/K/a.wav"));
    signals.Take();

    // Inside a root but in no category: the default bank is shown.
    table.params[5].dataText = U("Elsewhere/B/x.wav");
    browser->UpdateViewFromModel(5);
    EXPECT_EQ(browser->GetCurrentCategory(), "Factory");
    EXPECT_EQ(browser->GetCurrentBank(), "Drums");
    // Only the bank falls back to the default. The name and path signals still describe the value
    // itself.
    EXPECT_EQ(signals.Take(), (Strings{"FileNameChanged:x", "SamplePathChanged:" + U("Elsewhere/B/x.wav")}));
}

TEST_F(NewSampleBrowserTest, PathsUpToTheFieldSizeAreWrittenLongerOnesReportAFailure)
{
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    // The longest path that is taken. The next one is a single character longer, so the two pin
    // the limit from both sides.
    const std::string fits(256, 'a');
    browser->SampleSelected(fits, false, 0);
    EXPECT_EQ(Value(5), fits);

    ::Corvane::Test::CapturingLogSink log;
    const std::string tooLong(257, 'b');
    browser->SampleSelected(tooLong, false, 0);
    // A refused path leaves the parameter as it was. The failure is both logged, with the path,
    // and shown in the popup.
    EXPECT_EQ(Value(5), fits);
    EXPECT_TRUE(log.Contains("The selected sample path is too long to be loaded. (" + tooLong + ")."));
    EXPECT_EQ(Popup().GetTitleText(), "Loading failed");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Failed to load sample: Sample path is too long.");

    // The slot knows no reason, so the popup shows the general sentence, replacing the more
    // detailed one.
    CallSlot<void()>(*browser, "LoadingFailed");
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(), "Failed to load sample.");
}

TEST_F(NewSampleBrowserTest, ACueNeedsACueParameter)
{
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    ::Corvane::Test::CapturingLogSink log;
    browser->SampleCued(F("Factory/Drums/Kick.wav"), 0);
    browser->SampleCued(F("Factory/Drums/Kick.wav"), 0);
    // Without a cue parameter the cue must not land in the sample path, which would load the
    // sample.
    EXPECT_EQ(Value(5), "");
    // Two attempts give one log line: the lack is reported once, not at each cue.
    EXPECT_EQ(log.Count(), 1);

    browser = MakeBrowser(Param("sample-path", 5) + Param("cue-sample-path", 6));
    ASSERT_NE(browser, nullptr) << Error();
    // With a cue parameter the path goes there and the sample path stays empty.
    browser->SampleCued(F("Factory/Drums/Kick.wav"), 0);
    EXPECT_EQ(Value(6), F("Factory/Drums/Kick.wav"));
    EXPECT_EQ(Value(5), "");
}

//--- Imports ---------------------------------------------------------------------------

TEST_F(NewSampleBrowserTest, ASampleImportedWhileAFactoryBankIsShownLandsNumberedInTheDefaultUserBank)
{
    const std::string source = outside.WriteFile("Mine.wav", "new");
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // Drops the signals sent by Show(), so that the first one checked below belongs to the import.
    signals.Take();
    CallSlot<void(const std::string&)>(*browser, "AddSample", source);
    // SetUp() already put a Mine.wav into User/Default. The import keeps that file and numbers its
    // own copy.
    EXPECT_TRUE(fs::exists(U("User/Default/Mine(1).wav")));
    EXPECT_EQ(Value(5), U("User/Default/Mine(1).wav"));
    const Strings emitted = signals.Take();
    ASSERT_FALSE(emitted.empty());
    // The switch to the user banks, value 0, has to come before the other signals of the import.
    // Those are left open here.
    EXPECT_EQ(emitted.front(), "SwitchedToFactoryBankList:0");
    EXPECT_EQ(browser->GetShownCategory(), "User");
}

TEST_F(NewSampleBrowserTest, SeveralSamplesAreImportedWithoutLoadingAndASingleOneIsLoaded)
{
    const std::string a = outside.WriteFile("a1.wav", "");
    const std::string b = outside.WriteFile("b1.wav", "");
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // The paths are joined by semicolons. With two of them nothing is loaded and the parameter
    // stays empty.
    CallSlot<void(const std::string&)>(*browser, "AddSamples", a + ";" + b);
    EXPECT_TRUE(fs::exists(U("User/Default/a1.wav")));
    EXPECT_TRUE(fs::exists(U("User/Default/b1.wav")));
    EXPECT_EQ(Value(5), "");
    // A list of one is loaded. Since a1.wav was copied by the call before, this copy becomes
    // a1(1).wav.
    CallSlot<void(const std::string&)>(*browser, "AddSamples", a);
    EXPECT_EQ(Value(5), U("User/Default/a1(1).wav"));
}

TEST_F(NewSampleBrowserTest, AListImportMakesBanksOfFoldersSkipsOtherFilesAndLoadsTheLastSample)
{
    outside.WriteFile("Kit/hat.wav", "");
    // A sample one level deeper, to show that only the files directly in the folder are imported.
    outside.WriteFile("Kit/deep/no.wav", "");
    const std::string notes = outside.WriteFile("notes.txt", "");
    const std::string ride = outside.WriteFile("ride.wav", "");
    // Takes the name Kit, so the imported folder has to become Kit(1).
    fs::create_directories(U("User/Kit"));
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // The division binds before the plus, so this is the path of Kit, then the two files, joined
    // by semicolons. The text file in the middle is skipped and does not stop the import of
    // ride.wav after it.
    CallSlot<void(const std::string&)>(*browser, "AddMultipleSamples", outside / "Kit" + ";" + notes + ";" + ride);
    // The folder became the shown bank, so the last sample joins it.
    EXPECT_EQ(ListSampleFiles(U("User/Kit(1)"), {".wav"}), (Strings{U("User/Kit(1)/hat.wav"), U("User/Kit(1)/ride.wav")}));
    EXPECT_FALSE(fs::exists(U("User/Kit(1)/deep")));
    EXPECT_EQ(Value(5), U("User/Kit(1)/ride.wav"));
    EXPECT_FALSE(fs::exists(U("User/Kit(1)/notes.txt")));
}

TEST_F(NewSampleBrowserTest, AFolderImportThatCannotMakeItsBankIsLoggedAndThrowsNothing)
{
    outside.WriteFile("Kit/hat.wav", "");
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    // Done after the build, so the browser is created normally. With a file named User in its
    // place, no bank folder can be made below it, whatever rights the test runs with.
    fs::remove_all(U("User"));
    userRoot.WriteFile("User", "a file where the category belongs");
    ::Corvane::Test::CapturingLogSink log;
    // The file system error has to end inside the slot as a log line, because a signal's sender
    // would not expect an exception.
    EXPECT_NO_THROW(CallSlot<void(const std::string&)>(*browser, "AddFolder", outside / "Kit"));
    EXPECT_TRUE(log.Contains("Cannot create directory " + U("User/Kit")));
}

TEST_F(NewSampleBrowserTest, AnImportTheBankCannotTakeIsToldAndWritesNothing)
{
    const std::string source = outside.WriteFile("Mine.wav", "new");
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // The same obstacle one level lower: a plain file stands where the default user bank's folder
    // belongs.
    fs::remove_all(U("User/Default"));
    userRoot.WriteFile("User/Default", "a file where the bank belongs");
    CallSlot<void(const std::string&)>(*browser, "AddSample", source);
    EXPECT_TRUE(Popup().isVisible());
    EXPECT_EQ(Popup().GetTitleText(), "Import failed");
    const std::string message = Popup().GetMessageComponent()->GetText();
    // Only the start and the closing full stop are compared, since the reason between them comes
    // from the system and may differ.
    EXPECT_EQ(message.rfind("Couldn't import Mine.wav: ", 0), 0u) << message;
    EXPECT_EQ(message.back(), '.');
    // The file in the way is neither replaced nor turned into a folder by the failed import.
    EXPECT_TRUE(fs::is_regular_file(U("User/Default")));
    EXPECT_EQ(Value(5), "") << "nothing loaded";
}

//--- Removals ---------------------------------------------------------------------------

TEST_F(NewSampleBrowserTest, RemovingTheShownUserBankSwitchesToTheFactoryDefaultBank)
{
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // Makes K the shown bank. Removing a bank that is not shown would need no switch.
    browser->BankSelected("K", false);
    signals.Take();
    browser->BankRemoved("K");
    EXPECT_FALSE(fs::exists(U("User/K")));
    // The switch to the factory list, value 1, comes before the folder is reported as removed.
    EXPECT_EQ(signals.Take(), (Strings{"SwitchedToFactoryBankList:1", "RemovedFolder:" + U("User/K")}));
    EXPECT_EQ(browser->GetShownBank(), "Drums");
    // The message is handed over directly, as no message loop runs in the test. After it the
    // sample list stands on the new bank's folder.
    browser->handleMessage(NewSampleBrowserMessage(NewSampleBrowserMessage::kBankRemoved));
    EXPECT_EQ(browser->GetSampleList()->GetFolder(), F("Factory/Drums"));
}

TEST_F(NewSampleBrowserTest, OnlyUserSamplesAndUserBanksAreDeleted)
{
    const std::string foreign = outside.WriteFile("keep.wav", "");
    // A folder inside the user category, for trying to remove a folder as if it were a sample.
    fs::create_directories(U("User/Sub"));
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    browser->BankSelected("K", false);
    signals.Take();
    ::Corvane::Test::CapturingLogSink log;

    // Four requests that must be refused: a file outside both roots, a factory sample, a folder
    // given as a sample, and a bank name that leads out of the user category with "..".
    browser->SampleRemoved(foreign);
    browser->SampleRemoved(F("Factory/Drums/Kick.wav"));
    browser->SampleRemoved(U("User/Sub"));
    browser->BankRemoved("../Factory");
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(F("Factory/Drums/Kick.wav")));
    EXPECT_TRUE(fs::exists(U("User/Sub")));
    // A refusal sends no signal, so listeners do not take the file for deleted.
    EXPECT_TRUE(signals.Take().empty());
    EXPECT_TRUE(log.Contains("[SampleBrowser] refused to delete " + foreign));

    // An ordinary user sample is deleted and signalled at once, while its row goes later.
    browser->SampleRemoved(U("User/K/a.wav"));
    EXPECT_FALSE(fs::exists(U("User/K/a.wav")));
    EXPECT_EQ(signals.Take(), Strings{"RemovedSample:" + U("User/K/a.wav")});
    EXPECT_EQ(browser->GetSampleList()->GetItemCount(), 2u) << "rebuilt only when the posted message arrives";
    // K held a.wav and b.wav, so one row is left after the rebuild.
    browser->handleMessage(NewSampleBrowserMessage(NewSampleBrowserMessage::kSampleRemoved));
    EXPECT_EQ(browser->GetSampleList()->GetItemCount(), 1u);
}

TEST_F(NewSampleBrowserTest, ForgettingAUserFolderKeepsItsFilesAndASiblingWithALongerName)
{
    // The first path is the beginning of the second as text. Comparing by prefix would forget
    // both, so this pair checks that whole entries are compared.
    const std::string a = outside / "a/b";
    const std::string a2 = outside / "a/b2";
    outside.WriteFile("a/b/x.wav", "");
    outside.WriteFile("a/b2/y.wav", "");
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    // The value 0 opens the user folder view. AddFolder then remembers the folder's path instead
    // of copying its files into a bank.
    CallSlot<void(int)>(*browser, "ViewFactoryBankList", 0);
    ASSERT_TRUE(browser->IsUserFolderView());
    CallSlot<void(const std::string&)>(*browser, "AddFolder", a);
    CallSlot<void(const std::string&)>(*browser, "AddFolder", a2);
    // The remembered folders are read back from the user root, in the order they were added.
    EXPECT_EQ(ReadUserFolders(userRoot.Path()), (Strings{a, a2}));
    EXPECT_EQ(browser->GetShownBank(), a2);
    signals.Take();
    browser->BankRemoved(a);
    // No switch signal is expected, because the shown bank is the sibling and stays shown.
    EXPECT_EQ(signals.Take(), Strings{"RemovedFolder:" + a});
    EXPECT_EQ(ReadUserFolders(userRoot.Path()), Strings{a2});
    EXPECT_EQ(browser->GetShownBank(), a2);
    // Forgetting takes the folder off the list only. In the category view BankRemoved() deletes
    // the folder itself.
    EXPECT_TRUE(fs::exists(outside / "a/b/x.wav"));
}

//--- Stepping and keys -------------------------------------------------------------------

TEST_F(NewSampleBrowserTest, LoadNextAndPreviousStepAcrossBanksSkippingEmptyOnes)
{
    // Without a default sample the default bank has no default row.
    NewSampleBrowser* browser = MakeBrowser(Param("sample-path", 5), "default-sample=\"\"");
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // Banks: Drums, Empty, Keys, Default, K.
    browser->SampleSelected(U("User/K/b.wav"), false, 0);
    // Shows the browser again with the new value, so that the steps below start from the last
    // sample of the last bank.
    browser->Show();
    CallSlot<void()>(*browser, "LoadNext");
    // Next from the last sample wraps to the first sample of the first bank, and Previous goes
    // back the same way.
    EXPECT_EQ(Value(5), F("Factory/Drums/Kick.wav"));
    CallSlot<void()>(*browser, "LoadPrevious");
    EXPECT_EQ(Value(5), U("User/K/b.wav"));
    // Now a neighbour exists in the same bank, so the step stays in K and goes from b.wav to
    // a.wav.
    CallSlot<void()>(*browser, "LoadPrevious");
    EXPECT_EQ(Value(5), U("User/K/a.wav"));
}

TEST_F(NewSampleBrowserTest, LoadInSampleRootTakesABankAndASampleOnly)
{
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    // Three parts are no bank and sample, so the call changes nothing.
    CallSlot<void(const std::string&)>(*browser, "LoadInSampleRoot", std::string("a/b/c"));
    EXPECT_EQ(Value(5), "");
    CallSlot<void(const std::string&)>(*browser, "LoadInSampleRoot", std::string("Drums/Kick.wav"));
    // The bank part chooses the shown bank and only the sample part is written to the parameter.
    EXPECT_EQ(Value(5), "Kick.wav");
    EXPECT_EQ(browser->GetShownBank(), "Drums");
}

TEST_F(NewSampleBrowserTest, TheViewSlotChoosesListAndCategory)
{
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    // With -1 the factory list component stays in use but shows the user category. With 0 the
    // separate user list takes over and the sample list changes to the folder view with it.
    CallSlot<void(int)>(*browser, "ViewFactoryBankList", -1);
    EXPECT_EQ(browser->GetCurrentBankList(), browser->GetFactoryBankList());
    EXPECT_EQ(browser->GetShownCategory(), "User");
    EXPECT_FALSE(browser->IsUserFolderView());
    CallSlot<void(int)>(*browser, "ViewFactoryBankList", 0);
    EXPECT_EQ(browser->GetCurrentBankList(), browser->GetUserBankList());
    EXPECT_TRUE(browser->GetSampleList()->IsUserFolderView());
}

TEST_F(NewSampleBrowserTest, EscapeInTheUserFolderViewHidesThenPassesTheKeyOn)
{
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    ASSERT_TRUE(browser->isVisible());
    // Escape hides the browser but is reported as not handled, so parent components can react to
    // it too.
    EXPECT_FALSE(browser->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(browser->isVisible());
    browser->Show();
    CallSlot<void(int)>(*browser, "ViewFactoryBankList", 0);
    // The sample list answers Left as its own key: it is handled.
    EXPECT_TRUE(browser->keyPressed(juce::KeyPress(juce::KeyPress::leftKey)));
    // The same answer is expected in the user folder view, where the browser was shown again
    // first.
    EXPECT_FALSE(browser->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(browser->isVisible());
}

TEST_F(NewSampleBrowserTest, ButtonsAskForNavigatorsOrClose)
{
    NewSampleBrowser* browser = MakeBrowser();
    ASSERT_NE(browser, nullptr) << Error();
    browser->Show();
    signals.Take();
    browser->onSmartComponentClicked(Find("SB_ImportFolder"), EventOn(*browser));
    // The browser opens no file dialog itself: the button only sends a signal, which carries no
    // value.
    EXPECT_EQ(signals.Take(), Strings{"OpenFolderNavigator"});
    // The close button needs no listener, as the browser hides itself.
    browser->onSmartComponentClicked(Find("SB_Close"), EventOn(*browser));
    EXPECT_FALSE(browser->isVisible());
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
