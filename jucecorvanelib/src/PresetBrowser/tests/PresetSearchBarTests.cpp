// The browser's search bar and its result drop-down on the browser page,
// over a real browser controller whose types, subtypes, styles and banks
// share "bas": the searches with their limits and layout, the selection
// keys, picks and Return, the active-filter edges and the descriptions.

#include "PresetBrowserPageSupport.h"

#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UnavailableView.h"
#include "jucecorvanelib/src/PresetBrowser/SearchResultComponent.h"
#include "jucecorvanelib/src/PresetBrowser/SearchResultDialog.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBarPresetBrowser.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// The order matters: DialogXml stacks the zones from top to bottom in this order. Each name is
// also the start of two component titles, "Type Filter Zone" and "Type Filter Result" for
// instance.
const char* const kZones[] = {"Instrument", "Type", "Subtype", "Style", "Banks", "Designer", "Artist"};

// Builds the dialog with one zone per name, 50 high, so "Type" starts at y 50 and "Artist" at 300.
// The argument is the full title of a result component, such as "Banks Filter Result"; its zone is
// still written, but stays empty.
std::string DialogXml(const std::string& skipped = {})
{
    std::string zones;
    int y = 0;
    for (const char* zone : kZones)
    {
        const std::string result = std::string(zone) + " Filter Result";
        zones += "<smartcomponent title=\"" + std::string(zone) + " Filter Zone\" x=\"0\" y=\"" + std::to_string(y) +
                 "\" w=\"400\" h=\"50\">" +
                 (result == skipped ? std::string()
                                    : "<smartcomponent title=\"" + result + "\" x=\"0\" y=\"0\" w=\"400\" h=\"50\"/>") +
                 "</smartcomponent>";
        y += 50;
    }
    // The height of 350 is seven zones of 50 and has to follow when a zone is added. The search
    // bar starts at that same y.
    return "<search-result-dialog title=\"SearchResultDialog\" x=\"0\" y=\"0\" w=\"400\" h=\"350\" "
           "item-bg-color=\"ff333333\" item-text-color=\"ff111111\" item-text-color-active=\"ff222222\">" +
           zones + "</search-result-dialog>";
}

const std::string kSearchBar = "<smartsearchbarpresetbrowser title=\"searchbar\" x=\"0\" y=\"350\" w=\"400\" h=\"40\"/>";

// The path is made from bank and name, so the rows need a different pair of these to get different
// paths.
Corvane::Test::FixturePreset Row(const std::string& name, const std::string& pack, const std::string& type,
                                 const std::string& subtype)
{
    Corvane::Test::FixturePreset row(name, "/presets/" + pack + "/" + name);
    row.pack = pack;
    row.type = type;
    row.subtype = subtype;
    return row;
}

// Puts the search bar and the dialog on a browser page. The browser is made once per test, while
// the page can be built again over it with other XML.
class SearchBarTest : public PresetPageTest
{
protected:
    void MakeSearchBrowser()
    {
        // The rows are chosen so that "bas" occurs in more types, subtypes and banks than the
        // dialog shows, and "extended" gives names too wide for one row. A change here shifts the
        // expected lists and selection indices in the tests below.
        InitOverRows({Row("A", "Bassline", "Bass", "Bass Sub"), Row("B", "Basso", "Bass Pad", "Basslead"),
                      Row("C", "The Extended Bass Collection", "Bassoon", "Sub Bass"),
                      Row("D", "Keys Bank", "Contrabass", "Warm"), Row("E", "Keys Bank", "Extended Keys Type", "Warm"),
                      Row("F", "Keys Bank", "Extended Bass", "Warm"), Row("G", "Keys Bank", "Rock'n'Roll", "Warm")});
        Characterise("A", "Styles", "Bassy");
        Characterise("B", "Styles", "Basic");
        // The plain pointer is taken before the move, which leaves mBrowser empty. From then on
        // the manager holds the controller, and this pointer is valid only as long as it does.
        browser = mBrowser.get();
        mManager.SetPresetBrowserController(std::move(mBrowser));
    }
    bool BuildSearch(const std::string& dialog = DialogXml(), const std::string& extra = {})
    {
        MakeSearchBrowser();
        return Rebuild(dialog, extra);
    }
    // Needs the browser to exist already. When the build fails, it returns before the lookups, so
    // the pointers keep their earlier values and must not be used.
    bool Rebuild(const std::string& dialog, const std::string& extra)
    {
        if (!Build(PageXml(extra, kSearchBar) + dialog + kPopup))
            return false;
        page = dynamic_cast<PresetBrowser*>(Find("Browser"));
        list = dynamic_cast<PresetBrowserResultList*>(Find("PRL Body"));
        header = dynamic_cast<PresetBrowserResultListHeader*>(Find("PRL Header"));
        bar = dynamic_cast<SmartSearchBarPresetBrowser*>(Find("searchbar"));
        dialogView = dynamic_cast<SearchResultDialog*>(Find("SearchResultDialog"));
        // list and header are not part of this check; a test that uses them relies on the page's
        // XML containing them.
        return page != nullptr && bar != nullptr && dialogView != nullptr;
    }
    /** Types the text and lets it rest. */
    void Type(const std::string& text)
    {
        bar->SetTextBoxText(text);
        // Runs the delay timer's callback by hand, so the search happens at once and the test does
        // not wait for real time to pass.
        bar->timerCallback(SmartSearchBar::kSearchDelayTimer);
    }
    // Keeps the order of GetResults, which is one flat list over all zones, so an item's place in
    // the returned names is not its selection index.
    std::vector<std::string> Shown(SearchFilters::FiltersCategories category) const
    {
        std::vector<std::string> names;
        for (const SearchResultComponent* item : dialogView->GetResults())
            if (item->GetCategory() == category)
                names.push_back(item->GetFilterName());
        return names;
    }
    bool Key(juce::Component& target, int code)
    {
        return target.keyPressed(juce::KeyPress(code));
    }

