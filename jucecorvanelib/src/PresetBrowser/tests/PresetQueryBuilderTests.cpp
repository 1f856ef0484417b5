/*
 * Checks the pieces of SQL that a preset list query is put together from, first as plain text and
 * then by running them. The plain tests compare clauses, conditions and bound values with literal
 * strings, so a change of a single space shows up. The fixture tests fill a temporary database
 * with eight presets, run the assembled statements and let the row callbacks write into the
 * model's results or into a vector. The callbacks append to their target, so results have to be
 * cleared between two queries on the same model. GoogleTest builds the fixture anew for each test,
 * so edits to the rows don't reach the next one.
 */
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "jucecorvanelib/src/PresetBrowser/PresetQueryBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetRowReaders.h"

#include "PresetDatabaseTestSupport.h"
#include "PresetFixture.h"
#include "PresetListQuery.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::AddFixtureInstruments;
using Corvane::Test::AddFixturePreset;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::FixturePreset;
using Corvane::Test::PresetListQuery;
using Corvane::Test::TempFolder;

namespace
{
// Uses EXPECT because an ASSERT can't be used in a function that returns a value; a wrong kind is
// reported and the text is still read.
std::string Text(const SqlValue& value)
{
    EXPECT_EQ(value.GetKind(), SqlValue::Kind::kText);
    return value.Text();
}
} // namespace

TEST(PresetQueryBuilder, InstrumentFiltersGiveTheirWithClauseAndCondition)
{
    struct Case
    {
        std::vector<std::string> keys;
        bool skipSubstituted;
        std::string withClause;
        std::string condition;
    };
    // The form depends on how many keys are given, duplicates included: a single key is compared
    // directly, two or more go into WITH lists. So {"3", "26"} with skipping drops 3 and still
    // uses a list for the remaining 26. Key 26 also demands mode 1, and lists of both sorts are
    // joined with OR. If skipping drops every key, the condition is (0=0) and restricts nothing,
    // whereas one key that isn't a number turns the whole filter into (0=1), which matches no row.
    const std::vector<Case> cases = {
        {{}, true, "", "(0=0)"},
        {{"1"}, true, "", "(0=0)"}, // 1 has a substitute
        {{"1"}, false, "", "(pi.instrument_key=1)"},
        {{"26"}, true, "", "(pi.mode=1 AND pi.instrument_key=26)"},
        {{"26", "26"}, true, "WITH insts_multi AS (VALUES (26),(26)) ",
         "(( (pi.mode=1 AND pi.instrument_key IN insts_multi) ))"},
        {{"3", "26"}, false, "WITH insts_any AS (VALUES (3)) , insts_multi AS (VALUES (26)) ",
         "(( (pi.instrument_key IN insts_any) OR (pi.mode=1 AND pi.instrument_key IN insts_multi) ))"},
        {{"3", "26"}, true, "WITH insts_multi AS (VALUES (26)) ",
         "(( (pi.mode=1 AND pi.instrument_key IN insts_multi) ))"},
        {{"2", "5"}, true, "WITH insts_any AS (VALUES (2),(5)) ", "(( (pi.instrument_key IN insts_any) ))"},
        {{"1", "3"}, true, "", "(0=0)"},
        {{"x"}, true, "", "(0=1)"},
        {{"2", "2 OR 1=1"}, true, "", "(0=1)"},
    };
    for (const Case& c : cases)
    {
        // A new sink for each case, so that a message from an earlier key list can't satisfy the
        // check below.
        CapturingLogSink sink;
        const InstrumentFilter filter = BuildInstrumentFilter(c.keys, c.skipSubstituted);
        const std::string label = ::testing::PrintToString(c.keys) + (c.skipSubstituted ? " skip" : "");
        EXPECT_EQ(filter.withClause, c.withClause) << label;
        EXPECT_EQ(filter.condition, c.condition) << label;
        // Compares two truth values: the message has to be there when the keys are refused and
        // must be absent in all other cases.
        EXPECT_EQ(sink.Contains("Instrument key is not a decimal number, refused"), c.condition == "(0=1)") << label;
    }
}

