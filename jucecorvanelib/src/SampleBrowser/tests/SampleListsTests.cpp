// The bank list, the sample list and the folder explorer built from GUI
// snippets: their rows, layout, selections, keys and removal questions.

#include "jucecorvanelib/src/SampleBrowser/tests/SampleBrowserTestSupport.h"

#include "jucecorvanelib/src/widgets/Button.h"

#include "testsupport/CapturingLogSink.h"

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;

// Drives the bank list, the sample list and the folder explorer against real folders in a
// temporary tree and checks what they show and report. The fixtures' Make functions write the
// files, build a list from a GUI snippet and set its owner, but leave the SetFolder call to the
// test, which can change the tree or the list first. Clicks, keys and popup callbacks then act on
// the rows. The owner records events as strings, and Take returns those gathered since the last
// Take and clears them, so the order of Take calls decides which events a check sees.
class SampleBankListTest : public SampleListsTest
{
protected:
    NewSampleBankList* MakeBanks(const std::string& attributes = "item-height=\"0\"")
    {
        // The folders are made out of order, and A exists in both parts, so the tests can tell
        // sorting from creation order and a factory row from a user row of the same name.
        for (const char* bank : {"Factory/B", "Factory/A", "User/Z", "User/K", "User/A"})
            fs::create_directories(tree / bank);
        NewSampleBankList* list = MakeList<NewSampleBankList>("newsamplebanklist", attributes);
        if (list != nullptr)
        {
            list->SetOwner(&owner);
            list->SetDefaultUserBank("Default");
        }
        return list;
    }
};

TEST_F(SampleBankListTest, FactoryBanksComeFirstThenTheDefaultUserBankThenTheOthers)
{
    NewSampleBankList* list = MakeBanks();
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree.Path(), true, true, false);
    // Two factory rows, then the default bank ahead of the sorted user banks. That puts factory A
    // at index 0, user A at 3 and user K at 4, the indices used below.
    EXPECT_EQ(Names(*list), (Strings{"A", "B", "Default", "A", "K", "Z"}));
    // The missing default bank was made; factory rows are read-only.
    EXPECT_TRUE(fs::is_directory(tree / "User/Default"));
    EXPECT_EQ(list->GetItem(0)->GetLogo()->GetText(), NewSampleBrowserItem::kReadOnlyBankGlyph);
    EXPECT_EQ(list->GetItem(4)->GetLogo()->GetText(), NewSampleBrowserItem::kUserBankGlyph);
    EXPECT_EQ(list->GetItem(0)->GetContainer(), nullptr);
    // User rows have the list as their container, while read-only factory rows have none.
    EXPECT_EQ(list->GetItem(4)->GetContainer(), list);

    // The factory and the user bank of one name both report their kind.
    list->ChooseItem(list->GetItem(0), false);
    list->ChooseItem(list->GetItem(3), false);
    EXPECT_EQ(owner.Take(), (Strings{"BankSelected:A,factory", "BankSelected:A,user"}));
}

TEST_F(SampleBankListTest, IgnoredBanksAreHiddenInBothPartsAndEmptyNamesHideNothing)
{
    fs::create_directories(tree / "Factory/Old");
    fs::create_directories(tree / "User/Tmp");
    // The empty piece between the two commas is dropped, leaving two names. Old lies in the
    // factory part and Tmp in the user part, so one attribute has to filter both.
    NewSampleBankList* list = MakeBanks("ignore-banks=\"Old,,Tmp\"");
    ASSERT_NE(list, nullptr) << Error();
    EXPECT_EQ(list->GetIgnoredBanks(), (Strings{"Old", "Tmp"}));
    list->SetFolder(tree.Path(), true, true, false);
    EXPECT_EQ(Names(*list), (Strings{"A", "B", "Default", "A", "K", "Z"}));
}

TEST_F(SampleBankListTest, RowsTakeASixthOfTheWidthAndOneSpareRowBelow)
{
    NewSampleBankList* list = MakeBanks();
    ASSERT_NE(list, nullptr) << Error();
    // Removing two user banks before the fill leaves four rows: factory A and B, Default and Z.
    fs::remove_all(tree / "User/A");
    fs::remove_all(tree / "User/K");
    list->SetFolder(tree.Path(), true, true, false);
    ASSERT_EQ(list->GetItemCount(), 4u);
    EXPECT_EQ(list->GetItem(0)->getBounds(), juce::Rectangle<int>(0, 0, 275, 51));
    EXPECT_EQ(list->GetItem(1)->getBounds(), juce::Rectangle<int>(0, 61, 275, 51));
    // Rows start 61 apart, 51 of height plus a gap of 10. Four rows and one spare make 5 * 61 =
    // 305, although the last row already ends at 3 * 61 + 51 = 234.
    EXPECT_EQ(list->getHeight(), 305);
}

