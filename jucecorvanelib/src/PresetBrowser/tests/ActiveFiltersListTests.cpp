// The active-filter list over a browser controller on fixture rows, with
// fake filter views: entries follow the selections, a hidden selected item
// is switched off, a click switches an entry off, and callbacks that rebuild
// the list while it works leave it whole.
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersList.h"
#include "jucecorvanelib/src/PresetBrowser/MakeActiveFilterEntry.h"
#include "jucecorvanelib/src/PresetBrowser/NavigationNode.h"

#include <set>
#include <stdexcept>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{

FixturePreset Row(const std::string& name, const std::string& pack, const std::string& type,
                  const std::string& subtype)
{
    FixturePreset preset(name, "/presets/" + pack + "/" + name);
    preset.pack = pack;
    preset.type = type;
    preset.subtype = subtype;
    return preset;
}

/** A filter view that hides the names it is told to. */
class HidingView : public FakeFilterView
{
public:
    bool IsItemHidden(const std::string& name) const override { return hidden.count(name) != 0; }
    std::set<std::string> hidden;
};

using Entries = std::vector<std::pair<int, std::string>>;

class ActiveFiltersListTest : public BrowserControllerTest
{
protected:
    PresetBrowserController& Start()
    {
        auto made = std::make_unique<ActiveFiltersList>();
        list = made.get();
        mActiveFilterList = std::move(made);
        PresetBrowserController& browser = InitOverRows({Row("A", "Bank", "Pad", "Warm"),
                                                         Row("B", "Pad", "Bass", "Deep")});
        browser.GetTypesController().AddView(&typesView);
        browser.GetSubtypesController().AddView(&subtypesView);
        browser.GetPacksController().AddView(&packsView);
        list->Bind(&browser, &view);
        return browser;
    }
    void TearDown() override
    {
        // The views go before the controller that points at them.
        if (mBrowser != nullptr)
        {
            for (int type : {0, 1, 2, 4})
                FilterControllerOf(*mBrowser, type)->ClearViews();
            mBrowser->GetActiveFilters().Bind(mBrowser.get(), nullptr);
        }
    }
    Entries Current() const
    {
        Entries entries;
        for (const ActiveFilterEntry& entry : list->GetEntries())
            entries.emplace_back(entry.type, entry.name);
        return entries;
    }

    ActiveFiltersList* list = nullptr;
    HidingView typesView;
    HidingView subtypesView;
    HidingView packsView;
    HidingView variationsView;
    FakeActiveFiltersView view;
};

TEST_F(ActiveFiltersListTest, EntriesFollowTheSelectionsCategoryByCategory)
{
    PresetBrowserController& browser = Start();
    ASSERT_FALSE(browser.GetTypesController().GetItems().empty());
    browser.GetTypesController().SetSelectedItems({"Pad"}, false);
    browser.GetSubtypesController().SetSelectedItems({"Warm"}, false);
    list->Rebuild();
    EXPECT_EQ(Current(), (Entries{{1, "Pad"}, {2, "Warm"}}));
    EXPECT_EQ(view.shown, (std::vector<std::string>{"Pad", "Warm"}));
    list->Rebuild();
    EXPECT_EQ(Current(), (Entries{{1, "Pad"}, {2, "Warm"}}));

    // One name in two categories is two entries.
    browser.GetPacksController().SetSelectedItems({"Pad"}, false);
    list->Rebuild();
    EXPECT_EQ(Current(), (Entries{{1, "Pad"}, {2, "Warm"}, {4, "Pad"}}));
    EXPECT_TRUE(list->Contains("Bank", "Pad"));
    EXPECT_FALSE(list->Contains("Bank", "Warm"));

    // A deselected item leaves; the others keep their order.
    browser.GetTypesController().SetSelectedItems({}, false);
    list->Rebuild();
    EXPECT_EQ(Current(), (Entries{{2, "Warm"}, {4, "Pad"}}));
}