TEST(PresetQueryBuilder, OrderByClausesFollowTheSortCodes)
{
    struct Case
    {
        bool favouritesFirst, featuredOrder;
        int primary;
        bool primaryDescending;
        int secondary;
        bool secondaryDescending, search;
        std::string expected;
    };
    // A primary code of 0 or 7 gives no clause at all, whatever the other arguments say; a
    // secondary code of 0 only leaves out the second column. The rank of a search appears only
    // together with favouritesFirst, ahead of the favourites. The featured index stands before the
    // name for code 1 but after the designer for code 3. Code 2 stands for type and subtype, and
    // both take the direction.
    const std::vector<Case> cases = {
        {true, true, 0, false, 3, false, true, ""},
        {true, true, 7, false, 3, false, true, ""},
        {false, false, 1, false, 3, false, false, " ORDER BY LOWER(pi.name) ASC , LOWER(sd.name) ASC "},
        {false, true, 1, false, 3, false, false,
         " ORDER BY f.featured_idx DESC, LOWER(pi.name) ASC , LOWER(sd.name) ASC "},
        {false, false, 1, false, 0, false, true, " ORDER BY LOWER(pi.name) ASC "},
        {true, false, 1, true, 3, false, true,
         " ORDER BY  cast(search_found as text) ASC,  favorite DESC, LOWER(pi.name) DESC , LOWER(sd.name) ASC "},
        {false, false, 2, true, 1, false, false,
         " ORDER BY LOWER(t.name) DESC , LOWER(st.name) DESC , LOWER(pi.name) ASC "},
        {false, true, 3, false, 1, true, false,
         " ORDER BY LOWER(sd.name) ASC , f.featured_idx DESC, LOWER(pi.name) DESC "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildPresetOrderByClause(c.favouritesFirst, c.featuredOrder, c.primary, c.primaryDescending,
                                           c.secondary, c.secondaryDescending, c.search),
                  c.expected)
            << c.primary << "/" << c.secondary;

    // The trailing space belongs to the result, since the caller joins the pieces without adding
    // one.
    EXPECT_EQ(GetSortColumnExpression(5, false),
              "(CASE WHEN pi.omnirack_factory > 0 THEN LOWER('Instrument 60 Factory') ELSE LOWER(p.name) END) ASC ");
    // rfind with position 0 tests only the start of the string, so the rest of this long
    // expression is left unchecked.
    EXPECT_EQ(GetSortColumnExpression(4, true).rfind("(CASE WHEN pi.instrument_key_part1 != 0", 0), 0u);
}

// The term goes into the values and never into the text, so the quote in "Rock'N" needs no
// escaping. The pattern is bound twice, once for each question mark, and a row that matches
// neither gets a NULL rank.
TEST(PresetQueryBuilder, TheSearchColumnBindsALoweredPattern)
{
    const SqlFragment column = BuildSearchRankColumn("Rock'N");
    EXPECT_EQ(column.text,
              ", CASE WHEN pi.name LIKE ? THEN 1 WHEN pi.comment LIKE ? THEN 2 END search_found ");
    ASSERT_EQ(column.values.size(), 2u);
    EXPECT_EQ(Text(column.values[0]), "%rock'n%");
    EXPECT_EQ(Text(column.values[1]), "%rock'n%");
    // Without a term there are neither question marks nor values; the two have to agree in number
    // or the statement can't be bound.
    EXPECT_TRUE(BuildSearchRankColumn("").text.empty());
    EXPECT_TRUE(BuildSearchRankColumn("").values.empty());

    const SqlFragment select = BuildPresetListSelect("Ä");
    // The column built for another term can be reused in this comparison because its text doesn't
    // depend on the term.
    EXPECT_EQ(select.text, PresetListSelectHead + column.text + PresetFromClause);
    EXPECT_EQ(Text(select.values[0]), "%Ä%"); // only ASCII letters are lowered
    EXPECT_EQ(BuildPresetListSelect("").text, PresetListSelectHead + PresetFromClause);

    // The first condition that isn't empty brings " WHERE ", later ones bring " AND ", and an
    // empty one is skipped without leaving a stray AND.
    std::ostringstream where;
    for (const char* condition : {"A", "", "B"})
        AppendWhereCondition(where, condition);
    EXPECT_EQ(where.str(), " WHERE A AND B");
}

namespace
{
/** A small library: instruments 2, 3 and 26, a hidden preset, a multi
    preset, two featured presets and a comment that matches a search. */
class PresetListQueryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mModel = std::make_unique<PresetBrowserModel>(mFolder / "db.db3", std::vector<std::string>{});
        Database& database = mModel->GetDatabase();
        AddFixtureInstruments(database);
        // A fixture preset belongs to instrument 2 unless the test sets another, so beta, gamma,
        // hidden and rock share the key that most cases filter by.
        FixturePreset beta{"beta Lead"};
        beta.comment = "Rock'n roll";
        beta.favorite = true;
        beta.artist = "Artist";
        FixturePreset gamma{"Gamma"};
        gamma.mode = 1;
        // Shows up in none of the expected lists but is counted where the table itself is read,
        // which is why the totals are 8.
        FixturePreset hidden{"Hidden"};
        hidden.hidden = true;
        FixturePreset delta{"Delta"};
        delta.instrument = 3;
        // Epsilon and Zeta share instrument 26 and differ in mode. A filter on 26 demands mode 1
        // and finds only Epsilon, while a list without a filter has both.
        FixturePreset epsilon{"Epsilon"};
        epsilon.instrument = 26;
        epsilon.mode = 1;
        FixturePreset zeta{"Zeta"};
        zeta.instrument = 26;
        // Holds upper case, a quote and both LIKE wildcards in its name, for the search cases.
        FixturePreset rock{"ROCK'N 100%_Bass"};
        rock.designer = "Another";
        rock.type = "Bass";
        for (const FixturePreset& preset : {FixturePreset{"Alpha Pad"}, beta, gamma, hidden, delta, epsilon, zeta, rock})
            mKeys[preset.name] = AddFixturePreset(database, preset);
        // Sorted by the index in descending order, Gamma (2) comes before Alpha Pad (1). The other
        // presets have no row here, and SQLite puts their NULL last in a descending order.
        database.execute("INSERT INTO Featured (instrument_key, preset_key, featured_idx) VALUES (2, ?, 2), (2, ?, 1)",
                         {mKeys["Gamma"], mKeys["Alpha Pad"]});
    }

    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (const PresetListEntry& entry : mModel->results)
            names.push_back(entry.id.name);
        return names;
    }

    // Declared before the model: members are destroyed in reverse order, so the model goes before
    // the folder that holds its database.
    TempFolder mFolder;
    std::unique_ptr<PresetBrowserModel> mModel;
    // The key of each inserted preset by its name, so that tests don't rely on particular key
    // numbers.
    std::map<std::string, std::int64_t> mKeys;
};
} // namespace

