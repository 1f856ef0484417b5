// Lookups other subsystems run on the preset database, loading presets from
// the browser and the browser's idea of the current preset.
#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{
// The pack is part of the path, so rows of one name in different packs stay apart: Row("Init",
// "A") lies at /presets/A/Init and Row("Init", "B") at /presets/B/Init.
FixturePreset Row(const std::string& name, const std::string& pack = "Bank", bool hidden = false)
{
    FixturePreset preset(name, "/presets/" + pack + "/" + name);
    preset.pack = pack;
    preset.hidden = hidden;
    return preset;
}

// Joins name and pack, as "One@Bob's", so a failed comparison shows which bank a preset came from;
// the order of the lookup is kept.
std::vector<std::string> Names(const std::vector<PresetDataId>& presets)
{
    std::vector<std::string> names;
    for (const PresetDataId& preset : presets)
        names.push_back(preset.name + "@" + preset.pack);
    return names;
}

// Adds a filled result list to the controller fixture, and a way to set the current preset without
// going through a load.
class LoadingTest : public BrowserControllerTest
{
protected:
    /** Rows A, B, C of one bank in the result list, in name order. */
    PresetBrowserController& ThreeRows()
    {
        InitOverRows({Row("A"), Row("B"), Row("C")});
        // InitOverRows alone is not relied on for the list: MakeCurrent and the next/previous
        // tests index Model().results, which this refresh fills.
        mBrowser->RefreshPresetList(true, false);
        return *mBrowser;
    }
    // Needs an index inside the result list, as it is not checked here. It writes to the model
    // directly, so no request reaches the loader and tests that count requests are not disturbed.
    void MakeCurrent(std::int32_t index)
    {
        const PresetListEntry& entry = mBrowser->Model().results[static_cast<std::size_t>(index)];
        mBrowser->Model().SetCurrentPreset(entry, entry.filePath, index);
    }
};
} // namespace

TEST_F(LoadingTest, BankLookupsExcludeHiddenPresetsAndMatchApostrophes)
{
    // The apostrophe would end a string literal if the bank name were pasted into the SQL text, so
    // each lookup of this bank also tests how the name is passed.
    PresetBrowserController& browser =
        InitOverRows({Row("One", "Bob's"), Row("Two", "Bob's"), Row("Secret", "Bob's", true), Row("Else", "Other")});
    EXPECT_EQ(Names(browser.GetFilteredPresets(2, "Bob's", 2, "", 105, "", {}, false)),
              (std::vector<std::string>{"One@Bob's", "Two@Bob's"}));
    // The name lookup differs from the filtered one: it gives the hidden preset too. The names
    // come sorted, which puts Secret between One and Two although its row was added after both.
    EXPECT_EQ(browser.FindPresetNames("", "Bob's", 0), (std::vector<std::string>{"One", "Secret", "Two"}));
    // Three rows carry the bank, yet its name comes once; "Other" has no b and drops out.
    EXPECT_EQ(browser.FindBankNames("b", "", 2), (std::vector<std::string>{"Bob's"}));
}

// Two presets share a name and both characteristics. A lookup that merged by name would give one
// row, and one that kept a row per matching characteristic would give four; two is right.
TEST_F(LoadingTest, CharacteristicLookupKeepsSameNamedPresetsOfTwoBanks)
{
    PresetBrowserController& browser = InitOverRows({Row("Init", "A"), Row("Init", "B"), Row("Other", "A")});
    Db().execute("INSERT INTO Characteristics_Types (name) VALUES ('Timbre')");
    for (const char* characteristic : {"Bright", "Soft"})
    {
        Db().execute("INSERT INTO Characteristics (name, type_key) VALUES (?, 1)", {characteristic});
        // The inner SELECT runs over every preset named Init, so one statement tags the rows of
        // both banks. After the loop each Init has both characteristics and Other has none.
        Db().execute("INSERT INTO Preset_Characteristics (preset_key, characteristic_key) SELECT key_id, (SELECT "
                     "key_id FROM Characteristics WHERE name = ?) FROM Preset_Id WHERE name = 'Init'",
                     {characteristic});
    }
    const auto found = browser.GetFilteredPresets(2, "", 2, "", 105, "", {"Bright", "Soft"}, false);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(found.capacity(), 2u) << "the count reserves room for both rows";
    // A preset must have all the characteristics asked for. Both Init rows are Bright, but nothing
    // is Missing, so the result is empty.
    EXPECT_TRUE(browser.GetFilteredPresets(2, "", 2, "", 105, "", {"Bright", "Missing"}, false).empty());
}

