// The samples manager: its element, its folders, resolving samples into the
// processor parameters, paths written to processor parameters, and what
// the log and the listeners are told.

#include "wrapperlib/src/actions/tests/SamplesTestSupport.h"

#include "wrapperlib/src/actions/SamplePaths.h"

#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "jucecorvanelib/src/widgets/inputs/FileNavigator.h"

namespace Corvane::WrapperLib::Test
{
namespace
{

/** Records what a samples manager tells its listeners. */
class ResolvedListener : public JuceCorvaneLib::ISamplesManager::IListener
{
public:
    struct Call
    {
        std::uint32_t mId;
        std::int32_t mCode;
        std::string mPath;
    };
    void OnSampleResolved(std::uint32_t id, std::int32_t code, const std::string& path) override
    {
        mCalls.push_back({id, code, path});
    }
    void OnSamplesManagerDeleted(JuceCorvaneLib::ISamplesManager&) override { ++mDeleted; }
    void SamplesManagerReplaced(JuceCorvaneLib::ISamplesManager&) override {}

    std::vector<Call> mCalls;
    int mDeleted = 0;
};

/** Records the bytes and origins written to data parameters. */
class DataWatcher : public IParamListener
{
public:
    void OnParamChanged(std::uint32_t id, const ParamValue& value, std::uint32_t origin) override
    {
        const void* bytes = nullptr;
        std::size_t length = 0;
        value.GetData(bytes, length);
        // The bytes are copied by length, because they belong to the value passed in and may hold
        // a closing NUL that a C string copy would lose.
        mCalls.push_back({id, std::string(static_cast<const char*>(bytes), length), origin});
    }
    struct Call
    {
        std::uint32_t mId;
        std::string mBytes;
        std::uint32_t mOrigin;
    };
    std::vector<Call> mCalls;
};

using SamplesManagerTest = SamplesTest;

TEST_F(SamplesManagerTest, TheElementGivesTheManagerItsParametersListsAndFolders)
{
    // The trailing separator in the first ignore list yields no entry, while the empty entry
    // between two separators is kept: ".txt;;.mid;" becomes ".txt", "", ".mid".
    ASSERT_EQ(LoadManager(R"(extension=".wav;.aif" ignore-export-ext=".txt;;.mid;" ignore-export-folders="Demo")"),
              "");
    SamplesManager& manager = Manager();
    EXPECT_EQ(manager.GetSampleParamIds(), (std::vector<std::uint32_t>{Slot1("Sample1"), Slot1("Sample2")}));
    EXPECT_EQ(manager.GetSampleExtensions(), (std::vector<std::string>{".wav", ".aif"}));
    EXPECT_GE(manager.GetOrigin(), ParamOrigin::kFirstListener);
    // The manager listens to both sides: a changed sample is resolved into the processor
    // parameter, and a path written there becomes the sample. A second registration would handle a
    // change twice, hence the count of exactly 1.
    for (const char* name : {"Sample1", "Sample2", "Proc1", "Proc2"})
        EXPECT_EQ(std::count(mController.mRegistered.begin(), mController.mRegistered.end(),
                             std::make_pair(Slot1(name), static_cast<const IParamListener*>(&manager))),
                  1)
            << name;

    // Entry 0 is the factory folder, the user folder follows.
    EXPECT_EQ(manager.GetFactorySamplesFolder(), Factory());
    EXPECT_EQ(manager.GetSamplesFolder(), Factory());
    EXPECT_EQ(manager.GetIndexer().GetPath(0), Factory());
    EXPECT_EQ(manager.GetUserFolderIndex(), 1);
    EXPECT_EQ(manager.GetIndexer().GetPath(1), UserFolder());
    EXPECT_EQ(manager.GetUserSamplesFolder(), UserFolder());

    const SampleExportSettings settings = manager.GetSettings();
    EXPECT_EQ(settings.sampleParams, (std::vector<std::string>{"Sample1", "Sample2"}));
    EXPECT_EQ(settings.processorParams, (std::vector<std::string>{"Proc1", "Proc2"}));
    EXPECT_EQ(settings.ignoredExtensions, (std::vector<std::string>{".txt", "", ".mid"}));
    EXPECT_EQ(settings.ignoredFolders, std::vector<std::string>{"Demo"});
    // The parameter and subfolder lists run in step by index: a sample without a subfolder still
    // takes a place as "", so entry 1 belongs to Sample2 in each of them.
    EXPECT_EQ(settings.exportSubfolders, (std::vector<std::string>{"Loops", ""}));
    EXPECT_EQ(settings.factoryFolder, Factory());
    EXPECT_EQ(settings.userFolder, UserFolder());

    // Without "extension" only ".wav" is accepted.
    ASSERT_EQ(LoadManager(), "");
    EXPECT_EQ(Manager().GetSampleExtensions(), std::vector<std::string>{".wav"});
}

TEST_F(SamplesManagerTest, ConfigurationErrorsEndTheLoad)
{
    // LoadManager gives the error text, empty on success. The last row has a valid sample before
    // the unknown tag, and still no manager is left in the slot: one error rejects the whole
    // element.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<sample param="Sample1" processor_param="Nope"/>)", "[SAMPLES MANAGER] unknown parameter Nope"},
        {R"(<sample param="Nope" processor_param="Proc1"/>)", "[SAMPLES MANAGER] unknown parameter Nope"},
        {R"(<sample param="Sample1"/>)",
         "[SAMPLES MANAGER] missing param id for sample and/or processor path sample"},
        {R"(<sample param="Sample1" processor_param="Proc1"/><other/>)", "[SAMPLES MANAGER] unknown tag name other"},
    };
    for (const auto& [samples, message] : cases)
    {
        SCOPED_TRACE(samples);
        EXPECT_EQ(LoadManager({}, samples), message);
        EXPECT_EQ(mController.Live(1).mSamplesManager, nullptr);
    }

