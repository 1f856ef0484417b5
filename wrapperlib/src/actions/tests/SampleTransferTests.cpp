// The samples of presets in packs and on hardware devices: the settings of
// an instrument type, the export and import through preset packs, and the
// list a device receives.

#include "wrapperlib/src/actions/tests/SamplesTestSupport.h"

#include "jucecorvanelib/src/Preset/FileToExport.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetPackImport.h"
#include "wrapperlib/src/actions/SamplePaths.h"
#include "wrapperlib/src/VST3/PresetManager.h"
#include "wrapperlib/src/VST3/tests/RecordingBrowserController.h"
#include "ziptool/src/ZipTool.h"

#include <set>

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::FileToExport;
using JuceCorvaneLib::FileToImport;
using JuceCorvaneLib::ISamplesManager;
using JuceCorvaneLib::PresetData;

/** A type no slot plays, whose settings come from its actions file. */
constexpr std::uint32_t kFileType = 22;

using SampleSettingsTest = SamplesTest;

TEST_F(SampleSettingsTest, SettingsOfATypeNoSlotPlaysComeFromItsActionsFile)
{
    // ${P} is filled in from the constants written before the body: with P = "Main" the names
    // become "Main" and "Proc_Main". An included file sees the same constants beside its own, so
    // "${P}${Q}" gives "MainInc".
    const std::string element = R"(<samplesmanager ignore-export-ext=".txt">)"
                                R"(<sample param="${P}" processor_param="Proc_${P}" export-subfolder="Sub"/>)"
                                R"(</samplesmanager>)";
    struct Case
    {
        const char* what;
        std::string body;     // of "Instrument 22_actions.xml", constant P = "Main"
        std::string included; // "inc.xml" ("" for none)
        bool found;
        std::vector<std::string> params;
        std::string logged;
    };
    // Elements and includes are read in order, and the last well-formed samplesmanager element
    // gives the settings. A missing include is logged and the reading goes on, and a broken
    // element in a later include leaves the earlier result in place; with no good element the
    // settings stay empty.
    const Case cases[] = {
        {"the element", element, "", true, {"Main"}, ""},
        {"in an included file", R"(<xmlfile_actions filename="inc.xml"/>)",
         R"(<rootnode syntax_version="2"><constants><string name="Q" value="Inc"/></constants>)"
         R"(<samplesmanager><sample param="${P}${Q}" processor_param="X"/></samplesmanager></rootnode>)",
         true, {"MainInc"}, ""},
        {"the second of two", element + R"(<samplesmanager><sample param="Second" processor_param="X"/></samplesmanager>)",
         "", true, {"Second"}, ""},
        {"an include after the element", element + R"(<xmlfile_actions filename="inc.xml"/>)",
         R"(<rootnode><samplesmanager><bad/></samplesmanager></rootnode>)", true, {"Main"}, ""},
        {"a missing include", R"(<xmlfile_actions filename="missing.xml"/>)" + element, "", true, {"Main"},
         "[XML] Could not get file: missing.xml"},
        {"no element", R"(<param_forcer val="1"/>)", "", false, {}, ""},
        {"a broken element", R"(<samplesmanager><bad/></samplesmanager>)", "", false, {},
         "[XML] Error on parse file " + (mFolder / "Instrument 22_actions.xml") + " : [SAMPLES MANAGER] unknown tag name bad"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteActions("Instrument 22", R"(<constants><string name="P" value="Main"/></constants>)" + c.body);
        std::filesystem::remove(mFolder / "inc.xml");
        if (!c.included.empty())
            mFolder.WriteFile("inc.xml", c.included);
        mLog.Clear();
        SampleExportSettings settings;
        EXPECT_EQ(mController.GetSampleExportSettingsForType(kFileType, settings), c.found);
        EXPECT_EQ(settings.sampleParams, c.params);
        // Rows that end in "Main" take their settings from the shared element, so the rest of it
        // can be checked too: the default ".wav" and a factory folder made from the shared root
        // and the type's name.
        if (c.found && c.params == std::vector<std::string>{"Main"})
        {
            EXPECT_EQ(settings.processorParams, std::vector<std::string>{"Proc_Main"});
            EXPECT_EQ(settings.exportSubfolders, std::vector<std::string>{"Sub"});
            EXPECT_EQ(settings.ignoredExtensions, std::vector<std::string>{".txt"});
            EXPECT_EQ(settings.extensions, std::vector<std::string>{".wav"});
            EXPECT_EQ(settings.factoryFolder, mFolder / "shared/Corvane/Samples/Instrument 22");
        }
        if (!c.logged.empty())
        {
            EXPECT_TRUE(mLog.Contains("| description | error | " + c.logged)) << c.logged;
        }
    }

    // A slot playing the type answers without any file: slot 1's manager, or
    // no settings while it has none.
    SampleExportSettings settings;
    // The file written here holds an element, and the answer is still false: once a slot plays the
    // type, the file is not consulted.
    WriteActions("Instrument 15", element);
    EXPECT_FALSE(mController.GetSampleExportSettingsForType(kSamplesInstrument, settings));
    ASSERT_EQ(LoadManager(), "");
    EXPECT_TRUE(mController.GetSampleExportSettingsForType(kSamplesInstrument, settings));
    EXPECT_EQ(settings.sampleParams, (std::vector<std::string>{"Sample1", "Sample2"}));
}

/** Packs written and read through a preset manager of the controller. */
class SampleTransferTest : public SamplesTest
{
protected:
    void SetUp() override
    {
        SamplesTest::SetUp();
        mPresets = std::make_unique<PresetManager>(&mController, nullptr, mFolder / "presets/");
        mPresets->SetPresetBrowserController(
            std::make_unique<RecordingBrowserController>("", std::vector<std::string>{}));
    }
    void TearDown() override
    {
        // The preset manager was given a pointer to the controller, so it goes before the base
        // fixture takes the controller down.
        mPresets.reset();
        SamplesTest::TearDown();
    }

    static std::string Sample(const std::string& path)
    {
        return ISamplesManager::SerializeAudioSample(AudioSample(path, 0));
    }
    /** A preset of the samples instrument in pack "P". */
    static PresetData Preset(const std::string& name, const std::string& sample1, const std::string& sample2 = {})
    {
        PresetData preset;
        preset.id.name = name;
        preset.id.pack = "P";
        preset.id.instrumentType = kSamplesInstrument;
        preset.SetStringValue("Sample1", Sample(sample1));
        // An empty second path leaves the value out altogether, and PathOf would then throw on
        // "Sample2", as it reads with at().
        if (!sample2.empty())
            preset.SetStringValue("Sample2", Sample(sample2));
        return preset;
    }
    static std::string PathOf(const PresetData& preset, const std::string& name)
    {
        return ISamplesManager::DeserializeAudioSample(preset.stringValues.at(name)).GetPath();
    }

    /** Exports the presets; the files the pack carries. */
    std::set<std::string> Export(const std::vector<PresetData>& presets)
    {
        const auto result = mPresets->ExportPresets(mPack, presets);
        EXPECT_TRUE(result.ok) << result.error;
        std::set<std::string> files;
        // The prefix is six characters long, so "Files/Factory/Drums/k.wav" becomes
        // "Factory/Drums/k.wav". Entries outside "Files/" are left out.
        for (const std::string& entry : zip::ListEntries(mPack))
            if (entry.rfind("Files/", 0) == 0 && entry.back() != '/') // folders are entries too
                files.insert(entry.substr(6));
        return files;
    }
    /** The presets as the pack holds them, read without placing anything. */
    std::vector<PresetData> PresetsInPack()
    {
        std::vector<PresetData> records;
        // The options carry nothing but a scratch folder, so the references come back as the
        // export wrote them, without the handling that the preset manager's own options bring.
        JuceCorvaneLib::ImportOptions options;
        options.filesRoot = mFolder / "scratch/";
        EXPECT_TRUE(JuceCorvaneLib::Import(mPack, records, options));
        return records;
    }
    /** Imports the pack as the plug-in does. */
    std::vector<PresetData> ImportPack()
    {
        std::vector<PresetData> records;
        EXPECT_TRUE(JuceCorvaneLib::Import(mPack, records, mPresets->MakePackImportOptions()));
        return records;
    }
    std::string InUser(const std::string& relative) { return UserFolder() + "/" + relative; }

    std::unique_ptr<PresetManager> mPresets;
    std::string mPack = mFolder / "out.pack";
};

TEST_F(SampleTransferTest, ExportedSamplesTravelWhereTheImportLooksForThem)
{
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/Factory/Drums/k.wav", "KICK");
    const std::string mine = mFolder.WriteFile("elsewhere/my.wav", "MINE");
    // This file exists but has no accepted extension, and the one below has ".wav" but lies two
    // folders above the factory folder. Both can be read, so just the export's own checks keep
    // them out of the pack.
    const std::string key = mFolder.WriteFile("elsewhere/id_rsa", "KEY");
    mFolder.WriteFile("shared/Corvane/secret.wav", "SECRET");
    struct Case
    {
        const char* what;
        std::string attributes;
        std::string sample1;
        std::string sample2;
        std::set<std::string> carried;
        std::string exported1;
        std::string exported2;
        std::vector<std::string> notExported;
    };
    // The new place of a chosen file is built from the preset's kind, the sample's export
    // subfolder and the pack: "User", "Loops" and "P" give "User/Loops/P/my.wav". A factory sample
    // keeps its relative path. A sample that stays behind keeps its reference as it was, and the
    // last row also expects a log line for each sample refused.
    const Case cases[] = {
        {"factory sample", "", "Factory/Drums/k.wav", "", {"Factory/Drums/k.wav"}, "Factory/Drums/k.wav", "", {}},
        {"chosen file", "", mine, "Factory/Drums/k.wav", {"User/Loops/P/my.wav", "Factory/Drums/k.wav"},
         "User/Loops/P/my.wav", "Factory/Drums/k.wav", {}},
        {"ignored extension", R"(ignore-export-ext=".wav")", mine, "Factory/Drums/k.wav", {}, mine,
         "Factory/Drums/k.wav", {}},
        {"ignored folder", R"(ignore-export-folders="Drums")", mine, "Factory/Drums/k.wav", {"User/Loops/P/my.wav"},
         "User/Loops/P/my.wav", "Factory/Drums/k.wav", {}},
        {"no sample files", "", "../../secret.wav", key, {}, "../../secret.wav", key, {"../../secret.wav", key}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(LoadManager(c.attributes), "");
        mLog.Clear();
        EXPECT_EQ(Export({Preset("n", c.sample1, c.sample2)}), c.carried);
        const std::vector<PresetData> inPack = PresetsInPack();
        ASSERT_EQ(inPack.size(), 1u);
        EXPECT_EQ(PathOf(inPack[0], "Sample1"), c.exported1);
        if (!c.sample2.empty())
        {
            EXPECT_EQ(PathOf(inPack[0], "Sample2"), c.exported2);
        }
        for (const std::string& path : c.notExported)
            EXPECT_TRUE(Logged("preset", "[SamplesManager] sample not exported: " + path)) << path;
    }

    // The import puts them in the user folder, where the references point.
    ASSERT_EQ(LoadManager(), "");
    // This goes the whole way: the export rewrites the reference and the import writes the files.
    // The factory sample too is written below the user folder, under "Factory/Drums", not into the
    // factory folder.
    Export({Preset("n", mine, "Factory/Drums/k.wav")});
    const std::vector<PresetData> imported = ImportPack();
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(PathOf(imported[0], "Sample1"), "User/Loops/P/my.wav");
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(InUser("User/Loops/P/my.wav")), "MINE");
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(InUser("Factory/Drums/k.wav")), "KICK");
    std::string resolved;
    // Index 0 names the factory folder, which has no such file, so this success shows the search
    // going on to the user folder.
    EXPECT_EQ(Manager().ResolveSamplePath(Relative("User/Loops/P/my.wav", 0), resolved), kSampleSuccess);
}

