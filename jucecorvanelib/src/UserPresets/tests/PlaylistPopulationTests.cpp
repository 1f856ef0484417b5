// The preset database population's playlist work in the product's browser:
// legacy projects become playlists once, and rows of vanished playlists go.
#include "jucecorvanelib/src/Json/TagFile.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfo.h"
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistPopulationHooks.h"

#include "PlaylistControllerFixture.h"
#include "RawZipWriter.h"

#include "basictools/resources/Resources.h"
#include "basictools/singleton/CSingleton.h"

#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

namespace
{
namespace fs = std::filesystem;

// Each test builds a real browser over a temporary folder and lets its start-up fill the database,
// then looks at the files and rows that result.
class PlaylistPopulationTest : public Corvane::Test::PlaylistControllerFixture
{
protected:
    // Resources is a singleton that a test points at its own temporary folder. Destroying it here
    // keeps that folder from reaching the next test, and happens after the test body's browser is
    // gone.
    ~PlaylistPopulationTest() override { CSingleton<Resources>::DestroyInstance(); }
};

// Lays out a legacy project archive and a database row without files behind it, starts the browser
// once, and checks that the project became a playlist and the row disappeared.
TEST_F(PlaylistPopulationTest, ThePopulationImportsLegacyProjectsAndDropsOrphanRows)
{
    const Corvane::Test::TempFolder scratch;
    const std::string resources = scratch / "resources";
    // Must come before the browser starts, because the import looks for the projects folder below
    // this path.
    Resources::GetInstance().SetResourcesFolder(resources);
    PresetData record;
    record.id.name = "Pad";
    record.id.instrumentType = 2;
    record.id.instrumentVersion = "3";
    record.id.version = "3.0.0";
    ASSERT_TRUE(PresetData::WritePresetFile(scratch / "Pad.pref", record));
    Corvane::Test::RawZipWriter writer;
    // The preset path in the XML is relative to its playlist's folder inside the archive, so
    // Pad.pref under Verse matches the second entry added.
    writer.Add("Show.zplst/Playlist/plugin.concert.xml",
               R"(<rootnode><playlist name="Verse"><preset path="Pad.pref"/></playlist></rootnode>)");
    writer.Add("Show.zplst/Playlist/Verse/Pad.pref", Corvane::Test::TempFolder::ReadFile(scratch / "Pad.pref"));
    fs::create_directories(resources + "/projects");
    writer.WriteTo(resources + "/projects/Show.zplst");
    scratch.WriteFile("resources/projects/project_info.xml", "<rootnode/>");

    const std::string databasePath = scratch / "presets/db.db3";
    // SQLite creates a missing database file but not a missing folder.
    fs::create_directories(scratch / "presets");
    {
        // This model only lives for the block: it sets up the tables, takes the orphan row and is
        // closed before the browser opens the same file.
        PresetBrowserModel model(databasePath, {"Trellion 3"});
        model.GetDatabase().execute("INSERT INTO Playlists_V2 (name, idx, instrument_key, last_change) VALUES "
                                    "('Gone', 0, 2, 0)");
    }
    PresetBrowserServices services;
    services.population = std::make_unique<PlaylistPopulationHooks>();
    // A factory is needed because the controller takes the model and the preset manager from the
    // browser that owns it, and that browser does not exist yet.
    services.makePlaylistController = [](PresetBrowserController& owner) {
        return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
    };
    PresetBrowserController browser(databasePath, &mManager, {"Trellion 3"}, std::move(services));
    browser.Init(false);

    EXPECT_TRUE(fs::exists(scratch / "presets/Trellion 3/Playlists/Show/Show.json"));
    EXPECT_TRUE(fs::exists(resources + "/ProjectsBackup.zip"));
    // With the projects zipped into the backup and their folder removed, a later start finds
    // nothing to import twice.
    EXPECT_FALSE(fs::exists(resources + "/projects"));
    auto* playlists = dynamic_cast<PlaylistController*>(browser.GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    // Reads the list from the database again, so the answer reflects what the population left
    // there.
    playlists->ReadPlaylists();
    EXPECT_FALSE(playlists->PlaylistExists("Gone"));
}

/** The product's browser over a data root: its population hooks and tag list. */
std::unique_ptr<PresetBrowserController> ProductBrowser(const std::string& databasePath, IPresetManager* manager)
{
    PresetBrowserServices services;
    services.population = std::make_unique<PlaylistPopulationHooks>();
    auto tags = std::make_unique<TagsListModel>();
    // Ownership moves into the services and then the browser, but the object itself stays where it
    // is, so this reference remains usable after the moves.
    TagsListModel& tagList = *tags;
    services.tagList = std::move(tags);
    auto browser = std::make_unique<PresetBrowserController>(databasePath, manager, std::vector<std::string>{"Trellion 3"},
                                                             std::move(services));
    // Binding needs the finished browser, so it can't happen while the services are being filled.
    // It precedes Init() so that the tag list is connected when the population runs.
    tagList.Bind(*browser);
    browser->Init(false);
    return browser;
}

// Tags a preset, moves it to another pack, deletes the database and starts again. The tag can only
// survive if its file was written and then updated by the move.
TEST_F(PlaylistPopulationTest, TagsLiveInTheirFilesAcrossInstancesAndFollowAMovedPreset)
{
    const Corvane::Test::TempFolder scratch;
    const std::string root = scratch / "presets";
    const std::string databasePath = root + "/db.db3";
    PresetData record;
    record.id.name = "Lead";
    record.id.pack = "Bank";
    record.id.soundDesigner = "Designer";
    record.id.SetType("Pad");
    record.id.SetSubtype("Warm");
    record.id.instrumentType = 2;
    record.id.instrumentVersion = "3";
    record.id.version = "3.0.0";
    // Folders mirror the record: instrument, User, pack Bank, then the preset's name as the file
    // name.
    const std::string lead = root + "/Trellion 3/User/Bank/Lead";
    fs::create_directories(fs::path(lead).parent_path());
    ASSERT_TRUE(PresetData::WritePresetFile(lead, record));
    const std::string redFile = root + "/Shared/Tags/Red.json";
    // Lists the file paths of the presets that carry a tag, read from the database and not from
    // the tag file, so both sides can be checked separately.
    const auto taggedAs = [](PresetBrowserController& browser, const std::string& tag) {
        std::vector<std::string> paths;
        browser.Model().GetDatabase().execute(
            "SELECT pi.file_path FROM Preset_Tags_V2 pt JOIN Preset_Id pi ON pi.key_id = pt.preset_key JOIN Tags_V2 t "
            "ON t.key_id = pt.tag_key WHERE t.name = ?",
            {tag},
            [](void* data, int, char** texts, char**) {
                static_cast<std::vector<std::string>*>(data)->push_back(texts[0] != nullptr ? texts[0] : "");
                // Zero tells SQLite to go on to the next row; another value would abort the query.
                return 0;
            },
            &paths);
        return paths;
    };

    // Declared outside the block because the second browser is compared with it after the first
    // one is gone.
    std::string moved;
    {
        auto browser = ProductBrowser(databasePath, &mManager);
        ASSERT_TRUE(fs::exists(redFile)) << "the population writes the tag files";
        // Tagged the way the tag views do it.
        TagFile red("Red", *browser);
        red.AddPreset(lead);
        // Database and file are written separately: this call lets the query find the tag, and the
        // next one puts it into the JSON that outlives the database.
        ASSERT_TRUE(red.UpdateDatabase());
        ASSERT_TRUE(SerializeJsonFile(red.path, red.data));
        EXPECT_EQ(taggedAs(*browser, "Red"), std::vector<std::string>{lead});

        std::string key;
        browser->Model().GetDatabase().execute(
            "SELECT key_id FROM Preset_Id WHERE file_path = ?", {lead},
            [](void* data, int, char** texts, char**) {
                *static_cast<std::string*>(data) = texts[0] != nullptr ? texts[0] : "";
                return 0;
            },
            &key);
        // If no row matches, the callback does not run and the key stays empty.
        ASSERT_FALSE(key.empty());
        PresetInfo edit(key, browser->Model());
        edit.packName = "Other";
        // The old key belongs to Bank and would contradict the new pack name.
        edit.packKey.clear();
        ASSERT_TRUE(browser->MovePresetFiles(edit, key, false));
        moved = root + "/Trellion 3/User/Other/Lead";
        ASSERT_TRUE(fs::exists(moved));
        // Only the tail of the path is searched for, so the check does not depend on how the root
        // is written in the file. The old path has to be gone as well, or the tag would list the
        // preset twice.
        EXPECT_NE(Corvane::Test::TempFolder::ReadFile(redFile).find("/Trellion 3/User/Other/Lead"), std::string::npos);
        EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(redFile).find("/Trellion 3/User/Bank/Lead"), std::string::npos);
    }
    // A new instance over a database rebuilt from the files.
    fs::remove(databasePath);
    // With the old database removed, the tag files are the only source left, and the query must
    // return the moved path.
    auto second = ProductBrowser(databasePath, &mManager);
    EXPECT_EQ(taggedAs(*second, "Red"), std::vector<std::string>{moved});
}

} // namespace
