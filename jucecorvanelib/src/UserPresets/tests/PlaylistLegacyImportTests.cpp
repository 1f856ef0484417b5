// Legacy playlist projects: parsing concert files, planning and copying
// their presets, the import of a project inside a playlist archive, and the
// automatic import of the resources folder's projects with its backup.
#include "PlaylistControllerFixture.h"

#include "RawZipWriter.h"

#include "jucecorvanelib/src/UserPresets/PlaylistLegacyImporter.h"
#include "ziptool/src/ZipTool.h"

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using UserPresets::LegacyPlaylist;
using UserPresets::LegacyProjectMap;
using UserPresets::PlaylistLegacyImporter;

namespace
{
namespace fs = std::filesystem;

/** A preset file of the product as the legacy player kept it. */
std::string LegacyPresetBytes(const Corvane::Test::TempFolder& scratch, const std::string& name)
{
    PresetData record;
    record.id.name = name;
    // With this type and version the tests expect the imported playlists below "Trellion 3".
    record.id.instrumentType = 2;
    record.id.instrumentVersion = "3";
    record.id.version = "3.0.0";
    record.floatValues["CUTOFF"] = 0.5f;
    // The prefix keeps the scratch file apart from a file of the same plain name. The name must
    // hold no folder, since it goes straight into the file name.
    const std::string path = scratch / ("made-" + name);
    EXPECT_TRUE(PresetData::WritePresetFile(path, record));
    return Corvane::Test::TempFolder::ReadFile(path);
}

// One document with the awkward cases: a preset listed twice, a playlist without presets, two
// playlists of the same name, a preset path that climbs out of the project and a playlist name
// that is itself a path. What remains is Verse with three presets, two from its first block and
// Lead from its second.
constexpr const char* kConcert = R"(<?xml version="1.0"?>
<rootnode>
  <playlist name="Verse" notes="n">
    <preset path="Pad.pref"/>
    <preset path="Pad.pref" name="Again"/>
  </playlist>
  <playlist name="Empty"/>
  <playlist name="Verse">
    <preset path="Keys/Lead.pref"/>
    <preset path="../../secret.pref"/>
  </playlist>
  <playlist name="../x">
    <preset path="Pad.pref"/>
  </playlist>
</rootnode>)";

// Builds a legacy project as a list of archive entries, packs it into a zip file and lists what an
// import left on disk.
class LegacyImportTest : public Corvane::Test::PlaylistControllerFixture
{
protected:
    /** The entries of a project folder "<prefix>Playlist/…" as an archive holds them. */
    std::vector<std::pair<std::string, std::string>> ProjectEntries(const std::string& prefix,
                                                                    const std::string& concert = kConcert)
    {
        // The prefix is joined as it stands, so it has to end with a slash. From "Playlist/Verse",
        // the path "../../secret.pref" leads to "<prefix>secret.pref", and that file really exists
        // with valid content: if the preset is left out, it is because of its path and not because
        // the file is missing.
        const std::string pad = LegacyPresetBytes(mFolder, "Pad.pref");
        const std::string lead = LegacyPresetBytes(mFolder, "Lead.pref");
        return {{prefix + "Playlist/plugin.concert.xml", concert},
                {prefix + "Playlist/Verse/Pad.pref", pad},
                {prefix + "Playlist/Verse/Keys/Lead.pref", lead},
                {prefix + "Playlist/x/Pad.pref", pad},
                {prefix + "secret.pref", pad}};
    }
    static void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        // The writer is also given names such as "../evil", which a test below uses for an archive
        // that must not be unpacked outside its folder.
        Corvane::Test::RawZipWriter writer;
        for (const auto& [name, data] : entries)
            writer.Add(name, data);
        writer.WriteTo(path);
    }
    /** Every file below the folder, relative, sorted. */
    static std::vector<std::string> FilesBelow(const std::string& folder)
    {
        std::vector<std::string> files;
        // A missing folder counts as empty, because the directory iterator would throw on it.
        if (!fs::exists(folder))
            return files;
        for (const auto& item : fs::recursive_directory_iterator(folder))
            if (item.is_regular_file())
                files.push_back(fs::relative(item.path(), folder).generic_string());
        // Directory iteration has no defined order, so the list is sorted to be comparable.
        std::sort(files.begin(), files.end());
        return files;
    }
};