TEST_F(ActiveFiltersListTest, ASelectedItemItsViewHidesIsSwitchedOff)
{
    PresetBrowserController& browser = Start();
    browser.GetTypesController().SetSelectedItems({"Pad", "Bass"}, false);
    list->Rebuild();
    ASSERT_EQ(Current().size(), 2u);
    typesView.hidden = {"Bass"};
    list->Rebuild();
    EXPECT_EQ(browser.GetTypesController().GetSelected(), std::set<std::string>{"Pad"});
    EXPECT_EQ(Current(), (Entries{{1, "Pad"}}));
}

TEST_F(ActiveFiltersListTest, ClickingTheOnlyEntryEmptiesTheListAndStepsBackFromTheSubtypesLevel)
{
    PresetBrowserController& browser = Start();
    NavigationNode* subtypes = browser.GetNavigationRoot().AddChild("Sub", NavigationNode::kSubtypes, nullptr, nullptr);
    browser.SetCurrentNavigationNode(subtypes);
    browser.GetSubtypesController().SetSelectedItems({"Warm"}, false);
    list->Rebuild();
    ASSERT_EQ(Current(), (Entries{{2, "Warm"}}));
    list->RemoveEntry(0, true);
    EXPECT_TRUE(browser.GetSubtypesController().GetSelected().empty());
    EXPECT_TRUE(Current().empty());
    EXPECT_TRUE(view.shown.empty());
    EXPECT_EQ(browser.GetCurrentNavigationNode(), &browser.GetNavigationRoot());
}

TEST_F(ActiveFiltersListTest, AClickWhoseCallbackRebuildsLeavesTheListWhole)
{
    PresetBrowserController& browser = Start();
    browser.GetTypesController().SetSelectedItems({"Pad"}, false);
    browser.GetSubtypesController().SetSelectedItems({"Warm", "Deep"}, false);
    list->Rebuild();
    ASSERT_EQ(Current(), (Entries{{1, "Pad"}, {2, "Deep"}, {2, "Warm"}}));
    // The type's callback toggles the filter, which rebuilds the list.
    list->RemoveEntry(0, true);
    EXPECT_EQ(Current(), (Entries{{2, "Deep"}, {2, "Warm"}}));
    EXPECT_EQ(view.shown, (std::vector<std::string>{"Deep", "Warm"}));
    // A rebuild asked for inside a rebuild runs after it.
    int runs = 0;
    ActiveFilterEntry reentrant;
    reentrant.type = 3;
    reentrant.name = "X";
    reentrant.callback = [&](const std::string&, PresetBrowserController*, void*) {
        ++runs;
        list->Rebuild();
    };
    ASSERT_TRUE(list->Add(reentrant));
    EXPECT_FALSE(list->Add(reentrant));
    list->RemoveAt(2, true);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Current(), (Entries{{2, "Deep"}, {2, "Warm"}}));
}

TEST_F(ActiveFiltersListTest, OutOfRangeRemovalsAndInstrumentSelectionsWithoutTheirViewsDoNothing)
{
    PresetBrowserController& browser = Start();
    int runs = 0;
    ActiveFilterEntry counted = MakeActiveFilterEntry(1, "Pad", &browser, nullptr);
    counted.callback = [&runs](const std::string&, PresetBrowserController*, void*) { ++runs; };
    list->Add(counted);
    list->RemoveAt(1, true);
    list->RemoveAt(7, true);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(Current().size(), 1u);

    browser.GetVariationsController().AddView(&variationsView);
    const std::vector<std::string>& variations = browser.GetVariationsController().GetItems();
    if (!variations.empty())
    {
        browser.GetVariationsController().SetSelectedItems({variations.front()}, false);
        list->Clear();
        list->Rebuild();
        EXPECT_TRUE(Current().empty()) << "instrument filter views are not shown";
        browser.SetShowsInstrumentFilterViews(true);
        list->Rebuild();
        EXPECT_EQ(Current(), (Entries{{0, variations.front()}}));
    }
}

TEST_F(ActiveFiltersListTest, AnEntryOfAnUnknownCategoryCannotBeMade)
{
    for (int type : {5, 6, 9, -1})
    {
        try
        {
            MakeActiveFilterEntry(type, "X", nullptr, nullptr);
            ADD_FAILURE() << type;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Filter callback not found");
        }
    }
}

} // namespace