    SmartSearchBarPresetBrowser* bar = nullptr;
    SearchResultDialog* dialogView = nullptr;
};

TEST_F(SearchBarTest, TheBarAndTheDialogNeedTheirParts)
{
    MakeSearchBrowser();
    // The zone itself is present and only its result component is missing, which must already be
    // enough to fail the build.
    EXPECT_FALSE(Rebuild(DialogXml("Banks Filter Result"), {}));
    EXPECT_NE(Error().find("SearchResultDialog not all mandatory Results component have been found."),
              std::string::npos)
        << Error();
    EXPECT_FALSE(Rebuild("", {}));
    EXPECT_NE(Error().find("SearchResultDialog"), std::string::npos) << Error();

    // The page's components are deleted before the controller is taken away, so none of them is
    // left holding on to it. A new builder then starts from an empty root.
    root.DeleteAllNamedChildren();
    builder = std::make_unique<DeclarativeUI::Test::TestBuilder>(&mManager, &midi, &root, 0);
    mManager.SetPresetBrowserController(nullptr);
    browser = nullptr;
    // Written directly and not through PageXml, because the browser page is not wanted here: the
    // search bar stands alone.
    ASSERT_TRUE(builder->BuildUI(mResources.WriteFile(
        "gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"400\" h=\"600\">" +
                                kSearchBar + "</components></gui>")))
        << Error();
    EXPECT_NE(dynamic_cast<DeclarativeUI::UnavailableView*>(builder->FindComponent("searchbar")), nullptr)
        << "without a browser controller a stand-in takes its place";
}

// The text is in capitals on purpose, as the search ignores case. Five types contain "bas", but
// "Contrabass" and "Extended Bass" are left out; "Sub Bass" is missing among the subtypes and "The
// Extended Bass Collection" among the banks.
TEST_F(SearchBarTest, ARestingTextShowsTheLimitedMatchesOfEachSearchedCategory)
{
    ASSERT_TRUE(BuildSearch()) << Error();
    EXPECT_FALSE(dialogView->isVisible());
    Type("BAS");
    ASSERT_TRUE(dialogView->IsShown());

    EXPECT_EQ(Shown(SearchFilters::kType), (std::vector<std::string>{"Bass", "Bass Pad", "Bassoon"}));
    EXPECT_EQ(Shown(SearchFilters::kSubtype), (std::vector<std::string>{"Bass Sub", "Basslead"}));
    EXPECT_EQ(Shown(SearchFilters::kStyle), (std::vector<std::string>{"Basic", "Bassy"}));
    EXPECT_EQ(Shown(SearchFilters::kBank), (std::vector<std::string>{"Bassline", "Basso"}));
    EXPECT_EQ(dialogView->GetShownZoneCount(), 4);
    // Zones without a match take no room: four of the seven have results, so the dialog is 200
    // high instead of the 350 in its XML.
    EXPECT_EQ(dialogView->getHeight(), 4 * 50);
    EXPECT_FALSE(dialogView->GetZone(SearchFilters::kInstrument)->isVisible());
    EXPECT_TRUE(dialogView->GetZone(SearchFilters::kType)->isVisible());
    EXPECT_EQ(dialogView->getWidth(), bar->getWidth());
    EXPECT_EQ(dialogView->getY(), bar->getBottom());
    SearchResultComponent* first = dialogView->GetResults().front();
    EXPECT_EQ(first->getName().toStdString(), "Type Bass Filter Result");
    EXPECT_EQ(first->getTitle().toStdString(), "Filter by type : Bass. Press Enter to add this filter");
    // An item's width is estimated from its length, 16 for each character plus 30, so "Bass" needs
    // 94.
    EXPECT_EQ(first->GetFlexItem().minWidth, 16 * 4 + 30);
    EXPECT_FLOAT_EQ(first->GetTextDrawable().GetFont().getHeight(), SearchResultDialog::kItemFontSize)
        << "the item's size as given, not shrunk to its height in points";

    // A text without matches and an emptied text both hide the dialog, and a later match shows it
    // again.
    Type("zzz");
    EXPECT_FALSE(dialogView->isVisible());
    Type("bas");
    ASSERT_TRUE(dialogView->isVisible());
    Type("");
    EXPECT_FALSE(dialogView->isVisible());
}

