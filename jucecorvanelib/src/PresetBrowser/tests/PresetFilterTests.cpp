// The filter list controllers (selection, clauses, orders, navigation) and
// the preset query behind the result list, over rows written directly.
#include "BrowserControllerFixture.h"

#include <algorithm>
#include <set>
#include <thread>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{
// The path is built from the arguments, so two presets of one name in different packs get
// different files, while a pack changed afterwards does not move the file. What is not set here
// keeps the fixture's defaults: instrument 2, designer "Designer", a factory bank.
FixturePreset Preset(const std::string& name, const std::string& pack = "Bank", const std::string& type = "Pad",
                     const std::string& subtype = "Warm")
{
    FixturePreset preset(name, "/presets/" + pack + "/" + name);
    preset.pack = pack;
    preset.type = type;
    preset.subtype = subtype;
    return preset;
}

// Drops the order of a result list, for tests that care only about which names it holds.
// Duplicates collapse too, so such a test has to compare the size separately.
std::set<std::string> Set(const std::vector<std::string>& names)
{
    return {names.begin(), names.end()};
}

// Adds to the browser fixture what the filter tests read back: the SQL text one list contributes,
// and the query text that reached the message sink. A test can so check both the rows shown and
// how they were asked for.
class FilterTest : public BrowserControllerTest
{
protected:
    // Asks one list controller for its condition, joined with OR, without running a query. The
    // joins it may also need are collected and dropped, so the text returned cannot be run on its
    // own.
    std::string Clause(const SmartFilledController& controller)
    {
        SqlFragment clause;
        std::string joins;
        controller.BuildFilterClause(" OR ", clause, joins);
        return clause.text;
    }
    std::string KeyOf(const std::string& table, const std::string& name)
    {
        return Text("SELECT key_id FROM " + table + " WHERE name = ?", {name});
    }
    /** The last preset query sent. */
    std::string LastQuery() const
    {
        // The loop overwrites its result at each match, so the latest query wins; without a match
        // the result is empty. The prefix "[Filter Query] " is 15 characters long, which is where
        // substr starts.
        std::string query;
        for (const std::string& message : mSink.Messages())
        {
            if (message.rfind("[Filter Query] ", 0) == 0)
                query = message.substr(15);
        }
        return query;
    }
    // The defaults sort by name, ascending, with a second order. Passing 0 for secondary leaves
    // that second order out, which the search and sort tests use to see the primary order by
    // itself.
    void Filter(const std::string& search, int sort = 1, bool descending = false, int secondary = 3,
                bool featuredFirst = false)
    {
        mBrowser->filterPresetList(search, 0, false, featuredFirst, sort, descending, secondary, false);
    }
};
} // namespace

//--- Selection --------------------------------------------------------------------------

TEST_F(FilterTest, ToggleReplacesAddsOrRemovesAName)
{
    PresetBrowserController& browser = InitOverRows({Preset("A", "Bank", "Pad"), Preset("B", "Bank", "Bass")});
    FilterTypesController& types = browser.GetTypesController();
    struct Step
    {
        const char* name;
        bool additive;
        std::set<std::string> selected;
    };
    // The selection carries over from step to step. Toggling Bass plainly replaces Pad, toggling
    // Pad additively gives both, and the last plain toggle of the already selected Bass removes
    // just that name instead of clearing Pad with it.
    const Step steps[] = {{"Pad", false, {"Pad"}},
                          {"Bass", false, {"Bass"}},
                          {"Pad", true, {"Bass", "Pad"}},
                          {"Bass", false, {"Pad"}}};
    for (const Step& step : steps)
    {
        types.ToggleItem(step.name, step.additive, true);
        EXPECT_EQ(types.GetSelected(), step.selected) << step.name;
    }
    EXPECT_EQ(ResultNames(), std::vector<std::string>{"A"}) << "each toggle refreshed the list";
    // The front event is the one from the first toggle; later toggles must not have put theirs
    // before it.
    EXPECT_EQ(mManager.events.front(), "Filter|Types|Pad");

    FilterCharacteristicsController& characteristics = browser.GetCharacteristicsController();
    // Both toggles pass additive as false, which in the types list would have left "Warm" alone.
    characteristics.ToggleItem("Dark", false, false);
    characteristics.ToggleItem("Warm", false, false);
    EXPECT_EQ(characteristics.GetSelected(), (std::set<std::string>{"Dark", "Warm"})) << "always adds";

    FilterSubtypesController& subtypes = browser.GetSubtypesController();
    subtypes.SetAllItem(true, false);
    EXPECT_EQ(subtypes.GetItems().front(), "All");
    // "All" wins over the names chosen with it: the selection ends up empty, not as {"Warm"}.
    subtypes.SetSelectedItems({"All", "Warm"}, false);
    EXPECT_TRUE(subtypes.GetSelected().empty()) << "\"All\" is no filter";
}

