// The preset list's header built from GUI files: its required buttons, the
// count texts, the filter buttons placed over the list's icon columns, the
// column reset and the toggles it reports.

#include "PresetListTestSupport.h"

#include "jucecorvanelib/src/widgets/Button.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
// Writes each callback as a short string, so one vector comparison checks kind, arguments and
// order together. OnFavoritesToggled(true, true) becomes "favorites on refresh". The last flag of
// a title change and the last two arguments of a sort are dropped, so no test here checks them.
struct HeaderRecorder : PresetsResultListHeader::IListener
{
    void OnColumnTitleChanged(int column, int titleIndex, bool) override
    {
        events.push_back("title " + std::to_string(column) + "," + std::to_string(titleIndex));
    }
    void OnSortChanged(int column, int, bool) override { events.push_back("sort " + std::to_string(column)); }
    void OnFavoritesToggled(bool on, bool refresh) override
    {
        events.push_back(std::string("favorites ") + (on ? "on" : "off") + (refresh ? " refresh" : ""));
    }
    void OnFeaturedToggled(bool on, bool refresh) override
    {
        events.push_back(std::string("featured ") + (on ? "on" : "off") + (refresh ? " refresh" : ""));
    }
    std::vector<std::string> events;
};

class PresetListHeaderTest : public PresetListTest
{
protected:
    /** The header "PRL Header" 400 wide with 20-wide buttons; null on failure. */
    PresetBrowserResultListHeader* BuildHeader(const std::string& attributes = {},
                                               const std::vector<std::string>& buttons = {"Favorites Button",
                                                                                          "Featured Button", "Random"},
                                               std::string children = {})
    {
        // Titles are the header's own title plus a suffix, as in "PRL Header Favorites Button".
        // Leaving a suffix out of the list is how a test builds a header that lacks that button.
        // Children passed in by the caller come before these.
        for (const std::string& button : buttons)
            children += "<button title=\"PRL Header " + button + "\" x=\"0\" y=\"5\" w=\"20\" h=\"20\"/>";
        children += "<button title=\"PRL Header Sort Button 1\" x=\"0\" y=\"0\" w=\"10\" h=\"10\"/>";
        if (!Build("<presetbrowserresultlistheader title=\"PRL Header\" x=\"0\" y=\"0\" w=\"400\" h=\"40\" " +
                   kListStyle + " " + attributes + ">" + children + "</presetbrowserresultlistheader>"))
            return nullptr;
        header = dynamic_cast<PresetBrowserResultListHeader*>(Find("PRL Header"));
        // Every header built in a test reports to the same recorder, so events add up across
        // rebuilds.
        if (header != nullptr)
            header->AddListener(&events);
        return header;
    }

    PresetBrowserResultListHeader* header = nullptr;
    HeaderRecorder events;
};

TEST_F(PresetListHeaderTest, TheHeaderNeedsItsFilterButtonsButNoBrowser)
{
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    // 40 is the offset when the attribute is absent; the build with
    // featured-icon-middle-offset-x="12" below shows it overridden.
    EXPECT_EQ(header->GetFeaturedIconOffset(), 40);
    EXPECT_FALSE(header->IsTwoColumns());
    ASSERT_EQ(header->GetColumns().size(), 3u);
    EXPECT_EQ(header->GetColumns()[2].titles, (std::vector<std::string>{"DESIGNER", "BANK"}));
    EXPECT_NE(header->GetRandomButton(), nullptr);

    ASSERT_NE(BuildHeader("", {"Favorites Button", "Featured Button"}), nullptr) << Error();
    // The random button is optional: without it the header still builds and the getter returns
    // null. The favorites and featured buttons are required, and the error names the missing one
    // by its full title.
    EXPECT_EQ(header->GetRandomButton(), nullptr);
    ASSERT_NE(BuildHeader("display-only-two-columns=\"1\" featured-icon-middle-offset-x=\"12\""), nullptr);
    EXPECT_TRUE(header->IsTwoColumns());
    EXPECT_EQ(header->GetColumns().size(), 2u);
    EXPECT_EQ(header->GetFeaturedIconOffset(), 12);

    EXPECT_EQ(BuildHeader("", {"Featured Button"}), nullptr);
    EXPECT_NE(Error().find("PRL component is missing : PRL Header Favorites Button"), std::string::npos) << Error();
    EXPECT_EQ(BuildHeader("", {"Favorites Button"}), nullptr);
    EXPECT_NE(Error().find("PRL component is missing : PRL Header Featured Button"), std::string::npos) << Error();
}

TEST_F(PresetListHeaderTest, TheCountTextsNameTheResult)
{
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    SignalLog log;
    log.Listen(*header, "NumSelectedText");
    log.Listen(*header, "NumSelectedShowResultsText");
    // Each call sends two signals, the count text first. Only counts above one take the plural, so
    // 0 gives "0 preset", just like 1.
    header->UpdateResultCount(0, 12);
    header->UpdateResultCount(0, 1);
    header->UpdateResultCount(0, 0);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{
                              "NumSelectedText:12 presets", "NumSelectedShowResultsText:Show results (12)",
                              "NumSelectedText:1 preset", "NumSelectedShowResultsText:Show results (1)",
                              "NumSelectedText:0 preset", "NumSelectedShowResultsText:Show results (0)"}));
}

