// The library in a hostile home: the product's browser (its population,
// tag files and playlists) over a home whose database is damaged, of another
// schema, cannot be written, or whose disk fills up while it starts. The
// browser always exists, the user's tag and playlist files come out as they
// went in, a damaged or foreign database is kept aside, and the user is told.
#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/PresetBrowser/PopulationTasks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistPopulationHooks.h"
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"

#include "FullDiskVfs.h"
#include "PlaylistControllerFixture.h"
#include "PresetDatabaseTestSupport.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/TempFolder.h"
#include "testsupport/UnprivilegedScope.h"
#include "testsupport/WaitUntil.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <random>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using Corvane::Test::TempFolder;

namespace
{
namespace fs = std::filesystem;

// Used both as the instrument name given to the browser and as the first folder of the preset
// paths. Some paths and SQL strings below spell the same words out, such as PlaylistPath() and the
// featured list, so a change here has to be made there too.
constexpr const char* kProduct = "Trellion 3";

/** The product's browser over a data root, started with a synchronous
    population (clock: the controller's, when given). */
std::unique_ptr<PresetBrowserController> StartBrowser(const std::string& databasePath, IPresetManager* manager,
                                                      PresetBrowserModel::Clock clock = {})
{
    PresetBrowserServices services;
    services.clock = std::move(clock);
    services.population = std::make_unique<PlaylistPopulationHooks>();
    // The factory receives the controller that calls it, so the playlist controller can be built
    // on the model and preset manager of that same browser. A browser made without this entry
    // would leave the playlist tests nothing to drive.
    services.makePlaylistController = [](PresetBrowserController& owner) {
        return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
    };
    auto tags = std::make_unique<TagsListModel>();
    // The reference is taken before the pointer is moved into the services. Moving a unique_ptr
    // hands over ownership but leaves the object where it is, so tagList still names the same list
    // once the browser owns it.
    TagsListModel& tagList = *tags;
    services.tagList = std::move(tags);
    auto browser = std::make_unique<PresetBrowserController>(
        databasePath, manager, std::vector<std::string>{kProduct}, std::move(services));
    // The list can be bound only once the browser exists, and it is bound before Init, because
    // Init(false) runs the population before it returns.
    tagList.Bind(*browser);
    browser->Init(false);
    return browser;
}

// The record's identity is read off the path, which therefore needs at least a kind folder and a
// bank folder above the file. "Trellion 3/Factory/Essentials/F1" gives name F1, pack Essentials
// and factory true; "Trellion 3/User/Bank/U1" gives pack Bank and factory false. The remaining
// fields are the same for each preset.
void WritePresetFile(const std::string& root, const std::string& relative)
{
    PresetData record;
    const fs::path path = fs::path(root) / relative;
    record.id.name = path.filename().string();
    record.id.pack = path.parent_path().filename().string();
    record.id.factory = path.parent_path().parent_path().filename() == "Factory";
    record.id.instrumentType = 2;
    record.id.instrumentVersion = "3";
    record.id.version = "3.0.0";
    record.id.soundDesigner = "Designer";
    record.id.SetType("Pad");
    record.id.SetSubtype("Warm");
    // A fatal assertion in a helper leaves just the helper. The caller carries on, so a preset
    // that could not be written shows up again later as a wrong listing.
    ASSERT_TRUE(PresetData::WritePresetFile(path.generic_string(), record)) << relative;
}

/** Every folder and file below the folder (and itself) gets the mode. */
void ChangeModes(const std::string& folder, mode_t folders, mode_t files)
{
    // The iterator does not descend into linked folders, while chmod and is_directory follow a
    // link. A folder behind a link thus gets the folder mode itself but its contents keep theirs;
    // a test that moves a folder elsewhere has to change the modes there separately.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ::chmod(entry.path().c_str(), entry.is_directory() ? folders : files);
    ::chmod(folder.c_str(), folders);
}

/** A home of three factory presets (two featured), two user presets, the
    tag Red on one of them and "Playlist 1" holding the other, as the
    instrument left it after two starts. */
class PreparedHome
{
public:
    /** arrange: changes the folders once the presets are written, before
        the instrument first uses them. */
    explicit PreparedHome(const std::function<void(const std::string& root)>& arrange = {})
    {
        fs::create_directories(Root());
        for (const char* name : {"Factory/Essentials/F1", "Factory/Essentials/F2", "Factory/Essentials/F3",
                                 "User/Bank/U1", "User/Bank/U2"})
            WritePresetFile(Root(), std::string(kProduct) + "/" + name);
        // Runs between the writing of the presets and the first start, so whatever it adds or
        // moves is part of the library the first population sees, and is in the database before a
        // test begins.
        if (arrange)
            arrange(Root());
        mFolder.WriteFile("presets/Trellion 3/presets.featured.xml",
                          "<rootnode><item path=\"Trellion 3/Factory/Essentials/F2\"/>"
                          "<item path=\"Trellion 3/Factory/Essentials/F1\"/></rootnode>");
        {
            // The manager is declared before the browser that points to it, so it is destroyed
            // after it. The block closes this first browser, and with it the database, before the
            // second start opens the file again.
            Corvane::Test::RecordingPresetManager manager;
            auto browser = StartBrowser(DatabasePath(), &manager);
            TagFile red("Red", *browser);
            red.AddPreset(Root() + "/Trellion 3/User/Bank/U1");
            EXPECT_TRUE(red.Save(true));
            PlaylistFile playlist("Playlist 1", kProduct, *browser);
            JsonData::Song* song = playlist.AddSong("Song 1", -1);
            EXPECT_NE(song, nullptr);
            EXPECT_TRUE(playlist.AddPresetToSong(Root() + "/Trellion 3/User/Bank/U2", *song, -1));
            EXPECT_TRUE(playlist.Save(true));
        }
        {
            Corvane::Test::RecordingPresetManager manager;
            // The returned browser is a temporary, destroyed at the end of this statement. The
            // second start meets a library that already has its tag and playlist, so a later start
            // in a test finds a settled home.
            StartBrowser(DatabasePath(), &manager);
        }
        // Read after both starts have ended, so the baseline includes anything they wrote to the
        // two files. The tests compare against these bytes exactly, not against parsed content.
        mTagBytes = TempFolder::ReadFile(TagPath());
        mPlaylistBytes = TempFolder::ReadFile(PlaylistPath());
    }

    std::string Root() const { return mFolder / "presets"; }
    std::string DatabasePath() const { return Root() + "/db.db3"; }
    std::string TagPath() const { return Root() + "/Shared/Tags/Red.json"; }
    std::string PlaylistPath() const { return Root() + "/Trellion 3/Playlists/Playlist 1/Playlist 1.json"; }
    const std::string& TagBytes() const { return mTagBytes; }
    const std::string& PlaylistBytes() const { return mPlaylistBytes; }
    const std::string& Folder() const { return mFolder.Path(); }

    /** The database files beside db.db3 whose names start with the prefix. */
    std::vector<std::string> Aside(const std::string& prefix) const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Root()))
        {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 is a starts-with test. SQLite's -wal and -shm companions are
            // left out so that one database set aside counts as one name, whether or not it has
            // companions.
            if (name.rfind(prefix, 0) == 0 && name.find("-shm") == std::string::npos &&
                name.find("-wal") == std::string::npos)
                names.push_back(entry.path().string());
        }
        // A directory iterator gives no particular order, so callers check the number of names
        // before they use the first one.
        return names;
    }

private:
    TempFolder mFolder;
    std::string mTagBytes;
    std::string mPlaylistBytes;
};

/** Bytes over the pages of the preset table (the file holds no log: the
    last start checkpointed it). */