TEST_F(LoadingTest, FindLookupsOutsideTheInstrumentListRunNoQuery)
{
    PresetBrowserController& browser = InitOverRows({Row("Pad")});
    // Instrument 0 searches the instruments selected in the model; the second part of the pair is
    // the key of the instrument the preset belongs to.
    EXPECT_EQ(browser.FindPresetFiles("Pad", "", 0),
              (std::vector<std::pair<std::string, std::int32_t>>{{Root() + "/Bank/Pad", 2}}));
    // Drops the lines of the successful lookup above, so that the check at the end speaks only for
    // the lookups that follow.
    mSink.Clear();
    EXPECT_TRUE(browser.FindPresetFiles("Pad", "", 3).empty());
    // With no instrument selected, 0 has nothing to stand for, and even the preset found a moment
    // ago is no longer returned.
    browser.Model().selectedInstrumentKeys.clear();
    EXPECT_TRUE(browser.FindPresetFiles("Pad", "", 0).empty());
    EXPECT_TRUE(browser.FindPresetNames("P", "", 0).empty());
    EXPECT_FALSE(mSink.Contains("Preset_Id")) << "no statement ran";
}

TEST_F(LoadingTest, AMissingPathIsRequestedBelowTheDataRootAndMayNotLeaveIt)
{
    PresetBrowserController& browser = ThreeRows();
    // No file was written at this path. The relative path is still accepted, and the request
    // carries it joined to the data root.
    EXPECT_TRUE(browser.LoadPresetFromPath(true, 0, "Bank/P", 3, false));
    ASSERT_EQ(mManager.Loader().requests.size(), 1u);
    EXPECT_EQ(mManager.Loader().requests[0].path, Root() + "/Bank/P");
    // The flags go in as 3 (binary 11) and reach the loader as 1.
    EXPECT_EQ(mManager.Loader().requests[0].readFlags, 1) << "bit 2 cleared";

    // Two steps up leave the data root. The call must fail before the loader is asked, which is
    // why the request count stays at 1 from the load above.
    EXPECT_FALSE(browser.LoadPresetFromPath(true, 0, "../../x", 3, false));
    EXPECT_TRUE(mSink.Contains("Refused preset path outside the presets folder: ../../x"));
    EXPECT_EQ(mManager.Loader().requests.size(), 1u);
}

TEST_F(LoadingTest, LoadsThatStopEarly)
{
    PresetBrowserController& browser = ThreeRows();
    mSink.Clear();
    // An empty path returns before anything is timed or logged, so the log is the witness here as
    // well as the result.
    EXPECT_FALSE(browser.LoadPresetFromPath(true, 0, "", 3, false));
    EXPECT_FALSE(mSink.Contains("LoadPresetFromPath")) << "no timing line";

    // The flag stays set for the rest of the test. The path given next exists, so the refusal
    // comes from the edited info and not from a missing path.
    mManager.SetCurrentPresetInfoEdited(true);
    EXPECT_FALSE(browser.LoadPresetFromPath(true, 0, Root(), 3, false));
    EXPECT_TRUE(mSink.Contains("Do not load the preset when we changed its info through the info panel"));
    EXPECT_TRUE(mManager.Loader().requests.empty());
}