TEST_F(PresetListHeaderTest, TheFilterButtonsStandOverTheListsIconColumns)
{
    MakeBrowser();
    // The list is built before the header, which finds its icon columns while it is being built;
    // no further layout call follows.
    ASSERT_NE(BuildList(), nullptr) << Error();
    const int likeCentre = list->GetLikeIconCentre();
    // The featured icon is taken to be as wide as a row is high, so its centre lies half a row
    // height right of its left edge.
    const int featuredCentre = list->GetFeaturedIconX() + list->GetRowHeightPixels() / 2;
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    // The XML puts the buttons at x 0, so these positions come from the list. With a width of 20
    // the centres are 22 + 10 = 32 and 99 + 10 = 109, the two icon centres read above.
    EXPECT_EQ(header->GetFavoritesButton()->getX(), 22);
    EXPECT_EQ(header->GetFeaturedButton()->getX(), 99);
    EXPECT_EQ(header->GetFavoritesButton()->getY(), 5) << "the top is kept";
    EXPECT_EQ(header->GetFavoritesButton()->getBounds().getCentreX(), likeCentre);
    EXPECT_EQ(header->GetFeaturedButton()->getBounds().getCentreX(), featuredCentre);
}

TEST_F(PresetListHeaderTest, ResetTellsTheChoiceAndTouchesTheThirdColumnOnlyWhenThereIsOne)
{
    ASSERT_NE(BuildHeader("display-only-two-columns=\"1\""), nullptr) << Error();
    header->ResetSortAndColumn(1);
    // The choice is reported for column index 2 even though this header has only columns 0 and 1;
    // the column data itself stays untouched.
    EXPECT_EQ(events.events, (std::vector<std::string>{"title 2,1"}));
    EXPECT_EQ(header->GetColumns().size(), 2u);

    ASSERT_NE(BuildHeader(), nullptr) << Error();
    header->ResetSortAndColumn(1);
    // Title index 1 picks the second of "DESIGNER" and "BANK".
    EXPECT_EQ(header->GetColumns()[2].title, "BANK");
    EXPECT_EQ(header->GetColumns()[2].titleIndex, 1);
    header->ResetSortAndColumn(-1);
    EXPECT_EQ(header->GetColumns()[2].title, "BANK") << "no choice keeps the column";
    // One event came from each header's reset to 1. The reset to -1 added none, so it neither
    // changes nor reports a choice.
    EXPECT_EQ(events.events.size(), 2u);
}

TEST_F(PresetListHeaderTest, FilterButtonClicksReportTheirToggleAndOthersReachTheBase)
{
    ASSERT_NE(BuildHeader(), nullptr) << Error();
    Button* favorites = header->GetFavoritesButton();
    // The handler is called directly, without a real click that could flip the button, so the
    // state is set by hand. The header reports the state it finds: favorites is on, the untouched
    // featured button is off.
    favorites->SetToggleState(true);
    header->onSmartComponentClicked(favorites, MouseAt(*favorites, {2.0f, 2.0f}));
    header->onSmartComponentClicked(header->GetFeaturedButton(), MouseAt(*favorites, {2.0f, 2.0f}));
    auto* sort = Find("PRL Header Sort Button 1");
    ASSERT_NE(sort, nullptr);
    // Sort buttons are numbered from 1 in their titles and columns from 0, so "Sort Button 1"
    // reports "sort 0".
    header->onSmartComponentClicked(sort, MouseAt(*sort, {2.0f, 2.0f}));
    EXPECT_EQ(events.events,
              (std::vector<std::string>{"favorites on refresh", "featured off refresh", "sort 0"}));
}

TEST_F(PresetListHeaderTest, AClickOnTheThirdHeadingSortsByItsChosenTitleAndKeepsIt)
{
    // Headings 1 and 3 are enough: the second may be absent. Heading 3 stands for column index 2.
    std::string headings;
    for (const char* k : {"1", "3"})
        headings += std::string("<label title=\"PRL Header Header Component ") + k +
                    "\" x=\"0\" y=\"0\" w=\"40\" h=\"40\" intercept-mouse=\"1\"/>";
    ASSERT_NE(BuildHeader("", {"Favorites Button", "Featured Button"}, headings), nullptr) << Error();
    auto* third = Find("PRL Header Header Component 3");
    ASSERT_NE(third, nullptr);
    // Chooses "BANK" before any click and accounts for the single "title 2,1" event. The two
    // clicks add only sort events, so clicking a heading sorts by the chosen title and does not
    // step on to the next one.
    header->SetColumnChoice(2, 1);
    header->onSmartComponentClicked(third, MouseAt(*third, {2.0f, 2.0f}));
    header->onSmartComponentClicked(third, MouseAt(*third, {2.0f, 2.0f}));
    EXPECT_EQ(events.events, (std::vector<std::string>{"title 2,1", "sort 2", "sort 2"}));
    EXPECT_EQ(header->GetActiveColumn(), 2u);
    EXPECT_EQ(header->GetColumns()[2].title, "BANK");
    EXPECT_FALSE(header->GetColumns()[2].direction) << "the second click sorts the other way";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
