// The preset manager registers what it places and saves in the preset
// database through the browser controller; without a browser or a database
// the files are placed and saved all the same.

#include "wrapperlib/src/VST3/tests/PresetManagerTestSupport.h"

#include "TestBrowserController.h"

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/Preset/PresetPackExport.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"
#include "jucecorvanelib/src/PresetBrowser/DatabaseRowCallbacks.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "testsupport/CapturingLogSink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace Corvane::WrapperLib::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
using Corvane::Test::TempFolder;
using Corvane::Test::TestBrowserController;
using JuceCorvaneLib::PresetBrowserModel;

// Runs the manager over the fake controller and parameters, with its files and its database below
// a temporary home. mManager is null until a test calls MakeManager, so that call comes before
// ImportPack or a save, which both go through it.
class PresetManagerDatabaseTest : public ::testing::Test
{
protected:
    // JUCE takes the thread that first asks for the message manager as its message thread, so the
    // thread running the tests plays that part for the whole suite.
    static void SetUpTestSuite() { juce::MessageManager::getInstance(); }
    static void TearDownTestSuite() { juce::MessageManager::deleteInstance(); }

    PresetManagerDatabaseTest()
    {
        // Imports stage below the user's presets root: a temporary home.
        ::setenv("XDG_DATA_HOME", (mHome / "data").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mHome / "resources/");
        // Asked for only after XDG_DATA_HOME points into mHome; asked earlier, it could name the
        // presets folder of whoever runs the tests. The string has to end with a separator,
        // because "db.db3" and "Trellion 3/..." are appended to it directly.
        mRoot = JuceCorvaneLib::GetPresetsFolder();
        CLog::GetInstance().SetCategoryLevel("preset", CLog::kNotice);
    }
    ~PresetManagerDatabaseTest() override
    {
        // Members are destroyed after this body has run, so the manager is dropped by hand while
        // the environment variable, the log and the two fakes it points to are still in place.
        mManager.reset();
        ::unsetenv("XDG_DATA_HOME");
        CLog::DestroyInstance();
    }

    /** The manager, with a browser over a real model unless told otherwise. */
    TestBrowserController* MakeManager(bool withBrowser)
    {
        // The new manager is built before the assignment destroys an earlier one, so in a test
        // that calls this twice both exist for a moment over the same fakes and folder.
        mManager = std::make_unique<PresetManager>(&mController, &mParams, mRoot);
        if (!withBrowser)
            return nullptr;
        auto browser = std::make_unique<TestBrowserController>(mRoot + "db.db3");
        // Taken before the move, since the manager owns the browser afterwards. The pointer is
        // good only as long as the manager keeps that browser.
        TestBrowserController* raw = browser.get();
        mManager->SetPresetBrowserController(std::move(browser));
        return raw;
    }

    static PresetData Record(const std::string& name, const std::string& mood)
    {
        // One mood gives the preset one characteristic, which is why the first test expects
        // exactly 1 row for it in Preset_Characteristics.
        PresetData record = JuceCorvaneLib::Test::MakePreset(name, "Pack");
        record.id.characteristics = {{"Mood", {mood}}};
        return record;
    }

    /** Imports a pack of the two records into the library. */
    std::vector<PresetData> ImportPack(const std::vector<PresetData>& records)
    {
        const std::string pack = mHome / "two.zip";
        JuceCorvaneLib::ExportOptions exportOptions;
        // The export works from a root of its own, so presets found below mRoot afterwards were
        // placed by the import and are not left over from the export.
        exportOptions.presetsRoot = mHome / "source/";
        EXPECT_TRUE(JuceCorvaneLib::ExportPresets(pack, records, exportOptions).ok);
        std::vector<PresetData> imported;
        EXPECT_TRUE(JuceCorvaneLib::Import(pack, imported, JuceCorvaneLib::ImportOptions{}));
        // Must also hold without a browser or a model: success here speaks of the placed files,
        // and the missing database rows show in the log alone.
        EXPECT_TRUE(mManager->AddPresetsToDataBase(imported, true));
        return imported;
    }

    // For "One" this gives mRoot + "Trellion 3/User/Pack/One": a preset file carries the preset's
    // name and no extension.
    std::string PlacedPath(const std::string& name) const { return mRoot + "Trellion 3/User/Pack/" + name; }

    TempFolder mHome;
    CapturingLogSink mSink;
    FakePresetController mController;
    FakePresetParams mParams;
    std::string mRoot;
    // Holds pointers to mController and mParams, so it is declared after them and would go before
    // them even without the destructor's reset.
    std::unique_ptr<PresetManager> mManager;
};
} // namespace

TEST_F(PresetManagerDatabaseTest, ImportedPresetsAreIndexedWithTheirCharacteristicsAndFileTimes)
{
    TestBrowserController* browser = MakeManager(true);
    ASSERT_NE(browser, nullptr);
    ImportPack({Record("One", "Dark"), Record("Two", "Soft")});

    PresetBrowserModel& model = browser->Model();
    for (const char* name : {"One", "Two"})
    {
        SCOPED_TRACE(name);
        const std::string path = PlacedPath(name);
        const std::string key = model.GetPresetKeyFromPath(std::filesystem::canonical(path).generic_string());
        // An empty key means that the path has no row. The test has to stop here then, because
        // std::stoll below throws on an empty string.
        ASSERT_FALSE(key.empty());
        std::string stamp;
        model.GetDatabase().execute("SELECT time_last_save FROM Preset_Id WHERE key_id = ?", {std::stoll(key)},
                                    JuceCorvaneLib::ReadSingleStringCallback, &stamp);
        // The expected time is read from the placed file itself, so the row has to carry that
        // file's modification time in seconds.
        EXPECT_EQ(stamp, std::to_string(*JuceCorvaneLib::GetFileModificationSeconds(path)));
        EXPECT_EQ(model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Characteristics WHERE preset_key = ?",
                                               {std::stoll(key)}),
                  1);
    }
    // Counted without a condition: two presets, two rows, so neither was indexed a second time
    // under another path.
    EXPECT_EQ(model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id"), 2);
}