    try
    {
        // The constructor must throw for a type that uses no samples, so reaching the next line is
        // the failure. It is caught by hand and not with EXPECT_THROW because the message is
        // checked too.
        SamplesManager manager({}, {}, Factory(), mController, 1);
        ADD_FAILURE() << "type 1 plays no samples";
    }
    catch (const CException& e)
    {
        EXPECT_EQ(e.Message(),
                  "[SamplesManager] You need to add the current instrumentId to `JuceCorvaneLib::UsesSamples`");
    }
}

TEST_F(SamplesManagerTest, FileExtensionsAreLowerCasedBeforeTheyAreCompared)
{
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/k.wav", "RIFF");
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/k.WAV", "RIFF");
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/k.aif", "FORM");
    struct Case
    {
        const char* extension; // nullptr: no attribute
        const char* file;
        std::int32_t code;
    };
    // Just the file's extension is lower-cased, not the configured list. "k.WAV" becomes ".wav"
    // and passes the default list, whereas a list with ".WAV" matches neither file, as ".wav" is
    // compared with ".WAV". An extension in the element has to be written in lower case.
    const Case cases[] = {
        {nullptr, "k.wav", kSampleSuccess},       {nullptr, "k.WAV", kSampleSuccess},
        {nullptr, "k.aif", kSampleInvalidFileName}, {".WAV", "k.WAV", kSampleInvalidFileName},
        {".WAV", "k.wav", kSampleInvalidFileName}, {".aif;.wav", "k.aif", kSampleSuccess},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.extension == nullptr ? "(none)" : c.extension) + " " + c.file);
        ASSERT_EQ(LoadManager(c.extension == nullptr ? "" : std::string("extension=\"") + c.extension + "\""), "");
        // A miss reports the last folder tried: the factory folder alone here.
        ASSERT_TRUE(Manager().SetSamplesFolder(Manager().GetUserFolderIndex(), ""));
        std::string path;
        // The files exist on disk, so the refusals come from the extension alone. The path is
        // filled in for a refusal as well.
        EXPECT_EQ(Manager().ResolveSamplePath(Relative(c.file, 0), path), c.code);
        EXPECT_EQ(path, Factory() + "/" + c.file);
    }

    // A path used unchanged needs no accepted extension.
    const std::string note = mFolder.WriteFile("notes.txt", "text");
    std::string path;
    EXPECT_EQ(Manager().ResolveSamplePath(AudioSample(note, 0), path), kSampleSuccess);
    EXPECT_EQ(path, note);
    EXPECT_EQ(Manager().ResolveSamplePath(AudioSample(), path), kSampleEmpty);
}