void OverwritePresetPages(const std::string& databasePath)
{
    long long rootPage = 0;
    long long pageSize = 0;
    {
        // The block closes the connection before the raw write. An open connection could hold the
        // old pages in its cache or write to the file itself.
        Corvane::Test::RawConnection connection(databasePath);
        rootPage = connection.Int("SELECT rootpage FROM sqlite_master WHERE name = 'Preset_Id'");
        pageSize = connection.Int("PRAGMA page_size");
    }
    // With no such table the page would be 0 and the offset below negative. The assertion leaves
    // this helper before the file is touched.
    ASSERT_GT(rootPage, 0);
    std::string noise(8192, '\0');
    // The seed is fixed and the standard defines the generator's output, so each run damages the
    // file with the same bytes and a failure can be repeated.
    std::mt19937 random(209);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    // Opening for both in and out keeps the existing content; out alone would truncate the file
    // and leave something quite different from a database with a damaged page.
    std::fstream file(databasePath, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers its pages from 1. With root page 5 and pages of 4096 bytes the write starts
    // at 4 * 4096 = 16384, and the 8192 bytes of noise cover pages 5 and 6.
    file.seekp((rootPage - 1) * pageSize);
    file.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

void RemoveDatabase(const std::string& databasePath)
{
    // The log and shared-memory companions go with the main file, since a log left behind belongs
    // to the old database. fs::remove returns false for a file that is not there and does not
    // throw, so it does not matter which of the three exist.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(databasePath + suffix);
}

// Plain copies of what one start showed, so the values can be checked after the browser is gone
// and the file modes are restored.
struct Outcome
{
    std::vector<LibraryNotice> notices;
    std::size_t listed = 0;
    std::vector<std::string> tagged;  // Red's presets in the database
    std::vector<std::string> entries; // Playlist 1's entries in the database
};

// Starts a browser on the home, reads what it lists and what the database holds, and closes it
// again on return. The manager is declared before the browser and so outlives it. The caller can
// then read the home's files with no instance of its own open.
Outcome Start(const PreparedHome& home)
{
    Outcome outcome;
    Corvane::Test::RecordingPresetManager manager;
    std::unique_ptr<PresetBrowserController> browser;
    EXPECT_NO_THROW(browser = StartBrowser(home.DatabasePath(), &manager));
    // A start that threw has already been recorded as a failure. Returning the empty outcome lets
    // the caller's comparisons fail with their own messages, where using the pointer would crash
    // the whole test program.
    if (browser == nullptr)
        return outcome;
    // Model().results is filled by this call; the count below would otherwise describe whatever
    // the start left there.
    browser->RefreshPresetList(true, false);
    outcome.listed = browser->Model().results.size();
    Database& database = browser->Model().GetDatabase();
    outcome.tagged = Corvane::Test::ColumnOf(database,
                                    "SELECT pi.name FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = "
                                    "pt.preset_key JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = 'Red'");
    outcome.entries = Corvane::Test::ColumnOf(database, "SELECT pi.name FROM Playlist_Presets pp JOIN Preset_Id pi ON "
                                               "pi.key_id = pp.preset_key");
    // Taking the notices empties the model's list, so this outcome carries what was told during
    // the start and the reads above, and a second take would not repeat it.
    outcome.notices = browser->Model().TakeNotices();
    return outcome;
}
} // namespace

// Each row of the table gets a home of its own, damages or locks it, starts the browser once and
// then applies the same checks. The user's files must be byte for byte the same, the five presets
// listed, the tag and playlist rows present, and exactly one notice told. A new case needs just a
// new row as long as those checks hold for it.
TEST(LibraryHostileHome, TheBrowserKeepsTheUsersFilesAndSaysWhatHappened)
{
    // Creates JUCE's message manager if no earlier test did, and makes the creating thread the
    // message thread. The browser is driven by a timer callback and posted messages, which rely on
    // it.
    juce::MessageManager::getInstance();
    using Kind = LibraryNotice::Kind;
    struct Case
    {
        const char* label;
        std::function<void(PreparedHome&)> prepare;
        /** Run as an unprivileged user (file modes apply to root too). */
        bool unprivileged;
        // The checks dereference this without testing it, so a row has to name a kind.
        std::optional<Kind> told;
        const char* reason;       // kReadOnly: the words of the notice
        const char* asidePrefix;  // the file kept aside, "" for none
        std::size_t listed;       // presets the browser lists
        bool rebuilt;             // the tag and playlist rows come back from the files
    };
    // Declared ahead of the table because a lambda there captures it by reference. It is filled
    // when that row's prepare runs, not when the table is built.
    std::string foreignBytes;
    const std::vector<Case> cases = {
        {"database pages overwritten", [](PreparedHome& home) { OverwritePresetPages(home.DatabasePath()); }, false,
         Kind::kDamagedSetAside, "", "db.db3.damaged-", 5, true},
        {"a later version with the preset table missing",
         [](PreparedHome& home) {
             // The table is dropped and the version raised through a temporary connection, which
             // closes at the end of the statement, so the browser later opens a file nobody else
             // holds.
             Corvane::Test::RawConnection(home.DatabasePath()).Exec("DROP TABLE Preset_Id; PRAGMA user_version = 60");
         },
         false, Kind::kDamagedSetAside, "", "db.db3.damaged-", 5, true},
        {"a file of another schema",
         [&](PreparedHome& home) {
             // The product's database is removed first so that the new file at the same path holds
             // nothing but the foreign table.
             RemoveDatabase(home.DatabasePath());
             Corvane::Test::RawConnection(home.DatabasePath())
                 .Exec("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine'); PRAGMA user_version = 7");
             // The bytes are read after the temporary connection above has closed, so they are the
             // complete file. The check further down compares the file set aside with exactly
             // these bytes.
             foreignBytes = TempFolder::ReadFile(home.DatabasePath());
         },
         false, Kind::kForeignSetAside, "", "db.db3.foreign-", 5, true},
        {"a database file that cannot be written",
         [](PreparedHome& home) {
             // The folder stays writable (for the unprivileged user too).
             ChangeModes(home.Folder(), 0777, 0666);
             ::chmod(home.DatabasePath().c_str(), 0444);
         },
         true, Kind::kReadOnly, "the database file is write-protected", "", 5, false},
        {"a data folder that cannot be written",
         [](PreparedHome& home) {
             // The two calls are in this order on purpose: the first gives the whole temporary
             // folder modes another user can enter and read, the second then takes write
             // permission off the data root. The other way round the first would give the owner
             // write permission on the root again.
             ChangeModes(home.Folder(), 0755, 0644);
             ChangeModes(home.Root(), 0555, 0444);
         },
         true, Kind::kReadOnly, "its folder cannot be written", "", 5, false},
        {"a tag file that cannot be read",
         [](PreparedHome& home) {
             // Everything is opened to the unprivileged user first, so the tag file, whose mode is
             // then set to 0, is the one thing that user cannot read.
             ChangeModes(home.Folder(), 0777, 0666);
             ::chmod(home.TagPath().c_str(), 0);
         },
         true, Kind::kFileLeftAsItIs, "cannot be read (Permission denied)", "", 5, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        PreparedHome home;
        c.prepare(home);
        // Made after prepare, so the messages captured are those of the start and not those of the
        // damage being arranged. It lives to the end of the loop body, where its lines are
        // searched.
        const Corvane::Test::CapturingLogSink sink;
        Outcome outcome;
        {
            // An optional lets the same block serve both sorts of case: the scope is entered just
            // for rows that ask for it. It ends with the block, after Start has closed its browser
            // and before the modes are changed back.
            std::optional<Corvane::Test::UnprivilegedScope> unprivileged;
            if (c.unprivileged)
                unprivileged.emplace();
            outcome = Start(home);
        }
        // The modes are opened again before the files are compared, since one case leaves the tag
        // file with mode 0 and another leaves the root without write permission.
        ChangeModes(home.Folder(), 0777, 0666);

        EXPECT_EQ(TempFolder::ReadFile(home.TagPath()), home.TagBytes());
        EXPECT_EQ(TempFolder::ReadFile(home.PlaylistPath()), home.PlaylistBytes());
        EXPECT_EQ(outcome.listed, c.listed) << "every preset listed";
        EXPECT_EQ(outcome.tagged, std::vector<std::string>{"U1"});
        EXPECT_EQ(outcome.entries, std::vector<std::string>{"U2"});
        const std::vector<std::string> aside = c.asidePrefix[0] != '\0' ? home.Aside(c.asidePrefix)
                                                                        : std::vector<std::string>{};
        // Fatal, because aside[0] is indexed below for the cases that expect a file. A size of 2
        // would mean that one start set two databases aside.
        ASSERT_EQ(aside.size(), c.asidePrefix[0] != '\0' ? 1u : 0u);
        if (c.told == Kind::kForeignSetAside)
        {
            EXPECT_EQ(TempFolder::ReadFile(aside[0]), foreignBytes) << "kept as it was";
        }
        ASSERT_EQ(outcome.notices.size(), 1u);
        const LibraryNotice& notice = outcome.notices[0];
        EXPECT_EQ(notice.kind, *c.told);
        // The notice names the file the trouble is about: the tag file when that one is left
        // alone, the database in each other case.
        EXPECT_EQ(notice.file, c.told == Kind::kFileLeftAsItIs ? home.TagPath() : home.DatabasePath());
        if (!aside.empty())
        {
            EXPECT_EQ(notice.keptAs, aside[0]);
            EXPECT_NE(notice.Text().find(aside[0]), std::string::npos) << notice.Text();
        }
        if (c.told == Kind::kReadOnly)
        {
            EXPECT_EQ(notice.reason, c.reason);
            EXPECT_NE(notice.Text().find("saving is off"), std::string::npos) << notice.Text();
        }
        if (c.told == Kind::kFileLeftAsItIs)
        {
            EXPECT_EQ(notice.reason, c.reason);
            EXPECT_NE(notice.Text().find("left as it is"), std::string::npos) << notice.Text();
            // A file that cannot be opened says nothing about its content, so it must not get a
            // copy marked as damaged beside it.
            for (const auto& entry : fs::directory_iterator(fs::path(home.TagPath()).parent_path()))
                EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << "not taken as damaged";
        }
        EXPECT_FALSE(sink.Contains("could not be looked up"));
    }
}

// The limit is measured, not guessed. A first rebuild runs on a disk that refuses nothing and
// counts the bytes, and three more then run out of space at a quarter, a half and three quarters
// of that count, so the cases keep hitting different stages if the schema or the population
// changes.
TEST(LibraryHostileHome, ADiskThatFillsUpWhileTheLibraryIsRebuiltKeepsTheUsersFiles)
{
    juce::MessageManager::getInstance();
    // What a rebuild from the files writes when nothing stops it.
    std::int64_t rebuildBytes = 0;
    {
        PreparedHome home;
        RemoveDatabase(home.DatabasePath());
        // The disk has to exist before the browser opens its database and until it has closed it,
        // so it is declared ahead of the start and the byte count is read in the same block.
        const Corvane::Test::FullDiskVfs disk;
        const Outcome outcome = Start(home);
        rebuildBytes = Corvane::Test::FullDiskVfs::Written();
        EXPECT_EQ(outcome.listed, 5u);
        EXPECT_TRUE(outcome.notices.empty());
    }
    // A count of 0 would give each limited disk below a size of 0, and the three shares would no
    // longer be different cases.
    ASSERT_GT(rebuildBytes, 0);

    for (const double share : {0.25, 0.5, 0.75})
    {
        SCOPED_TRACE(share);
        PreparedHome home;
        RemoveDatabase(home.DatabasePath());
        Outcome outcome;
        {
            // If the full rebuild wrote 400,000 bytes, the shares give limits of 100,000, 200,000
            // and 300,000.
            const Corvane::Test::FullDiskVfs disk(static_cast<std::int64_t>(static_cast<double>(rebuildBytes) * share));
            outcome = Start(home);
            // Shows that the disk really ran out. Without this a rebuild that fitted under the
            // limit could go through the file checks without having tested anything.
            EXPECT_GT(Corvane::Test::FullDiskVfs::Refused(), 0);
        }
        EXPECT_EQ(TempFolder::ReadFile(home.TagPath()), home.TagBytes());
        EXPECT_EQ(TempFolder::ReadFile(home.PlaylistPath()), home.PlaylistBytes());
        // The prefix ends in a dot, so db.db3 itself and its -wal and -shm companions do not
        // match. A match would be a database set aside, which a full disk gives no reason for.
        EXPECT_TRUE(home.Aside("db.db3.").empty()) << "nothing is damaged";
        // Many writes may be refused, yet the user gets one notice for them all.
        ASSERT_EQ(outcome.notices.size(), 1u);
        EXPECT_EQ(outcome.notices[0].kind, LibraryNotice::Kind::kDiskFull);
        EXPECT_NE(outcome.notices[0].Text().find("saving is off"), std::string::npos);
    }
}

TEST(LibraryHostileHome, AHomeMovedWhileItsOldFolderStaysListsEveryPresetOnceFromTheNewFolder)
{
    juce::MessageManager::getInstance();
    // The old home stays where it was; the new one is its copy, whose
    // database (as an earlier version left it) also holds a row of each
    // preset at the new place.
    const PreparedHome old;
    for (const bool writable : {true, false})
    {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        const TempFolder moved;
        const std::string root = moved / "presets";
        // The old home is shared by both passes and is just copied from, so the second pass starts
        // from the same state as the first.
        fs::copy(old.Root(), root, fs::copy_options::recursive);
        {
            Corvane::Test::RawConnection connection(root + "/db.db3");
            const long long rows = connection.Int("SELECT count(*) FROM Preset_Id");
            std::string columns;
            // The column list is read from the table itself, so the copied rows follow the schema
            // as it grows. key_id is left out so that SQLite gives each copy a new key, and
            // file_path is left out because it is rewritten and added last.
            for (const std::string& column : connection.Column("SELECT name FROM pragma_table_info('Preset_Id')"))
                if (column != "key_id" && column != "file_path")
                    columns += column + ", ";
            // Swaps the root inside each path. SQL's substr counts from 1, so for an old root of
            // 10 characters such as "/a/presets" it starts at 11 and keeps "/Trellion
            // 3/User/Bank/U1", which is then put behind the new root.
            connection.Exec("INSERT INTO Preset_Id (" + columns + "file_path) SELECT " + columns + "'" + root +
                            "' || substr(file_path, " + std::to_string(old.Root().size() + 1) +
                            ") FROM Preset_Id");
            ASSERT_EQ(connection.Int("SELECT count(*) FROM Preset_Id"), 2 * rows);
        }
        // Also done for the writable pass, so both start from the same modes; the read-only pass
        // then narrows the root further.
        ChangeModes(moved.Path(), 0755, 0644);
        if (!writable)
            ChangeModes(root, 0555, 0444);

        std::vector<std::string> listed;
        bool readOnly = false;
        {
            // Declared before the manager and browser, so it is destroyed after them. The browser
            // therefore opens, reads and closes the library as the same unprivileged user.
            std::optional<Corvane::Test::UnprivilegedScope> unprivileged;
            if (!writable)
                unprivileged.emplace();
            Corvane::Test::RecordingPresetManager manager;
            std::unique_ptr<PresetBrowserController> browser;
            ASSERT_NO_THROW(browser = StartBrowser(root + "/db.db3", &manager));
            readOnly = browser->IsLibraryReadOnly();
            browser->RefreshPresetList(true, false);
            for (const PresetListEntry& entry : browser->Model().results)
            {
                listed.push_back(entry.id.name);
                // The old folder still exists with the same presets in it, so a row that kept its
                // old path would still open a file. Checking the path, not just the name, is what
                // tells the two homes apart.
                EXPECT_EQ(entry.filePath.rfind(root + "/", 0), 0u) << entry.filePath;
            }
        }
        ChangeModes(moved.Path(), 0777, 0666);
        EXPECT_EQ(readOnly, !writable);
        // The order of the listing is not what is tested here. Sorted, a preset listed from both
        // homes shows as a repeated name, F1 F1 F2 and so on, and the comparison fails.
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<std::string>{"F1", "F2", "F3", "U1", "U2"}));
    }
}