TEST_F(PresetListQueryTest, AssembledQueriesListTheirPresetsInOrder)
{
    struct Case
    {
        std::vector<std::string> keys;
        bool skipSubstituted;
        std::string search;
        bool favouritesFirst, featuredOrder;
        int primary, secondary;
        std::vector<std::string> expected;
    };
    // The names are sorted in lower case, which puts "beta Lead" between "Alpha Pad" and "Delta";
    // a plain byte comparison would move it behind all the capitals. With primary code 2 "Bass"
    // comes before "Pad", and the three "Pad" presets then follow by name.
    const std::vector<Case> cases = {
        {{}, true, "", false, false, 1, 3,
         {"Alpha Pad", "beta Lead", "Delta", "Epsilon", "Gamma", "ROCK'N 100%_Bass", "Zeta"}},
        {{"2"}, true, "", false, false, 1, 3, {"Alpha Pad", "beta Lead", "Gamma", "ROCK'N 100%_Bass"}},
        {{"26"}, true, "", false, false, 1, 3, {"Epsilon"}},
        {{"26", "26"}, true, "", false, false, 1, 3, {"Epsilon"}},
        {{"3", "26"}, false, "", false, false, 1, 3, {"Delta", "Epsilon"}},
        {{"3", "26"}, true, "", false, false, 1, 3, {"Epsilon"}},
        {{"x"}, true, "", false, false, 1, 3, {}},
        {{"2"}, true, "", false, true, 1, 3, {"Gamma", "Alpha Pad", "beta Lead", "ROCK'N 100%_Bass"}},
        {{"2"}, true, "", true, false, 1, 3, {"beta Lead", "Alpha Pad", "Gamma", "ROCK'N 100%_Bass"}},
        {{"2"}, true, "", false, false, 2, 1, {"ROCK'N 100%_Bass", "Alpha Pad", "beta Lead", "Gamma"}},
        {{"2"}, true, "", false, false, 0, 3, {"Alpha Pad", "beta Lead", "Gamma", "ROCK'N 100%_Bass"}},
        // Name matches (1) before comment matches (2); the quote is data.
        {{"2"}, true, "Rock'N", false, false, 1, 3, {"ROCK'N 100%_Bass", "beta Lead"}},
        {{"2"}, true, "100%_b", false, false, 1, 3, {"ROCK'N 100%_Bass"}},
        {{"2"}, true, "'); DROP TABLE Preset_Id; --", false, false, 1, 3, {}},
    };
    for (const Case& c : cases)
    {
        const PresetListQuery query =
            PresetListQuery::Build(c.keys, c.skipSubstituted, c.search, 2, c.favouritesFirst, c.featuredOrder,
                                   c.primary, false, c.secondary, false);
        // The callback appends, so the rows of the previous case would otherwise still be in the
        // list.
        mModel->ClearResults();
        EXPECT_EQ(mModel->GetDatabase().execute(query.sql, query.values, PresetListRowCallback, mModel.get()), 0)
            << query.sql;
        // Sort code 0 leaves the order to SQLite: compare as sets.
        std::vector<std::string> names = Names();
        std::vector<std::string> expected = c.expected;
        if (c.primary == 0)
        {
            std::sort(names.begin(), names.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(names, expected) << query.sql;
    }
    // Run after the search term that contains a DROP TABLE: the table still exists with all its
    // rows, the hidden one included.
    EXPECT_EQ(mModel->GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id"), 8);
}

TEST_F(PresetListQueryTest, ListRowsFillTheEntries)
{
    // Of the presets of instrument 2 only "beta Lead" contains "lead", so the single entry is
    // known before its fields are compared.
    const PresetListQuery query = PresetListQuery::Build({"2"}, true, "lead", 2, false, false, 1, false, 3, false);
    ASSERT_EQ(mModel->GetDatabase().execute(query.sql, query.values, PresetListRowCallback, mModel.get()), 0);
    ASSERT_EQ(mModel->results.size(), 1u);
    const PresetListEntry& entry = mModel->results.front();
    EXPECT_EQ(entry.id.name, "beta Lead");
    EXPECT_EQ(entry.id.GetType(), "Pad");
    EXPECT_EQ(entry.id.GetSubtype(), "Warm");
    EXPECT_EQ(entry.id.pack, "Bank");
    EXPECT_EQ(entry.id.soundDesigner, "Designer");
    EXPECT_EQ(entry.id.artist, "Artist");
    EXPECT_EQ(entry.id.instrumentType, 2u);
    EXPECT_EQ(entry.id.instrumentVersion, "3");
    EXPECT_TRUE(entry.id.liked);
    EXPECT_TRUE(entry.id.factory);
    EXPECT_EQ(entry.id.mode, 0);
    EXPECT_EQ(entry.id.variationIndex, 0);
    EXPECT_EQ(entry.keyId, mKeys["beta Lead"]);
    EXPECT_EQ(entry.filePath, Corvane::Test::FixtureFilePath(mModel->GetDatabase(), FixturePreset("beta Lead")));
    EXPECT_FALSE(entry.featured);
    EXPECT_FALSE(entry.omnirackFactory);

    mModel->ClearResults();
    // Gamma has a row in Featured and mode 1, so this second query covers the values that were
    // false and zero for the first entry.
    const PresetListQuery featured = PresetListQuery::Build({"2"}, true, "gamma", 2, false, false, 1, false, 3, false);
    mModel->GetDatabase().execute(featured.sql, featured.values, PresetListRowCallback, mModel.get());
    ASSERT_EQ(mModel->results.size(), 1u);
    EXPECT_TRUE(mModel->results.front().featured);
    EXPECT_EQ(mModel->results.front().id.mode, 1);

    // The count query over the same conditions.
    EXPECT_EQ(mModel->GetDatabase().QueryInt(PresetListQuery::BuildCount({"2"}, true).sql), 4);
}

TEST_F(PresetListQueryTest, TheLibraryConditionKeepsTheFilesBelowItsFolderWhateverItsName)
{
    // A folder name with LIKE's "_" and "%", beside folders that share its
    // text: only the files below it are inside.
    Database& database = mModel->GetDatabase();
    const std::string library = "/home/u/my_lib%";
    // The first two paths are inside. If the name were used as a LIKE pattern, "_" would match the
    // X in "myXlibY" and "%" the Y, and that path would slip in. The others share the beginning of
    // the text but don't have a slash right after it, and the last is shorter than the library's
    // name.
    for (const std::string& path : {library + "/Trellion 3/In", library + "/x/Deep/In too", library + "2/Out",
                                    std::string("/home/u/myXlibY/Out"), library + "Out", std::string("/home/u/my_lib")})
        ASSERT_EQ(database.execute("INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, "
                                   "time_last_save) VALUES ('P', 2, 1, 1, ?, '0')",
                                   {path}),
                  0);
    const SqlFragment inside = BuildInsideFolderCondition(library + "/");
    StringListTarget paths;
    // The name 'P' separates the six paths inserted here from the fixture's own presets, and the
    // order makes the result comparable.
    ASSERT_EQ(database.execute("SELECT pi.file_path FROM Preset_Id pi WHERE " + inside.text +
                                   " AND pi.name = 'P' ORDER BY pi.file_path",
                               inside.values, ReadStringListCallback, &paths),
              0);
    EXPECT_EQ(paths.texts, (std::vector<std::string>{library + "/Trellion 3/In", library + "/x/Deep/In too"}));
    EXPECT_TRUE(BuildInsideFolderCondition(library).text.empty()) << "a folder is given with its closing /";
}

TEST_F(PresetListQueryTest, RowReadersIgnoreOddWidthsAndReadNullsAsEmpty)
{
    // As long as the widest row passed below, so that a reader that didn't check the width would
    // still stay inside the array.
    std::vector<char*> nulls(30, nullptr);
    for (int width : {25, 30})
        PresetListRowCallback(mModel.get(), width, nulls.data(), nullptr);
    EXPECT_TRUE(mModel->results.empty());
    // 26 columns is the width the reader accepts. A row of NULLs still adds an entry, with empty
    // texts, zero numbers and flags that are off.
    PresetListRowCallback(mModel.get(), 26, nulls.data(), nullptr);
    ASSERT_EQ(mModel->results.size(), 1u);
    const PresetListEntry& entry = mModel->results.front();
    EXPECT_EQ(entry.id.name, "");
    EXPECT_EQ(entry.id.soundDesigner, "");
    EXPECT_EQ(entry.keyId, 0);
    EXPECT_EQ(entry.id.instrumentType, 0u);
    EXPECT_EQ(entry.id.variationIndex, 0);
    EXPECT_FALSE(entry.featured);
    EXPECT_FALSE(entry.id.liked);

    std::vector<PresetDataId> ids;
    // Reads identities through the other callback, which appends to a vector and not to the model.
    // It keeps the stored variation key 1, where the list reader gave index 0 for the same preset.
    ASSERT_EQ(mModel->GetDatabase().execute(PresetIdSelect + " WHERE pi.name = ?", {"beta Lead"}, PresetIdRowCallback,
                                            &ids),
              0);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].name, "beta Lead");
    EXPECT_EQ(ids[0].instrumentType, 2u);
    EXPECT_EQ(ids[0].instrumentVersion, "3"); // the instrument's version
    EXPECT_EQ(ids[0].comment, "Rock'n roll");
    EXPECT_EQ(ids[0].timestamp, 1700000000u);
    EXPECT_EQ(ids[0].variationIndex, 1); // the Variations key as stored
    EXPECT_EQ(ids[0].artist, "Artist");
    EXPECT_EQ(ids[0].GetSubtype(), "Warm");
    EXPECT_TRUE(ids[0].liked);
}

TEST_F(PresetListQueryTest, TypedIdentityRowsReadWhatTheTextRowsRead)
{
    Database& database = mModel->GetDatabase();
    // Ordered by key so that both readers deliver the same preset at the same index; the loop
    // below compares them pair by pair.
    const std::string query = PresetIdSelect + " ORDER BY pi.key_id";
    // An ASSERT inside the lambda leaves only the lambda, so the test goes on with the next stage;
    // stage tells in the message which one failed.
    const auto readBoth = [&](const char* stage) {
        std::vector<PresetDataId> texts;
        std::vector<PresetDataId> typed;
        ASSERT_EQ(database.execute(query, {}, PresetIdRowCallback, &texts), 0) << stage;
        ASSERT_EQ(database.ExecuteTyped(query, {}, PresetIdStatementRowCallback, &typed), 0) << stage;
        // Makes sure that there are rows to compare, since two empty vectors would agree as well.
        ASSERT_EQ(texts.size(), 8u) << stage;
        ASSERT_EQ(typed.size(), texts.size()) << stage;
        for (std::size_t i = 0; i < texts.size(); ++i)
        {
            EXPECT_EQ(typed[i], texts[i]) << stage << ": " << texts[i].ToString() << " | " << typed[i].ToString();
            EXPECT_EQ(typed[i].GetPlaylistPreset(), texts[i].GetPlaylistPreset()) << stage;
            EXPECT_EQ(typed[i].GetPartInstrument(1), texts[i].GetPartInstrument(1)) << stage;
            EXPECT_EQ(typed[i].GetPartInstrument(2), texts[i].GetPartInstrument(2)) << stage;
        }
    };
    readBoth("as stored");

    // Numbers stored as other kinds go through their text in both readers:
    // leading digits, clamping, reals, NULLs, and flags that are only "1".
    const std::pair<const char*, const char*> edits[] = {
        {"favorite = '01', mode = '7x', time_last_save = -5, hide_in_browser = 99999999999", "Alpha Pad"},
        {"favorite = 1.5, mode = 2.75, time_last_save = '  12abc', instrument_variation_key_id = NULL", "Gamma"},
        {"instrument_key_part1 = -3, instrument_key_part2 = ' 4', comment = 42, mode = -99999999999", "Delta"},
        {"favorite = 'yes', instrument_key_part1 = 60, instrument_variation_key_id = '3'", "Zeta"},
    };
    // The assignments are joined into the statement because column names can't be bound; the
    // preset's name is.
    for (const auto& [assignments, name] : edits)
        ASSERT_EQ(database.execute(std::string("UPDATE Preset_Id SET ") + assignments + " WHERE name = ?", {name}), 0)
            << assignments;
    ASSERT_EQ(database.execute("UPDATE Packs SET factory = '1'"), 0);
    readBoth("mixed kinds");

    // A callback that stops the rows aborts the statement; the binding rules
    // are execute's.
    const auto stop = [](void* data, sqlite3_stmt*) {
        ++*static_cast<int*>(data);
        return 1;
    };
    int rows = 0;
    CapturingLogSink log;
    EXPECT_EQ(database.ExecuteTyped(query, {}, stop, &rows), 4); // SQLITE_ABORT
    EXPECT_EQ(rows, 1);
    // One question mark and no value: the typed variant reports the wrong number of values just as
    // execute does, instead of running with an unbound parameter.
    EXPECT_EQ(database.ExecuteTyped(PresetIdSelect + " WHERE pi.name = ?", {}, PresetIdStatementRowCallback, &rows),
              25); // SQLITE_RANGE
}