TEST_F(SampleBankListTest, UpStopsAtTheFirstRowDownWrapsAndRightGoesToTheSamples)
{
    NewSampleBankList* list = MakeBanks();
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree.Path(), true, true, false);
    const auto last = static_cast<std::int64_t>(list->GetItemCount()) - 1;

    // Nothing is selected after the fill, so the first Down lands on row 0 instead of moving on
    // from it.
    EXPECT_TRUE(Press(*list, juce::KeyPress::downKey));
    EXPECT_EQ(list->GetSelectedIndex(true), 0);
    list->SetSelectedIndex(0, true);
    owner.Take();
    // Up on the first row is still consumed as a key, but it reports no bank and does not wrap to
    // the last row.
    EXPECT_TRUE(Press(*list, juce::KeyPress::upKey));
    EXPECT_TRUE(owner.Take().empty());
    list->SetSelectedIndex(last, true);
    EXPECT_TRUE(Press(*list, juce::KeyPress::downKey));
    EXPECT_EQ(list->GetSelectedIndex(true), 0);
    // The one event comes from the Down key that wrapped. Moving the selection with
    // SetSelectedIndex before it reported nothing to the owner.
    EXPECT_EQ(owner.Take(), Strings{"BankSelected:A,factory"});
    EXPECT_TRUE(Press(*list, juce::KeyPress::rightKey));
    EXPECT_EQ(owner.Take(), Strings{"GoToSampleList"});
    // A key the list has no use for returns false, which in JUCE lets it travel on to other
    // components.
    EXPECT_FALSE(Press(*list, juce::KeyPress::escapeKey));
}

TEST_F(SampleBankListTest, RemovalAsksFirstAndOnlyOkRemoves)
{
    NewSampleBankList* list = MakeBanks();
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree.Path(), true, true, false);
    NewSampleBrowserItem* k = list->GetItem(4);
    ASSERT_EQ(k->GetItemName(), "K");
    ASSERT_NE(k->GetRemoveButton(), nullptr);
    // The click is handed straight to the row's handler with its remove button as the source. It
    // opens the question and removes nothing yet.
    k->onSmartComponentClicked(k->GetRemoveButton(), EventOn(*k));
    EXPECT_EQ(Popup().GetMessageComponent()->GetText(),
              "Are you sure you want to delete bank K? All presets using samples coming from this bank will be "
              "affected.\nIf any samples of this bank were used in the current preset, they will be removed from "
              "their slots.");
    EXPECT_EQ(Popup().GetButtonSlot(1).button->GetText(), "Cancel");
    // Cancel is tried first, on the same open question. The empty Take after it covers both the
    // click and the cancel, so neither of them may report a removal.
    ASSERT_TRUE(Popup().GetButtonSlot(1).callback());
    EXPECT_TRUE(owner.Take().empty());
    EXPECT_EQ(Popup().GetButtonSlot(0).button->GetText(), "Ok");
    ASSERT_TRUE(Popup().GetButtonSlot(0).callback());
    // The list reports the removal to its owner by bank name, and that event is what this test
    // takes as proof that Ok was accepted.
    EXPECT_EQ(owner.Take(), Strings{"BankRemoved:K"});
}

TEST_F(SampleBankListTest, UserBanksBelowTheUserRootShowWithoutAFactoryFolder)
{
    NewSampleBankList* list = MakeBanks();
    ASSERT_NE(list, nullptr) << Error();
    ::Corvane::Test::TempFolder userRoot;
    fs::create_directories(userRoot / "User/Mine");
    // The user root has to be set before SetFolder fills the rows. From then on user banks are
    // read below it, which is why Z, K and A in the tree's own User folder are missing from the
    // expected rows.
    list->SetUserRoot(userRoot.Path());
    list->SetFolder(tree / "no factory here", true, true, false);
    EXPECT_EQ(Names(*list), (Strings{"Default", "Mine"}));
    // The missing default bank is made below the separate user root, not beside the factory path.
    EXPECT_TRUE(fs::is_directory(userRoot / "User/Default"));
}