//--- Clauses ----------------------------------------------------------------------------

TEST_F(FilterTest, TypeAndSubtypeSelectionsMakeOneClause)
{
    // The type rows get fixed keys so that the clause can be compared as literal text. That needs
    // them to exist before the presets' own INSERT OR IGNORE, which would otherwise hand out other
    // keys. "Soft" occurs under both Keys and Pad and therefore makes two subtype rows of one
    // name.
    PresetBrowserController& browser = InitOverRows(
        {Preset("Low", "Bank", "Bass", "Deep"), Preset("Bell", "Bank", "Keys", "Soft"),
         Preset("Air", "Bank", "Pad", "Soft"), Preset("Wide", "Bank", "Pad", "Warm")},
        [this] { Db().execute("INSERT INTO Types_V2 (key_id, name) VALUES (3, 'Bass'), (7, 'Keys')"); });
    FilterTypesController& types = browser.GetTypesController();
    FilterSubtypesController& subtypes = browser.GetSubtypesController();

    types.SetSelectedItems({"Bass", "Keys"}, false);
    EXPECT_EQ(Clause(types), "(type_v2=3 OR type_v2=7)");
    subtypes.SetSelectedItems({"Deep"}, false);
    // Deep belongs to Bass, so the term type_v2=3 gives way to the subtype's key; left in, it
    // would bring back every Bass preset. Keys has no chosen subtype and keeps its type term. The
    // types controller writes both kinds of term.
    EXPECT_EQ(Clause(types), "(type_v2=7 OR subtype_v2=" + Text("SELECT key_id FROM Subtypes_V2 WHERE name = 'Deep'") +
                                 ")")
        << "Bass counts through its subtype only";

    // "Soft" chosen under Pad is not the Soft of Keys.
    types.SetSelectedItems({"Pad"}, false);
    // Of the four presets, Wide has the right type but is Warm, and Bell is Soft but of type Keys,
    // so Air alone remains.
    subtypes.SetSelectedItems({"Soft"}, true);
    EXPECT_EQ(ResultNames(), std::vector<std::string>{"Air"});
    // Clearing the types without a refresh leaves the subtype selection in place, and the explicit
    // refresh then applies Soft by name over both types.
    types.SetSelectedItems({}, false);
    browser.RefreshPresetList();
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Air", "Bell"})) << "without a type, every Soft";
}

// A selection holds display names while the clause uses the stored name or the key: "Multi" is the
// display name of the row called Omnirack. Chosen alone it becomes a condition on both instrument
// key parts being set; next to another variation it is an ordinary key comparison, as key 10
// beside key 11.
TEST_F(FilterTest, MultiAloneMeansTwoPartPresets)
{
    PresetBrowserController& browser = InitOverRows({Preset("A")}, [this] {
        Db().execute("INSERT INTO Variations (key_id, name, display_name, variation_idx, instrument_id) VALUES "
                     "(10, 'Omnirack', 'Multi', 0, 60), (11, 'Solo', 'Solo', 1, 2)");
    });
    FilterVariationsController& variations = browser.GetVariationsController();
    variations.SetSelectedItems({"Multi"}, false);
    EXPECT_EQ(Clause(variations),
              "(v.name='Omnirack' AND pi.instrument_key_part1 != 0 AND pi.instrument_key_part2 != 0)");
    variations.SetSelectedItems({"Multi", "Solo"}, false);
    EXPECT_EQ(Clause(variations), "(instrument_variation_key_id=10 OR instrument_variation_key_id=11)");
}