TEST_F(SampleTransferTest, ImportedFilesMeetingExistingOnesUseThemOrTakeANumberedName)
{
    // ".txt" is accepted here so that both kinds of file can be carried: audio files and others
    // follow different rules when the name is taken.
    ASSERT_EQ(LoadManager(R"(extension=".wav;.txt")"), "");
    WriteFileAt(InUser("User/Loops/P/my.wav"), "OLD");
    Export({Preset("n", mFolder.WriteFile("elsewhere/my.wav", "NEW"))});
    std::vector<PresetData> imported = ImportPack();
    ASSERT_EQ(imported.size(), 1u);
    EXPECT_EQ(PathOf(imported[0], "Sample1"), "User/Loops/P/my.wav");
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(InUser("User/Loops/P/my.wav")), "OLD"); // a sample in place is kept

    // Other files: the same bytes are reused, other bytes get the first free number.
    WriteFileAt(InUser("User/Loops/P/my.txt"), "OTHER");
    WriteFileAt(InUser("User/Loops/P/my_1.txt"), "OTHER1");
    WriteFileAt(InUser("User/Loops/P/my_2.txt"), "OTHER2");
    struct Case
    {
        std::string carried;
        std::string reference;
        bool written;
    };
    // With "OTHER", "OTHER1" and "OTHER2" in place, "NEW" matches none and takes number 3, the
    // first free one. "OTHER2" equals my_2.txt, so the reference moves there and nothing is
    // written.
    const Case cases[] = {
        {"NEW", "User/Loops/P/my_3.txt", true},
        {"OTHER2", "User/Loops/P/my_2.txt", false},
        {"OTHER", "User/Loops/P/my.txt", false},
    };
    // The carried bytes in memory, and waiting in a staging folder as a pack import leaves them.
    for (const bool staged : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.carried + (staged ? " staged" : " in memory"));
            PresetData preset = Preset("n", "User/Loops/P/my.txt");
            std::vector<FileToImport> files = {{"User/Loops/P/my.txt", c.carried, {}}};
            // A staged file leaves the bytes empty and names its source instead, so the comparison
            // has to read from disk.
            if (staged)
                files[0] = {"User/Loops/P/my.txt", {}, mFolder.WriteFile("staging/my.txt", c.carried)};
            // The call plans and does not write: it rewrites the preset's reference, drops files
            // that need no writing from the list and turns the path of the rest into a full
            // target. If it wrote my_3.txt in the memory round, the staged round would find those
            // bytes and the list would be empty.
            SamplesManager::PlaceImportedSamples(preset, files, Manager().GetSettings());
            EXPECT_EQ(PathOf(preset, "Sample1"), c.reference);
            ASSERT_EQ(files.size(), c.written ? 1u : 0u);
            if (c.written)
            {
                EXPECT_EQ(files[0].relativePath, InUser(c.reference));
            }
        }

    // A factory preset's file lands in the bank of its own kind.
    PresetData factory = Preset("n", "k.wav");
    // The flag alone changes the first folder from "User" to "Factory"; the target still lies in
    // the user folder, as InUser shows.
    factory.id.factory = true;
    std::vector<FileToImport> files = {{"k.wav", "K", {}}};
    SamplesManager::PlaceImportedSamples(factory, files, Manager().GetSettings());
    EXPECT_EQ(PathOf(factory, "Sample1"), "Factory/Loops/P/k.wav");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].relativePath, InUser("Factory/Loops/P/k.wav"));
}