TEST_F(SearchBarTest, AnItemThatDoesNotFitItsRowIsDroppedButARowsFirstItemStays)
{
    ASSERT_TRUE(BuildSearch()) << Error();
    Type("extended");
    // 16 × 18 + 30 = 318 fits an empty row; 318 + 16 × 13 + 30 + 10 does not.
    EXPECT_EQ(Shown(SearchFilters::kType), (std::vector<std::string>{"Extended Keys Type"}));
    // This name has 28 characters, so it needs 16 × 28 + 30 = 478, more than the 400 of its row.
    // It stays because it is the first item; otherwise the zone would have nothing to show.
    EXPECT_EQ(Shown(SearchFilters::kBank), (std::vector<std::string>{"The Extended Bass Collection"}));
    Type("k'n");
    EXPECT_EQ(Shown(SearchFilters::kType), (std::vector<std::string>{"Rock'n'Roll"})) << "a quote is a character";
}

// Selection indices run through all zones: types are 0 to 2, subtypes 3 and 4. Up and down go to
// the first item of the neighbouring zone, so from index 4 the up key gives 0 and not the type in
// the same column. Up from the first zone clears the selection.
TEST_F(SearchBarTest, ArrowKeysWalkTheZones)
{
    ASSERT_TRUE(BuildSearch()) << Error();
    Type("bas");
    // The first key goes to the bar, which opens the selection; the later ones go to the dialog,
    // which moves it.
    ASSERT_TRUE(Key(*bar, juce::KeyPress::downKey));
    EXPECT_EQ(dialogView->GetSelectedIndex(), 0);
    EXPECT_TRUE(Key(*dialogView, juce::KeyPress::downKey));
    EXPECT_EQ(dialogView->GetSelectedIndex(), 3) << "the first subtype";
    EXPECT_EQ(dialogView->ZoneOfSelection(), std::optional<int>(SearchFilters::kSubtype));
    EXPECT_TRUE(Key(*dialogView, juce::KeyPress::rightKey));
    EXPECT_EQ(dialogView->GetSelectedIndex(), 4);
    EXPECT_TRUE(Key(*dialogView, juce::KeyPress::upKey));
    EXPECT_EQ(dialogView->GetSelectedIndex(), 0);
    EXPECT_TRUE(Key(*dialogView, juce::KeyPress::upKey));
    EXPECT_FALSE(dialogView->HasSelection()) << "back to the search bar";
    EXPECT_EQ(dialogView->GetResults()[0]->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xff111111u));
}