// The bank row is deleted behind the controller's back, so the selected name no longer resolves to
// a key. The clause must then be a constant false: an empty one would put no condition on the
// query and list both A and B.
TEST_F(FilterTest, ASelectedBankTheTableNoLongerKnowsSelectsNothing)
{
    PresetBrowserController& browser = InitOverRows({Preset("A", "Kept"), Preset("B", "Gone")});
    browser.GetPacksController().SetSelectedItems({"Gone"}, true);
    EXPECT_EQ(ResultNames(), std::vector<std::string>{"B"});
    Db().execute("DELETE FROM Packs WHERE name = 'Gone'");
    browser.RefreshPresetList();
    EXPECT_EQ(Clause(browser.GetPacksController()), "(0=1)");
    EXPECT_TRUE(ResultNames().empty()) << "not every preset while the bank looks selected";
}

//--- Orders -----------------------------------------------------------------------------

TEST_F(FilterTest, ListsFollowTheirOwnOrders)
{
    std::vector<FixturePreset> rows;
    // The mixed case shows that sorting ignores it: Alpha, Bank, beta. User banks follow the
    // factory ones, and the bank named Factory comes last although it is a factory bank. "Bank"
    // itself comes from the designer presets added below.
    const std::pair<const char*, bool> banks[] = {
        {"beta", true}, {"Alpha", true}, {"gamma", false}, {"Delta", false}, {"Factory", true}};
    for (const auto& [bank, factory] : banks)
    {
        FixturePreset preset = Preset(std::string("In ") + bank, bank);
        preset.factory = factory;
        rows.push_back(preset);
    }
    // Builds two designers on either side of the limit, with 15 and 14 presets. The five bank
    // presets above belong to "Designer", which therefore stays out of the list as well.
    for (int i = 0; i < 15; ++i)
    {
        FixturePreset preset = Preset("F" + std::to_string(i));
        preset.designer = "Fifteen";
        rows.push_back(preset);
        if (i < 14)
        {
            // Assigning a whole new preset resets the designer and path set for the F row before
            // it.
            preset = Preset("G" + std::to_string(i));
            preset.designer = "Fourteen";
            rows.push_back(preset);
        }
    }
    PresetBrowserController& browser = InitOverRows(rows);
    EXPECT_EQ(browser.GetPacksController().GetItems(),
              (std::vector<std::string>{"Alpha", "Bank", "beta", "Delta", "gamma", "Factory"}));
    EXPECT_EQ(browser.GetDesignersController().GetItems(), std::vector<std::string>{"Fifteen"})
        << "14 presets are too few";
}