TEST_F(LoadingTest, ALoadWithoutAPresetManagerTellsItsAskerItFailed)
{
    // A controller of its own, because the fixture's has a preset manager and this case needs
    // none.
    PresetBrowserController browser(DatabasePath(), nullptr, {"Trellion 3"}, PresetBrowserServices());
    // The file really exists, which leaves the missing manager as the reason for the failure.
    const std::string path = mRoot.WriteFile("Bank/A", "a preset");
    std::vector<PresetLoadOutcome> outcomes;
    // The callback writes to a local vector, and no message loop runs before the check. One entry
    // therefore proves that the answer came once and within the call.
    browser.LoadPresetFromPathThen(false, 0, path, 3, false,
                                   [&](PresetLoadOutcome outcome) { outcomes.push_back(outcome); });
    EXPECT_EQ(outcomes, std::vector<PresetLoadOutcome>{PresetLoadOutcome::kFailed}) << "at once, not never";
}

// The two directions differ when they may not wrap: next at the last row returns -1 and keeps the
// current preset, while previous at the first row returns 0 and takes the selection off the view.
// With wrapping, 2 goes to 0 and 0 goes to 2.
TEST_F(LoadingTest, NextAndPreviousAtTheEndsOfTheList)
{
    PresetBrowserController& browser = ThreeRows();
    FakeBrowserView view;
    view.Add("List Packs Filter");
    view.Add("List Types Filter");
    browser.setBrowserComponent(&view);

    MakeCurrent(2);
    EXPECT_EQ(browser.SelectNextPreset(false), -1);
    EXPECT_EQ(browser.Model().currentIndex, 2);
    EXPECT_EQ(browser.SelectNextPreset(true), 0);
    EXPECT_EQ(browser.Model().currentIndex, 0);

    // Starts from a selected row, otherwise the -1 expected below could have been there already.
    view.selectedRow = 0;
    EXPECT_EQ(browser.SelectPreviousPreset(false), 0);
    EXPECT_EQ(view.selectedRow, -1) << "no row selected";
    EXPECT_EQ(browser.SelectPreviousPreset(true), 2);

    // With no current preset, next starts at the first row even when wrapping is off.
    browser.Model().ClearCurrentPreset();
    EXPECT_EQ(browser.SelectNextPreset(false), 0);
    EXPECT_EQ(browser.Model().currentIndex, 0);
    browser.SetBrowserVisible(false);
}

TEST_F(LoadingTest, VariationRefreshesOnlyWhenItChanges)
{
    PresetBrowserController& browser = ThreeRows();
    mSink.Clear();
    browser.SelectVariation("Nowhere");
    EXPECT_TRUE(mSink.Contains("Could not find variation Nowhere in database !"));
    EXPECT_FALSE(browser.selectedVariation.active);
    // rfind with position 0 only matches at the start of a line, so this counts refresh queries
    // and not lines that merely mention one.
    const auto refreshes = [this] {
        const auto lines = mSink.Messages();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.rfind("[Filter Query] ", 0) == 0; });
    };
    // Taken after the first selection, so only a refresh caused by the repeated name would change
    // the count. The name is remembered although the database does not know it.
    const auto before = refreshes();
    browser.SelectVariation("Nowhere");
    EXPECT_EQ(refreshes(), before) << "the same name twice refreshes once";
}

TEST_F(LoadingTest, FilterTestsAndIdentityLookups)
{
    PresetBrowserController& browser = ThreeRows();
    browser.GetTypesController().SetSelectedItems({"Pad"}, false);
    // A single selected type does not count as an active filter; from two on it does. The variant
    // that leaves out types stays false in both cases, as nothing else is filtered.
    EXPECT_FALSE(browser.HasActiveFilters()) << "one type alone";
    browser.GetTypesController().SetSelectedItems({"Pad", "Bass"}, false);
    EXPECT_TRUE(browser.HasActiveFilters());
    EXPECT_FALSE(browser.HasActiveFiltersExceptTypes());

    // An unknown path is no error: the answer is an empty id, so callers have to test the name
    // before using it.
    const PresetDataId none = browser.GetPresetInfoByPath(Root() + "/nothing/here");
    EXPECT_TRUE(none.name.empty());
    EXPECT_EQ(none.variationIndex, 0);
    EXPECT_EQ(browser.GetPresetInfoByPath(Root() + "/Bank/B").name, "B");
    EXPECT_EQ(browser.CountAllPresets(), 3u);
}

