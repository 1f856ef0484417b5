// The default and factory bank imports of pack archives, with the sample
// check over temporary factory and user sample trees.
#include "ExportTestSupport.h"

#include "jucecorvanelib/src/Preset/PresetPackExport.h"
#include "jucecorvanelib/src/Samples/ISamplesManager.h"

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;

namespace
{
// Gives each test an instrument with two sample slots, a factory and a user sample tree, a browser
// and a controller. A test builds presets, writes them to an archive, runs an import, and then
// compares the message, the log, the written files and the database rows.
class BankImportTest : public ExportTest
{
protected:
    BankImportTest()
    {
        // The instrument keeps a preview slot and one sample slot.
        WriteText(mResources.Path() + "/samples/SamplesParameters.xml",
                  "<rootnode><samplesmanager value=\"Trellion\">"
                  "<sample param=\"PreviewSample\" preview=\"1\"/><sample param=\"SampleObject\"/>"
                  "</samplesmanager></rootnode>");
        std::filesystem::create_directories(FactorySamples());
        std::filesystem::create_directories(UserSamples());
        // Browser and controller are made last, so they start with the sample settings and both
        // sample folders already in place.
        Browser();
        Make();
    }

    // Supplies a complete preset so that a test names only what it changes. The edit runs after
    // all defaults and can therefore override any of them.
    static PresetData Preset(const std::string& name, const std::function<void(PresetData&)>& edit = {})
    {
        PresetData preset;
        preset.id.name = name;
        preset.id.pack = "Pk";
        preset.id.instrumentType = 2;
        preset.id.instrumentVersion = "3";
        preset.id.variationIndex = 0;
        preset.id.SetType("Pad");
        preset.id.SetSubtype("Warm");
        preset.id.characteristics = {{"Styles", {"Dark"}}};
        preset.floatValues = {{"Cutoff", 0.25f}};
        if (edit)
            edit(preset);
        return preset;
    }
    // The sample is stored with status 1. The values 0 and -1 that TheSampleCheck reads back must
    // therefore have been set by the import.
    static void SetSample(PresetData& preset, const std::string& param, const std::string& path)
    {
        preset.stringValues[param] = ISamplesManager::SerializeAudioSample(ISamplesManager::AudioSample(path, 1));
    }
    // Looks the parameter up without at(), so a preset that lacks it leads to a failed comparison
    // in the test and not to an exception.
    static ISamplesManager::AudioSample SampleOf(const PresetData& preset, const std::string& param)
    {
        const auto found = preset.stringValues.find(param);
        return ISamplesManager::DeserializeAudioSample(found == preset.stringValues.end() ? "" : found->second);
    }

    /** A pack archive of the presets, as the pack export writes it. */
    std::string Archive(const std::vector<PresetData>& presets)
    {
        // The counter is raised before use, so a test that writes several archives gets pack1.bin,
        // pack2.bin and so on without overwriting one.
        const std::string path = Root() + "/pack" + std::to_string(++mArchives) + ".bin";
        ExportOptions options;
        options.presetsRoot = Root();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string.
        EXPECT_TRUE(ExportPresets(path, presets, options).ok);
        return path;
    }
    // The import takes no arguments: it reads the path and the bank from the controller, so both
    // have to be set before it runs.
    void ImportFactory(const std::vector<PresetData>& presets, const std::string& bank = "Factory")
    {
        mController->importFilePath = Archive(presets);
        mController->importBankName = bank;
        Run([this] { mController->ImportAsFactoryBank(); });
    }
    // A failed read is recorded with bank and name, and the preset is still returned, so the
    // caller's later comparisons run as well.
    PresetData ReadFactory(const std::string& bank, const std::string& name)
    {
        PresetData preset;
        EXPECT_TRUE(PresetData::ReadPresetFile(Product("Factory/" + bank + "/" + name), preset, PresetData::kReadPlain))
            << bank << "/" << name;
        return preset;
    }
    // Counts the rows with exactly this path. Tests expect 1, which catches a file that was not
    // registered as well as one registered twice.
    int RowsAt(const std::string& path)
    {
        return static_cast<int>(
            ColumnOf(mBrowser->Model().GetDatabase(), "SELECT key_id FROM Preset_Id WHERE file_path = ?", {path})
                .size());
    }

    int mArchives = 0;
};
} // namespace