TEST_F(FilterTest, SteppingPastTheLastActiveName)
{
    PresetBrowserController& browser =
        InitOverRows({Preset("A", "a"), Preset("B", "b"), Preset("C", "c"), Preset("D", "d")});
    PacksController& banks = browser.GetPacksController();
    ASSERT_EQ(banks.GetItems(), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Makes a and b active, while c and d stay in the list as inactive names; indices still count
    // all four.
    banks.SetMatchingItems(std::vector<std::string>{"a", "b"});
    // Each case is the current index, the step and the expected index. From 3 (d) a step of -1
    // passes over the inactive c and lands on 1 (b). From 2 (c) nothing active follows, so the
    // result is 3 even though d is inactive too. A step of 0 stays put.
    const std::tuple<int, int, int> cases[] = {
        {0, 1, 1}, // to the next active name
        {3, -1, 1}, // past inactive names
        {1, 1, 1}, // none further: the active current name stays
        {2, 1, 3}, // none further from an inactive name: the last index
        {1, 0, 1},
    };
    for (const auto& [index, step, expected] : cases)
        EXPECT_EQ(banks.NextIndex(index, step, true), expected) << index << " " << step;
}

//--- The preset query ---------------------------------------------------------------------

TEST_F(FilterTest, ASearchRanksNameHitsBeforeCommentHits)
{
    // The term stands in one preset's name and in the other's comment, and in neither field of
    // Zzz. The apostrophe checks that the text survives its way into SQL, the capitals that case
    // does not matter.
    FixturePreset commentHit = Preset("Aaa");
    commentHit.comment = "made with rock'n roll";
    InitOverRows({Preset("Rock'n Pad"), commentHit, Preset("Zzz")});
    Filter("ROCK'N", 1, true);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Rock'n Pad", "Aaa"})) << "the name hit first, sorted Z-A";
    Filter("ROCK'N", 1, true, 0);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Rock'n Pad", "Aaa"})) << "without a second order: Z-A only";
    // Ascending order tells the two apart: once the second order is gone, Aaa comes first although
    // it matches by its comment alone.
    Filter("ROCK'N", 1, false, 0);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Aaa", "Rock'n Pad"}));
}

// The test counts queries sent as well as checking rows, because a list read again for each
// keystroke would show the same names. The baseline is taken after the empty search, which reads
// the full list that later searches narrow.
TEST_F(FilterTest, TypingNarrowsTheListReadOnceUntilTheDatabaseOrTheFiltersChange)
{
    InitOverRows({Preset("Alpha"), Preset("Alps"), Preset("Beta")});
    const auto listReads = [&] {
        // The messages are held in one vector so that begin and end belong to the same container.
        const std::vector<std::string> messages = mSink.Messages();
        return std::count_if(messages.begin(), messages.end(),
                             [](const std::string& m) { return m.rfind("[Filter Query] ", 0) == 0; });
    };
    Filter("");
    const auto reads = listReads();
    Filter("al");
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Alpha", "Alps"}));
    Filter("alph");
    EXPECT_EQ(ResultNames(), std::vector<std::string>{"Alpha"});
    // The underscore stands for exactly one character, so a_p finds "alp" in both names but
    // nothing in Beta. Narrowing in memory has to follow the same pattern rules as the database.
    Filter("a_p");
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Alpha", "Alps"})) << "LIKE's wildcards, as before";
    EXPECT_EQ(listReads(), reads) << "the keystrokes narrowed the list read without a search";

    Db().execute("UPDATE Preset_Id SET name = 'Alphorn' WHERE name = 'Beta'");
    Filter("alph");
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Alpha", "Alphorn"})) << "a change of this connection";
    EXPECT_EQ(listReads(), reads + 1);

    // The thread opens a connection of its own, so its commit is not a change made by the test's
    // connection. Joining before the next search guarantees that the commit is complete when the
    // list checks for changes.
    std::thread other([&] {
        Db().OpenThreadConnection();
        Db().execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'Alpha'");
        Db().CloseThreadConnection();
    });
    other.join();
    Filter("alph");
    EXPECT_EQ(ResultNames(), std::vector<std::string>{"Alphorn"}) << "a commit of another connection";
    EXPECT_EQ(listReads(), reads + 2);

    // The list held is in ascending order, so a descending search cannot be narrowed from it and
    // costs one more read.
    Filter("al", 1, true);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Alps", "Alphorn"})) << "another order";
    EXPECT_EQ(listReads(), reads + 3);
    Filter("");
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"Alphorn", "Alps"})) << "the list itself, no search";
}

// With OR, the first refresh would list the three presets, since Two has two of the names and One
// has Slow. Once the list is no longer shown, its selection stops filtering, although nobody
// cleared it.
TEST_F(FilterTest, CharacteristicsCombineWithAndWhileTheirListIsShown)
{
    PresetBrowserController& browser = InitOverRows({Preset("All3"), Preset("Two"), Preset("One")});
    for (const char* characteristic : {"Dark", "Wide", "Slow"})
        Characterise("All3", "Styles", characteristic);
    Characterise("Two", "Styles", "Dark");
    Characterise("Two", "Styles", "Wide");
    Characterise("One", "Genres", "Slow");
    browser.GetCharacteristicsController().SetSelectedItems({"Dark", "Wide", "Slow"}, true);
    EXPECT_EQ(ResultNames(), std::vector<std::string>{"All3"});
    browser.GetCharacteristicsController().shown = false;
    browser.RefreshPresetList();
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"All3", "One", "Two"}));
}

