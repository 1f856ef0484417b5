// The strip of active filters built from a GUI file and bound by a real
// browser controller to a stand-in active-filter list: its entries, their
// look, removal by position, the last element and the keys at its ends.

#include "BrowserViewFixture.h"

#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersComponent.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using Corvane::JuceCorvaneLib::Test::SignalLog;

namespace
{
/** The browser's active-filter list: entries set by the test, removals
    recorded. */
class StandInActiveFilterList : public IActiveFilterList
{
public:
    void Bind(PresetBrowserController* boundOwner, IActiveFiltersView* bound) override
    {
        owner = boundOwner;
        view = bound;
    }
    IActiveFiltersView* GetView() const override { return view; }
    PresetBrowserController* GetOwner() const override { return owner; }
    void Rebuild() override
    {
        std::vector<std::string> names;
        for (const auto& entry : entries)
            names.push_back(entry.second);
        if (view != nullptr)
            view->Fill(names);
    }
    void Clear() override { entries.clear(); }
    void RemoveEntry(std::size_t index, bool run) override
    {
        removals.push_back(std::to_string(index) + (run ? " run" : ""));
    }

    PresetBrowserController* owner = nullptr;
    IActiveFiltersView* view = nullptr;
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::string> removals;
};

const std::string kLists =
    "<smartfilledcomponent title=\"List Packs Filter\" x=\"0\" y=\"700\" w=\"600\" h=\"40\" item-h=\"30\"/>"
    "<smartfilledcomponent title=\"List Types Filter\" x=\"0\" y=\"740\" w=\"600\" h=\"40\" item-h=\"30\"/>";

class ActiveFiltersTest : public BrowserViewTest
{
protected:
    ActiveFiltersComponent* Strip(std::vector<std::pair<std::string, std::string>> entries,
                                  const std::string& attributes = "cross=\"1\" last-element=\"1\" "
                                                                  "last-element-name=\"Clear All\"")
    {
        auto list = std::make_unique<StandInActiveFilterList>();
        list->entries = std::move(entries);
        filters = list.get();
        mActiveFilterList = std::move(list);
        if (!BuildBound("<activefilterscomponent title=\"Active Filters\" x=\"0\" y=\"0\" w=\"900\" h=\"40\" "
                        "item-h=\"30\" " +
                            attributes + "/>" + kLists,
                        {Preset("A", "Bass", "Bass")}))
            return nullptr;
        return Get<ActiveFiltersComponent>("Active Filters");
    }
    bool Key(ActiveFiltersComponent& strip, int code, int mods = 0)
    {
        return strip.keyPressed(juce::KeyPress(code, juce::ModifierKeys(mods), 0));
    }

    StandInActiveFilterList* filters = nullptr;
};

const std::vector<std::pair<std::string, std::string>> kTwoBass = {{"type", "Bass"}, {"bank", "Bass"}};

TEST_F(ActiveFiltersTest, AClickRemovesTheClickedEntryEvenWhenAnotherSharesItsText)
{
    ActiveFiltersComponent* strip = Strip(kTwoBass);
    ASSERT_NE(strip, nullptr) << Error();
    ASSERT_EQ(strip->GetList(), filters);
    ASSERT_EQ(Texts(*strip), (std::vector<std::string>{"Bass", "Bass", "Clear All"}));
    ASSERT_NE(strip->GetItem(0)->getPosition(), strip->GetItem(1)->getPosition());

    Click(*strip->GetItem(1));
    EXPECT_EQ(filters->removals, std::vector<std::string>{"1 run"});
}

TEST_F(ActiveFiltersTest, EntriesAreNeverToggledAndCarryTheCrossButTheLastElementDoesNot)
{
    ActiveFiltersComponent* strip = Strip(kTwoBass);
    ASSERT_NE(strip, nullptr) << Error();
    strip->GetItem(0)->SetToggleState(true);
    filters->Rebuild();
    for (std::size_t i = 0; i < 2; ++i)
    {
        EditableButton& entry = *strip->GetItem(i);
        EXPECT_FALSE(entry.GetToggleState()) << i;
        ASSERT_NE(entry.GetDeleteIcon(), nullptr) << i;
        EXPECT_EQ(entry.GetDeleteIcon()->getName(), entry.getName() + " delete");
        EXPECT_EQ(entry.GetDeleteIcon()->GetIconAttributes().text, "\xEE\xA4\x85");
        EXPECT_TRUE(entry.IsToggleable());
    }
    EditableButton& clearAll = *strip->GetItem(2);
    EXPECT_EQ(clearAll.GetDeleteIcon(), nullptr);
    EXPECT_FALSE(clearAll.IsToggleable());
    EXPECT_TRUE(clearAll.isVisible());
}

TEST_F(ActiveFiltersTest, WithoutAFilterTheLastElementIsHiddenAndTheStripNotEmpty)
{
    ActiveFiltersComponent* strip = Strip({});
    ASSERT_NE(strip, nullptr) << Error();
    SignalLog signals;
    signals.Listen(*strip, "IsEmpty");
    filters->Rebuild();
    ASSERT_EQ(Texts(*strip), std::vector<std::string>{"Clear All"});
    EXPECT_FALSE(strip->GetItem(0)->isVisible());
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"IsEmpty:0"});
}

TEST_F(ActiveFiltersTest, TheEndsOfTheStripLeadToTheSearchBar)
{
    ActiveFiltersComponent* strip = Strip(kTwoBass);
    ASSERT_NE(strip, nullptr) << Error();
    EXPECT_TRUE(Key(*strip, juce::KeyPress::leftKey)) << "on the first entry";
    EXPECT_EQ(view->searchBarFocus, std::vector<bool>{true});
    EXPECT_EQ(view->filterBrowsingEnded, 1);

    EXPECT_TRUE(Key(*strip, juce::KeyPress::endKey));
    EXPECT_EQ(strip->GetFocusedIndex(), 2u);
    EXPECT_TRUE(Key(*strip, juce::KeyPress::rightKey)) << "on the last entry";
    EXPECT_EQ(view->searchBarFocus, (std::vector<bool>{true, true}));

    Key(*strip, juce::KeyPress::rightKey, juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(view->searchBarFocus.size(), 2u) << "Shift+Right is the list's own";
    EXPECT_TRUE(Key(*strip, juce::KeyPress::tabKey));
    EXPECT_EQ(view->searchBarFocus, (std::vector<bool>{true, true, false})) << "Tab only focuses";
}

TEST_F(ActiveFiltersTest, UnboundEntriesDoNothingButTheLastElementReports)
{
    ASSERT_TRUE(Build("<activefilterscomponent title=\"Active Filters\" x=\"0\" y=\"0\" w=\"900\" h=\"40\" "
                      "item-h=\"30\" last-element=\"1\" last-element-name=\"Clear All\"/>"))
        << Error();
    auto* strip = Get<ActiveFiltersComponent>("Active Filters");
    ASSERT_NE(strip, nullptr);
    strip->Fill({"Bass"});
    SignalLog signals;
    signals.Listen(*strip, "LastAdditionalElementClicked");
    Click(*strip->GetItem(0));
    EXPECT_TRUE(signals.Take().empty());
    Click(*strip->GetItem(1));
    EXPECT_EQ(signals.Take(), std::vector<std::string>{"LastAdditionalElementClicked"});
    EXPECT_FALSE(Key(*strip, juce::KeyPress::tabKey) && strip->GetList() != nullptr);
}

} // namespace