/** The database's two journals: another program's lock keeps readers out
    only in the rollback journal. */
namespace
{
struct JournalCase
{
    const char* label;
    const char* journal;
};
constexpr JournalCase kJournals[] = {{"write-ahead log", "WAL"}, {"rollback journal", "DELETE"}};
} // namespace

// Follows one library from held to free. The model alone and then the whole controller are started
// while a second connection holds the exclusive lock; neither may wait, and the user is told once.
// After the release one poll tick starts the population and a later one takes in its result.
TEST(LibraryHostileHome, ALibraryAnotherProgramHoldsNeverHoldsTheHostAndFillsOnceLetGo)
{
    juce::MessageManager::getInstance();
    for (const JournalCase& c : kJournals)
    {
        SCOPED_TRACE(c.label);
        PreparedHome home;
        {
            // The block closes this connection before the holder asks for its lock; a connection
            // still open here could get in the way of the journal change or the lock.
            Corvane::Test::RawConnection setup(home.DatabasePath());
            setup.Exec(std::string("PRAGMA journal_mode=") + c.journal);
            // The last population is long past: the next start fills the library.
            setup.Exec("UPDATE Status SET timestamp = '0' WHERE name = 'DBUpdate'");
        }
        // On disk but not in the database, so U3 in the final list proves that a population ran
        // after the lock went, and that the old rows were not merely shown again.
        WritePresetFile(home.Root(), std::string(kProduct) + "/User/Bank/U3");
        auto holder = std::make_unique<Corvane::Test::RawConnection>(home.DatabasePath());
        // BEGIN EXCLUSIVE takes the lock at once. A plain BEGIN would wait until the first
        // statement that needs one, and the browser would start on a free database.
        holder->Exec("BEGIN EXCLUSIVE");

        {
            // The model is tried on its own first, which tells a wait in its construction from one
            // in the controller's. The block destroys it before the controller opens the same
            // database.
            PresetBrowserModel model(home.DatabasePath(), {kProduct});
            EXPECT_EQ(model.GetDatabase().GetMainLockWaits(), 0u) << "the model's construction never waited";
            EXPECT_TRUE(model.IsStartPending());
            const std::vector<LibraryNotice> notices = model.TakeNotices();
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].kind, LibraryNotice::Kind::kHeldElsewhere);
        }

        Corvane::Test::RecordingPresetManager manager;
        PresetBrowserServices services;
        services.population = std::make_unique<PlaylistPopulationHooks>();
        services.makePlaylistController = [](PresetBrowserController& owner) {
            return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
        };
        auto browser = std::make_unique<PresetBrowserController>(home.DatabasePath(), &manager,
                                                                 std::vector<std::string>{kProduct},
                                                                 std::move(services));
        browser->Init(true);
        Database& database = browser->Model().GetDatabase();
        EXPECT_EQ(database.GetMainLockWaits(), 0u) << "construction and start never waited";
        EXPECT_FALSE(browser->HasPopulationTask());
        // The tick is called directly with the timer's id, so the test decides when the browser
        // looks again and does not depend on real time or a running message loop.
        browser->timerCallback(PresetBrowserController::kPollTimer);
        EXPECT_EQ(database.GetMainLockWaits(), 0u) << "a tick under the lock never waits";
        // Covers construction, Init and the tick together: the three meet the same lock, and one
        // notice comes out of them.
        const std::vector<LibraryNotice> notices = browser->Model().TakeNotices();
        ASSERT_EQ(notices.size(), 1u) << "told once";
        EXPECT_EQ(notices[0].kind, LibraryNotice::Kind::kHeldElsewhere);
        EXPECT_NE(notices[0].Text().find("being updated by another program"), std::string::npos);

        // Closing a SQLite connection rolls back its open transaction, which is what frees the
        // lock; nothing the holder began is left in the file.
        holder.reset(); // the other program lets go
        browser->timerCallback(PresetBrowserController::kPollTimer);
        ASSERT_TRUE(browser->HasPopulationTask());
        ASSERT_TRUE(Corvane::Test::WaitUntil([&] { return browser->IsPopulationTaskFinished(); }));
        // A finished task is not yet a finished population for the browser. Another tick has to
        // collect it before IsPopulating() turns false and the list can be refreshed.
        browser->timerCallback(PresetBrowserController::kPollTimer);
        EXPECT_FALSE(browser->IsPopulating());
        browser->RefreshPresetList(true, false);
        std::vector<std::string> listed;
        for (const PresetListEntry& entry : browser->Model().results)
            listed.push_back(entry.id.name);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, (std::vector<std::string>{"F1", "F2", "F3", "U1", "U2", "U3"}));
        // This row is written by the start itself, so it shows that the part put off under the
        // lock was made up for. Key 2 is the instrument type the test presets carry.
        EXPECT_EQ(Corvane::Test::ColumnOf(database, "SELECT name FROM Instruments WHERE key_id = 2"),
                  std::vector<std::string>{kProduct});
        EXPECT_TRUE(browser->Model().TakeNotices().empty());
        // The browser goes first, so nothing can still write to the tag or playlist file while
        // they are compared.
        browser.reset();
        EXPECT_EQ(TempFolder::ReadFile(home.TagPath()), home.TagBytes());
        EXPECT_EQ(TempFolder::ReadFile(home.PlaylistPath()), home.PlaylistBytes());
    }
}

TEST(LibraryHostileHome, PlaylistsAnotherProgramsLockKeptFromBeingReadAreReadOnceItGoes)
{
    // In the rollback journal another program's write lock keeps readers
    // out too: what the editor read as it opened (the playlists, the open
    // playlist's rows) comes back once the lock goes.
    juce::MessageManager::getInstance();
    PreparedHome home;
    Corvane::Test::RecordingPresetManager manager;
    auto browser = StartBrowser(home.DatabasePath(), &manager);
    browser->timerCallback(PresetBrowserController::kPollTimer); // what the start changed is shown
    Database& database = browser->Model().GetDatabase();
    // The start chose the write-ahead log; another program switched it back.
    ASSERT_EQ(database.execute("PRAGMA journal_mode=DELETE"), 0);
    // The cast to a reference throws if the browser holds another kind of controller, so a wrong
    // factory fails here and not through a null pointer later.
    auto& playlists = dynamic_cast<PlaylistController&>(*browser->GetPlaylistController());
    Corvane::Test::RecordingMenu menu;
    Corvane::Test::RecordingView view;
    playlists.SetPlaylistsMenu(&menu);
    playlists.AddView(&view);
    playlists.SetCurrentPlaylist("Playlist 1");
    ASSERT_EQ(playlists.entries.size(), 2u) << "the song and its preset";
    database.SetLockWait(Database::LockWait::kDontWait); // the host's thread waits for no lock

    auto holder = std::make_unique<Corvane::Test::RawConnection>(home.DatabasePath());
    holder->Exec("BEGIN EXCLUSIVE");
    // Both calls read from the database while it is locked. They come back with empty lists
    // instead of waiting, and the browser has to remember that these lists were not read, since an
    // empty result alone looks like a home without playlists.
    playlists.RefreshPlaylists(); // as the playlists menu does when the editor opens
    playlists.RebuildEntries();
    EXPECT_TRUE(playlists.playlists.empty()) << "the lock kept them from being read";
    EXPECT_TRUE(playlists.entries.empty());
    browser->timerCallback(PresetBrowserController::kPollTimer);
    EXPECT_TRUE(playlists.playlists.empty()) << "still held";
    // Delivers what the reads under the lock posted, and the records are cleared after it. Any
    // call found below was thus caused by the release.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages());
    menu.calls.clear();
    view.calls.clear();

    holder.reset();
    browser->timerCallback(PresetBrowserController::kPollTimer);
    ASSERT_TRUE(Corvane::Test::RunPostedMessages());
    ASSERT_EQ(playlists.playlists.size(), 1u);
    EXPECT_EQ(playlists.playlists[0].name, "Playlist 1");
    EXPECT_EQ(playlists.entries.size(), 2u);
    // Searched for and not compared as a whole, since the tick may cause other calls too. What
    // matters is that the menu was rebuilt and the views were told.
    EXPECT_NE(std::find(menu.calls.begin(), menu.calls.end(), "rebuild:1"), menu.calls.end()) << "the menu shows them";
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "entries"), view.calls.end()) << "the views show them";

    // Read once: the next tick reads nothing again.
    menu.calls.clear();
    browser->timerCallback(PresetBrowserController::kPollTimer);
    ASSERT_TRUE(Corvane::Test::RunPostedMessages());
    EXPECT_TRUE(menu.calls.empty());
    // The menu and view were declared after the browser and are destroyed before it. They are
    // taken off first, so the controller is not left with pointers to them while it is being
    // destroyed.
    playlists.RemoveView(&view);
    playlists.SetPlaylistsMenu(nullptr);
}