TEST_F(SamplesManagerTest, RelativeSamplesAreLookedForInEveryFolderFactoryFirst)
{
    ASSERT_EQ(LoadManager(), "");
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/both.wav", "RIFF");
    WriteFileAt(UserFolder() + "/both.wav", "RIFF");
    WriteFileAt(UserFolder() + "/user.wav", "RIFF");
    struct Case
    {
        const char* file;
        std::int32_t folderIndex;
        std::int32_t code;
        std::string path;
    };
    // The stored folder index does not decide: both.wav with index 1 is still found in the factory
    // folder first, and user.wav with index 0 in the user folder. After a miss the path names the
    // last folder tried.
    const Case cases[] = {
        {"both.wav", 1, kSampleSuccess, Factory() + "/both.wav"},
        {"user.wav", 0, kSampleSuccess, UserFolder() + "/user.wav"},
        {"none.wav", 0, kSampleFileMissing, UserFolder() + "/none.wav"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string path;
        EXPECT_EQ(Manager().ResolveSamplePath(Relative(c.file, c.folderIndex), path), c.code);
        EXPECT_EQ(path, c.path);
    }
}

TEST_F(SamplesManagerTest, AChangedSampleSendsItsFullPathAndIsReported)
{
    ASSERT_EQ(LoadManager(), "");
    ResolvedListener listener;
    Manager().AddListener(&listener);
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/Drums/k.wav", "RIFF");
    // A full path of 256 characters: every element below 255.
    std::string deep;
    while (Factory().size() + 1 + deep.size() < 256)
        deep += std::string(std::min<std::size_t>(100, 256 - Factory().size() - deep.size()), 'd') + "/";
    deep += "x.wav";
    // The file is really created, so that the refusal is for the length and not because nothing
    // was found.
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/" + deep, "RIFF");

    struct Case
    {
        const char* what;
        AudioSample sample;
        std::int32_t code;
        std::string processor;
        std::string logged; // "" for no line
    };
    // Only the success sends a path. The other three results clear the processor parameter instead
    // of leaving the former path there. An empty sample is reported to the listener but not
    // logged, as no file is missing.
    const Case cases[] = {
        {"found", Relative("Drums/k.wav", 0), kSampleSuccess, Terminated(Factory() + "/Drums/k.wav"), ""},
        {"missing", Relative("Drums/m.wav", 0), kSampleFileMissing, "",
         "Missing sample: " + UserFolder() + "/Drums/m.wav: File not found on filesystem"},
        {"empty", AudioSample(), kSampleEmpty, "", ""},
        {"too long", Relative(deep, 0), kSamplePathTooLong, "",
         "Missing sample: " + Factory() + "/" + deep + ": Path to sample file is too long"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SetBytes("Proc1", "stale");
        // Writing "stale" to the processor parameter can itself make the manager act, as a path
        // written there becomes the sample. So the log and the calls are cleared after it and
        // before the sample is set.
        mLog.Clear();
        listener.mCalls.clear();
        SetSample("Sample1", c.sample);
        EXPECT_EQ(Bytes("Proc1"), c.processor);
        // Sending the path writes a parameter the manager itself listens to; exactly one report
        // shows that its own write is not taken for a new sample.
        ASSERT_EQ(listener.mCalls.size(), 1u);
        EXPECT_EQ(listener.mCalls[0].mId, Slot1("Sample1"));
        EXPECT_EQ(listener.mCalls[0].mCode, c.code);
        EXPECT_EQ(Logged("preset", c.logged), !c.logged.empty());
        if (c.logged.empty())
        {
            EXPECT_FALSE(mLog.Contains("Missing sample"));
        }
    }

    // After a load every sample is resolved again.
    SetSample("Sample1", Relative("Drums/k.wav", 0), ParamOrigin::kSilent);
    // The silent origin keeps the manager from reacting, so the stale value stands until the load
    // is finished.
    SetBytes("Proc1", "stale", ParamOrigin::kSilent);
    listener.mCalls.clear();
    mController.FinishSlotPresetLoad(0);
    EXPECT_EQ(Bytes("Proc1"), Terminated(Factory() + "/Drums/k.wav"));
    // One report for each of the two samples, in the order of the element; Sample2 was not set and
    // counts as empty.
    ASSERT_EQ(listener.mCalls.size(), 2u);
    EXPECT_EQ(listener.mCalls[1].mCode, kSampleEmpty);

    // A replaced manager tells its listeners it is gone.
    ASSERT_EQ(LoadManager(), "");
    EXPECT_EQ(listener.mDeleted, 1);
}

TEST_F(SamplesManagerTest, TheEditorsPopupIsToldEveryStatusAndLocatesThroughTheManager)
{
    ASSERT_EQ(LoadManager(), "");
    // Set silently, so the manager has told nobody about the missing sample before the popup
    // registers: its row must come from the current state, not from a change.
    SetSample("Sample1", Relative("Drums/m.wav", 0), ParamOrigin::kSilent);
    SetBytes("Proc1", "stale", ParamOrigin::kSilent);
    JuceCorvaneLib::SampleMissingPopup popup("SampleMissingPopup", {}, false);

    mController.RegisterSamplesManagers(popup);
    // Registering a second time must not add the sample's row again.
    mController.RegisterSamplesManagers(popup);
    EXPECT_TRUE(popup.IsRegistered(Manager()));
    ASSERT_EQ(popup.GetRows().size(), 1u) << "the empty Sample2 is no missing sample";
    EXPECT_EQ(popup.GetRows()[0].sampleId, Slot1("Sample1"));
    EXPECT_EQ(popup.GetRows()[0].path, UserFolder() + "/Drums/m.wav");
    EXPECT_EQ(Bytes("Proc1"), "stale") << "reporting sends nothing";

    // The file chosen for it becomes the sample, and the manager's report
    // takes the row out.
    const std::string found = mFolder.WriteFile("elsewhere/m.wav", "RIFF");
    // The replaced chooser answers at once with the file, so Locate runs to its end without a
    // dialog. It is a static setting that refers to a local string, so it has to be reset before
    // the test returns.
    JuceCorvaneLib::FileNavigator::SetChooser(
        [&](const JuceCorvaneLib::FileNavigator::Request&, JuceCorvaneLib::FileNavigator::Answer answer) {
            answer(juce::Array<juce::File>{juce::File(found)});
        });
    popup.Locate(Slot1("Sample1"), popup.GetRows()[0].path);
    JuceCorvaneLib::FileNavigator::SetChooser({});
    EXPECT_TRUE(popup.GetRows().empty());
    EXPECT_EQ(Bytes("Proc1"), Terminated(found));
}

TEST_F(SamplesManagerTest, APathChosenInsideAFolderIsStoredRelativeToIt)
{
    ASSERT_EQ(LoadManager(), "");
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/Drums/k.wav", "RIFF");
    WriteFileAt(UserFolder() + "/u.wav", "RIFF");
    // A bare comparison of text would take this for a path inside "Instrument 15"; the match has
    // to end at a folder boundary.
    const std::string sibling = mFolder.WriteFile("shared/Corvane/Samples/Instrument 15 Extra/x.wav", "RIFF");
    struct Case
    {
        std::string path;
        std::string stored;
        std::int32_t folderIndex;
    };
    // Index -1 marks a path kept as given. What is stored and what is sent differ: the first row
    // is stored as "Drums/k.wav" in folder 0, while the processor parameter gets the path as it
    // was passed, "./" included. The last row succeeds though no such file exists, so a success
    // does not promise a file.
    const Case cases[] = {
        {Factory() + "/Drums/./k.wav", "Drums/k.wav", 0},
        {UserFolder() + "/u.wav", "u.wav", 1},
        {sibling, sibling, -1}, // a folder whose name only begins like the factory folder's
        {"/no/such/place/../x.wav", "/no/such/place/../x.wav", -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        SetBytes("Proc1", "stale");
        EXPECT_EQ(Manager().SetSampleFromPath(c.path, Slot1("Sample1"), true), kSampleSuccess);
        const AudioSample stored = SampleOf("Sample1");
        EXPECT_EQ(stored.GetPath(), c.stored);
        EXPECT_EQ(stored.folderIndex, c.folderIndex);
        EXPECT_EQ(stored.status, 0);
        EXPECT_EQ(Bytes("Proc1"), Terminated(c.path));
    }

    SetBytes("Proc1", "stale");
    EXPECT_EQ(Manager().SetSampleFromPath("", Slot1("Sample1"), true), kSampleEmpty);
    EXPECT_EQ(Bytes("Proc1"), "");
    // With the slash this makes 260 characters, which is refused.
    EXPECT_EQ(Manager().SetSampleFromPath("/" + std::string(259, 'p'), Slot1("Sample1"), true), kSamplePathTooLong);
    EXPECT_EQ(Bytes("Proc1"), "");
    // Proc1 is a processor parameter, not a sample parameter, so the manager has no sample under
    // its id.
    EXPECT_EQ(Manager().SetSampleFromPath(Factory() + "/Drums/k.wav", Slot1("Proc1"), true), kSampleInternalError);
}

TEST_F(SamplesManagerTest, APathWrittenToTheProcessorParameterBecomesTheSample)
{
    ASSERT_EQ(LoadManager(), "");
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/Drums/k.wav", "RIFF");
    WriteFileAt(UserFolder() + "/Mine/u.wav", "RIFF");
    SetSample("Sample1", Relative("Drums/k.wav", 0));
    const std::string sampleBytes = Bytes("Sample1");
    DataWatcher watcher;
    // Registered after the sample is set, so the write that followed from it is not among the
    // calls counted below.
    mController.RegisterController(Slot1("Proc1"), &watcher);

    // Relative to the factory folder, naming the file the sample resolves
    // to: the full path is written back with origin 3, the sample stays.
    SetBytes("Proc1", Terminated("Drums/k.wav"));
    // Two calls: the relative path written by the test and the full path the manager writes back.
    // The second is looked up by its origin, as a write made while the first is being handled may
    // be told first.
    ASSERT_EQ(watcher.mCalls.size(), 2u);
    const auto written = std::find_if(watcher.mCalls.begin(), watcher.mCalls.end(), [](const DataWatcher::Call& c) {
        return c.mOrigin == ParamOrigin::kProgramChange;
    });
    ASSERT_NE(written, watcher.mCalls.end());
    EXPECT_EQ(written->mBytes, Terminated(Factory() + "/Drums/k.wav"));
    EXPECT_EQ(Bytes("Proc1"), Terminated(Factory() + "/Drums/k.wav"));
    EXPECT_EQ(Bytes("Sample1"), sampleBytes);

    // The same file by its absolute path changes nothing.
    watcher.mCalls.clear();
    SetBytes("Proc1", Terminated(Factory() + "/Drums/k.wav"));
    EXPECT_EQ(watcher.mCalls.size(), 1u);
    EXPECT_EQ(Bytes("Sample1"), sampleBytes);

    // Another file becomes the sample; an absolute path is not written back.
    watcher.mCalls.clear();
    SetBytes("Proc1", Terminated(UserFolder() + "/Mine/u.wav"));
    EXPECT_EQ(watcher.mCalls.size(), 1u);
    // The absolute path is split by the folder it lies in: below the user folder, entry 1, it
    // leaves "Mine/u.wav".
    EXPECT_EQ(SampleOf("Sample1").GetPath(), "Mine/u.wav");
    EXPECT_EQ(SampleOf("Sample1").folderIndex, 1);

    // Another relative file: the sample follows and the full path is sent.
    mFolder.WriteFile("shared/Corvane/Samples/Instrument 15/Drums/s.wav", "RIFF");
    SetBytes("Proc1", Terminated("Drums/s.wav"));
    EXPECT_EQ(SampleOf("Sample1").GetPath(), "Drums/s.wav");
    EXPECT_EQ(SampleOf("Sample1").folderIndex, 0);
    EXPECT_EQ(Bytes("Proc1"), Terminated(Factory() + "/Drums/s.wav"));
}

TEST_F(SamplesManagerTest, FoldersAreReplacedOrEmptiedByIndex)
{
    ASSERT_EQ(LoadManager(), "");
    SamplesManager& manager = Manager();
    // The index has 16 entries, so 0 to 15 are valid numbers and both neighbours are refused; the
    // third refusal is for the length, 261 characters.
    EXPECT_FALSE(manager.SetSamplesFolder(16, "/x"));
    EXPECT_FALSE(manager.SetSamplesFolder(-1, "/x"));
    EXPECT_FALSE(manager.SetSamplesFolder(1, "/" + std::string(260, 'x')));
    // The user folder moves: replaced in place, the count unchanged.
    manager.SetUserSamplesFolder(mFolder / "elsewhere/./Instrument 15/");
    EXPECT_EQ(manager.GetUserFolderIndex(), 1);
    EXPECT_EQ(manager.GetIndexer().GetPath(1), mFolder / "elsewhere/Instrument 15");
    EXPECT_EQ(manager.GetUserSamplesFolder(), mFolder / "elsewhere/Instrument 15");
    EXPECT_EQ(manager.GetIndexer().GetCount(), 2);
    // An empty path clears the entry: the count falls from 2 to 1 and the user folder is reported
    // as empty, while the factory folder stays.
    EXPECT_TRUE(manager.SetSamplesFolder(1, ""));
    EXPECT_EQ(manager.GetIndexer().GetCount(), 1);
    EXPECT_EQ(manager.GetUserSamplesFolder(), "");
}

} // namespace
} // namespace Corvane::WrapperLib::Test