TEST_F(SampleTransferTest, ImportedSamplesNeverLandOutsideTheUserFolder)
{
    ASSERT_EQ(LoadManager(), "");
    // A link inside the user folder that leads out of it.
    std::filesystem::create_directories(mFolder / "outside");
    std::filesystem::create_directories(InUser("User/Loops"));
    // The link takes the place of the pack folder, so "User/Loops/P/b.wav" looks inside by its
    // text and leads to "outside" on disk.
    std::filesystem::create_directory_symlink(mFolder / "outside", InUser("User/Loops/P"));

    // Two samples in one preset: the first must be refused without stopping the second from being
    // placed.
    PresetData preset = Preset("n", "../../evil.wav", "a.wav");
    preset.id.pack = "../x";
    std::vector<FileToImport> files = {{"../../evil.wav", "EVIL", {}}, {"a.wav", "A", {}}};
    SamplesManager::PlaceImportedSamples(preset, files, Manager().GetSettings());
    EXPECT_TRUE(Logged("preset", "[SamplesManager] refused imported sample ../../evil.wav"));
    // The refused file is taken off the list, so the one left is a.wav.
    ASSERT_EQ(files.size(), 1u);
    // The pack name is no plain folder name: it is left out.
    EXPECT_EQ(PathOf(preset, "Sample2"), "User/a.wav");
    // Sample2 has no export subfolder and the pack is dropped, so "User" is followed directly by
    // the file name.
    EXPECT_EQ(files[0].relativePath, InUser("User/a.wav"));

    // Through the link the place would be outside: refused.
    PresetData linked = Preset("n", "b.wav");
    files = {{"b.wav", "B", {}}};
    mLog.Clear();
    SamplesManager::PlaceImportedSamples(linked, files, Manager().GetSettings());
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(Logged("preset", "[SamplesManager] refused imported sample b.wav"));
}