TEST_F(LegacyImportTest, ParsingNamesPresetsAndRefusesAPlaylistWithoutName)
{
    const std::string file = mFolder.WriteFile("a.xml", R"(<rootnode><playlist name="P">
        <preset path="Keys/Warm Pad"/><preset path="Keys\Warm Pad"/><preset path="x" name="Given"/>
        </playlist></rootnode>)");
    std::vector<LegacyPlaylist> playlists;
    ASSERT_TRUE(PlaylistLegacyImporter::ParseFromFile(playlists, file));
    ASSERT_EQ(playlists.size(), 1u);
    ASSERT_EQ(playlists[0].presets.size(), 3u);
    // Without a name attribute, the name is what follows the last slash of the path: "Keys/Warm
    // Pad" gives "Warm Pad". A backslash does not separate, so the second name stays whole, and a
    // given name wins over the path.
    EXPECT_EQ(playlists[0].presets[0].name, "Warm Pad");
    EXPECT_EQ(playlists[0].presets[1].name, "Keys\\Warm Pad");
    EXPECT_EQ(playlists[0].presets[2].name, "Given");
    // Indices count from 0 in file order within the playlist.
    EXPECT_EQ(playlists[0].presets[2].idx, 2);
    EXPECT_NE(playlists[0].presets[0].uuid, playlists[0].presets[1].uuid);
    EXPECT_TRUE(IsPlaylistUuid(playlists[0].presets[0].uuid));

    const std::string nameless = mFolder.WriteFile("b.xml", R"(<rootnode><playlist/></rootnode>)");
    // The name is mandatory: one playlist without it fails the whole file, and the log tells which
    // file and which attribute.
    EXPECT_FALSE(PlaylistLegacyImporter::ParseFromFile(playlists, nameless));
    EXPECT_EQ(Logged("[ImportLegacyORK::ParseFromFile][XML] Error on parse playlist file " + nameless +
                     " : Attribute (name) required not defined"),
              1);
    EXPECT_FALSE(PlaylistLegacyImporter::ParseFromFile(playlists, mFolder / "missing.xml"));
}

TEST_F(LegacyImportTest, UniqueNamesCountOnOverEveryInstrument)
{
    std::string name = "Live";
    // The name is passed in and changed in place. It stays as it is while no instrument has a
    // playlist folder of that name.
    PlaylistLegacyImporter::MakeUniqueProjectName(name, Root());
    EXPECT_EQ(name, "Live");
    fs::create_directories(Root() + "/Trellion 3/Playlists/Live");
    PlaylistLegacyImporter::MakeUniqueProjectName(name, Root());
    EXPECT_EQ(name, "Live (1)");
    fs::create_directories(Root() + "/Trellion 3/Playlists/Live (1)");
    // Starts from the plain name again, as the last call changed it. "Live" and "Live (1)" are
    // both taken now, so the count goes on to 2.
    name = "Live";
    PlaylistLegacyImporter::MakeUniqueProjectName(name, Root());
    EXPECT_EQ(name, "Live (2)");
    // Type 0 has no instrument folder: "<root>/Playlists" itself.
    fs::create_directories(Root() + "/Playlists/Solo");
    name = "Solo";
    PlaylistLegacyImporter::MakeUniqueProjectName(name, Root());
    EXPECT_EQ(name, "Solo (1)");
}