// Runs the edits a user can make against a held library: loading, saving, tagging, renaming,
// deleting, and renaming and deleting a bank. None may wait, a deletion must leave its file until
// its row can go too, and after the release a single tick has to land the lot.
TEST(LibraryHostileHome, EditsUnderALockTakenAfterTheStartNeverWaitAndLandOnceLetGo)
{
    juce::MessageManager::getInstance();
    for (const JournalCase& c : kJournals)
    {
        SCOPED_TRACE(c.label);
        // These presets are written through the arrange step, so the home's first start has
        // already given them rows. The renames and deletions below then act on presets the
        // database knows.
        PreparedHome home([](const std::string& root) {
            WritePresetFile(root, std::string(kProduct) + "/User/Other/Gone");
            WritePresetFile(root, std::string(kProduct) + "/User/Moving/M1");
            WritePresetFile(root, std::string(kProduct) + "/User/Doomed/D1");
        });
        {
            Corvane::Test::RawConnection setup(home.DatabasePath());
            setup.Exec(std::string("PRAGMA journal_mode=") + c.journal);
        }
        Corvane::Test::RecordingPresetManager manager;
        auto browser = StartBrowser(home.DatabasePath(), &manager);
        PresetBrowserModel& model = browser->Model();
        Database& database = model.GetDatabase();
        model.TakeNotices();
        const std::string user = home.Root() + "/" + kProduct + "/User/";
        // The keys and the rename record are read before the lock is taken. In the rollback
        // journal the lock would keep these lookups from reading at all.
        const std::string u2 = model.GetPresetKeyFromPath(user + "Bank/U2");
        const std::string gone = model.GetPresetKeyFromPath(user + "Other/Gone");
        ASSERT_FALSE(u2.empty());
        ASSERT_FALSE(gone.empty());
        PresetInfo rename(u2, model);
        rename.name = "U2 Renamed";
        rename.keys = {u2};
        const auto counter = [&] {
            return Corvane::Test::ColumnOf(database, "SELECT value FROM Status WHERE name = 'UpdateCounter'");
        };
        const std::vector<std::string> counterBefore = counter();
        browser->RefreshPresetList(true, false);
        const auto u1 = std::find_if(model.results.begin(), model.results.end(),
                                     [](const PresetListEntry& entry) { return entry.id.name == "U1"; });
        ASSERT_NE(u1, model.results.end());
        // The index is fixed while the list is known to be current, since LoadResultAtIndex takes
        // a position in the results and not a key.
        const auto u1Index = static_cast<std::int32_t>(u1 - model.results.begin());

        auto holder = std::make_unique<Corvane::Test::RawConnection>(home.DatabasePath());
        holder->Exec("BEGIN EXCLUSIVE");
        // The counter runs from the opening of the database, and earlier steps may have added to
        // it. Comparing with this value leaves just the waits of the edits below.
        const std::uint64_t waits = database.GetMainLockWaits();
        // What the user does meanwhile, each on the host's thread.
        EXPECT_TRUE(browser->LoadResultAtIndex(u1Index));
        browser->UpdateLastOpenTime(user + "Bank/U1"); // as the manager does once it loaded
        // The file is written by the test, as the instrument does when it saves; the browser is
        // then asked to list it. The true it returns is a promise, because the row can be written
        // only after the release.
        WritePresetFile(home.Root(), std::string(kProduct) + "/User/Bank/Saved");
        PresetData saved;
        ASSERT_TRUE(PresetData::ReadPresetFile(user + "Bank/Saved", saved, 0));
        EXPECT_TRUE(browser->ListSavedPreset(saved.id, user + "Bank/Saved")) << "listed once free";
        EXPECT_TRUE(browser->GetTagList().ChangePresetsOfTag("Blue", {user + "Bank/U1"}, true));
        EXPECT_TRUE(browser->MovePresetFiles(rename, u2, false));
        // The answer differs from DeleteBank's below: a single deletion that cannot be done yet
        // reports false, while the bank's reports true and is kept for later.
        EXPECT_FALSE(browser->DeletePreset(gone, user + "Other/Gone")) << "not deleted yet";
        EXPECT_TRUE(browser->RenameBank("Moving", "Moved"));
        EXPECT_TRUE(browser->DeleteBank("Doomed")) << "deleted once free";
        browser->timerCallback(PresetBrowserController::kPollTimer);
        EXPECT_EQ(database.GetMainLockWaits(), waits) << "no statement on the host's thread waited";
        EXPECT_TRUE(fs::exists(user + "Doomed/D1")) << "the bank goes only with its rows";
        EXPECT_TRUE(browser->HasKeptLibraryEdits());
        EXPECT_NE(browser->DescribeLibraryLimit().find("your changes will be saved when it is free"), std::string::npos)
            << "the Presets page says so while they wait";
        EXPECT_TRUE(fs::exists(user + "Other/Gone")) << "a file goes only with its row";
        EXPECT_TRUE(fs::exists(user + "Bank/U2"));
        EXPECT_TRUE(fs::exists(user + "Moving/M1"));
        std::vector<std::string> told;
        for (const LibraryNotice& notice : model.TakeNotices())
            if (notice.kind == LibraryNotice::Kind::kEditsKept)
                told.push_back(notice.Text());
        // Many edits wait, but one notice covers them, and it names the saved preset. The others
        // are told through DescribeLibraryLimit() for as long as they wait.
        EXPECT_EQ(told, std::vector<std::string>{"The preset library is busy (another program holds it): Saved will "
                                                 "be saved when it is free."});

        holder.reset(); // the other program lets go
        browser->timerCallback(PresetBrowserController::kPollTimer);
        EXPECT_FALSE(browser->HasKeptLibraryEdits());
        EXPECT_EQ(browser->DescribeLibraryLimit(), "") << "the Presets page says nothing more";
        EXPECT_EQ(database.GetMainLockWaits(), waits);
        std::vector<std::string> listed;
        // Read straight after the tick with no refresh by the test, so the tick that lands the
        // edits must also bring the list up to date.
        for (const PresetListEntry& entry : model.results)
            listed.push_back(entry.id.name);
        std::sort(listed.begin(), listed.end());
        // The home began with F1 to F3, U1, U2, Gone, M1 and D1. Gone and D1 were deleted, U2 was
        // renamed and Saved was added, which leaves seven names.
        EXPECT_EQ(listed, (std::vector<std::string>{"F1", "F2", "F3", "M1", "Saved", "U1", "U2 Renamed"}));
        EXPECT_FALSE(fs::exists(user + "Other/Gone"));
        EXPECT_FALSE(fs::exists(user + "Bank/U2"));
        EXPECT_TRUE(fs::exists(user + "Bank/U2 Renamed"));
        EXPECT_TRUE(fs::exists(user + "Moved/M1"));
        EXPECT_FALSE(fs::exists(user + "Doomed"));
        EXPECT_EQ(Corvane::Test::ColumnOf(database, "SELECT COUNT(*) FROM Packs WHERE name = 'Doomed'"),
                  std::vector<std::string>{"0"});
        EXPECT_EQ(Corvane::Test::ColumnOf(database, "SELECT p.name FROM Preset_Id pi JOIN Packs p ON p.key_id = "
                                                    "pi.pack WHERE pi.name = 'M1' AND pi.file_path LIKE '%/Moved/M1'"),
                  std::vector<std::string>{"Moved"});
        EXPECT_EQ(Corvane::Test::ColumnOf(database, "SELECT pi.name FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON "
                                                    "pi.key_id = pt.preset_key JOIN Tags_V2 t ON t.key_id = "
                                                    "pt.tag_key WHERE t.name = 'Blue'"),
                  std::vector<std::string>{"U1"});
        EXPECT_NE(TempFolder::ReadFile(home.Root() + "/Shared/Tags/Blue.json").find("Bank/U1"), std::string::npos);
        EXPECT_EQ(Corvane::Test::ColumnOf(database, "SELECT COUNT(*) FROM Preset_Id WHERE name = 'U1' AND "
                                                    "time_last_open <> '0'"),
                  std::vector<std::string>{"1"});
        EXPECT_NE(counter(), counterBefore) << "the other instances hear of the changes";
    }
}