TEST_F(BankImportTest, DefaultImportReplacesTheDefaultPreset)
{
    const std::string target = Product("Factory/Factory/Default");
    // Puts a file at the target first, to show that the import replaces what is there and does not
    // keep it.
    WriteText(target, "an older default");
    // The flag starts as true so that the false expected below proves that the import clears it.
    mController->importFilePath = Archive({Preset("Lead", [](PresetData& p) { p.id.factoryModified = true; })});
    mController->importBankName = "Factory";
    Run([this] { mController->ImportAsDefaultBank(); });
    // The number next to the message is 1 for the successes in these tests, 0 for refusals and
    // failures, and 2 when samples were not found.
    EXPECT_EQ(Message(), std::make_pair(std::string("Successfully imported as Default preset"), 1));
    PresetData written;
    ASSERT_TRUE(PresetData::ReadPresetFile(target, written, PresetData::kReadPlain));
    // Lead from pack Pk has to come out as Default in Factory, typed as Template with no subtype
    // or characteristics, while its parameter value of 0.25 is carried over unchanged.
    EXPECT_EQ(written.id.name, "Default");
    EXPECT_EQ(written.id.pack, "Factory");
    EXPECT_EQ(written.id.GetType(), "Template");
    EXPECT_EQ(written.id.GetSubtype(), "");
    EXPECT_TRUE(written.id.characteristics.empty());
    EXPECT_TRUE(written.id.factory);
    EXPECT_FALSE(written.id.factoryModified);
    EXPECT_EQ(written.floatValues.at("Cutoff"), 0.25f);
    EXPECT_EQ(RowsAt(target), 1);
}

TEST_F(BankImportTest, DefaultImportRefusals)
{
    // Two presets are one too many for a default import, which has a single target file.
    mController->importFilePath = Archive({Preset("A"), Preset("B")});
    Run([this] { mController->ImportAsDefaultBank(); });
    EXPECT_EQ(Message(), std::make_pair(std::string("Should have only one preset"), 0));

    WriteText(Root() + "/garbage.bin", "no archive at all");
    mController->importFilePath = Root() + "/garbage.bin";
    Run([this] { mController->ImportAsDefaultBank(); });
    EXPECT_EQ(Message(), std::make_pair(std::string("Error when trying to open file"), 0));
    // Covers both refusals above: neither may leave a default preset behind.
    EXPECT_FALSE(std::filesystem::exists(Product("Factory/Factory/Default")));
}

// Imports six presets in one run, each with a different sample case: a filled preview slot, a
// sample only in the user tree, a user file with a counterpart of equal size in the factory tree,
// one with a counterpart of another size, a missing file, and a path that climbs out of the tree.
TEST_F(BankImportTest, TheSampleCheck)
{
    // The log is one instance shared by the whole process. Its level is saved here and put back
    // after the import, so that other tests do not inherit the change.
    const int level = CLog::GetInstance().GetCategoryLevel("sample");
    CLog::GetInstance().SetCategoryLevel("sample", CLog::kNotice);
    WriteText(UserSamples() + "Factory/copied.wav", "user copy");
    // Both versions of same.wav are 5 bytes long but differ in content, and the import still pairs
    // them. The two of other.wav have 3 and 6 bytes and are not paired.
    WriteText(UserSamples() + "My/same.wav", "12345");
    WriteText(FactorySamples() + "Sub/same.wav", "abcde");
    WriteText(UserSamples() + "My/other.wav", "123");
    WriteText(FactorySamples() + "Sub/other.wav", "abcdef");
    // Known text in a file outside the sample trees, read again at the end to show that the import
    // left it alone.
    WriteText(Root() + "/outside.wav", "private");
    ImportFactory({
        Preset("Preview", [](PresetData& p) { SetSample(p, "PreviewSample", "Factory/p.wav"); }),
        Preset("Copied", [](PresetData& p) { SetSample(p, "SampleObject", "Factory/copied.wav"); }),
        Preset("Same", [](PresetData& p) { SetSample(p, "SampleObject", "My/same.wav"); }),
        Preset("Other", [](PresetData& p) { SetSample(p, "SampleObject", "My/other.wav"); }),
        Preset("Missing", [](PresetData& p) { SetSample(p, "SampleObject", "Factory/x.wav"); }),
        Preset("Climb", [](PresetData& p) { SetSample(p, "SampleObject", "../../outside.wav"); }),
    });
    CLog::GetInstance().SetCategoryLevel("sample", level);
    // The problems are reported together after the run; the presets are still written, as the
    // reads below show.
    EXPECT_EQ(Message(), std::make_pair(std::string("Samples not found in imported presets, please check the logs"), 2));

    // A preview slot is emptied and not resolved: the path is cleared, the status becomes -1, and
    // the log names the path that was removed.
    const ISamplesManager::AudioSample preview = SampleOf(ReadFactory("Factory", "Preview"), "PreviewSample");
    EXPECT_EQ(preview.GetPath(), "");
    EXPECT_EQ(preview.status, -1);
    EXPECT_TRUE(mSink.Contains("Preview slot not empty for preset Preview : removing Factory/p.wav from slot."));

    EXPECT_EQ(ReadText(FactorySamples() + "Factory/copied.wav"), "user copy");
    EXPECT_TRUE(mSink.Contains("Copy Factory Sample : Factory/copied.wav from preset Copied"));

    // The path changes from the user file My/same.wav to its factory counterpart Sub/same.wav, and
    // the status goes from 1 to 0.
    const ISamplesManager::AudioSample same = SampleOf(ReadFactory("Factory", "Same"), "SampleObject");
    EXPECT_EQ(same.GetPath(), "Sub/same.wav");
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(SampleOf(ReadFactory("Factory", "Other"), "SampleObject").GetPath(), "My/other.wav");
    EXPECT_TRUE(mSink.Contains(
        "Sample My/other.wav found but file not corresponding to the one in Factory for preset Other"));

    EXPECT_TRUE(mSink.Contains("Missing Factory Sample : " + UserSamples() + "Factory/x.wav not existing for preset "
                               "Missing"));
    // The refused path is logged as it was stored, and the preset keeps it unchanged.
    EXPECT_TRUE(mSink.Contains("Refused sample path for preset Climb : ../../outside.wav"));
    EXPECT_EQ(SampleOf(ReadFactory("Factory", "Climb"), "SampleObject").GetPath(), "../../outside.wav");
    EXPECT_EQ(ReadText(Root() + "/outside.wav"), "private");
}