TEST_F(LoadingTest, ReferencesSelectTheirRow)
{
    PresetBrowserController& browser = ThreeRows();
    MakeCurrent(1);
    const std::string reference = browser.GetCurrentEntryText();
    EXPECT_EQ(reference, browser.Model().results[1].id.ToString());
    // Moves away from row 1 first, so that finding it current again can only be the work of the
    // reference.
    MakeCurrent(0);
    browser.SelectPresetByReference(reference, 0, true);
    EXPECT_EQ(browser.Model().currentIndex, 1);
}

TEST_F(LoadingTest, BrowsingAnnouncementSpeaksThePrefixOncePerCategory)
{
    std::vector<std::string> spoken;
    PresetBrowserServices services;
    services.announcer = [&](const std::string& text) { spoken.push_back(text); };
    services.accessibilityEnabled = [] { return true; };
    // Services are handed over at construction, so this test cannot use the fixture's controller.
    // The announcer keeps a reference to the list of spoken texts, which is declared earlier and
    // so outlives the controller.
    PresetBrowserController browser(DatabasePath(), &mManager, {"Trellion 3"}, std::move(services));
    NavigationNode node;
    node.kind = NavigationNode::kLikedSounds;
    browser.SetCurrentNavigationNode(&node);
    // The category is new, so the prefix is spoken with the count of the current node. The next
    // call has the same category and speaks only "Bass". After the node is cleared, "Types" is a
    // new category again, but there is no count to speak.
    browser.AnnounceBrowsing({"Pad", "Liked Sounds", "", false});
    browser.AnnounceBrowsing({"Bass", "Liked Sounds", "", false});
    browser.SetCurrentNavigationNode(nullptr);
    browser.AnnounceBrowsing({"Keys", "Types", "", false});
    EXPECT_EQ(spoken, (std::vector<std::string>{"Browsing Liked Sounds, 0presets, Pad", "Bass",
                                                 "Browsing Types, Keys"}));
}

TEST_F(LoadingTest, LastOpenTimeFromAWorkerIsWrittenOnTheMessageThread)
{
    PresetBrowserController& browser = ThreeRows();
    // Gives B exactly the path the worker will pass, so that the update finds its row.
    Db().execute("UPDATE Preset_Id SET file_path = ? WHERE name = 'B'", {Root() + "/Bank/B"});
    // COALESCE turns a NULL time into an empty text, which lets the values before and after be
    // compared as strings.
    const auto written = [this] { return Text("SELECT COALESCE(time_last_open, '') FROM Preset_Id WHERE name = 'B'"); };
    const std::string before = written();
    std::thread worker([&] { browser.UpdateLastOpenTime(Root() + "/Bank/B"); });
    // Joining first means the worker is done when the row is read: an unchanged value then shows
    // that the write was deferred, not that it was late.
    worker.join();
    EXPECT_EQ(written(), before) << "nothing written on the worker";
    // The deferred write needs a running message loop, so each try dispatches for a moment and
    // then looks again.
    ASSERT_TRUE(WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        return written() != before;
    }));
    EXPECT_EQ(written(), std::to_string(kStart));
}