TEST_F(SearchBarTest, ReturnOnAPickAddsItsFilterAndClearsTheText)
{
    ASSERT_TRUE(BuildSearch()) << Error();
    browser->RefreshPresetList(true, true);
    // The recorders are attached before the typing, so they hold the signals of the whole
    // sequence. For the empty state only the last value counts.
    Emissions empty(*bar, "IsEmpty");
    Emissions validated(*bar, "FilterValidated");
    Type("bas");
    ASSERT_TRUE(Key(*bar, juce::KeyPress::downKey));
    // Return is acted on when its delay timer fires, so the callback is run by hand. The pick at
    // index 0 is the type "Bass".
    bar->timerCallback(SmartSearchBar::kReturnDelayTimer);
    EXPECT_EQ(browser->GetTypesController().GetSelected(), (std::set<std::string>{"Bass"}));
    EXPECT_EQ(bar->GetText(), "");
    ASSERT_FALSE(empty.Values().empty());
    EXPECT_EQ(empty.Values().back(), "1");
    // The signal goes on and then off again, so it is ready to fire for the next validation.
    EXPECT_EQ(validated.Values(), (std::vector<std::string>{"1", "0"}));
    EXPECT_FALSE(dialogView->isVisible());
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{0})) << "the list's first row";

    // Picking it again keeps it on, and it shows as active.
    Type("bas");
    EXPECT_EQ(dialogView->GetResults()[0]->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xff222222u));
    EXPECT_EQ(dialogView->GetResults()[1]->GetTextDrawable().GetInheritedTextColour(), juce::Colour(0xff111111u));
    // Picking does not toggle: a filter that is already on stays on, and the call still counts as
    // a success. An index beyond the results returns false.
    EXPECT_TRUE(bar->SelectResult(0));
    EXPECT_EQ(browser->GetTypesController().GetSelected(), (std::set<std::string>{"Bass"}));
    EXPECT_FALSE(bar->SelectResult(99));
}

// With nothing picked, Return takes the typed text itself as the search, then loads and selects
// the first row of the result.
TEST_F(SearchBarTest, ReturnWithoutAPickValidatesTheTextAndLoadsTheFirstPreset)
{
    ASSERT_TRUE(BuildSearch()) << Error();
    Emissions validated(*bar, "FilterValidated");
    Emissions voidValidated(*bar, "FilterValidatedVoid");
    bar->SetTextBoxText("a");
    // Calls the slot that brings the typed text into the result list; the check that follows makes
    // sure there is a first row to load.
    Slot<void()>("UpdateSearchBar");
    ASSERT_FALSE(Model().results.empty());
    // Only the difference is checked, as earlier steps may have made load requests of their own.
    // Exactly one more is allowed, although the row is both loaded and selected.
    const std::size_t before = mManager.Loader().requests.size();
    bar->timerCallback(SmartSearchBar::kReturnDelayTimer);
    EXPECT_EQ(validated.Values(), (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(voidValidated.Values().size(), 1u);
    ASSERT_EQ(mManager.Loader().requests.size(), before + 1);
    EXPECT_EQ(mManager.Loader().requests.back().path, Model().results[0].filePath);
    EXPECT_EQ(list->GetSelection(), (std::vector<int>{0})) << "selected, not loaded a second time";
}

TEST_F(SearchBarTest, EdgeKeysAndDeleteOnTheBarItself)
{
    ASSERT_TRUE(BuildSearch()) << Error();
    // Speech is turned on first, since the answer to the left key is read from what was spoken.
    mAccessibility = true;
    EXPECT_TRUE(Key(*bar, juce::KeyPress::leftKey));
    EXPECT_EQ(mSpoken, (std::vector<std::string>{"No active filter"}));
    Emissions deleted(*bar, "DeleteKeyPressed");
    EXPECT_TRUE(Key(*bar, juce::KeyPress::deleteKey));
    // Delete and backspace give the same signal, so two key presses make two entries.
    EXPECT_TRUE(Key(*bar, juce::KeyPress::backspaceKey));
    EXPECT_EQ(deleted.Values().size(), 2u);
}

// The text depends on whether the page has a strip of active filters. Without one it is a fixed
// sentence; with an empty one the number is left out, which leaves two spaces in a row.
TEST_F(SearchBarTest, TheDescriptionNamesTheActiveFilters)
{
    ASSERT_TRUE(BuildSearch()) << Error();
    EXPECT_EQ(bar->DescribeActiveFilters(), "Currently no active filters.");
    ASSERT_TRUE(Rebuild(DialogXml(), "<activefilterscomponent title=\"Active Filters\" x=\"0\" y=\"560\" w=\"400\" "
                                     "h=\"40\" item-h=\"30\"/>"))
        << Error();
    EXPECT_EQ(bar->DescribeActiveFilters(), "Currently  no active filters.");
    auto* strip = dynamic_cast<ActiveFiltersComponent*>(Find("Active Filters"));
    ASSERT_NE(strip, nullptr);
    strip->Fill({"Keys", "Bass"});
    // The strip is filled with "Keys" before "Bass", yet the names come out in alphabetical order.
    // A comma and a space follow each name, the last one included.
    EXPECT_EQ(bar->DescribeActiveFilters(), "Currently 2 Active filters : Bass, Keys, ");
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