TEST_F(LegacyImportTest, AnArchivedProjectBecomesOnePlaylistOfSongs)
{
    const std::string archive = mFolder / "Show.zplst";
    // The folder inside the archive bears the archive's own name here; an automatic import below
    // uses a different one.
    WriteZip(archive, ProjectEntries("Show.zplst/"));
    ASSERT_TRUE(mController->Import(archive));

    const std::string folder = PlaylistFolder("Show");
    const nlohmann::json json = nlohmann::json::parse(Corvane::Test::TempFolder::ReadFile(folder + "/Show.json"));
    ASSERT_EQ(json["songs"].size(), 1u) << json.dump(); // "Empty" has no preset, "../x" is refused
    const nlohmann::json& verse = json["songs"][0];
    EXPECT_EQ(verse["name"], "Verse");
    ASSERT_EQ(verse["presets"].size(), 3u) << json.dump(); // Pad, Again, Lead in file order
    EXPECT_EQ(verse["presets"][0]["name"], "Pad.pref");
    EXPECT_EQ(verse["presets"][1]["name"], "Again");
    EXPECT_EQ(verse["presets"][2]["name"], "Lead.pref");
    // Nothing may lie outside the song's folder. The four files are Show.json and one copy for
    // each of the three entries, so Pad.pref, listed twice, is there twice.
    for (const std::string& file : FilesBelow(folder))
        EXPECT_TRUE(file == "Show.json" || file.rfind("Verse/", 0) == 0) << file;
    EXPECT_EQ(FilesBelow(folder).size(), 4u);
    EXPECT_EQ(Logged("[ImportLegacyORK::UpdatePathPresetToMove] Preset refused in Verse: path ../../secret.pref"), 1);
    EXPECT_EQ(Logged("[ImportLegacyORK::UpdatePathPresetToMove] Playlist name refused"), 1);
    EXPECT_TRUE(FilesBelow(Root() + "/tmp").empty());
    EXPECT_TRUE(mController->PlaylistExists("Show"));
    // Each copy lies in a folder named after the uuid of its entry, which keeps two copies of the
    // same file name apart. The copy is also registered in the database under this full path.
    const std::string copy = folder + "/Verse/" + verse["presets"][0]["uuid"].get<std::string>() + "/Pad.pref";
    EXPECT_EQ(Count("SELECT count(*) FROM Preset_Id WHERE file_path = ?", {copy}), 1);

    // The same project again: a second playlist with its own copies.
    ASSERT_TRUE(mController->Import(archive));
    EXPECT_EQ(FilesBelow(PlaylistFolder("Show (1)")).size(), 4u);
}

TEST_F(LegacyImportTest, AFailedProjectLeavesNeitherProjectNorPlaylist)
{
    // ImportLegacy() takes a project that is already unpacked, so the entries are written as plain
    // files. "presets/tmp/job/" below is the same folder, seen from mFolder.
    const std::string tmp = Root() + "/tmp/job";
    for (const auto& [name, data] : ProjectEntries("Show.zplst/", R"(<rootnode><playlist/></rootnode>)"))
        mFolder.WriteFile("presets/tmp/job/" + name, data);
    // The playlist has no name, so parsing fails before any preset is looked at. The unpacked
    // project is removed all the same.
    EXPECT_FALSE(mController->ImportLegacy("Show", tmp + "/Show.zplst"));
    EXPECT_FALSE(fs::exists(tmp + "/Show.zplst"));
    EXPECT_FALSE(fs::exists(PlaylistFolder("Show")));

    // Nothing that reads: no playlist folder either.
    for (const auto& [name, data] : ProjectEntries("Show.zplst/"))
        mFolder.WriteFile("presets/tmp/job/" + name, name.find(".pref") != std::string::npos ? "junk" : data);
    // The first call removed the project, so it was written anew. Now the concert file parses, but
    // every .pref file holds junk and no preset is left to copy.
    EXPECT_FALSE(mController->ImportLegacy("Show", tmp + "/Show.zplst"));
    EXPECT_EQ(Logged("[PlaylistController::ImportLegacy] Couldn't UpdatePathPresetToMove : "), 1);
    EXPECT_FALSE(fs::exists(tmp + "/Show.zplst"));
    EXPECT_FALSE(fs::exists(PlaylistFolder("Show")));
}

