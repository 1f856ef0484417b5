// The bank sample browser's bank and sample lists built from GUI snippets:
// their rows, layout, keys, clicks, removal questions and separator lines.

#include "jucecorvanelib/src/SampleBrowser/tests/SampleBrowserTestSupport.h"

#include "jucecorvanelib/src/SampleBrowser/SampleBankList.h"
#include "jucecorvanelib/src/SampleBrowser/SampleList.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include "basictools/path/PathTools.h"

#include <fstream>
#include <utility>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

namespace fs = std::filesystem;
using DeclarativeUI::Test::SignalRecorder;

// Stands in as the owner of both list kinds and writes each callback with its argument as one text
// into a shared log. A test can then compare the order and arguments of the calls in one step, for
// example "BankSelected:Extra" followed by "BankSelected:Default".
struct BankOwner : SampleBankList::Owner, SampleList::Owner
{
    void BankSelected(const std::string& name) override { calls.push_back("BankSelected:" + name); }
    void BankRemoved(const std::string& name) override { calls.push_back("BankRemoved:" + name); }
    void GoToSampleList() override { calls.push_back("GoToSampleList"); }
    void GoToBankList() override { calls.push_back("GoToBankList"); }
    void SampleSelected(const std::string& path, bool isDefault) override
    {
        // The suffix tells the default row from a file row: choosing the default row gives
        // "SampleSelected:Init,default", choosing a file gives its path alone.
        calls.push_back("SampleSelected:" + path + (isDefault ? ",default" : ""));
    }
    void SampleRemoved(const std::string& path) override { calls.push_back("SampleRemoved:" + path); }
    void CloseRequested() override { calls.push_back("CloseRequested"); }
    Strings Take()
    {
        // Swapping empties the log, so the next Take() returns just the calls made after this one.
        Strings taken;
        taken.swap(calls);
        return taken;
    }
    Strings calls;
};

class BankSampleListsTest : public SampleListsTest
{
protected:
    // Makes the bank folders and then the list over them, but does not fill it: the rows appear
    // when the test calls SetFolder(). Returns null when the snippet does not build, so callers
    // check the pointer first and print Error().
    SampleBankList* MakeBanks(const std::string& attributes = "", int width = 300)
    {
        // Old and old differ in case only, which lets a test show that ignored names are matched
        // with case. This needs a file system that tells the two apart. User/Default is left out
        // on purpose of the set, because the list itself creates it.
        for (const char* bank : {"Factory/Drums", "Factory/Old", "Factory/old", "Factory/Tmp", "User/Mine", "User/A"})
            fs::create_directories(tree / bank);
        SampleBankList* list = MakeList<SampleBankList>("samplebanklist", attributes, width);
        if (list != nullptr)
        {
            list->SetOwner(&banks);
            list->SetDefaultUserBank("Default");
        }
        return list;
    }
    SampleList* MakeSamples(const std::string& attributes = "")
    {
        // The files mix an upper-case extension, a name without extension and a text file, so that
        // the row count depends on the filter. As in MakeBanks(), the rows come later with
        // SetFolder().
        fs::create_directories(tree / "Bank");
        for (const char* file : {"kick.wav", "pad.AIF", "snare.wav", "noext", "notes.txt"})
            std::ofstream(tree / ("Bank/" + std::string(file))) << "x";
        SampleList* list = MakeList<SampleList>("samplelist", attributes);
        if (list != nullptr)
        {
            list->SetOwner(&banks);
            list->SetDefaultSampleName("Init");
        }
        return list;
    }
    BankOwner banks;
};