namespace
{
/** Which of an edit's two sides are there: its files, its rows. */
struct Sides
{
    bool files = false;
    bool rows = false;
    bool operator==(const Sides& other) const { return files == other.files && rows == other.rows; }
};

// Lets the test library print a failed comparison as "files 1, rows 0" instead of raw bytes. It
// has to stay in the namespace of Sides to be found.
std::ostream& operator<<(std::ostream& out, const Sides& sides)
{
    return out << "files " << sides.files << ", rows " << sides.rows;
}

/** The prepared home's browser and its playlists, over the journal asked. */
struct EditedHome
{
    explicit EditedHome(const char* journal)
    {
        browser = StartBrowser(home.DatabasePath(), &manager);
        browser->timerCallback(PresetBrowserController::kPollTimer); // what the start changed is shown
        Database& database = browser->Model().GetDatabase();
        std::string mode = journal;
        std::transform(mode.begin(), mode.end(), mode.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_EQ(Corvane::Test::ColumnOf(database, std::string("PRAGMA journal_mode=") + journal),
                  std::vector<std::string>{mode});
        database.SetLockWait(Database::LockWait::kDontWait); // the host's thread waits for no lock
        playlists = &dynamic_cast<PlaylistController&>(*browser->GetPlaylistController());
        // Opens the playlist so that its entries are loaded; the edit that removes an entry by
        // index depends on it.
        playlists->SetCurrentPlaylist("Playlist 1");
        // Drops what the start told, so Told() later reports the edit's notices alone.
        browser->Model().TakeNotices();
    }

    std::string User() const { return home.Root() + "/" + kProduct + "/User/"; }
    std::string PlaylistsFolder() const { return home.Root() + "/" + kProduct + "/Playlists/"; }
    /** The kept-edit notices told since the last call. */
    std::vector<std::string> Told()
    {
        std::vector<std::string> told;
        for (const LibraryNotice& notice : browser->Model().TakeNotices())
            if (notice.kind == LibraryNotice::Kind::kEditsKept)
                told.push_back(notice.Text());
        return told;
    }

    // Members are destroyed in reverse order, so the browser closes first, then the manager it
    // points to, and the folder with the database last. Moving home below browser would take the
    // files away under an open library.
    PreparedHome home;
    Corvane::Test::RecordingPresetManager manager;
    std::unique_ptr<PresetBrowserController> browser;
    // Owned by the browser; valid for as long as browser is set.
    PlaylistController* playlists = nullptr;
};

/** Another program's try to take the write lock, without waiting. */
bool TakesTheLock(Corvane::Test::RawConnection& other)
{
    try
    {
        other.Exec("PRAGMA busy_timeout = 0");
        other.Exec("BEGIN EXCLUSIVE");
        return true;
    }
    catch (const std::runtime_error&)
    {
        return false;
    }
}

/** A user's edit of banks or playlists: what it does, the words the user
    is told while it waits, whether its files go first, and what of it is
    there (read through a connection of the test's own, which may be the
    one holding the lock). */
struct BankOrPlaylistEdit
{
    const char* label;
    std::function<bool(EditedHome&)> act;
    const char* told;
    bool filesFirst;
    std::function<Sides(EditedHome&, Corvane::Test::RawConnection&)> present;
};

// One table serves the two tests that follow. The list is built at the first call and its lambdas
// capture nothing, so no edit carries state from one home to the next; everything goes through the
// EditedHome passed in.
const std::vector<BankOrPlaylistEdit>& BankAndPlaylistEdits()
{
    static const std::vector<BankOrPlaylistEdit> edits = {
        {"a new bank with a copy",
         [](EditedHome& h) { return h.browser->ConfirmNewBank("Fresh", {h.User() + "Bank/U1"}, nullptr); },
         "the bank Fresh", true,
         [](EditedHome& h, Corvane::Test::RawConnection& c) {
             // The rows count as there only if the bank and a visible preset at the new path both
             // exist. A bank row without its preset reads as not landed.
             return Sides{fs::exists(h.User() + "Fresh/U1"),
                          c.Int("SELECT count(*) FROM Packs WHERE name = 'Fresh' AND factory = 0") == 1 &&
                              c.Int("SELECT count(*) FROM Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE "
                                    "p.name = 'Fresh' AND pi.hide_in_browser = 0 AND pi.file_path = '" +
                                    h.User() + "Fresh/U1'") == 1};
         }},
        {"a new playlist with its first song",
         [](EditedHome& h) {
             std::string name = "Live";
             std::string error;
             return h.playlists->CreatePlaylist(name, error, false, {}) &&
                    h.playlists->AddSong("Live", "Song 1", error, false);
         },
         "the playlist Live", false,
         [](EditedHome& h, Corvane::Test::RawConnection& c) {
             return Sides{fs::exists(h.PlaylistsFolder() + "Live/Live.json"),
                          c.Int("SELECT count(*) FROM Playlists_V2 WHERE name = 'Live'") == 1 &&
                              c.Int("SELECT count(*) FROM Playlist_Songs WHERE name = 'Song 1' AND playlist_key = "
                                    "(SELECT key_id FROM Playlists_V2 WHERE name = 'Live')") == 1};
         }},
        {"a preset added to a playlist",
         [](EditedHome& h) {
             h.playlists->AddPresetFilesToPlaylist({h.User() + "Bank/U1"}, "Playlist 1");
             return true;
         },
         "the playlist Playlist 1", false,
         [](EditedHome& h, Corvane::Test::RawConnection& c) {
             return Sides{TempFolder::ReadFile(h.home.PlaylistPath()).find("\"name\":\"U1\"") != std::string::npos,
                          c.Int("SELECT count(*) FROM Playlist_Presets pp JOIN Preset_Id pi ON pi.key_id = "
                                "pp.preset_key WHERE pi.name = 'U1'") == 1};
         }},
        {"a preset removed from a playlist",
         [](EditedHome& h) {
             // Entry 0 of Playlist 1 is its song and entry 1 the preset U2 in it, so index 1
             // removes the preset and leaves the song.
             h.playlists->RemoveEntries({1});
             return true;
         },
         "the playlist Playlist 1", false,
         [](EditedHome& h, Corvane::Test::RawConnection& c) {
             // The tests are turned round for a removal: a side is true when the edit has taken
             // effect, which here means that U2 can no longer be found.
             return Sides{TempFolder::ReadFile(h.home.PlaylistPath()).find("\"name\":\"U2\"") == std::string::npos,
                          c.Int("SELECT count(*) FROM Playlist_Presets") == 0};
         }},
        {"a playlist renamed",
         [](EditedHome& h) {
             std::string error;
             return h.playlists->RenamePlaylist("Playlist 1", "Stage", error);
         },
         "the playlist Stage", false,
         [](EditedHome& h, Corvane::Test::RawConnection& c) {
             // A rename needs both halves on each side, the new name there and the old one gone. A
             // copy left under the old name would otherwise pass.
             return Sides{fs::exists(h.PlaylistsFolder() + "Stage/Stage.json") && !fs::exists(h.home.PlaylistPath()),
                          c.Int("SELECT count(*) FROM Playlists_V2 WHERE name = 'Stage'") == 1 &&
                              c.Int("SELECT count(*) FROM Playlists_V2 WHERE name = 'Playlist 1'") == 0};
         }},
        {"a playlist deleted",
         [](EditedHome& h) { return h.playlists->DeletePlaylist("Playlist 1"); },
         "the deletion of the playlist Playlist 1", false,
         [](EditedHome& h, Corvane::Test::RawConnection& c) {
             return Sides{!fs::exists(h.home.PlaylistPath()),
                          c.Int("SELECT count(*) FROM Playlists_V2") == 0 &&
                              c.Int("SELECT count(*) FROM Playlist_Presets") == 0};
         }},
    };
    return edits;
}
} // namespace

// Each edit runs in a fresh home for both journals and is looked at three times: before, when
// neither side may hold it; under the lock, when no row may; and after one tick on a free library,
// when both must.
TEST(LibraryHostileHome, NewBanksAndPlaylistEditsUnderALockNeverWaitAndLandWholeOnceLetGo)
{
    juce::MessageManager::getInstance();
    const Sides whole{true, true};
    for (const JournalCase& c : kJournals)
    {
        for (const BankOrPlaylistEdit& edit : BankAndPlaylistEdits())
        {
            SCOPED_TRACE(std::string(c.label) + ", " + edit.label);
            EditedHome edited(c.journal);
            Database& database = edited.browser->Model().GetDatabase();
            const std::uint64_t waits = database.GetMainLockWaits();
            {
                // The block closes this connection before the holder takes its lock.
                Corvane::Test::RawConnection fresh(edited.home.DatabasePath());
                ASSERT_EQ(edit.present(edited, fresh), Sides{}) << "the home does not hold it yet";
            }

            auto holder = std::make_unique<Corvane::Test::RawConnection>(edited.home.DatabasePath());
            holder->Exec("BEGIN EXCLUSIVE");
            EXPECT_TRUE(edit.act(edited)) << "it will land";
            edited.browser->timerCallback(PresetBrowserController::kPollTimer);
            EXPECT_EQ(database.GetMainLockWaits(), waits) << "no statement on the host's thread waited";
            EXPECT_TRUE(edited.browser->HasKeptLibraryEdits());
            // Read through the holder's own connection, since in the rollback journal its lock
            // shuts out any other reader. Of the edits in the table, the new bank is the one whose
            // files are written at once.
            EXPECT_EQ(edit.present(edited, *holder), (Sides{edit.filesFirst, false}));
            const std::string told = std::string("The preset library is busy (another program holds it): ") +
                                     edit.told + " will be saved when it is free.";
            EXPECT_EQ(edited.Told(), std::vector<std::string>{told}) << "told once";

            holder.reset(); // the other program lets go
            // Counted from the release on, so the comparison below shows that the kept edit met no
            // busy answer at all, not merely that it got through in the end.
            const std::uint64_t busy = database.GetMainBusyResults();
            edited.browser->timerCallback(PresetBrowserController::kPollTimer);
            EXPECT_FALSE(edited.browser->HasKeptLibraryEdits());
            EXPECT_EQ(database.GetMainBusyResults(), busy) << "it landed without meeting a lock";
            Corvane::Test::RawConnection fresh(edited.home.DatabasePath());
            EXPECT_EQ(edit.present(edited, fresh), whole);
            EXPECT_TRUE(edited.Told().empty());
            EXPECT_EQ(database.GetMainLockWaits(), waits);
        }
    }
}

// The opposite order to the test above: the edit starts on a free library and the other program
// arrives in the middle. The attempt is made inside RunLibraryEdit, before the edit's first
// statement, which is where an edit that took its lock late would lose it.
TEST(LibraryHostileHome, ALockAnotherProgramTriesToTakeAsAnEditBeginsWaitsForTheWholeEdit)
{
    // The lock is asked for once, as the edit begins, and kept to its last
    // row: another program that comes in between is refused, not the edit.
    juce::MessageManager::getInstance();
    for (const JournalCase& c : kJournals)
    {
        for (const BankOrPlaylistEdit& edit : BankAndPlaylistEdits())
        {
            SCOPED_TRACE(std::string(c.label) + ", " + edit.label);
            EditedHome edited(c.journal);
            Database& database = edited.browser->Model().GetDatabase();
            const std::uint64_t waits = database.GetMainLockWaits();
            Corvane::Test::RawConnection other(edited.home.DatabasePath());
            bool otherTookIt = false;
            bool answer = false;
            EXPECT_TRUE(edited.browser->RunLibraryEdit("", [&] {
                otherTookIt = TakesTheLock(other);
                answer = edit.act(edited);
            }));
            // Had the attempt succeeded, its transaction would still be open and would disturb the
            // checks below, so it is rolled back before the failure is reported.
            if (otherTookIt)
                other.Exec("ROLLBACK");
            EXPECT_FALSE(otherTookIt) << "the edit held the lock from its start";
            EXPECT_TRUE(answer);
            EXPECT_FALSE(edited.browser->HasKeptLibraryEdits());
            EXPECT_EQ(edit.present(edited, other), (Sides{true, true}));
            EXPECT_TRUE(edited.Told().empty());
            EXPECT_EQ(database.GetMainLockWaits(), waits);
        }
    }
}

TEST(LibraryHostileHome, ALikeUnderALockIsWrittenToItsFileAtOnceAndToItsRowOnceLetGo)
{
    // In the rollback journal the lock keeps the preset's row from being
    // read as well: the listed entry names its file.
    juce::MessageManager::getInstance();
    for (const JournalCase& c : kJournals)
    {
        SCOPED_TRACE(c.label);
        EditedHome edited(c.journal);
        PresetBrowserModel& model = edited.browser->Model();
        edited.browser->RefreshPresetList(true, false);
        // Looked up while the database is free. Under the lock the browser can then be asked by
        // key, and has to find the file through its list.
        const std::string u1 = model.GetPresetKeyFromPath(edited.User() + "Bank/U1");
        ASSERT_FALSE(u1.empty());
        const std::uint64_t waits = model.GetDatabase().GetMainLockWaits();
        const std::string liked = "SELECT favorite FROM Preset_Id WHERE name = 'U1'";

        auto holder = std::make_unique<Corvane::Test::RawConnection>(edited.home.DatabasePath());
        holder->Exec("BEGIN EXCLUSIVE");
        EXPECT_TRUE(edited.browser->SetFavorite(u1, true, false, -1, true));
        PresetData record;
        ASSERT_TRUE(PresetData::ReadPresetFile(edited.User() + "Bank/U1", record, 0));
        EXPECT_TRUE(record.id.liked) << "the file at once";
        // The holder still sees the old value, so at this moment file and row differ; the kept
        // edit has to bring them together again.
        EXPECT_EQ(holder->Int(liked), 0);
        EXPECT_EQ(edited.Told(), std::vector<std::string>{"The preset library is busy (another program holds it): U1 "
                                                          "will be saved when it is free."});

        holder.reset();
        edited.browser->timerCallback(PresetBrowserController::kPollTimer);
        EXPECT_EQ(Corvane::Test::RawConnection(edited.home.DatabasePath()).Int(liked), 1) << "the row once let go";
        EXPECT_EQ(model.GetDatabase().GetMainLockWaits(), waits);
    }
}

TEST(LibraryHostileHome, BankAndPlaylistEditsKeptUnderALockLandInTheirOrderAndAreToldOnce)
{
    // A new bank, a playlist made, the bank's copy added to it, another
    // playlist deleted: each needs the one before it landed.
    juce::MessageManager::getInstance();
    for (const JournalCase& c : kJournals)
    {
        SCOPED_TRACE(c.label);
        EditedHome edited(c.journal);
        // This path does not exist until the new bank is confirmed. Adding it to the playlist
        // therefore depends on an edit that is itself still waiting for its row.
        const std::string fresh = edited.User() + "Fresh/U1";
        auto holder = std::make_unique<Corvane::Test::RawConnection>(edited.home.DatabasePath());
        holder->Exec("BEGIN EXCLUSIVE");
        EXPECT_TRUE(edited.browser->ConfirmNewBank("Fresh", {edited.User() + "Bank/U1"}, nullptr));
        std::string name = "Live";
        std::string error;
        EXPECT_TRUE(edited.playlists->CreatePlaylist(name, error, false, {}));
        edited.playlists->AddPresetFilesToPlaylist({fresh}, "Live");
        EXPECT_TRUE(edited.playlists->DeletePlaylist("Playlist 1"));
        edited.browser->timerCallback(PresetBrowserController::kPollTimer);
        // Several edits are waiting, and the one notice names the first of them.
        EXPECT_EQ(edited.Told(), std::vector<std::string>{"The preset library is busy (another program holds it): "
                                                          "the bank Fresh will be saved when it is free."});
        // The deletion is kept as well, and the playlist's file stays until its rows can go.
        EXPECT_TRUE(fs::exists(edited.home.PlaylistPath()));

        holder.reset();
        edited.browser->timerCallback(PresetBrowserController::kPollTimer);
        ASSERT_TRUE(Corvane::Test::RunPostedMessages());
        EXPECT_FALSE(edited.browser->HasKeptLibraryEdits());
        Corvane::Test::RawConnection after(edited.home.DatabasePath());
        // The join finds U1 only if the bank's preset row and the playlist's row were both there
        // when the entry was written, so it proves the order and not just the end state.
        EXPECT_EQ(after.Column("SELECT pi.name FROM Playlist_Presets pp JOIN Preset_Id pi ON pi.key_id = "
                               "pp.preset_key JOIN Playlists_V2 pl ON pl.key_id = pp.playlist_key WHERE pl.name = "
                               "'Live'"),
                  std::vector<std::string>{"U1"})
            << "made before the preset was added to it";
        EXPECT_EQ(after.Int("SELECT count(*) FROM Preset_Id WHERE file_path = '" + fresh + "'"), 1);
        EXPECT_EQ(after.Column("SELECT name FROM Playlists_V2"), std::vector<std::string>{"Live"});
        EXPECT_FALSE(fs::exists(edited.home.PlaylistPath()));
        ASSERT_EQ(edited.playlists->playlists.size(), 1u) << "the playlists are shown as they landed";
        EXPECT_EQ(edited.playlists->playlists[0].name, "Live");
        EXPECT_TRUE(edited.Told().empty()) << "told once for the spell";
    }
}

namespace
{
/** The product's hooks, with a hold at one step of the walk or the row
    writes: there the population waits until its stop was asked. */
class HeldPopulationHooks : public PlaylistPopulationHooks
{
public:
    // Kept outside the hooks because the browser owns those, while the tests read the counts after
    // the browser is destroyed. The population writes the atomics on its own thread, and the
    // record has to outlive that thread.
    struct Record
    {
        // Counted from 1, since the first step raises the counter before it is compared. The
        // default 0 is therefore not met, and the population runs through.
        int holdAt = 0;
        std::atomic<int> steps{0};
        std::atomic<bool> tagFilesInitialised{false};
        std::promise<void> held;
        /** The hold lasts until this holds. */
        std::function<bool()> holdEnds;
    };