namespace
{
/** Rows full of ties for every sort code: names, designers, types, subtypes
    and packs equal but for case, likes, parts with and without a variation
    row, preset-player factory rows; each row's comment names it. */
std::vector<FixturePreset> TiedRows()
{
    // The long ones share their first eight bytes and differ after them.
    const char* names[] = {"Pad", "pad", "PAD", "Bass", "bass", "Long Name b", "long name A"};
    const char* packs[] = {"A", "b", "B"};
    const char* designers[] = {"Dee", "dee"};
    const char* types[] = {"Keys", "keys", "Lead"};
    const char* subtypes[] = {"Warm", "warm"};
    std::vector<FixturePreset> rows;
    // The periods differ (7 names, 3 packs, designers in runs of 5, types in runs of 3, subtypes
    // in runs of 7), so rows tie on one value and differ on another in many mixtures.
    for (int i = 0; i < 60; ++i)
    {
        FixturePreset row(names[i % 7], "/presets/" + std::to_string(i));
        row.pack = packs[i % 3];
        row.designer = designers[(i / 5) % 2];
        row.type = types[(i / 3) % 3];
        row.subtype = subtypes[(i / 7) % 2];
        row.favorite = i % 4 == 0;
        row.comment = "row " + std::to_string(i);
        // Rows 0, 11, 22, 33, 44 and 55 go to instrument 3. With row 13 hidden, 53 of the 60 are
        // left to list for instrument 2.
        row.instrument = i % 11 == 0 ? 3 : 2;
        row.hidden = i == 13;
        rows.push_back(row);
    }
    return rows;
}

// Names repeat in these rows, so the order is compared by comment, which is unique to each row.
std::vector<std::string> Comments(const std::vector<PresetDataId>& presets)
{
    std::vector<std::string> comments;
    for (const PresetDataId& preset : presets)
        comments.push_back(preset.comment);
    return comments;
}

/** One sort of the lookups: directions 0 both ascending, 1 the primary
    descending, 2 the secondary; sort code 6 (featured) orders as 1 here. */
struct SortCase
{
    bool favourites = false;
    std::int32_t primary = 0;
    std::int32_t secondary = 0;
    int directions = 0;
};

/** The presets of an instrument (105: every instrument) as the lookups give
    them for a sort, against SQLite's ORDER BY of the same rows as the lookups
    ran it (no featured join there); at least minRows of them. */
void ExpectTheOrderOfSQLite(PresetBrowserController& browser, std::int32_t instrument, const SortCase& sort,
                            std::size_t minRows)
{
    PresetBrowserModel& model = browser.Model();
    model.favouritesFirst = sort.favourites;
    model.primarySort = sort.primary;
    model.secondarySort = sort.secondary;
    model.primarySortDescending = sort.directions == 1;
    model.secondarySortDescending = sort.directions == 2;
    // The left joins keep presets whose variation key is NULL or names no row; an inner join would
    // drop them from the expected list.
    const std::string query =
        PresetIdSelect +
        "LEFT OUTER JOIN Variations v1 ON v1.key_id = pi.instrument_variation_part1_key_id "
        "LEFT OUTER JOIN Variations v2 ON v2.key_id = pi.instrument_variation_part2_key_id "
        "WHERE (pi.hide_in_browser = 0)" +
        (instrument == 105 ? std::string() : " AND pi.instrument_key = " + std::to_string(instrument)) +
        BuildPresetOrderByClause(sort.favourites, false, sort.primary == 6 ? 1 : sort.primary, sort.directions == 1,
                                 sort.secondary == 6 ? 1 : sort.secondary, sort.directions == 2, false);
    std::vector<PresetDataId> expected;
    ASSERT_EQ(model.GetDatabase().ExecuteTyped(query, {}, PresetIdStatementRowCallback, &expected), 0);
    // Two empty lists would compare equal, so a minimum is required first. A failed ASSERT leaves
    // only this helper, and the caller goes on with its next combination.
    ASSERT_GE(expected.size(), minRows);
    EXPECT_EQ(Comments(browser.GetPresets(2, instrument)), Comments(expected))
        << "instrument " << instrument << ", favourites " << sort.favourites << ", sort " << sort.primary << "/"
        << sort.secondary << ", descending " << sort.directions;
}
} // namespace