// Covers a code without any order, a primary order by itself, and featured presets placed first.
// Comparing from ORDER BY to the end of the text also proves that no second order follows.
TEST_F(FilterTest, SortCodesShapeTheOrder)
{
    InitOverRows({Preset("A"), Preset("B"), Preset("C"), Preset("D")});
    // The featured index sorts from high to low: C with 2 comes before B with 1, then the presets
    // without an entry follow by name.
    Db().execute("INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (2, (SELECT key_id FROM "
                 "Preset_Id WHERE name = 'C'), 2), (2, (SELECT key_id FROM Preset_Id WHERE name = 'B'), 1)");
    Filter("", 7);
    EXPECT_EQ(LastQuery().find(" ORDER BY "), std::string::npos);
    Filter("a", 1, false, 0);
    EXPECT_EQ(LastQuery().substr(LastQuery().find(" ORDER BY ")), " ORDER BY LOWER(pi.name) ASC ")
        << "the primary order only, also while searching";
    Filter("", 1, false, 3, true);
    EXPECT_EQ(ResultNames(), (std::vector<std::string>{"C", "B", "A", "D"})) << "featured first, then by name";
}

// An empty instrument selection becomes the constant true condition (0=0), not a comparison with
// an empty set, and the query then does not begin with a WITH part.
TEST_F(FilterTest, WithoutInstrumentsEveryInstrumentCounts)
{
    PresetBrowserController& browser = InitOverRows({Preset("A")});
    browser.Model().selectedInstrumentKeys.clear();
    browser.RefreshPresetList();
    EXPECT_NE(browser.GetLastFilterQuery().text.find("(0=0)"), std::string::npos);
    EXPECT_EQ(LastQuery().rfind("WITH", 0), std::string::npos);
    EXPECT_EQ(ResultNames(), std::vector<std::string>{"A"});
}

TEST_F(FilterTest, ShuffledRefreshesKeepTheSetInAnotherOrder)
{
    std::vector<FixturePreset> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back(Preset("P" + std::to_string(i)));
    PresetBrowserController& browser = InitOverRows(rows);
    // A fixed seed keeps the test repeatable; with a random one, two shuffles could by chance come
    // out equal.
    browser.Model().shuffleGenerator.seed(7);
    browser.shuffleResults = true;
    browser.RefreshPresetList();
    const std::vector<std::string> first = ResultNames();
    browser.RefreshPresetList();
    const std::vector<std::string> second = ResultNames();
    EXPECT_NE(first, second);
    // Equal sets could hide a name listed twice, which is why the size is checked too.
    EXPECT_EQ(Set(first), Set(second));
    EXPECT_EQ(first.size(), 12u);
}

// Hiding A leaves neither bank X nor type Pad with a visible preset. The refill treats the two
// selections differently: the bank name stays selected, the type is dropped.
TEST_F(FilterTest, ARefillKeepsAStaleBankAndDropsAStaleType)
{
    PresetBrowserController& browser = InitOverRows({Preset("A", "X", "Pad"), Preset("B", "Y", "Bass")});
    browser.GetPacksController().SetSelectedItems({"X"}, false);
    browser.GetTypesController().SetSelectedItems({"Pad"}, false);
    Db().execute("UPDATE Preset_Id SET hide_in_browser = 1 WHERE name = 'A'");
    browser.UpdateSmartFilledControllers(false);
    EXPECT_EQ(browser.GetPacksController().GetSelected(), std::set<std::string>{"X"});
    EXPECT_TRUE(browser.GetTypesController().GetSelected().empty());
}