TEST_F(BankSampleListsTest, BanksListFactoryThenDefaultUserThenOthersAndLayOutByWidth)
{
    SampleBankList* list = MakeBanks("ignore-banks=\"Old,Tmp\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree.Path(), true, false, false);
    // Old and Tmp are ignored while old stays. Default stands before A although it sorts after it,
    // because the default user bank leads the user rows.
    EXPECT_EQ(Names(*list), (Strings{"Drums", "old", "Default", "A", "Mine"}));
    // MakeBanks() made no such folder: filling the list created it.
    EXPECT_TRUE(fs::is_directory(tree / "User/Default"));
    // Factory rows and the default user bank cannot be removed; user rows
    // all have the list as container.
    EXPECT_EQ(list->GetItem(0)->GetContainer(), nullptr);
    EXPECT_EQ(list->GetItem(2)->GetRemoveButton(), nullptr);
    EXPECT_EQ(list->GetItem(2)->GetContainer(), list);
    EXPECT_NE(list->GetItem(3)->GetRemoveButton(), nullptr);

    const NewSampleBrowserItem& second = *list->GetItem(1);
    // A row is 51 high and the next begins 61 below the last, which leaves a gap of 10. The list
    // height is six such steps, 366, for five rows, so one step stays free below the last row.
    EXPECT_EQ(second.getHeight(), 51);
    EXPECT_EQ(second.getY(), 61);
    EXPECT_EQ(second.getWidth(), 274);
    EXPECT_EQ(list->getHeight(), 61 * 6);

    // A missing folder keeps the rows.
    list->SetFolder(tree / "missing", true, false, false);
    EXPECT_EQ(list->GetItemCount(), 5u);
}

TEST_F(BankSampleListsTest, TheAdditionalRowComesFirstWithoutAFactoryFolderAndItsClickIsSignalled)
{
    // MakeBanks() is not used here, since its Factory folders would add rows between Extra and
    // Default.
    SampleBankList* list = MakeList<SampleBankList>("samplebanklist", "additional-element-name=\"Extra\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetOwner(&banks);
    list->SetDefaultUserBank("Default");
    list->SetFolder(tree.Path(), true, false, false);
    ASSERT_EQ(Names(*list), (Strings{"Extra", "Default"}));
    SignalRecorder clicks(*list, "IsAdditionalElementClick");
    Click(*list->GetItem(0));
    Click(*list->GetItem(0)); // the selected bank: nothing
    Click(*list->GetItem(1));
    // Three clicks give two signals, because the repeated click on the selected row sends none.
    // The value is 1 for the additional row and 0 for an ordinary bank.
    EXPECT_EQ(clicks.Values(), (Strings{"1", "0"}));
    EXPECT_EQ(banks.Take(), (Strings{"BankSelected:Extra", "BankSelected:Default"}));
}

TEST_F(BankSampleListsTest, UpStopsAtTheFirstRowDownWrapsAndRightGoesToTheSamples)
{
    SampleBankList* list = MakeBanks();
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree.Path(), true, false, false);
    // Signed, so that n - 1 and the selected index, which can be -1, are of one kind.
    const auto n = static_cast<std::int64_t>(list->GetItemCount());
    EXPECT_TRUE(Press(*list, juce::KeyPress::upKey));
    EXPECT_EQ(list->GetSelectedIndex(true), 0);
    // From row 0 StepListIndex() answers -1 for Up. The list keeps its selection then, yet still
    // reports the key as handled.
    EXPECT_TRUE(Press(*list, juce::KeyPress::upKey));
    EXPECT_EQ(list->GetSelectedIndex(true), 0);
    list->SelectItem(list->GetItem(n - 1));
    EXPECT_TRUE(Press(*list, juce::KeyPress::downKey));
    EXPECT_EQ(list->GetSelectedIndex(true), 0);
    // Drops what the moves above reported, so that the Right key's call stands alone in the log.
    banks.Take();
    EXPECT_TRUE(Press(*list, juce::KeyPress::rightKey));
    EXPECT_EQ(banks.Take(), Strings{"GoToSampleList"});
    // Escape is not a key of the list. Returning false lets it travel on to the parent components.
    EXPECT_FALSE(Press(*list, juce::KeyPress::escapeKey));
}

TEST_F(BankSampleListsTest, RemovalQuestionsNameTheBankOrTheSampleStem)
{
    SampleBankList* list = MakeBanks();
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree.Path(), true, false, false);
    // The user rows are Default, A, Mine, so Mine is last. The name check that follows guards
    // this, as the default bank has no remove button to click.
    NewSampleBrowserItem* mine = list->GetItem(list->GetItemCount() - 1);
    ASSERT_EQ(mine->GetItemName(), "Mine");
    // Clicking the remove button only opens the question. The owner hears of the removal from the
    // popup's callback.
    mine->onSmartComponentClicked(mine->GetRemoveButton(), EventOn(*mine));
    EXPECT_EQ(list->GetRemoveQuestion("Drums"),
              "Are you sure you want to delete bank Drums ? All presets using samples coming from this bank will be "
              "affected.\nIf any samples of this bank were used in the current preset, they will be removed from "
              "their slots.");
    // Slot 1 declines and must leave the owner's log empty, slot 0 confirms and names the bank.
    ASSERT_TRUE(Popup().GetButtonSlot(1).callback());
    EXPECT_TRUE(banks.Take().empty());
    ASSERT_TRUE(Popup().GetButtonSlot(0).callback());
    EXPECT_EQ(banks.Take(), Strings{"BankRemoved:Mine"});

    SampleList* samples = MakeSamples();
    ASSERT_NE(samples, nullptr) << Error();
    // The question is made from the path's text: folder and extension fall away, and
    // /x/Bank/Kick.wav becomes Kick.
    EXPECT_EQ(samples->GetRemoveQuestion("/x/Bank/Kick.wav"),
              "Are you sure you want to delete sample Kick ? This will affect all presets using this sample.\nIf "
              "this sample was used in the current preset, it will be removed as well.");
}