TEST_F(LoadingTest, PresetsOfAnInstrumentComeInTheOrderOfTheirOrderByClauseTiesIncluded)
{
    PresetBrowserController& browser = InitOverRows(TiedRows());
    // Two variations whose names differ only in case, so they tie once lowered.
    Db().execute("INSERT INTO Variations (key_id, name, display_name, variation_idx, instrument_id) VALUES "
                 "(2, 'Alt', 'Alt', 1, 3), (3, 'alt', 'alt', 2, 3)");
    // Keys 1, 6, 11 and so on get a variation for part 1: an odd key gets 3 (key 1) and an even
    // one 2 (key 6).
    Db().execute("UPDATE Preset_Id SET instrument_key_part1 = 3, instrument_variation_part1_key_id = 2 + key_id % 2 "
                 "WHERE key_id % 5 = 1");
    // No variation has key 99, so keys 2, 9, 16 and so on have a part 2 without a variation row.
    // Key 16 has both parts set.
    Db().execute("UPDATE Preset_Id SET instrument_key_part2 = 3, instrument_variation_part2_key_id = 99 "
                 "WHERE key_id % 7 = 2");
    Db().execute("UPDATE Preset_Id SET omnirack_factory = 1 WHERE key_id % 6 = 0");
    // 2 instruments, 2 favourites settings, 7 by 7 sort codes and 3 directions make 588
    // comparisons.
    for (const std::int32_t instrument : {2, 105})
        for (const bool favourites : {false, true})
            for (std::int32_t primary = 0; primary <= 6; ++primary)
                for (std::int32_t secondary = 0; secondary <= 6; ++secondary)
                    for (const int directions : {0, 1, 2})
                        ExpectTheOrderOfSQLite(browser, instrument, {favourites, primary, secondary, directions}, 41);
}

TEST_F(LoadingTest, LoweredSortValuesFollowSQLitesLowerForEveryKindOfStoredValue)
{
    // Only ASCII letters are lowered; a number or a blob stored where a
    // name belongs sorts as LOWER gives it (a text).
    std::vector<FixturePreset> rows;
    // The literals are split because a hex escape takes every hex digit after it, and the c of
    // "clat" is one. The two accented names stay apart when only ASCII is lowered, while "Eclat"
    // and "eclat" tie. As texts, "10" sorts before "9".
    const char* names[] = {"\xc3\x89" "clat", "\xc3\xa9" "clat", "Eclat", "eclat", "Zed", "zed", "10", "9"};
    for (int i = 0; i < 16; ++i)
    {
        FixturePreset row(names[i % 8], "/presets/" + std::to_string(i));
        row.designer = i % 3 == 0 ? "Dee" : (i % 3 == 1 ? "dee" : "\xc3\x89ve");
        row.comment = "row " + std::to_string(i);
        rows.push_back(row);
    }
    PresetBrowserController& browser = InitOverRows(rows);
    // Rows are picked by comment since names repeat. Each update is asserted, as one that failed
    // would leave plain text and the odd value untested.
    ASSERT_EQ(Db().execute("UPDATE Preset_Id SET name = x'4142' WHERE comment = 'row 3'"), 0);
    ASSERT_EQ(Db().execute("UPDATE Preset_Id SET name = 7 WHERE comment = 'row 5'"), 0);
    ASSERT_EQ(Db().execute("UPDATE Preset_Id SET name = x'5A4500' WHERE comment = 'row 6'"), 0);
    ASSERT_EQ(Db().execute("UPDATE Preset_Id SET name = 2.5 WHERE comment = 'row 9'"), 0);
    // The blob holds the bytes of "DEE", which lowered ties with the designer "Dee".
    ASSERT_EQ(Db().execute("UPDATE Sound_Designers SET name = x'444545' WHERE name = 'dee'"), 0);
    // No row is hidden here, so all 16 must be listed.
    for (const auto& [primary, secondary] : {std::pair{1, 3}, std::pair{3, 1}})
        for (const int directions : {0, 1, 2})
            ExpectTheOrderOfSQLite(browser, 2, {false, primary, secondary, directions}, 16);
}
