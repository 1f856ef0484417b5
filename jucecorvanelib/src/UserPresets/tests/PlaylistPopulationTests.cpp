// The preset database population's playlist work in the product's browser:
// legacy projects become playlists once, and rows of vanished playlists go.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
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

class PlaylistPopulationTest : public Corvane::Test::PlaylistControllerFixture
{
protected:
    ~PlaylistPopulationTest() override { CSingleton<Resources>::DestroyInstance(); }
};

TEST_F(PlaylistPopulationTest, ThePopulationImportsLegacyProjectsAndDropsOrphanRows)
{
    const Corvane::Test::TempFolder scratch;
    const std::string resources = scratch / "resources";
    Resources::GetInstance().SetResourcesFolder(resources);
    PresetData record;
    record.id.name = "Pad";
    record.id.instrumentType = 2;
    record.id.instrumentVersion = "3";
    record.id.version = "3.0.0";
    ASSERT_TRUE(PresetData::WritePresetFile(scratch / "Pad.pref", record));
    Corvane::Test::RawZipWriter writer;
    writer.Add("Show.zplst/Playlist/plugin.concert.xml",
               R"(<rootnode><playlist name="Verse"><preset path="Pad.pref"/></playlist></rootnode>)");
    writer.Add("Show.zplst/Playlist/Verse/Pad.pref", Corvane::Test::TempFolder::ReadFile(scratch / "Pad.pref"));
    fs::create_directories(resources + "/projects");
    writer.WriteTo(resources + "/projects/Show.zplst");
    scratch.WriteFile("resources/projects/project_info.xml", "<rootnode/>");

    const std::string databasePath = scratch / "presets/db.db3";
    fs::create_directories(scratch / "presets");
    {
        PresetBrowserModel model(databasePath, {"Trellion 3"});
        model.GetDatabase().execute("INSERT INTO Playlists_V2 (name, idx, instrument_key, last_change) VALUES "
                                    "('Gone', 0, 2, 0)");
    }
    PresetBrowserServices services;
    services.population = std::make_unique<PlaylistPopulationHooks>();
    services.makePlaylistController = [](PresetBrowserController& owner) {
        return std::make_unique<PlaylistController>(owner.Model(), owner.GetPresetManager(), owner, true);
    };
    PresetBrowserController browser(databasePath, &mManager, {"Trellion 3"}, std::move(services));
    browser.Init(false);

    EXPECT_TRUE(fs::exists(scratch / "presets/Trellion 3/Playlists/Show/Show.json"));
    EXPECT_TRUE(fs::exists(resources + "/ProjectsBackup.zip"));
    EXPECT_FALSE(fs::exists(resources + "/projects"));
    auto* playlists = dynamic_cast<PlaylistController*>(browser.GetPlaylistController());
    ASSERT_NE(playlists, nullptr);
    playlists->ReadPlaylists();
    EXPECT_FALSE(playlists->PlaylistExists("Gone"));
}

} // namespace