TEST_F(SampleBankListTest, UserFolderModeListsTheFoldersFileBelowTheUserRoot)
{
    NewSampleBankList* list = MakeBanks();
    ASSERT_NE(list, nullptr) << Error();
    ::Corvane::Test::TempFolder userRoot;
    // The test never creates these two folders. Their rows come from the paths written in this
    // file, which the list finds below its user root.
    userRoot.WriteFile("folder_explorer_path.xml",
                       "<rootnode><folderpath path=\"/d/Loops\"/><folderpath path=\"/e/One Shots\"/></rootnode>");
    list->SetUserRoot(userRoot.Path());
    // With bank mode off, SetFolder lists the file's paths, and the factory and user banks in the
    // tree do not appear.
    list->SetBankMode(false);
    list->SetFolder(tree.Path(), true, true, false);
    EXPECT_EQ(Names(*list), (Strings{"/d/Loops", "/e/One Shots"}));
    // A row keeps the full path as its name and shows the last part of it as its label.
    EXPECT_EQ(Labels(*list), (Strings{"Loops", "One Shots"}));
    EXPECT_EQ(list->GetItem(0)->GetLogo()->GetText(), list->GetStyle().folderIcon);
    EXPECT_EQ(list->GetItem(0)->GetContainer(), list);
}

//--- The sample list ------------------------------------------------------------

class SampleListTest : public SampleListsTest
{
protected:
    // Writes empty files that probe the filter: an upper-case extension, and a .bak name that
    // contains .wav without ending in it. With no wildcard attribute two rows remain, kick at 0
    // and snare at 1, which most tests below rely on. Returns null when the snippet does not
    // build.
    NewSampleList* MakeSamples(const std::string& attributes)
    {
        for (const char* file : {"Bank/kick.wav", "Bank/pad.AIF", "Bank/snare.wav", "Bank/kick.wav.bak"})
            tree.WriteFile(file, "");
        // This folder's name matches the wildcard, so it would show up as a row if the list did
        // not check for regular files.
        fs::create_directories(tree / "Bank/x.wav");
        NewSampleList* list = MakeList<NewSampleList>("newsamplelist", attributes);
        if (list != nullptr)
        {
            list->SetOwner(&owner);
            list->SetDefaultEntryName("Init.wav");
        }
        return list;
    }
};