    explicit HeldPopulationHooks(Record& record) : mRecord(record) {}

    void OnPopulationStep() override
    {
        // The counter only grows, so it equals holdAt at one step at most. That matters for the
        // promise below, which throws if it is set twice.
        if (++mRecord.steps != mRecord.holdAt)
            return;
        mRecord.held.set_value();
        EXPECT_TRUE(Corvane::Test::WaitUntil(mRecord.holdEnds));
    }
    void InitTagFiles(PresetBrowserController& browser) override
    {
        // The flag shows whether the population got this far; the real work still runs through the
        // base class.
        mRecord.tagFilesInitialised = true;
        PlaylistPopulationHooks::InitTagFiles(browser);
    }

private:
    Record& mRecord;
};

// The browser is returned without Init. The caller needs its address for holdEnds and for the
// retry pause, and both must be in place before the population thread starts. The record is held
// by reference and has to outlive the browser.
std::unique_ptr<PresetBrowserController> MakeHeldBrowser(const std::string& databasePath, IPresetManager* manager,
                                                         HeldPopulationHooks::Record& record)
{
    PresetBrowserServices services;
    services.population = std::make_unique<HeldPopulationHooks>(record);
    services.makePlaylistController = [](PresetBrowserController& owner) {
        return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
    };
    return std::make_unique<PresetBrowserController>(databasePath, manager, std::vector<std::string>{kProduct},
                                                     std::move(services));
}

/** The prepared home with 2,000 more user presets its database has not seen. */
class LargeHome
{
public:
    static constexpr int kAdded = 2000;

    LargeHome()
    {
        for (int i = 0; i < kAdded; ++i)
            WritePresetFile(mHome.Root(), std::string(kProduct) + "/User/Large/P" + std::to_string(i));
        // With the timestamp set to 0 the last population counts as long past, so the next start
        // walks the folders and finds the added presets.
        Corvane::Test::RawConnection(mHome.DatabasePath())
            .Exec("UPDATE Status SET timestamp = '0' WHERE name = 'DBUpdate'");
    }
    /** A copy of the home in the folder. */
    std::string CopyTo(const TempFolder& folder) const
    {
        // Copying a prepared home spares each case the writing of 2,000 presets and the two
        // starts. No connection to the database is open at this point, so the copied file is
        // complete.
        const std::string root = folder / "presets";
        fs::copy(mHome.Root(), root, fs::copy_options::recursive);
        return root;
    }
    const PreparedHome& Home() const { return mHome; }

private:
    PreparedHome mHome;
};

long long CountPresets(const std::string& databasePath)
{
    return Corvane::Test::RawConnection(databasePath).Int("SELECT count(*) FROM Preset_Id");
}
} // namespace

// One full run gives the row count to compare with. Each case then holds the population at a known
// step, asks for the stop there, and checks that no further step followed, no lock was waited for,
// and a later start completes the library.
TEST(LibraryHostileHome, DestroyingAnInstanceStopsItsPopulationAtTheNextFileOrRow)
{
    juce::MessageManager::getInstance();
    const LargeHome large;
    long long fullCount = 0; // the rows of a population nothing stopped
    {
        const TempFolder folder;
        const std::string root = large.CopyTo(folder);
        Corvane::Test::RecordingPresetManager manager;
        StartBrowser(root + "/db.db3", &manager);
        fullCount = CountPresets(root + "/db.db3");
    }
    // Five presets of the prepared home and the 2,000 added ones. Fewer would mean that the full
    // run did not see the added files, and the comparisons below would prove nothing.
    ASSERT_GE(fullCount, 5 + LargeHome::kAdded);
    // The walk visits the 2,005 files, then writes the 2,000 new rows. At
    // the walk's last file another program may take the library's lock:
    // the rows' transaction then waits for it when the stop comes.
    // The stop comes from the instance's destruction, or from the module's
    // unload for an instance the host left alive.
    struct Case
    {
        const char* label;
        int holdAt;
        bool otherProgramLocks;
        bool unload;
    };
    // Steps are counted across both phases: 700 lies in the walk, 2005 + 700 is the 700th row
    // write, and 2005 is the last file, just before the rows' transaction begins.
    for (const Case& c : {Case{"during the walk", 700, false, false},
                          Case{"during the row writes", 2005 + 700, false, false},
                          Case{"waiting for another program's lock on the rows", 2005, true, false},
                          Case{"the unload, waiting for another program's lock on the rows", 2005, true, true}})
    {
        SCOPED_TRACE(c.label);
        const TempFolder folder;
        const std::string root = large.CopyTo(folder);
        const std::string databasePath = root + "/db.db3";
        HeldPopulationHooks::Record record;
        record.holdAt = c.holdAt;
        Corvane::Test::RecordingPresetManager manager;
        auto browser = MakeHeldBrowser(databasePath, &manager, record);
        // The callbacks use this raw pointer because they run on the population's thread while the
        // browser is being destroyed. unique_ptr::reset clears the pointer before it deletes the
        // object, so reading browser from there would give null.
        PresetBrowserController* owner = browser.get();
        std::atomic<bool> locked{false};
        // Without another program the hold lasts until the stop is asked. With one it ends as soon
        // as the lock is taken, which lets the population run on into that lock.
        record.holdEnds = [owner, &locked] { return owner->IsAbortRequested() || locked.load(); };
        // The first pause between busy retries tells the population met the
        // lock; it lasts until the stop is asked.
        Database& database = browser->Model().GetDatabase();
        std::promise<void> metLock;
        std::atomic<bool> metLockTold{false};
        // The pause may be called from several retries, and the exchange lets the first alone set
        // the promise, since a second set_value throws. Each pause lasts until the stop is asked,
        // so the stop reliably arrives while the population is between two tries.
        database.SetRetrySleep([owner, &metLock, &metLockTold](std::chrono::milliseconds) {
            if (!metLockTold.exchange(true))
                metLock.set_value();
            EXPECT_TRUE(Corvane::Test::WaitUntil([owner] { return owner->IsAbortRequested(); }));
        });
        browser->Init(true);
        record.held.get_future().wait();
        std::unique_ptr<Corvane::Test::RawConnection> otherProgram;
        if (c.otherProgramLocks)
        {
            otherProgram = std::make_unique<Corvane::Test::RawConnection>(databasePath);
            otherProgram->Exec("BEGIN EXCLUSIVE");
            // Set after the lock is held. Set earlier, it could release the population to write
            // its rows before the other program was in the way.
            locked = true;
            ASSERT_EQ(metLock.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready)
                << "the rows' transaction met the other program's lock";
        }

        // The counter belongs to the whole process, so the difference is taken. It starts after
        // the population has met the lock, which leaves the stop and the destruction to be
        // measured.
        const std::uint64_t waits = Database::CountLockWaits();
        if (c.unload)
        {
            // The thread is joined here while the other program still holds its lock, so the
            // destruction that follows finds no population running.
            PopulationTasks::StopAll();
            EXPECT_EQ(PopulationTasks::CountThreads(), 0u) << "joined";
        }
        browser.reset();
        EXPECT_EQ(Database::CountLockWaits() - waits, 0u)
            << "the stop of the population and the destruction waited for no lock";
        // Released before the rows are counted, because CountPresets opens a connection of its
        // own, and before the next start has to write.
        otherProgram.reset();
        // The held step is the last one counted. At a hold of 700 the counter must still say 700,
        // so a population that looked for the stop one file later would show 701.
        EXPECT_EQ(record.steps, c.holdAt) << "not one file read nor row written after the stop";
        EXPECT_FALSE(record.tagFilesInitialised) << "the passes after the walk are skipped";
        EXPECT_LT(CountPresets(databasePath), fullCount);
        EXPECT_EQ(TempFolder::ReadFile(root + "/Shared/Tags/Red.json"), large.Home().TagBytes());

        // The next start fills the library the stopped one left part-way.
        // Under the other program's lock the stop could not mark it so: the
        // start's mark counts as abandoned once old enough.
        PresetBrowserModel::Clock later;
        // Moves the next start's clock one second past the age at which an unfinished update
        // counts as abandoned, so the test need not wait that long in real time.
        if (c.otherProgramLocks)
            later = [] {
                return static_cast<std::int64_t>(std::time(nullptr)) +
                       PresetBrowserController::kAbandonedUpdateSeconds + 1;
            };
        Corvane::Test::RecordingPresetManager next;
        StartBrowser(databasePath, &next, later);
        EXPECT_EQ(CountPresets(databasePath), fullCount);
    }
}

TEST(LibraryHostileHome, TheModulesUnloadStopsAndJoinsThePopulationOfAnAbandonedInstance)
{
    juce::MessageManager::getInstance();
    const LargeHome large;
    const TempFolder folder;
    const std::string root = large.CopyTo(folder);
    HeldPopulationHooks::Record record;
    record.holdAt = 300;
    Corvane::Test::RecordingPresetManager manager;
    auto browser = MakeHeldBrowser(root + "/db.db3", &manager, record);
    PresetBrowserController* owner = browser.get();
    record.holdEnds = [owner] { return owner->IsAbortRequested(); };
    browser->Init(true);
    record.held.get_future().wait();
    // Shows that the population is running before the stop, so the count of 0 afterwards means a
    // thread was joined and not that none was ever started.
    ASSERT_EQ(PopulationTasks::CountThreads(), 1u);

    // The host left the instance alive and unloads the module.
    PopulationTasks::StopAll();
    EXPECT_EQ(PopulationTasks::CountThreads(), 0u) << "joined";
    // The instance is still alive here and has to see its task as ended, although it did not end
    // the task itself.
    EXPECT_TRUE(browser->IsPopulationTaskFinished());
    EXPECT_EQ(record.steps, record.holdAt);
    EXPECT_FALSE(record.tagFilesInitialised);
    EXPECT_EQ(TempFolder::ReadFile(root + "/Shared/Tags/Red.json"), large.Home().TagBytes());
    browser.reset();
}

TEST(LibraryHostileHome, APopulationStopsAtTheFirstWriteAFullDiskRefuses)
{
    juce::MessageManager::getInstance();
    const LargeHome large;
    std::int64_t rebuildBytes = 0;
    {
        const TempFolder folder;
        const std::string root = large.CopyTo(folder);
        // Without a database the start rebuilds it from the files, so the bytes counted are those
        // of a whole rebuild. The same is done below for the limited run, which makes half of this
        // count a point inside it.
        RemoveDatabase(root + "/db.db3");
        const Corvane::Test::FullDiskVfs disk;
        Corvane::Test::RecordingPresetManager manager;
        StartBrowser(root + "/db.db3", &manager);
        rebuildBytes = Corvane::Test::FullDiskVfs::Written();
    }
    const TempFolder folder;
    const std::string root = large.CopyTo(folder);
    RemoveDatabase(root + "/db.db3");
    const Corvane::Test::CapturingLogSink sink;
    std::vector<LibraryNotice> notices;
    {
        // Full half-way through the preset rows.
        const Corvane::Test::FullDiskVfs disk(rebuildBytes / 2);
        Corvane::Test::RecordingPresetManager manager;
        auto browser = StartBrowser(root + "/db.db3", &manager);
        notices = browser->Model().TakeNotices();
    }
    EXPECT_TRUE(sink.Contains("The disk is full: the database population stops"));
    // The refused commit, the closing of its transaction and the status rows.
    long failed = 0;
    // Each matching line adds one, since the comparison converts to 0 or 1.
    for (const std::string& line : sink.Lines())
        failed += line.find("query failed") != std::string::npos;
    // A population that went on to try each of the 2,000 rows would log far more than this, so the
    // bound need not match the exact number of closing statements.
    EXPECT_LE(failed, 8) << "no row is tried once the disk refused a write";
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, LibraryNotice::Kind::kDiskFull);
    EXPECT_EQ(TempFolder::ReadFile(root + "/Shared/Tags/Red.json"), large.Home().TagBytes());
}