TEST_F(BankSampleListsTest, SampleRowsFollowTheWildcardAfterTheDefaultRow)
{
    // Patterns are split at the semicolon and matched without regard to case: *.WAV takes kick.wav
    // and *.aif takes pad.AIF, while noext and notes.txt stay out.
    SampleList* list = MakeSamples("wildcard=\"*.WAV;*.aif\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, true);
    const std::string bank = ToForwardSlashes(tree / "Bank");
    EXPECT_EQ(Names(*list), (Strings{"Init", bank + "/kick.wav", bank + "/pad.AIF", bank + "/snare.wav"}));
    EXPECT_EQ(list->GetItem(0)->GetContainer(), nullptr);
    EXPECT_EQ(list->GetItem(1)->GetContainer(), list);
    // Sample rows follow each other without a gap, 30 high and 30 apart. Four rows give a height
    // of 150, again one step more than the rows need.
    EXPECT_EQ(list->GetItem(1)->getHeight(), 30);
    EXPECT_EQ(list->GetItem(1)->getY(), 30);
    EXPECT_EQ(list->GetItem(1)->getWidth(), 290);
    EXPECT_EQ(list->getHeight(), 30 * 5);

    // Selected by stem, a click on the highlighted row chooses it again.
    list->SelectByName("kick");
    // Row 0 is the default row, so the first file has index 1.
    EXPECT_EQ(list->GetSelectedIndex(true), 1);
    Click(*list->GetItem(1));
    Click(*list->GetItem(0));
    EXPECT_EQ(banks.Take(), (Strings{"SampleSelected:" + bank + "/kick.wav", "SampleSelected:Init,default"}));
}

TEST_F(BankSampleListsTest, SampleKeysLoadNeighboursAndReturnClosesOnlyWithASelection)
{
    SampleList* list = MakeSamples();
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, false);
    // The count matters for the wrap: with two rows, three Down keys go from no selection to 0,
    // then 1, then back to 0.
    ASSERT_EQ(list->GetItemCount(), 2u);
    // Without a selection Return is still taken as handled, but the owner is not asked to close.
    EXPECT_TRUE(Press(*list, juce::KeyPress::returnKey));
    EXPECT_TRUE(banks.Take().empty());
    EXPECT_TRUE(Press(*list, juce::KeyPress::downKey));
    EXPECT_TRUE(Press(*list, juce::KeyPress::downKey));
    EXPECT_TRUE(Press(*list, juce::KeyPress::downKey));
    EXPECT_EQ(list->GetSelectedIndex(true), 0);
    // Each Down loads the row it reaches, the wrapped one included.
    EXPECT_EQ(banks.Take().size(), 3u);
    EXPECT_TRUE(Press(*list, juce::KeyPress::returnKey));
    EXPECT_TRUE(Press(*list, juce::KeyPress::leftKey));
    EXPECT_EQ(banks.Take(), (Strings{"CloseRequested", "GoToBankList"}));
}

TEST_F(BankSampleListsTest, SeparatorLinesAroundTheSelectedRowUseTheSelectedTextColour)
{
    SampleList* list = MakeSamples("border-thickness=\"2\" text-color=\"FFFF0000\" text-color-selected=\"FF00FF00\"");
    ASSERT_NE(list, nullptr) << Error();
    list->SetFolder(tree / "Bank", true, false, false);
    ASSERT_EQ(list->GetItemCount(), 2u);
    list->SelectByName("kick");
    // Cleared to transparent, so a pixel with alpha 0 was not painted on.
    juce::Image image(juce::Image::ARGB, 300, 100, true);
    {
        // The block ends the graphics context before the pixels are read.
        juce::Graphics g(image);
        list->paintOverChildren(g);
    }
    // Row 0 is selected and spans y 0 to 29, so the lines at its top and bottom edges are opaque
    // green. The line under row 1 touches no selected row and is faint: alpha 26 of 255 is about a
    // tenth. Inside a row, at y 15, nothing is drawn.
    EXPECT_EQ(image.getPixelAt(150, 0).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(image.getPixelAt(150, 31).getARGB(), 0xFF00FF00u);
    EXPECT_EQ(image.getPixelAt(150, 61).getAlpha(), 26);
    EXPECT_EQ(image.getPixelAt(150, 15).getAlpha(), 0);
}

TEST(StepListIndexTest, UpStopsAtTheTopDownWraps)
{
    struct Case
    {
        // k is the selected index, -1 for none, and n the number of rows.
        std::int64_t k, n;
        bool down;
        std::int64_t expected;
    };
    // With no selection both directions give row 0. Up from 0 gives -1, which means no move. Down
    // from 2 of 3 wraps to 0, and a single row wraps to itself. An empty list has no row to give,
    // so the answer is -1.
    for (const Case& c : {Case{-1, 3, false, 0}, Case{-1, 3, true, 0}, Case{0, 3, false, -1}, Case{2, 3, false, 1},
                          Case{2, 3, true, 0}, Case{0, 1, true, 0}, Case{0, 0, true, -1}})
        EXPECT_EQ(StepListIndex(c.k, c.n, c.down), c.expected) << c.k << "/" << c.n << " " << c.down;
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