TEST_F(SampleListTest, TheWildcardAcceptsRegularFilesCaseInsensitivelyAfterTheDefaultRow)
{
    NewSampleList* list = MakeSamples("wildcard=\"*.WAV;*.aif\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, true, true);
    // The default row keeps its bare entry name, while file rows are named by full path. Tests
    // that pass false for the last two flags get no such row.
    EXPECT_EQ(Names(*list), (Strings{"Init.wav", tree / "Bank/kick.wav", tree / "Bank/pad.AIF", tree / "Bank/snare.wav"}));
    EXPECT_EQ(Labels(*list), (Strings{"Init", "kick", "pad", "snare"}));
    EXPECT_EQ(list->GetItem(1)->GetLogo()->GetText(), list->GetStyle().sampleIcon);
    list->ChooseItem(list->GetItem(0), true);
    // The default row has no file behind it, so its event carries the word empty after the name.
    EXPECT_EQ(owner.Take(), Strings{"SampleSelected:Init.wav,empty,0"});
    EXPECT_EQ(list->GetItem(0)->GetContainer(), nullptr);
}

TEST_F(SampleListTest, WithCueRowsAClickCuesReturnLoadsTheMainRowAndADoubleClickLoadsAndCloses)
{
    NewSampleList* list = MakeSamples("use-cue-item=\"1\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, false);
    const std::string kick = tree / "Bank/kick.wav";
    const std::string snare = tree / "Bank/snare.wav";
    Click(*list->GetItem(1));
    // Rows are kick at 0 and snare at 1. With cue rows on, a single click reports a cue and loads
    // nothing.
    EXPECT_EQ(owner.Take(), Strings{"SampleCued:" + snare + ",0"});
    // Passing false moves the main selection to kick while the cue stays on snare, so Return can
    // show which of the two it loads.
    list->SelectItemByPath(kick, false);
    EXPECT_TRUE(Press(*list, juce::KeyPress::returnKey));
    EXPECT_EQ(owner.Take(), Strings{"SampleSelected:" + kick + ",0"});
    // The loaded row ignores clicks.
    Click(*list->GetItem(0));
    EXPECT_TRUE(owner.Take().empty());
    list->GetItem(1)->mouseDoubleClick(EventOn(*list->GetItem(1)));
    // The load must be reported before the close request, and both carry the double-clicked row's
    // path.
    EXPECT_EQ(owner.Take(), (Strings{"SampleSelected:" + snare + ",0", "CloseRequested:" + snare}));
}

TEST_F(SampleListTest, TheCueSelectionColoursTheBorderOnlyAndSurvivesADeselection)
{
    NewSampleList* list = MakeSamples("use-cue-item=\"1\" border-color-selected=\"FF00FF00\" bg-color-selected=\"FF0000FF\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, false);
    // The flags of these methods run opposite ways: true in SelectItemByPath sets the cue, while
    // true in GetSelectedIndex reads the main selection. Here the cue goes to snare, index 1, and
    // the main selection to kick, index 0.
    list->SelectItemByPath(tree / "Bank/snare.wav", true);
    list->SelectItemByPath(tree / "Bank/kick.wav", false);
    EXPECT_EQ(list->GetSelectedIndex(false), 1);
    EXPECT_EQ(list->GetSelectedIndex(true), 0);
    EXPECT_EQ(list->GetItem(1)->GetBorder().GetInheritedColour().getARGB(), 0xFF00FF00u);
    EXPECT_EQ(list->GetItem(0)->GetBackground().GetInheritedColour().getARGB(), 0xFF0000FFu);
    // The main row takes the selected background but not the selected border, so the two
    // selections stay distinguishable on screen.
    EXPECT_NE(list->GetItem(0)->GetBorder().GetInheritedColour().getARGB(), 0xFF00FF00u);
    list->DeselectItem();
    EXPECT_EQ(list->GetSelectedIndex(true), -1);
    // DeselectItem clears the main selection to -1 and leaves the cue where it was.
    EXPECT_EQ(list->GetSelectedIndex(false), 1);
}

TEST_F(SampleListTest, RowsAreThirtyHighByDefaultAndPaddingAddsToThePitch)
{
    NewSampleList* list = MakeSamples("item-padding-y=\"5\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, false);
    ASSERT_EQ(list->GetItemCount(), 2u);
    // The new file is on disk before both of the next SetFolder calls, so their second argument,
    // which forces a refill, is all that tells them apart.
    tree.WriteFile("Bank/tom.wav", "");
    list->SetFolder(tree / "Bank", false, false, false);
    EXPECT_EQ(list->GetItemCount(), 2u) << "an unforced same folder is not refilled";
    list->SetFolder(tree / "Bank", true, false, false);
    ASSERT_EQ(list->GetItemCount(), 3u);
    EXPECT_EQ(list->GetItem(1)->getBounds(), juce::Rectangle<int>(0, 35, 300 - 9, 30));
    // The pitch is 30 + 5 = 35, so row 1 starts at 35. Three rows and one spare give 4 * 35 = 140.
    EXPECT_EQ(list->getHeight(), 140);
    // A missing folder empties the list and keeps its height.
    list->SetFolder(tree / "Missing", false, false, false);
    EXPECT_EQ(list->GetItemCount(), 0u);
    EXPECT_EQ(list->getHeight(), 140);
}

TEST_F(SampleListTest, SelectRelativeStopsBeforeTheFirstRowAndWrapsAfterTheLast)
{
    // With kick and snare this makes four rows, sorted c, d, kick, snare, so index 3 is the last
    // one in the cases below.
    for (const char* file : {"Bank/c.wav", "Bank/d.wav"})
        tree.WriteFile(file, "");
    NewSampleList* list = MakeSamples("");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, false);
    ASSERT_EQ(list->GetItemCount(), 4u);
    // From no selection, -1, the delta is added as it stands: -1 + 3 = 2. A step back from there
    // gives -2 and ends on row 0. Row 3 plus 1 wraps to 0, while row 0 minus 1 chooses nothing.
    // The marker for nothing is -2 because -1 already means no selection.
    const struct
    {
        std::int64_t from;
        int delta;
        std::int64_t expected; // -2: nothing chosen
    } cases[] = {{0, -1, -2}, {3, 1, 0}, {-1, 3, 2}, {1, 1, 2}, {-1, -1, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.delta));
        list->SetSelectedIndex(c.from, true);
        // Empties the record so that the checks below see events from SelectRelative alone.
        owner.Take();
        list->SelectRelative(c.delta, true, true);
        if (c.expected == -2)
        {
            EXPECT_TRUE(owner.Take().empty());
            // A refused step leaves the selection where it was, besides reporting nothing.
            EXPECT_EQ(list->GetSelectedIndex(true), c.from);
        }
        else
        {
            EXPECT_EQ(owner.Take(), Strings{"SampleSelected:" + list->GetItem(c.expected)->GetItemName() + ",0"});
            EXPECT_EQ(list->GetSelectedIndex(true), c.expected);
        }
    }
}

TEST_F(SampleListTest, ARowPlacesItsRemoveButtonAtItsRightEndAndItsQuestionNamesTheSample)
{
    NewSampleList* list = MakeSamples("item-height=\"40\" sample-type=\"loop\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, false);
    NewSampleBrowserItem& row = *list->GetItem(0);
    ASSERT_NE(row.GetRemoveButton(), nullptr);
    // The button is a square as high as the row, flush with its right edge. Its glyph size of 24
    // is 0.6 of the 40-pixel height.
    EXPECT_EQ(row.GetRemoveButton()->getBounds(), juce::Rectangle<int>(row.getWidth() - 40, 0, 40, 40));
    EXPECT_FLOAT_EQ(row.GetRemoveButton()->GetTextDrawable().GetInheritedFontSize(), 24.0f);
    EXPECT_EQ(row.GetRemoveButton()->GetText(), NewSampleBrowserItem::kRemoveGlyph);
    EXPECT_FALSE(row.GetRemoveButton()->isVisible());
    // The button is shown between the group's mouse enter and exit, and stays hidden otherwise.
    row.OnMouseEnterGroup(EventOn(row));
    EXPECT_TRUE(row.GetRemoveButton()->isVisible());
    row.OnMouseExitGroup(EventOn(row));
    EXPECT_FALSE(row.GetRemoveButton()->isVisible());
    // The question is asked with the full path but names the sample by its label, kick. The
    // sample-type attribute supplies the noun, here loop, in each place it occurs.
    EXPECT_EQ(list->GetRemoveQuestion(tree / "Bank/kick.wav"),
              "Are you sure you want to delete loop kick? This will affect all presets using this loop.\nIf this "
              "loop was used in the current preset, it will be removed as well.");
}

TEST_F(SampleListTest, SeparatorLinesFollowTheBorderAndTheLastLoadedRowLightsTheLastOne)
{
    NewSampleList* list = MakeSamples("border-thickness=\"2\" text-color=\"FFFF0000\" text-color-selected=\"FF00FF00\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, false);
    ASSERT_EQ(list->GetItemCount(), 2u);
    // Calls the list's own overlay painting on a transparent image. The rows are not drawn into
    // it, so a pixel that is not transparent comes from the separator lines.
    const auto paint = [&] {
        juce::Image image(juce::Image::ARGB, 300, 100, true);
        juce::Graphics g(image);
        list->paintOverChildren(g);
        return image;
    };
    juce::Image image = paint();
    EXPECT_EQ(image.getPixelAt(150, 31).getAlpha(), juce::Colours::red.withAlpha(0.1f).getAlpha());
    EXPECT_EQ(image.getPixelAt(150, 61).getRed(), 255);
    EXPECT_EQ(image.getPixelAt(150, 45).getAlpha(), 0) << "rows paint themselves";

    list->SelectItemByPath(tree / "Bank/snare.wav", false);
    image = paint();
    // Snare is the last row, so loading it turns the line beneath it to the selected text colour
    // at full opacity.
    EXPECT_EQ(image.getPixelAt(150, 61).getARGB(), 0xFF00FF00u);
}

//--- The folder explorer ----------------------------------------------------------

class SampleFolderExplorerTest : public SampleListsTest
{
protected:
    // Builds a tree two folders deep. The file notes.txt is there to be filtered out, and the user
    // folder view is switched on before a test fills the rows.
    SampleFolderExplorer* MakeExplorer(const std::string& attributes = "item-height=\"20\"")
    {
        for (const char* file : {"Root/z.wav", "Root/c.wav", "Root/notes.txt", "Root/Drums/Kicks/k1.wav",
                                 "Root/Drums/Kicks/k2.wav", "Root/Drums/snare.wav", "Root/a/x.wav", "Root/b/y.wav"})
            tree.WriteFile(file, "");
        SampleFolderExplorer* explorer = MakeList<SampleFolderExplorer>("samplefolderexplorer", attributes);
        if (explorer != nullptr)
        {
            explorer->SetOwner(&owner);
            explorer->SetUserFolderView(true);
        }
        return explorer;
    }
    // Finds a row by its full path, or returns null. Opening a folder inserts rows and shifts the
    // ones below, so the tests look rows up afresh instead of keeping indices.
    static NewSampleBrowserItem* Row(SampleFolderExplorer& explorer, const std::string& name)
    {
        for (std::size_t i = 0; i < explorer.GetItemCount(); ++i)
            if (explorer.GetItem(static_cast<std::int64_t>(i))->GetItemName() == name)
                return explorer.GetItem(static_cast<std::int64_t>(i));
        return nullptr;
    }
};

TEST_F(SampleFolderExplorerTest, FoldersComeBeforeFilesEachSortedAndOpenInPlace)
{
    SampleFolderExplorer* explorer = MakeExplorer();
    ASSERT_NE(explorer, nullptr) << Error();
    const std::string r = tree / "Root";
    explorer->SetFolder(r, true, false, false);
    // Drums comes before a because the sort goes by character code, where capitals precede small
    // letters. Folders form one sorted group and files a second.
    EXPECT_EQ(Labels(*explorer), (Strings{"Drums", "a", "b", "c", "z"}));
    EXPECT_EQ(explorer->GetItem(0)->GetFolderIcon()->GetText(), NewSampleBrowserItem::kClosedFolderGlyph);
    EXPECT_EQ(explorer->GetItem(0)->GetRemoveButton(), nullptr);

    explorer->ChooseItem(Row(*explorer, r + "/Drums"), false);
    explorer->ChooseItem(Row(*explorer, r + "/Drums/Kicks"), false);
    EXPECT_EQ(Names(*explorer), (Strings{r + "/Drums", r + "/Drums/Kicks", r + "/Drums/Kicks/k1.wav",
                                         r + "/Drums/Kicks/k2.wav", r + "/Drums/snare.wav", r + "/a", r + "/b",
                                         r + "/c.wav", r + "/z.wav"}));
    NewSampleBrowserItem* k1 = Row(*explorer, r + "/Drums/Kicks/k1.wav");
    EXPECT_EQ(k1->GetDepth(), 2);
    // Depth 2 at 20 pixels a level puts the row at x 40.
    EXPECT_EQ(k1->getX(), 40);
    EXPECT_EQ(Row(*explorer, r + "/Drums/Kicks")->GetFolderIcon()->GetText(), NewSampleBrowserItem::kOpenFolderGlyph);
    // The chain lists the open folders by name, from the outermost inwards.
    EXPECT_EQ(explorer->GetOpenChain(), (Strings{"Drums", "Kicks"}));

    // Choosing an open folder closes it. The rows of the nested Kicks folder go with it, and the
    // chain becomes empty.
    explorer->ChooseItem(Row(*explorer, r + "/Drums"), false);
    EXPECT_EQ(Labels(*explorer), (Strings{"Drums", "a", "b", "c", "z"}));
    EXPECT_EQ(explorer->GetOpenChain(), Strings{});
}

TEST_F(SampleFolderExplorerTest, ARefillReopensTheLastClickedBranchOnly)
{
    SampleFolderExplorer* explorer = MakeExplorer();
    ASSERT_NE(explorer, nullptr) << Error();
    const std::string r = tree / "Root";
    explorer->SetFolder(r, true, false, false);
    // Both folders are opened, b first and Drums last. After the refill y.wav is gone, because the
    // chain holds the branch clicked last and not every open folder.
    explorer->ChooseItem(Row(*explorer, r + "/b"), false);
    explorer->ChooseItem(Row(*explorer, r + "/Drums"), false);
    explorer->SetFolder(r, true, false, false);
    EXPECT_EQ(Labels(*explorer), (Strings{"Drums", "Kicks", "snare", "a", "b", "c", "z"}));

    // A one-character folder is not remembered.
    explorer->ChooseItem(Row(*explorer, r + "/a"), false);
    EXPECT_TRUE(explorer->GetOpenChain().empty());
    explorer->SetFolder(r, true, false, false);
    EXPECT_EQ(Labels(*explorer), (Strings{"Drums", "a", "b", "c", "z"}));
}

TEST_F(SampleFolderExplorerTest, KeysMoveTheCursorWithoutWrappingAndCueFiles)
{
    SampleFolderExplorer* explorer = MakeExplorer();
    ASSERT_NE(explorer, nullptr) << Error();
    const std::string r = tree / "Root";
    explorer->SetFolder(r, true, false, false);
    EXPECT_FALSE(Press(*explorer, juce::KeyPress::downKey)) << "no cursor yet";
    // Choosing the folder opens it and puts the cursor on it. The rows are now Drums, Kicks,
    // snare, a, b, c and z.
    explorer->ChooseItem(Row(*explorer, r + "/Drums"), false);
    EXPECT_EQ(explorer->GetCursor(), 0);
    EXPECT_TRUE(Press(*explorer, juce::KeyPress::upKey));
    EXPECT_EQ(explorer->GetCursor(), 0);
    // Left on an open top-level folder goes to the banks instead of closing it.
    EXPECT_TRUE(Press(*explorer, juce::KeyPress::leftKey));
    EXPECT_EQ(owner.Take(), Strings{"GoToBankList"});
    EXPECT_TRUE(Row(*explorer, r + "/Drums")->expanded);
    // The first Down lands on Kicks, a folder, and reports nothing. The second lands on snare.wav
    // and cues it, so a single event is expected.
    EXPECT_TRUE(Press(*explorer, juce::KeyPress::downKey));
    EXPECT_TRUE(Press(*explorer, juce::KeyPress::downKey));
    EXPECT_EQ(owner.Take(), Strings{"SampleCued:" + r + "/Drums/snare.wav,1"});
    // Four steps would reach the last of the seven rows from index 2. The extra presses show that
    // the cursor stays there and does not wrap.
    for (int i = 0; i < 10; ++i)
        Press(*explorer, juce::KeyPress::downKey);
    EXPECT_EQ(explorer->GetCursor(), static_cast<std::int64_t>(explorer->GetItemCount()) - 1);
}

TEST_F(SampleFolderExplorerTest, TenRowsOfTwentyWithPaddingFourNeedTwoHundredSixtyFour)
{
    for (int i = 0; i < 10; ++i)
        tree.WriteFile("Ten/s" + std::to_string(i) + ".wav", "");
    SampleFolderExplorer* explorer = MakeExplorer("item-height=\"20\" item-padding-y=\"4\" folder-item-offsetx=\"12\"");
    ASSERT_NE(explorer, nullptr) << Error();
    EXPECT_FLOAT_EQ(explorer->GetIndent(), 12.0f);
    explorer->SetFolder(tree / "Ten", true, false, false);
    // The pitch is 20 + 4 = 24, and ten rows plus one spare take 11 * 24 = 264.
    EXPECT_EQ(explorer->getHeight(), 264);
}

//--- Placement errors -------------------------------------------------------------

TEST_F(SampleListsTest, AListNeedsAZoomableParentAndTheMessagePopup)
{
    // Emptying the root and making a new builder starts each half of the test without components
    // from an earlier build.
    root.DeleteAllNamedChildren();
    builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
    // This layout includes kSamplePopup, so the parent's type is the rule it breaks. The second
    // one has a proper parent and leaves the popup out.
    EXPECT_FALSE(Build(DeclarativeUI::Test::Gui(std::string("<smartcomponent title=\"P\" x=\"0\" y=\"0\" w=\"300\" "
                                                            "h=\"200\"><newsamplelist title=\"L\" x=\"0\" y=\"0\" "
                                                            "w=\"300\" h=\"200\"/></smartcomponent>") +
                                                kSamplePopup)));
    EXPECT_NE(Error().find("Parent of SampleBrowserList \"L\" should be a zoomablecomponent"), std::string::npos)
        << Error();

    root.DeleteAllNamedChildren();
    builder = std::make_unique<InputBuilder>(table, &presetManager, &midi, &root);
    EXPECT_FALSE(Build(DeclarativeUI::Test::Gui("<zoomablecomponent title=\"Z\" x=\"0\" y=\"0\" w=\"300\" h=\"200\" "
                                                "attached_comp=\"L\"><newsamplebanklist title=\"L\" x=\"0\" y=\"0\" "
                                                "w=\"300\" h=\"200\"/></zoomablecomponent>")));
    EXPECT_NE(Error().find("Mandatory component MessagePopup not found"), std::string::npos) << Error();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