TEST_F(PresetManagerDatabaseTest, SavingAPresetTwiceKeepsOneRowAndOneKey)
{
    TestBrowserController* browser = MakeManager(true);
    PresetData record = Record("Saved", "Dark");
    ASSERT_TRUE(mManager->SavePreset(record, 0, true));
    PresetBrowserModel& model = browser->Model();
    const std::string key = model.GetPresetKeyFromPath(std::filesystem::canonical(PlacedPath("Saved")).generic_string());
    ASSERT_FALSE(key.empty());

    record.id.comment = "changed";
    // Name and bank are unchanged, so this save meets the same path. The row has to be updated in
    // place: deleting it and inserting another would still leave a count of 1, but could give the
    // preset a new key.
    ASSERT_TRUE(mManager->SavePreset(record, 0, true));
    EXPECT_EQ(model.GetDatabase().QueryInt("SELECT COUNT(*) FROM Preset_Id"), 1);
    EXPECT_EQ(model.GetPresetKeyFromPath(std::filesystem::canonical(PlacedPath("Saved")).generic_string()), key);
    std::string comment;
    model.GetDatabase().execute("SELECT comment FROM Preset_Id", JuceCorvaneLib::ReadSingleStringCallback, &comment);
    EXPECT_EQ(comment, "changed");
}

TEST_F(PresetManagerDatabaseTest, WithoutABrowserOrADatabaseFilesArePlacedAndSavedAllTheSame)
{
    for (const bool withBrowser : {false, true})
    {
        SCOPED_TRACE(withBrowser ? "a browser without a model" : "no browser");
        TestBrowserController* browser = MakeManager(withBrowser);
        if (browser != nullptr)
            browser->modelAvailable = false;
        mSink.Clear();
        const std::vector<PresetData> imported = ImportPack({Record("One", "Dark"), Record("Two", "Soft")});
        EXPECT_EQ(imported.size(), 2u);
        PresetData record = Record("Saved", "Dark");
        EXPECT_TRUE(mManager->SavePreset(record, 0, true));
        for (const char* name : {"One", "Two", "Saved"})
            EXPECT_TRUE(std::filesystem::is_regular_file(PlacedPath(name))) << name;
        // The two messages tell the cases apart: no browser at all, or a browser that gives no
        // model.
        EXPECT_TRUE(mSink.Contains(withBrowser ? "Preset not added to the preset database: "
                                               : "No preset browser: not added to the preset database: "));
        // Without this the second round would find the first round's files, and its
        // is_regular_file checks would pass even if nothing had been placed.
        std::filesystem::remove_all(mRoot + "Trellion 3");
    }
}


TEST_F(PresetManagerDatabaseTest, ANameTheLibraryWouldNotListIsRefusedWithTheReasonAndEverySavedOneIsListedAfterARebuild)
{
    MakeManager(true);
    struct Case
    {
        std::string name;
        std::string bank;
        const char* refusal; // "" when saved
    };
    // The refusal is searched for inside the reported problem, so a fragment such as cannot hold
    // "/" is enough. An empty text marks a name that must be saved.
    const std::vector<Case> cases = {
        {".x", "Pack", "The preset name cannot start or end with a dot."},
        {"x.", "Pack", "The preset name cannot start or end with a dot."},
        {"....escape", "Pack", "The preset name cannot start or end with a dot."},
        {"x\ny", "Pack", "The preset name cannot hold a control character (such as a line break)."},
        {"Name", "Pa\tck", "The bank name cannot hold a control character (such as a line break)."},
        {"a/b", "Pack", "cannot hold \"/\""},
        {std::string(200, 'a'), "Pack", ""},
        {"Pad \xF0\x9F\x8E\xB9", "Pack", ""},
        {"ab", "Pack", ""},
    };
    std::vector<std::string> saved;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PresetData record = Record(c.name, "Dark");
        record.id.pack = c.bank;
        const bool written = mManager->SavePresetAs(record);
        EXPECT_EQ(written, c.refusal[0] == '\0');
        if (written)
            saved.push_back(c.name);
        else
            EXPECT_NE(mManager->GetLastSaveProblem().find(c.refusal), std::string::npos)
                << mManager->GetLastSaveProblem();
    }
    // Ends the manager and its browser before the database is deleted under them. SQLite's "-wal"
    // and "-shm" companions are deleted too, so nothing of the old index can reach the rebuild.
    mManager.reset();

    // Rebuilt from the files: every saved preset is listed.
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(mRoot + "db.db3" + suffix);
    JuceCorvaneLib::PresetBrowserController browser(mRoot + "db.db3", nullptr, {"Trellion 3"});
    browser.Init(false);
    browser.RefreshPresetList(true, false);
    std::vector<std::string> listed;
    for (const JuceCorvaneLib::PresetListEntry& entry : browser.Model().results)
        listed.push_back(entry.id.name);
    // The listing need not follow the order of saving, so both sides are sorted. Comparing whole
    // lists also catches a refused name that was listed after all, not just a saved one that is
    // missing.
    std::sort(listed.begin(), listed.end());
    std::sort(saved.begin(), saved.end());
    EXPECT_EQ(listed, saved);
}

} // namespace Corvane::WrapperLib::Test
