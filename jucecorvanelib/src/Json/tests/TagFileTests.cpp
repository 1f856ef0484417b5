// The seven colour tags: start-up pass, repair against the defaults, the
// preset list and its database mirror.
#include "jucecorvanelib/src/Json/DefaultTags.h"
#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/PresetBrowser/ScopedTransaction.h"

#include "PresetDatabaseTestSupport.h"
#include "UserFileFixture.h"

#include "basictools/exception/CException.h"

#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TempFolder;

namespace
{
namespace fs = std::filesystem;

// Checks tag files by comparing three places that must agree: the TagFile object's data, the JSON
// file below the presets folder and the rows in the SQL tables. A test first puts preset files,
// rows or a hand-written tag file in place, then opens a TagFile or runs InitTagFiles over the
// fixture's controller and reads the results back through the helpers. GoogleTest builds a new
// fixture per test, so folder, database and captured log start afresh, but inside a test the state
// builds up and the order of the steps matters.
class TagFileTest : public Test::UserFileFixture
{
protected:
    std::string TagPath(const std::string& name) const { return Root() + "/Shared/Tags/" + name + ".json"; }

    std::vector<std::string> DamagedCopies(const std::string& name) const
    {
        std::vector<std::string> copies;
        // The iterator throws when the folder is missing, so a tag file must have been written
        // before this is called.
        for (const auto& entry : fs::directory_iterator(Root() + "/Shared/Tags"))
        {
            const std::string file = entry.path().filename().string();
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test: "Blue.json.damaged-1" counts, "Blue.json" does not.
            if (file.rfind(name + ".json.damaged-", 0) == 0)
                copies.push_back(entry.path().string());
        }
        return copies;
    }

    std::string TagRows(const std::string& name)
    {
        // The names come joined in no fixed order, so this suits tags with at most one row. With
        // no rows the aggregate still gives one NULL row, which the locked-database test expects
        // to read as an empty string.
        return Text("SELECT group_concat(pi.name, ',') FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = "
                    "pt.preset_key JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = ?",
                    {name});
    }
};
} // namespace