// A list is matched without its own selection, so the bank list still offers Y while X is chosen
// and the user can switch over. The types do follow the bank: Bass occurs in Y and falls out.
TEST_F(FilterTest, EachListMatchesUnderTheOtherListsSelections)
{
    PresetBrowserController& browser = InitOverRows({Preset("A", "X", "Pad"), Preset("B", "Y", "Bass")});
    const int notices = mManager.filterListNotices;
    browser.GetPacksController().SetSelectedItems({"X"}, true);
    EXPECT_EQ(browser.GetPacksController().GetMatching(), (std::set<std::string>{"X", "Y"}));
    EXPECT_EQ(browser.GetTypesController().GetMatching(), std::set<std::string>{"Pad"});
    // Matching does not apply the minimum number of presets that decides which designers are
    // listed.
    EXPECT_EQ(browser.GetDesignersController().GetMatching(), std::set<std::string>{"Designer"});
    EXPECT_GT(mManager.filterListNotices, notices) << "the keyboard screens refresh their lists";
}

TEST_F(FilterTest, AFailedRefreshDoesNotBlockTheNextOne)
{
    PresetBrowserController& browser = InitOverRows({Preset("A")});
    FakeBrowserView view;
    view.Add("List Packs Filter");
    view.Add("List Types Filter");
    browser.setBrowserComponent(&view);
    bool fail = true;
    view.onShowResults = [&] {
        // The exchange returns the old value and clears the flag, so the first call throws and the
        // second goes through.
        if (std::exchange(fail, false))
            throw std::runtime_error("view gone");
    };
    EXPECT_THROW(browser.RefreshPresetList(true, true), std::runtime_error);
    browser.RefreshPresetList(true, true);
    // Both attempts reached the view, so the failed refresh left no state behind that would turn
    // the second away. The one reselection belongs to the refresh that finished.
    EXPECT_EQ(view.resultsShown, 2);
    EXPECT_EQ(view.reselections, 1);
}

//--- Name queries -----------------------------------------------------------------------

TEST_F(FilterTest, NameQueriesForMenus)
{
    // Sets up the exceptions: a bank whose one preset is for instrument 26, a user bank with a
    // quote in its name, and, below, a bank without presets.
    FixturePreset single26 = Preset("Single", "Only26");
    single26.instrument = 26;
    FixturePreset user = Preset("Mine", "User's");
    user.factory = false;
    user.type = "Bass";
    PresetBrowserController& browser = InitOverRows({Preset("A", "Factory A"), single26, user});
    Db().execute("INSERT INTO Packs (name, factory) VALUES ('Empty', 1)");
    // The argument picks factory banks (0), user banks (1) or both (2). Empty is listed although
    // it has no preset, while Only26 is left out.
    EXPECT_EQ(browser.GetBankNames(0), (std::vector<std::string>{"Factory A", "Empty"}));
    EXPECT_EQ(browser.GetBankNames(1), std::vector<std::string>{"User's"});
    EXPECT_EQ(browser.GetBankNames(2), (std::vector<std::string>{"Factory A", "User's", "Empty"}));
    EXPECT_EQ(browser.GetAvailableTypes(2, "User's", 2, 105), std::vector<std::string>{"Bass"});
    // The choice is reversed here: Only26 is included and the bank without presets is not.
    EXPECT_EQ(browser.GetBankNamesForInstrument(2, 2, 105),
              (std::vector<std::string>{"Factory A", "Only26", "User's"}));

    Characterise("A", "Styles", "Vintage Factory");
    Characterise("Mine", "Styles", "Bright");
    CharacteristicMap characteristics;
    browser.GetCharacteristicsByType(characteristics);
    // Indexing the map creates an empty entry for a missing type, so this check must stop the test
    // before front() is called on an empty vector.
    ASSERT_FALSE(characteristics["Styles"].empty());
    // Vintage Factory leads although Bright comes first in the alphabet.
    EXPECT_EQ(characteristics["Styles"].front(), "Vintage Factory");
    EXPECT_EQ(browser.GetAllCharacteristics(), FlattenCharacteristicsMap(characteristics));
}