TEST_F(LegacyImportTest, CopyFailureAndClearPathRefusal)
{
    const std::string source = mFolder.WriteFile("a.pref", "x");
    // Each item gives the source file, the target folder and the target file. The second source is
    // missing, so the call fails as a whole, but the first copy stays on disk and serves the
    // checks below.
    EXPECT_FALSE(PlaylistLegacyImporter::CopyPlaylists(
        {{source, mFolder / "out/1", mFolder / "out/1/a.pref"}, {mFolder / "missing", mFolder / "out/2", mFolder / "out/2/b"}}));
    EXPECT_EQ(Logged("[ImportLegacyORK::CopyPlaylists] Couldn't copy file : \n" + (mFolder / "missing")), 1);

    // Only folders strictly inside an allowed root go.
    const fs::path root = fs::path(mFolder.Path()) / "out";
    // The allowed root itself must not go, only what lies below it.
    EXPECT_FALSE(PlaylistLegacyImporter::ClearPath(root, {root}));
    // This path begins with the root's text but resolves to the root's parent: "out/1/../.." is
    // mFolder. Comparing the bare text would let it through and delete the whole test folder.
    EXPECT_FALSE(PlaylistLegacyImporter::ClearPath(root / "1" / ".." / "..", {root}));
    EXPECT_TRUE(fs::exists(root / "1/a.pref"));
    EXPECT_TRUE(PlaylistLegacyImporter::ClearPath(root / "1", {root}));
    EXPECT_FALSE(fs::exists(root / "1"));
}

//--- The automatic import ---------------------------------------------------------------------

class AutomaticLegacyImportTest : public LegacyImportTest
{
protected:
    std::string Resources() const { return mFolder / "resources"; }
    std::string Projects() const { return Resources() + "/projects"; }
    void WriteProject(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries)
    {
        fs::create_directories(Projects());
        WriteZip(Projects() + "/" + name + ".zplst", entries);
    }
    // The file that asks for the automatic import. Its content plays no part in these tests, only
    // whether it exists.
    void Marker() { mFolder.WriteFile("resources/projects/project_info.xml", "<rootnode/>"); }
};

TEST_F(AutomaticLegacyImportTest, WithoutMarkerNothingHappensWithoutArchivesNothingIsFound)
{
    WriteProject("Show", ProjectEntries("Show.zplst/"));
    LegacyProjectMap out;
    // No marker means nothing to do, which counts as success. A marker without archives, further
    // down, counts as a failure.
    EXPECT_TRUE(PlaylistLegacyImporter::ImportLegacyORK(out, Resources(), Root()));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(fs::exists(Projects() + "/Show.zplst"));

    fs::remove(Projects() + "/Show.zplst");
    Marker();
    EXPECT_FALSE(PlaylistLegacyImporter::ImportLegacyORK(out, Resources(), Root()));
    EXPECT_EQ(Logged(" [ImportLegacyORK::GetAvailableProjectsORK] No project detected "), 1);
    EXPECT_TRUE(fs::exists(Projects()));
}

TEST_F(AutomaticLegacyImportTest, WithoutAPresetsFolderNothingIsCopiedAndTheProjectsStay)
{
    WriteProject("Show", ProjectEntries("Old Show.orconcert/"));
    Marker();
    // The working folder belongs to the whole process, so it is restored before the checks,
    // whatever they yield.
    const fs::path working = fs::current_path();
    // An empty or relative presets path would resolve against the working folder. With mFolder
    // there, "presets" names the fixture's own folder, and copies made for an empty path would
    // turn up as "Trellion 3" in mFolder.
    fs::current_path(mFolder.Path());
    LegacyProjectMap out;
    EXPECT_FALSE(PlaylistLegacyImporter::ImportLegacyORK(out, Resources(), ""));
    EXPECT_FALSE(PlaylistLegacyImporter::ImportLegacyORK(out, Resources(), "presets"));
    fs::current_path(working);
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(fs::exists(mFolder / "Trellion 3")) << "nothing below the working folder";
    EXPECT_TRUE(fs::exists(Projects() + "/Show.zplst")) << "the project waits for a presets folder";
}