TEST_F(TagFileTest, TheStartUpPassWritesTheSevenDefaultTagsAndTheirRows)
{
    // An extra tag outside the seven defaults. The exact name list below holds only if the pass
    // removes its row.
    mModel.InsertTag("Pink", "Pink", 7, true, "FF00FF");
    InitTagFiles(mBrowser);

    EXPECT_EQ(Column("SELECT name FROM Tags_V2 ORDER BY idx"),
              (std::vector<std::string>{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"}));
    EXPECT_EQ(Column("SELECT idx FROM Tags_V2 ORDER BY idx"),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(Column("SELECT show_in_menu FROM Tags_V2 ORDER BY idx"),
              (std::vector<std::string>{"1", "1", "1", "0", "0", "0", "0"}));
    for (const JsonData::Tag& tag : DefaultTags())
        EXPECT_EQ(GetPathStatus(TagPath(tag.name)), PathStatus::kFile) << tag.name;
    // Comparing the whole text pins the order of the keys, the absence of spaces and the version
    // number, not just the values.
    EXPECT_EQ(TempFolder::ReadFile(TagPath("Gray")),
              R"({"color":"888888","display_name":"Gray","idx":6,"name":"Gray","presets":[],"show_in_menu":false,)"
              R"("version":1})");
    // Files that do not exist yet are created without being reported as damaged.
    EXPECT_EQ(Logged("Damaged tag file"), 0);
}

TEST_F(TagFileTest, ATagFileIsRepairedAndADamagedOneIsKeptAsideAndRestoredFromTheDatabase)
{
    struct Case
    {
        const char* label;
        std::string text;
        bool damaged;
        bool withoutRow; // the database holds no copy of the tag
        const char* displayName;
        int idx;
    };
    // Index 9 and version 3 differ from the default index 4 and the expected version 1, so the
    // checks can tell a kept value from a reset one: the index survives the repair, the version
    // goes back to 1.
    const std::string tail = R"(,"idx":9,"presets":[],"show_in_menu":true,"version":3})";
    // The first case leaves the row "Navy", 9: the database's copy of the tag.
    const std::vector<Case> cases = {
        {"foreign colour", R"({"color":"FF0000","display_name":"Navy","name":"Blue")" + tail, false, false, "Navy", 9},
        {"another tag's name", R"({"color":"0087CC","display_name":"Sky","name":"Green")" + tail, true, false, "Navy",
         9},
        {"empty display name", R"({"color":"0087CC","display_name":"","name":"Blue")" + tail, true, false, "Navy", 9},
        {"not JSON", "{\"color\":", true, false, "Navy", 9},
        {"not JSON, no row", "{\"color\":", true, true, "Blue", 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Only the files are removed between cases. The database row stays, which is why the
        // second to fourth cases can expect "Navy" and 9 although their own text says otherwise or
        // cannot be read.
        fs::remove_all(Root() + "/Shared");
        // With file and row both useless, the built-in default is the last source, hence "Blue"
        // and 4.
        if (c.withoutRow)
            mModel.GetDatabase().execute("DELETE FROM Tags_V2 WHERE name = 'Blue'");
        // The log counts below are meant for one case, so lines of the earlier ones must go.
        mSink.Clear();
        mFolder.WriteFile("presets/Shared/Tags/Blue.json", c.text);

        TagFile blue("Blue", mBrowser);
        EXPECT_EQ(blue.data.color, "0087CC");
        EXPECT_EQ(blue.data.version, 1);
        EXPECT_EQ(blue.data.display_name, c.displayName);
        EXPECT_EQ(blue.data.idx, c.idx);
        // The row already carries the repaired values here, before Save has been called.
        EXPECT_EQ(Text("SELECT color || ' ' || display_name FROM Tags_V2 WHERE name = 'Blue'"),
                  std::string("0087CC ") + c.displayName);
        EXPECT_EQ(GetPathStatus(TagPath("Blue")), PathStatus::kFile); // not written by opening

        const std::vector<std::string> copies = DamagedCopies("Blue");
        // An assertion that ends the test, because copies[0] is read next.
        ASSERT_EQ(copies.size(), c.damaged ? 1u : 0u);
        if (c.damaged)
        {
            // The copy holds the unreadable text byte for byte, so nothing the user had is lost by
            // the repair.
            EXPECT_EQ(TempFolder::ReadFile(copies[0]), c.text);
            EXPECT_EQ(Logged("[TagFile::Init] Damaged tag file kept as " + copies[0]), 1);
        }
        // Saving brings the repair to disk: in the first case FF0000 in the file becomes 0087CC.
        ASSERT_TRUE(blue.Save(true));
        EXPECT_NE(TempFolder::ReadFile(TagPath("Blue")).find(R"("color":"0087CC")"), std::string::npos);
    }
}

TEST_F(TagFileTest, TaggingKeepsOneEntryPerFileAndShowsAHiddenTagOnce)
{
    const std::string a = IndexedPreset("Trellion 3/User/B/a");
    const std::string b = IndexedPreset("Trellion 3/User/B/b");
    TagFile green("Green", mBrowser);
    // Green is hidden by default. Without this precondition the switch to shown below would prove
    // nothing.
    ASSERT_FALSE(green.data.show_in_menu);

    green.AddPreset(a);
    EXPECT_TRUE(green.data.show_in_menu);
    EXPECT_EQ(Text("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Green'"), "1");
    ASSERT_EQ(green.data.presets.size(), 1u);
    EXPECT_EQ(green.data.presets[0].name, "a");
    EXPECT_EQ(green.data.presets[0].path, "/Trellion 3/User/B/a");

    // The user hides it again: later changes leave that choice alone.
    mModel.SetTagShownInMenu(green.key, false);
    // A date that AddPreset would not choose itself. If adding the same preset again replaced or
    // restamped the entry, the 5 would be gone.
    green.data.presets[0].date_added = 5;
    green.AddPreset(a);
    green.AddPreset(b);
    ASSERT_EQ(green.data.presets.size(), 2u);
    EXPECT_EQ(green.data.presets[0].date_added, 5u);
    green.RemovePreset(a);
    green.RemovePreset(b);
    EXPECT_TRUE(green.data.presets.empty());
    // The object still says shown while the row says hidden, since SetTagShownInMenu went to the
    // model. The adds and removes after it must not carry the object's flag over the user's
    // choice.
    EXPECT_TRUE(green.data.show_in_menu);
    EXPECT_EQ(Text("SELECT show_in_menu FROM Tags_V2 WHERE name = 'Green'"), "0");

    // A move onto a path already tagged keeps the entry that had it.
    green.AddPreset(a);
    green.AddPreset(b);
    // The date marks which of the two entries survives. Replacing a by b would give two entries
    // for b, so the one for a goes and the one dated 7 stays.
    green.data.presets[1].date_added = 7;
    green.ReplacePresetPath(a, b);
    ASSERT_EQ(green.data.presets.size(), 1u);
    EXPECT_EQ(green.data.presets[0].path, "/Trellion 3/User/B/b");
    EXPECT_EQ(green.data.presets[0].date_added, 7u);
    // No file is created at this path: the replacement changes the entry's text alone, and stores
    // the path relative to the presets folder.
    const std::string moved = Root() + "/Trellion 3/User/C/b";
    green.ReplacePresetPath(b, moved);
    EXPECT_EQ(green.data.presets[0].path, "/Trellion 3/User/C/b");
    EXPECT_EQ(green.data.presets[0].name, "b");
}

TEST_F(TagFileTest, TheMirrorHoldsTheKnownPresetsAndDropsMissingAndForeignEntries)
{
    const std::string kept = IndexedPreset("Trellion 3/User/B/kept");
    const std::string deleted = IndexedPreset("Trellion 3/User/B/deleted");
    // Written without a database row, unlike the two presets before it.
    const std::string unknown = WritePreset("Trellion 3/User/B/unknown");
    const std::string outside = mFolder.WriteFile("victim/v", "outside the presets folder");
    TagFile red("Red", mBrowser);
    red.AddPreset(kept);
    red.AddPreset(deleted);
    red.AddPreset(unknown);
    // Pushed straight into the data, as a hand-edited file could hold them. Both paths climb out
    // of the presets folder.
    red.data.presets.push_back({"passwd", "/../../etc/passwd", 1});
    red.data.presets.push_back({"v", "/../victim/v", 1});
    // Deleted after it was indexed and tagged, so its row in Preset_Id is now stale.
    fs::remove(deleted);
    mSink.Clear();

    // Dropping entries is part of a successful update, so the result is true. Of the five entries,
    // "kept" gets a row, "unknown" stays in the list without one, and the other three are dropped.
    ASSERT_TRUE(red.UpdateDatabase());
    EXPECT_EQ(TagRows("Red"), "kept");
    ASSERT_EQ(red.data.presets.size(), 2u);
    EXPECT_EQ(red.data.presets[1].path, "/Trellion 3/User/B/unknown"); // known file, no row
    EXPECT_EQ(Logged("[TagFile::CheckPresets] Couldn't find preset key or file : /Trellion 3/User/B/deleted"), 1);
    EXPECT_EQ(Logged("[TagFile::CheckPresets] Couldn't find preset key or file : /../../etc/passwd"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE name = 'deleted'"), 0); // the stale row went
    // Dropping an entry must not touch the file it points to.
    EXPECT_EQ(GetPathStatus(outside), PathStatus::kFile);
    EXPECT_EQ(GetPathStatus("/etc/passwd"), PathStatus::kFile);

    // Opening again rebuilds nothing by itself; the rows stay.
    TagFile again("Red", mBrowser);
    EXPECT_EQ(TagRows("Red"), "kept");
}

TEST_F(TagFileTest, AFailedRewriteKeepsTheOldRowsAlsoInsideAnOpenTransaction)
{
    const std::string a = IndexedPreset("Trellion 3/User/B/a");
    TagFile red("Red", mBrowser);
    red.AddPreset(a);
    ASSERT_TRUE(red.Save(true));
    const std::string before = TempFolder::ReadFile(red.path);

    // Two entries of one preset cannot both have a row.
    TagFile broken("Red", mBrowser);
    // The copy gets another date, so the two entries differ in everything but the preset they
    // name.
    broken.data.presets.push_back(broken.data.presets[0]);
    broken.data.presets[1].date_added = 9;
    // The mirror fails first and the file is then left alone, so file and rows still describe the
    // same single entry.
    EXPECT_FALSE(broken.Save(true));
    EXPECT_EQ(TempFolder::ReadFile(red.path), before);
    EXPECT_EQ(TagRows("Red"), "a");
    {
        // An outer transaction is already open here. The failed update has to undo its own changes
        // and no more: the old row is still visible inside, and the outer commit still succeeds.
        ScopedTransaction population(mModel.GetDatabase());
        ASSERT_TRUE(population.Begun());
        EXPECT_FALSE(broken.UpdateDatabase());
        EXPECT_EQ(TagRows("Red"), "a");
        EXPECT_TRUE(population.Commit());
    }
    EXPECT_EQ(TagRows("Red"), "a");
}

TEST_F(TagFileTest, ALockedDatabaseLeavesFileAndRowsAsTheyWere)
{
    const std::string a = IndexedPreset("Trellion 3/User/B/a");
    // Writes Red.json with an empty preset list, the state that must survive the failed save.
    InitTagFiles(mBrowser);
    const std::string before = TempFolder::ReadFile(TagPath("Red"));
    TagFile red("Red", mBrowser);
    red.AddPreset(a);
    // No busy timeout and a sleep that does nothing let the save fail at once instead of waiting
    // for the lock.
    mModel.GetDatabase().SetBusyTimeout(0);
    mModel.GetDatabase().SetRetrySleep([](std::chrono::milliseconds) {});

    Corvane::Test::RawConnection other(mModel.GetDatabasePath());
    // BEGIN IMMEDIATE takes SQLite's write lock without writing anything, so the second connection
    // blocks writers until its rollback.
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(red.Save(true));
    other.Exec("ROLLBACK");
    EXPECT_EQ(TempFolder::ReadFile(TagPath("Red")), before);
    EXPECT_EQ(TagRows("Red"), "");
}

TEST_F(TagFileTest, DisplayNamesAndUnknownNames)
{
    TagFile red("Red", mBrowser);
    // The row changes at once. The file is then written directly, without Save, so the reopened
    // tag shows that the display name can be read back while name and file name stay "Red".
    red.SetDisplayName("Hot");
    EXPECT_EQ(Text("SELECT display_name FROM Tags_V2 WHERE name = 'Red'"), "Hot");
    ASSERT_TRUE(SerializeJsonFile(red.path, red.data));
    TagFile reread("Red", mBrowser);
    EXPECT_EQ(reread.data.display_name, "Hot");
    EXPECT_EQ(reread.data.name, "Red");
    EXPECT_EQ(fs::path(reread.path).filename(), "Red.json");

    // Caught by hand rather than with a throw macro, because the message is checked too.
    try
    {
        TagFile purple("Purple2", mBrowser);
        FAIL() << "an unknown tag was opened";
    }
    catch (const CException& error)
    {
        EXPECT_EQ(error.Message(), "Tag Purple2 not defined.");
    }
    EXPECT_EQ(Logged(" [TagFile::Init] Failed to init tag Purple2"), 1);
    // A refused name must leave no file behind.
    EXPECT_EQ(GetPathStatus(TagPath("Purple2")), PathStatus::kMissing);
}

TEST_F(TagFileTest, ALargeTagMirrorsEveryEntry)
{
    constexpr int kEntries = 5000;
    // One recursive statement inserts all rows instead of 5000 separate ones. The bound root makes
    // file_path absolute, matching root plus the entry's relative path: p17 is stored as the root
    // followed by "/Trellion 3/User/B/p17".
    mModel.GetDatabase().execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kEntries) +
        ") INSERT INTO Preset_Id (name, instrument_key, sound_designer, pack, file_path, time_last_save) "
        "SELECT 'p' || i, 2, 0, 0, ? || '/Trellion 3/User/B/p' || i, '1' FROM n",
        {Root()});
    TagFile red("Red", mBrowser);
    for (int i = 1; i <= kEntries; ++i)
    {
        const std::string name = "p" + std::to_string(i);
        // An empty file is enough, as the update looks for the file and does not need a readable
        // preset.
        mFolder.WriteFile("presets/Trellion 3/User/B/" + name, "");
        // The date equals the number in the name, so the row of p4321 must carry 4321. A mix-up
        // between entries would show there.
        red.data.presets.push_back({name, "/Trellion 3/User/B/" + name, static_cast<std::uint64_t>(i)});
    }
    ASSERT_TRUE(red.UpdateDatabase());
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Tags_V2 WHERE tag_key = ?", {std::stoll(red.key)}), kEntries);
    EXPECT_EQ(Text("SELECT date_added FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = pt.preset_key "
                   "WHERE pi.name = 'p4321'"),
              "4321");
}