// Two ways a playlist file can be unusable are set side by side. Damaged content can be copied and
// then replaced; a file that cannot be read cannot be copied, so saving must fail and leave it
// alone.
TEST(LibraryHostileHome, APlaylistFileIsNeverReplacedUnlessACopyOfItWasKept)
{
    juce::MessageManager::getInstance();
    for (const bool readable : {false, true})
    {
        SCOPED_TRACE(readable ? "damaged" : "cannot be read");
        PreparedHome home;
        if (readable)
        {
            // The array and the object are left open, which no JSON parser can accept. The stream
            // is a temporary, so the text is on disk at the end of the statement.
            std::ofstream(home.PlaylistPath(), std::ios::trunc) << "{\"songs\": [";
        }
        // Read before the mode is set to 0, so the bytes are at hand whichever user the test runs
        // as.
        const std::string before = TempFolder::ReadFile(home.PlaylistPath());
        ChangeModes(home.Folder(), 0777, 0666);
        if (!readable)
            ::chmod(home.PlaylistPath().c_str(), 0);
        Corvane::Test::RecordingPresetManager manager;
        auto browser = StartBrowser(home.DatabasePath(), &manager);
        // The start has met the same file and may have told of it. Those notices are dropped, so
        // what is checked below comes from the edit.
        browser->Model().TakeNotices();
        bool saved = true;
        {
            const Corvane::Test::UnprivilegedScope unprivileged;
            PlaylistFile playlist("Playlist 1", kProduct, *browser);
            EXPECT_EQ(playlist.leftAsItIs, !readable);
            playlist.AddSong("Song 2", -1);
            saved = playlist.Save(true);
        }
        // Makes the playlist readable again before its bytes are compared.
        ChangeModes(home.Folder(), 0777, 0666);
        std::vector<std::string> copies;
        for (const auto& entry : fs::directory_iterator(fs::path(home.PlaylistPath()).parent_path()))
            if (entry.path().filename().string().rfind("Playlist 1.json.damaged-", 0) == 0)
                copies.push_back(entry.path().string());
        const std::vector<LibraryNotice> notices = browser->Model().TakeNotices();
        if (readable)
        {
            EXPECT_TRUE(saved) << "replaced once its copy was kept";
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(TempFolder::ReadFile(copies[0]), before);
            EXPECT_TRUE(notices.empty());
        }
        else
        {
            EXPECT_FALSE(saved);
            EXPECT_EQ(TempFolder::ReadFile(home.PlaylistPath()), before) << "left byte for byte";
            EXPECT_TRUE(copies.empty());
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].kind, LibraryNotice::Kind::kFileLeftAsItIs);
            EXPECT_EQ(notices[0].file, home.PlaylistPath());
            EXPECT_NE(notices[0].Text().find("cannot be read"), std::string::npos) << notices[0].Text();
        }
    }
}

// Three instances follow one another on the same database file. The notice has to survive the
// first, which nobody looks at, be handed out once by the second, and be gone for the third, so it
// is kept with the library and not in an instance.
TEST(LibraryHostileHome, ASetAsideNoticeWaitsInTheLibraryUntilAnEditorHasShownIt)
{
    juce::MessageManager::getInstance();
    PreparedHome home;
    OverwritePresetPages(home.DatabasePath());
    Corvane::Test::RecordingPresetManager manager;
    // The host's scan instance meets the damage and goes without an editor.
    StartBrowser(home.DatabasePath(), &manager);
    const std::vector<std::string> aside = home.Aside("db.db3.damaged-");
    ASSERT_EQ(aside.size(), 1u);

    // The editor's instance shows it, once.
    auto editors = StartBrowser(home.DatabasePath(), &manager);
    ASSERT_TRUE(editors->HasLibraryNotice());
    const std::string shown = editors->TakeLibraryNoticeText();
    EXPECT_NE(shown.find("damaged"), std::string::npos) << shown;
    EXPECT_NE(shown.find(aside[0]), std::string::npos) << shown;
    // Taking the text uses the notice up, also within the same instance.
    EXPECT_EQ(editors->TakeLibraryNoticeText(), "");
    editors.reset();

    auto later = StartBrowser(home.DatabasePath(), &manager);
    EXPECT_FALSE(later->HasLibraryNotice()) << "shown once";
}

namespace
{
/** Every file below the folder by its relative path, with its bytes, and
    every link with its target: what a rename may have written there. */
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    std::map<std::string, std::string> contents;
    // Links are not entered by the iterator, so a link appears once, with its target, and the
    // files behind it are not mixed in.
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
    {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        // Asked first, because is_regular_file looks through a link and would record the target's
        // bytes in place of the link.
        if (it->is_symlink())
            contents[relative] = "-> " + fs::read_symlink(it->path()).generic_string();
        else if (it->is_regular_file())
            contents[relative] = TempFolder::ReadFile(it->path().string());
        else
            contents[relative] = "folder";
    }
    return contents;
}

/** The contents with every folder named "from" named "to". */
std::map<std::string, std::string> WithFolderRenamed(const std::map<std::string, std::string>& contents,
                                                     const std::string& from, const std::string& to)
{
    std::map<std::string, std::string> renamed;
    for (const auto& [path, bytes] : contents)
    {
        // The added slashes let a name match as a whole part of the path, also at either end.
        // "disk/User/Bank/U1" becomes "/disk/User/Bank/U1/", where "/Bank/" is found, while a
        // folder called Bank2 is not. The search goes on from the slash after the new name, so two
        // neighbouring parts are both replaced.
        std::string changed = "/" + path + "/";
        for (std::size_t at = changed.find("/" + from + "/"); at != std::string::npos;
             at = changed.find("/" + from + "/", at + to.size() + 1))
            changed.replace(at + 1, from.size(), to);
        // Takes the two added slashes off again: one at the front, and one at the end through the
        // length less 2.
        renamed[changed.substr(1, changed.size() - 2)] = bytes;
    }
    return renamed;
}

/** What the browser lists (names, sorted) and whether every listed path and
    every stored row lies below the root. */
struct Listing
{
    std::vector<std::string> names;
    bool listedInside = true;
    long long storedOutside = 0;
    long long rows = 0;
    std::vector<std::string> tagged;
};

Listing ListingOf(PresetBrowserController& browser, const std::string& root)
{
    Listing listing;
    browser.RefreshPresetList(true, false);
    for (const PresetListEntry& entry : browser.Model().results)
    {
        listing.names.push_back(entry.id.name);
        listing.listedInside = listing.listedInside && entry.filePath.rfind(root + "/", 0) == 0;
    }
    std::sort(listing.names.begin(), listing.names.end());
    Database& database = browser.Model().GetDatabase();
    // The prefix is compared with substr, since LIKE would read an underscore or percent sign in
    // the root as a wildcard. The root is bound twice, once for its length and once for the
    // comparison. A count gives one row, so at(0) has a value to read.
    listing.storedOutside = std::stoll(Corvane::Test::ColumnOf(
        database, "SELECT count(*) FROM Preset_Id WHERE substr(file_path, 1, length(?)) != ?", {root + "/", root + "/"})
                                          .at(0));
    listing.rows = std::stoll(Corvane::Test::ColumnOf(database, "SELECT count(*) FROM Preset_Id").at(0));
    listing.tagged = Corvane::Test::ColumnOf(database,
                                             "SELECT pi.name FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = "
                                             "pt.preset_key JOIN Tags_V2 t ON t.key_id = pt.tag_key WHERE t.name = 'Red'");
    return listing;
}
} // namespace