TEST_F(AutomaticLegacyImportTest, ProjectsAreImportedOnceBackedUpAndRemoved)
{
    // The folder inside is called "Old Show.orconcert", yet the result is expected under "Show":
    // the archive's name decides, not the folder's.
    WriteProject("Show", ProjectEntries("Old Show.orconcert/"));
    WriteProject("Demo Playlist", ProjectEntries("Demo Playlist.zplst/"));
    // An archive whose entry climbs out of the target. It must neither create a file there nor
    // stop the other projects.
    WriteProject("Bad", {{"../evil", "x"}});
    Marker();

    LegacyProjectMap out;
    ASSERT_TRUE(PlaylistLegacyImporter::ImportLegacyORK(out, Resources(), Root()));
    // Only one of the three archives gives a playlist: "Demo Playlist" is passed over and "Bad" is
    // refused.
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out.count("Show"), 1u);
    // Refers into the map's vector, so it must not be used after the push_back() below, which may
    // move the elements.
    const LegacyPlaylist& verse = out["Show"].at(0);
    const std::string expected = Root() + "/Trellion 3/Playlists/Show/Verse/" + verse.presets[0].uuid + "/Pad.pref";
    EXPECT_EQ(verse.presets[0].path, expected);
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_FALSE(fs::exists(mFolder / "evil"));
    EXPECT_FALSE(fs::exists(Projects()));
    // The projects folder is gone by now, so the backup is what still holds "Demo Playlist", which
    // was not imported.
    const std::vector<std::string> backup = zip::ListEntries(Resources() + "/ProjectsBackup.zip");
    EXPECT_NE(std::find(backup.begin(), backup.end(), "projects/"), backup.end());
    EXPECT_NE(std::find(backup.begin(), backup.end(), "projects/Demo Playlist.zplst"), backup.end());
    EXPECT_FALSE(fs::exists(Root() + "/Trellion 3/Playlists/Demo Playlist"));

    // The playlist files of the map; a path listed twice gives one entry.
    out["Show"].push_back(out["Show"][0]);
    mController->SaveLegacyPlaylists(out);
    const nlohmann::json json =
        nlohmann::json::parse(Corvane::Test::TempFolder::ReadFile(PlaylistFolder("Show") + "/Show.json"));
    // The element pushed above brings no new path, so the song stays at Pad, Again and Lead.
    EXPECT_EQ(json["songs"][0]["presets"].size(), 3u);
}

TEST_F(AutomaticLegacyImportTest, AFailedBackupStillImportsOnlyOnce)
{
    WriteProject("Show", ProjectEntries("Show.zplst/"));
    Marker();
    // A folder that is not empty stands where the backup file should go, so the archive cannot be
    // written there.
    fs::create_directories(Resources() + "/ProjectsBackup.zip/in-the-way");

    LegacyProjectMap out;
    EXPECT_TRUE(PlaylistLegacyImporter::ImportLegacyORK(out, Resources(), Root()));
    EXPECT_EQ(out.count("Show"), 1u);
    // Without a backup the projects are kept, and renaming the marker is what prevents a second
    // import.
    EXPECT_TRUE(fs::exists(Projects() + "/project_info.xml.done"));
    EXPECT_FALSE(fs::exists(Projects() + "/project_info.xml"));
    EXPECT_EQ(Logged("[ImportLegacyORK::BackupFolder] Couldn't archive : \n"), 1);

    LegacyProjectMap again;
    // The archive is still there but the marker is not, so this run ends like one without a
    // marker: success and an empty map.
    EXPECT_TRUE(PlaylistLegacyImporter::ImportLegacyORK(again, Resources(), Root()));
    EXPECT_TRUE(again.empty());
    // A repeated import would have taken the next free name, "Show (1)".
    EXPECT_FALSE(fs::exists(Root() + "/Trellion 3/Playlists/Show (1)"));
}

} // namespace