/** Keeps what the device is sent. */
class RecordingHardware : public FakeOutputHW
{
public:
    void SendPresetWithSamples(const PresetData& preset, const std::vector<FileToExport>& samples, const std::string&,
                               bool) override
    {
        // The list is copied, because the caller goes on using its own after the call.
        mSent.emplace_back(preset.id.name, samples);
    }
    std::vector<std::pair<std::string, std::vector<FileToExport>>> mSent;
};

TEST_F(SampleTransferTest, ADeviceGetsEachSampleOnce)
{
    ASSERT_EQ(LoadManager(), "");
    const std::string kick = mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/Factory/Drums/k.wav", "KICK");
    const std::string mine = mFolder.WriteFile("elsewhere/my.wav", "MINE");
    const SampleExportSettings settings = Manager().GetSettings();

    // One list serves both presets: the first adds k.wav and my.wav, the second finds k.wav there
    // and adds nothing, so the size stays 2.
    std::vector<FileToExport> files;
    PresetData first = Preset("one", "Factory/Drums/k.wav", mine);
    PresetData second = Preset("two", "Factory/Drums/k.wav");
    SamplesManager::CollectSamplesForHardware(first, files, settings);
    RecordingHardware hardware;
    // Collects the second preset's samples into the same list before it sends, so the device gets
    // the whole list with preset "two", my.wav of preset "one" included.
    SamplesManager::SendToHardware(&hardware, second, files, settings, {}, false);

    ASSERT_EQ(files.size(), 2u);
    // The collected factory paths are canonical, so the expected ones have to be too, in case the
    // temporary folder is reached through a link.
    const std::string base = std::filesystem::canonical(Factory()).string();
    EXPECT_EQ(files[0].sourcePath, std::filesystem::canonical(kick).string());
    EXPECT_EQ(files[0].destinationPath, "Factory/Drums/k.wav");
    EXPECT_EQ(files[0].baseFolder, base);
    EXPECT_EQ(files[1].sourcePath, mine);
    // Sample2 has an empty export subfolder, so the pack follows "User" directly, and the preset's
    // reference is rewritten to match the place on the device.
    EXPECT_EQ(files[1].destinationPath, "User/P/my.wav");
    EXPECT_EQ(PathOf(first, "Sample2"), "User/P/my.wav");
    EXPECT_EQ(PathOf(second, "Sample1"), "Factory/Drums/k.wav");
    ASSERT_EQ(hardware.mSent.size(), 1u);
    EXPECT_EQ(hardware.mSent[0].first, "two");
    EXPECT_EQ(hardware.mSent[0].second.size(), 2u);

    // Without a factory folder there is nothing to send from.
    SampleExportSettings missing = settings;
    // The exception reaches the caller, who has to handle a factory folder that does not exist.
    missing.factoryFolder = mFolder / "none";
    EXPECT_THROW(SamplesManager::CollectSamplesForHardware(second, files, missing), std::filesystem::filesystem_error);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