// Crosses three places for the link with five histories of the database. In each the presets must
// be listed once and named through the link, never by the target's path. Except in the read-only
// history, it then edits a preset, renames the bank and starts again, to see that neither rows nor
// links are lost.
TEST(LibraryHostileHome, AFolderKeptBehindALinkIsListedOnceWithItsTagsAndPlaylistEntries)
{
    juce::MessageManager::getInstance();
    const std::vector<std::string> everyPreset{"F1", "F2", "F3", "U1", "U2"};
    struct Case
    {
        const char* label;
        const char* linked; // below the root
    };
    enum class Moment
    {
        kMovedBeforeTheFirstStart,
        kMovedWithTheDatabaseKept,
        kKeptWithRowsKeyedAtTheTarget, // as an earlier version left it: a second row of each, the tag on it
        kReadOnlyWithRowsKeyedAtTheTarget, // the same, where nothing can be rekeyed
        kRebuiltAfterTheMove,
    };
    const std::vector<std::pair<Moment, const char*>> moments{
        {Moment::kMovedBeforeTheFirstStart, "moved before the first start"},
        {Moment::kMovedWithTheDatabaseKept, "moved with the database kept"},
        {Moment::kKeptWithRowsKeyedAtTheTarget, "kept, with rows keyed at the target"},
        {Moment::kReadOnlyWithRowsKeyedAtTheTarget, "read-only, with rows keyed at the target"},
        {Moment::kRebuiltAfterTheMove, "rebuilt after the move"}};
    for (const Case& c : {Case{"the user folder", "Trellion 3/User"}, Case{"one bank", "Trellion 3/User/Bank"},
                          Case{"the instrument folder", "Trellion 3"}})
    {
        for (const auto& [moment, when] : moments)
        {
            SCOPED_TRACE(std::string(c.label) + ", " + when);
            const TempFolder elsewhere;
            // The target takes the linked folder's own last name, so the bank ends up at disk/Bank
            // and the instrument folder at disk/Trellion 3.
            const fs::path outside = fs::path(elsewhere.Path()) / "disk" / fs::path(c.linked).filename();
            // The folder is moved first, which frees its path for the link. A rename works only
            // within one file system, so both temporary folders have to be on the same one.
            const auto moveBehindALink = [&](const std::string& root) {
                fs::create_directories(outside.parent_path());
                fs::rename(fs::path(root) / c.linked, outside);
                fs::create_directory_symlink(outside, fs::path(root) / c.linked);
            };
            // The home is built in place in one of two ways: with the move as its arrange step, so
            // the first start already sees the link, or without it, so the database is filled at
            // the old place and the move comes afterwards.
            std::optional<PreparedHome> prepared;
            if (moment == Moment::kMovedBeforeTheFirstStart)
                prepared.emplace(moveBehindALink);
            else
                prepared.emplace();
            PreparedHome& home = *prepared;
            const std::string root = home.Root();
            const std::string keyOfU1 = "SELECT key_id FROM Preset_Id WHERE name = 'U1'";
            // The key and row count from before any second rows are added. They are what the
            // library must return to after the start.
            const long long u1Before = Corvane::Test::RawConnection(home.DatabasePath()).Int(keyOfU1);
            const long long rowsBefore =
                Corvane::Test::RawConnection(home.DatabasePath()).Int("SELECT count(*) FROM Preset_Id");
            if (moment != Moment::kMovedBeforeTheFirstStart)
                moveBehindALink(root);
            const bool readOnly = moment == Moment::kReadOnlyWithRowsKeyedAtTheTarget;
            if (moment == Moment::kKeptWithRowsKeyedAtTheTarget || readOnly)
            {
                Corvane::Test::RawConnection connection(home.DatabasePath());
                std::string columns;
                for (const std::string& column : connection.Column("SELECT name FROM pragma_table_info('Preset_Id')"))
                    if (column != "key_id" && column != "file_path")
                        columns += column + ", ";
                // Ends in a slash, so the rows picked are those inside the linked folder. For
                // "Trellion 3/User" the rest kept from U1's path is "Bank/U1", which is put behind
                // the target's path; the factory rows stay single in that case.
                const std::string below = root + "/" + c.linked + "/";
                connection.Exec("INSERT INTO Preset_Id (" + columns + "file_path) SELECT " + columns + "'" +
                                outside.generic_string() + "/' || substr(file_path, " +
                                std::to_string(below.size() + 1) + ") FROM Preset_Id WHERE substr(file_path, 1, " +
                                std::to_string(below.size()) + ") = '" + below + "'");
                ASSERT_GT(connection.Int("SELECT count(*) FROM Preset_Id"), rowsBefore);
                // The second row of U1 was inserted later and is taken by its higher key. With the
                // tag moved onto it, simply dropping the second rows would lose the tag, so the
                // start has to carry it over to the row that stays.
                connection.Exec("UPDATE Preset_Tags_V2 SET preset_key = (SELECT max(key_id) FROM Preset_Id WHERE "
                                "name = 'U1') WHERE preset_key = " +
                                std::to_string(u1Before));
            }
            if (moment == Moment::kRebuiltAfterTheMove)
                RemoveDatabase(home.DatabasePath());
            if (readOnly)
            {
                ChangeModes(home.Folder(), 0755, 0644);
                ChangeModes(root, 0555, 0444);
                // The walk over the home does not enter the link, so the files behind it need a
                // call of their own to be readable for the other user.
                ChangeModes(elsewhere.Path(), 0755, 0644);
                Listing listing;
                {
                    const Corvane::Test::UnprivilegedScope unprivileged;
                    Corvane::Test::RecordingPresetManager manager;
                    auto browser = StartBrowser(home.DatabasePath(), &manager);
                    EXPECT_TRUE(browser->IsLibraryReadOnly());
                    listing = ListingOf(*browser, root);
                }
                ChangeModes(home.Folder(), 0777, 0666);
                ChangeModes(elsewhere.Path(), 0777, 0666);
                EXPECT_EQ(listing.names, everyPreset) << "each listed once";
                EXPECT_TRUE(listing.listedInside);
                // The rest of the body edits the library and counts on second rows being merged,
                // neither of which is possible here.
                continue;
            }
            // Counted at the target before the start, so that a merge of rows which also removed
            // files would be noticed.
            std::size_t files = 0;
            for (const auto& entry : fs::recursive_directory_iterator(outside))
                files += entry.is_regular_file() ? 1 : 0;

            const Outcome outcome = Start(home);
            EXPECT_EQ(outcome.listed, everyPreset.size());
            EXPECT_EQ(outcome.tagged, std::vector<std::string>{"U1"});
            EXPECT_EQ(outcome.entries, std::vector<std::string>{"U2"});
            EXPECT_TRUE(outcome.notices.empty());
            EXPECT_EQ(TempFolder::ReadFile(home.TagPath()), home.TagBytes());
            EXPECT_EQ(TempFolder::ReadFile(home.PlaylistPath()), home.PlaylistBytes());
            std::size_t still = 0;
            for (const auto& entry : fs::recursive_directory_iterator(outside))
                still += entry.is_regular_file() ? 1 : 0;
            EXPECT_EQ(still, files) << "nothing deleted";

            Corvane::Test::RecordingPresetManager manager;
            auto browser = StartBrowser(home.DatabasePath(), &manager);
            const Listing started = ListingOf(*browser, root);
            EXPECT_EQ(started.names, everyPreset) << "each listed once";
            EXPECT_TRUE(started.listedInside) << "named through the link";
            EXPECT_EQ(started.storedOutside, 0);
            EXPECT_EQ(started.rows, rowsBefore) << "one row per file";
            // A rebuilt database hands out new keys, so the old key of U1 means something just in
            // the other histories.
            if (moment != Moment::kRebuiltAfterTheMove)
            {
                EXPECT_EQ(Corvane::Test::ColumnOf(browser->Model().GetDatabase(), keyOfU1),
                          std::vector<std::string>{std::to_string(u1Before)})
                    << "the row from before the move stays";
            }

            // An edit writes the file through the link and keeps its row.
            const std::string u2 = Corvane::Test::ColumnOf(browser->Model().GetDatabase(),
                                                           "SELECT key_id FROM Preset_Id WHERE name = 'U2' AND "
                                                           "hide_in_browser = 0")
                                       .at(0);
            PresetInfo edit(u2, browser->Model());
            edit.comment = "kept on another disk";
            // The name is unchanged, so this writes the comment into the file where it stands. The
            // row must keep its key and its path through the link.
            ASSERT_TRUE(browser->MovePresetFiles(edit, u2, false));
            EXPECT_EQ(ListingOf(*browser, root).rows, rowsBefore);
            EXPECT_EQ(Corvane::Test::ColumnOf(browser->Model().GetDatabase(),
                                              "SELECT file_path || ' ' || comment FROM Preset_Id WHERE key_id = ?",
                                              {std::stoll(u2)}),
                      std::vector<std::string>{root + "/Trellion 3/User/Bank/U2 kept on another disk"});

            // The bank renamed: a linked bank's link takes the new name, its
            // target keeps its own; a bank inside a linked folder is renamed
            // there. Nothing else outside the root changes.
            const std::map<std::string, std::string> before = Contents(elsewhere.Path());
            ASSERT_TRUE(browser->RenameBank("Bank", "Renamed"));
            const Listing renamed = ListingOf(*browser, root);
            EXPECT_EQ(renamed.names, everyPreset);
            EXPECT_TRUE(renamed.listedInside);
            EXPECT_EQ(renamed.tagged, std::vector<std::string>{"U1"});
            EXPECT_EQ(Corvane::Test::ColumnOf(browser->Model().GetDatabase(),
                                              "SELECT file_path FROM Preset_Id WHERE name = 'U1'"),
                      std::vector<std::string>{root + "/Trellion 3/User/Renamed/U1"});
            // True for the one-bank case alone. There the rename touches the link inside the root
            // and the target's contents stay as they were; in the other two the bank is a real
            // folder behind the link and changes its name there.
            const bool bankIsTheLink = fs::path(c.linked).filename() == "Bank";
            EXPECT_EQ(Contents(elsewhere.Path()), bankIsTheLink ? before : WithFolderRenamed(before, "Bank", "Renamed"));
            if (bankIsTheLink)
            {
                EXPECT_EQ(fs::read_symlink(root + "/Trellion 3/User/Renamed"), outside);
            }
            browser.reset();

            // Starts from what the rename left on disk and in the database. A path stored by its
            // target, or a tag file still naming the old bank, would show up here as a second row
            // or a lost tag.
            auto restarted = StartBrowser(home.DatabasePath(), &manager);
            const Listing again = ListingOf(*restarted, root);
            EXPECT_EQ(again.names, everyPreset) << "still listed once after the next start";
            EXPECT_EQ(again.storedOutside, 0);
            EXPECT_EQ(again.rows, rowsBefore);
            EXPECT_EQ(again.tagged, std::vector<std::string>{"U1"}) << "the tag's file followed the rename";
        }
    }
}

// The same expectations are applied twice to a renamed bank. The restart shows that the database
// took the rename; the rebuild shows that the files did, since by then the old rows are gone.
TEST(LibraryHostileHome, ARenamedBankKeepsItsPresetsTagsLikesAndPlaylistEntriesThroughARestartAndARebuild)
{
    juce::MessageManager::getInstance();
    const std::vector<std::string> everyPreset{"F1", "F2", "F3", "U1", "U2"};
    for (const bool linked : {false, true})
    {
        SCOPED_TRACE(linked ? "a bank kept behind a link" : "a plain bank");
        PreparedHome home;
        const std::string root = home.Root();
        const TempFolder elsewhere;
        if (linked)
        {
            const fs::path outside = fs::path(elsewhere.Path()) / "disk" / "Bank";
            fs::create_directories(outside.parent_path());
            fs::rename(root + "/Trellion 3/User/Bank", outside);
            fs::create_directory_symlink(outside, root + "/Trellion 3/User/Bank");
        }
        Corvane::Test::RecordingPresetManager manager;
        {
            auto browser = StartBrowser(home.DatabasePath(), &manager);
            const std::string u1 =
                Corvane::Test::ColumnOf(browser->Model().GetDatabase(), "SELECT key_id FROM Preset_Id WHERE name = 'U1'")
                    .at(0);
            // The like is set before the rename, so it has to travel with the preset: by its row
            // through the restart and by its file through the rebuild.
            ASSERT_TRUE(browser->SetFavorite(u1, true, false, -1, true));
            ASSERT_TRUE(browser->RenameBank("Bank", "Renamed"));
        }
        // Starts the library twice, once through Start for the counts and once for the names and
        // U1's row, so it also shows that a further start changes nothing.
        const auto expectTheSameLibrary = [&](const char* when) {
            SCOPED_TRACE(when);
            const Outcome outcome = Start(home);
            EXPECT_EQ(outcome.listed, everyPreset.size());
            EXPECT_EQ(outcome.tagged, std::vector<std::string>{"U1"});
            EXPECT_EQ(outcome.entries, std::vector<std::string>{"U2"});
            auto browser = StartBrowser(home.DatabasePath(), &manager);
            EXPECT_EQ(ListingOf(*browser, root).names, everyPreset);
            // Path, bank name and like are joined into one string, so the three have to agree on a
            // single row; a second row for U1 would add an element to the result.
            EXPECT_EQ(Corvane::Test::ColumnOf(browser->Model().GetDatabase(),
                                              "SELECT pi.file_path || ' ' || p.name || ' ' || pi.favorite FROM "
                                              "Preset_Id pi JOIN Packs p ON p.key_id = pi.pack WHERE pi.name = 'U1'"),
                      std::vector<std::string>{root + "/Trellion 3/User/Renamed/U1 Renamed 1"});
            // The tag file stores the path from the data root on, so this looks for the new bank
            // name in that form.
            EXPECT_NE(TempFolder::ReadFile(home.TagPath()).find("\"path\":\"/Trellion 3/User/Renamed/U1\""),
                      std::string::npos)
                << TempFolder::ReadFile(home.TagPath());
        };
        expectTheSameLibrary("after a restart");
        // From here the tag, the playlist entry, the bank and the like can come from nowhere but
        // the files.
        RemoveDatabase(home.DatabasePath());
        expectTheSameLibrary("after a rebuild from the files");
    }
}