// Emptying a preview slot does not count as a missing sample, so the result is plain success with
// no sample notice.
TEST_F(BankImportTest, APreviewAloneStillSucceeds)
{
    ImportFactory({Preset("Preview", [](PresetData& p) { SetSample(p, "PreviewSample", "Factory/p.wav"); })});
    EXPECT_EQ(Message(), std::make_pair(std::string("Successfully imported as Factory"), 1));
}

TEST_F(BankImportTest, VintageBankFilesAreFactoryAndRegistered)
{
    // A starts with the modified flag and B without it, so the loop below checks that the flag is
    // cleared and also that it is not switched on.
    ImportFactory({Preset("A", [](PresetData& p) { p.id.factoryModified = true; }), Preset("B")}, "Vintage Factory");
    // The success text says Factory whatever the bank; the bank shows in the folder and in the
    // pack field of each preset.
    EXPECT_EQ(Message(), std::make_pair(std::string("Successfully imported as Factory"), 1));
    for (const char* name : {"A", "B"})
    {
        const PresetData written = ReadFactory("Vintage Factory", name);
        EXPECT_TRUE(written.id.factory);
        EXPECT_FALSE(written.id.factoryModified);
        EXPECT_EQ(written.id.pack, "Vintage Factory");
        EXPECT_EQ(RowsAt(Product(std::string("Factory/Vintage Factory/") + name)), 1) << name;
    }
    EXPECT_DOUBLE_EQ(mController->GetProgress(), 1.0);
}

TEST_F(BankImportTest, ASingleModeMultiPartPresetStopsTheImport)
{
    PresetData multi = Preset("Multi");
    ASSERT_TRUE(multi.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeSingle));
    // The name is set again after the conversion, since the expected message and the file path
    // below both depend on it.
    multi.id.name = "Multi";
    ImportFactory({multi, Preset("Last")});
    // The slot passed to the conversion as 1 is reported as Slot 2. The two spaces after the
    // number are part of the expected text.
    EXPECT_EQ(Message(), std::make_pair(std::string("Invalid Slot 2  for preset Multi"), 0));
    EXPECT_FALSE(std::filesystem::exists(Product("Factory/Factory/Multi")));
}

TEST_F(BankImportTest, AFailedWriteIsReported)
{
    // A file where the bank folder should be: nothing can be written below it.
    WriteText(Product("Factory/Vintage Factory"), "in the way");
    ImportFactory({Preset("A")}, "Vintage Factory");
    // The message stays general, while the log line checked next carries the full path of the
    // preset that was not written.
    EXPECT_EQ(Message(), std::make_pair(std::string("Some presets could not be written, please check the logs"), 0));
    EXPECT_TRUE(mSink.Contains("Cannot write preset " + Product("Factory/Vintage Factory/A")));
}
