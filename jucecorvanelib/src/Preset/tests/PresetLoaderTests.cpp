/*
 * Drives PresetLoader through a load in its two steps: InitPresetToLoad reads, checks and converts
 * a record, and ApplyPresetToLoad hands it to the manager. The fixture writes real preset files
 * into a temporary folder and surrounds the loader with a manager, a browser and a listener that
 * record what they are told, so a test compares return codes, log text and recorded calls. A
 * pending flag joins the two steps: it is set once the first step succeeds, and a refusal has to
 * clear it. The last two tests exercise the static LoadPreset and ScopedUndoTransaction with
 * recording doubles of their own.
 */
#include "jucecorvanelib/src/Preset/PresetLoader.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/ScopedUndoTransaction.h"
#include "jucecorvanelib/src/Preset/tests/PresetLoaderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::Test;
using Corvane::Test::TempFolder;

namespace
{

/** Applies nothing: counts the presets handed over and answers mResult. */
class CountingManager : public IPresetManager
{
public:
    CountingManager() : IPresetManager(nullptr) {}

    bool ApplyPreparedPreset(PresetData& preset, const PresetLoadRequest&) override
    {
        // Stored by value, so a test can look at the preset as it was at the moment of the call.
        mApplied.push_back(preset);
        return mResult;
    }
    void RecordUndoBeforeLoad(std::int32_t slot) override { mUndoSlots.push_back(slot); }
    // Writes the protected member directly, so a test can start from a current preset without
    // running a load and without causing any listener message.
    void SetCurrent(const PresetData& preset) { mCurrentPreset = preset; }

    std::vector<PresetData> mApplied;
    std::vector<std::int32_t> mUndoSlots;
    // Stays true in these tests, so a false from ApplyPresetToLoad comes from the loader's own
    // checks and not from the manager.
    bool mResult = true;
};

/** A wrapper that records what it was asked to apply, with the selection. */
class RecordingWrapper : public IPresetParamWrapper
{
public:
    bool ApplyPreset(const PresetData& record, std::int32_t slot, std::int32_t, ParamSelection selection) override
    {
        // Keeps the name and slot here and the selection in mSelections, at the same index, so
        // entry 1 of both lists belongs to the same call.
        mApplied.emplace_back(record.id.name, slot);
        mSelections.push_back(selection);
        return true;
    }
    PresetData GetPresetDataWithLiveValues(const PresetData& record, std::int32_t, ParamSelection) override
    {
        return record;
    }
    PresetData GetCurrentRecord() override { return {}; }
    bool LoadParameter(const PresetData&, std::uint32_t, ParamSelection) override { return true; }
    bool StoreParameter(PresetData&, std::uint32_t, ParamSelection) override { return true; }
    std::string GetParamName(std::uint32_t) const override { return {}; }
    std::string GetParamIdName(std::uint32_t) const override { return {}; }
    std::int32_t GetParamPart(std::uint32_t) const override { return 0; }
    std::vector<std::uint32_t> GetParamIds(std::int32_t) const override { return {}; }

    std::vector<ParamSelection> mSelections;
    std::vector<std::pair<std::string, std::int32_t>> mApplied;
};

class PresetLoaderTest : public ::testing::Test
{
protected:
    // The manager takes ownership of the browser; mBrowser is a plain pointer for reading the
    // records and is usable only as long as the manager keeps this browser.
    PresetLoaderTest()
    {
        auto browser = std::make_unique<RecordingBrowser>();
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        mManager.AddListener(&mListener);
    }

    // The defaults describe a load into slot 0 for instrument type 2, the same type MakePreset
    // gives a record, so a test that passes only a path asks for a matching instrument.
    PresetLoadRequest Request(const std::string& path, std::uint32_t slot = 0, std::uint32_t type = 2)
    {
        PresetLoadRequest request;
        request.path = path;
        request.slot = slot;
        request.instrumentType = type;
        request.readFlags = PresetData::kReadPlain;
        return request;
    }

    PresetLoader& Loader() { return mManager.GetLoader(); }

    // Declared first, so it is built before the manager and destroyed after it, and log lines from
    // the manager's whole lifetime are captured.
    VerboseLogSink mLog;
    TempFolder mFolder;
    CountingManager mManager;
    RecordingBrowser* mBrowser = nullptr;
    RecordingListener mListener;
};

// An empty path stands for a file that does not exist. The undo step for slot 0 is recorded even
// though the load then fails, so it must be taken before the file is looked at.
TEST_F(PresetLoaderTest, MissingFileOfAWholePresetIsRefusedAndClearsThePendingFlag)
{
    PresetData preset;
    EXPECT_EQ(Loader().InitPresetToLoad(Request(""), preset, true), kPresetFileMissing);
    EXPECT_TRUE(mLog.Contains("| error | Error preset file does not exist at path: \n"));
    EXPECT_FALSE(Loader().IsLoadPending());
    EXPECT_EQ(mManager.mUndoSlots, std::vector<std::int32_t>{0});
}

// A part load treats a missing file as a request to empty the slot: the result is ready, not an
// error, and the record to apply is the current multi with part 2 cleared and part 1 kept.
TEST_F(PresetLoaderTest, MissingFileOfAPartClearsThatPartOfTheCurrentPreset)
{
    PresetData current = MakePreset("", "Bank");
    // The conversion puts the original instrument into part 1, and the next line fills part 2. Two
    // filled parts are needed to show that just the requested one is emptied.
    ASSERT_TRUE(current.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti));
    ASSERT_TRUE(current.ReplaceOmnirackSlotWithPluginSingle(MakePreset("Second", "Bank"), 2));
    // Without this check, the zero expected for part 2 after the load would prove nothing, as the
    // part might have been empty from the start.
    ASSERT_NE(current.GetPartInstrument(2), 0u);
    mManager.SetCurrent(current);

    PresetData preset;
    EXPECT_EQ(Loader().InitPresetToLoad(Request(mFolder / "missing", 2), preset, false), kPresetReady);
    EXPECT_EQ(preset.id.name, "Tmp");
    EXPECT_TRUE(preset.id.IsMulti());
    EXPECT_EQ(preset.GetPartInstrument(2), 0u);
    EXPECT_NE(preset.GetPartInstrument(1), 0u);
    EXPECT_TRUE(mManager.IsModified());
    // Emptying the part counts as an edit of the current preset: one message, for part 2, with -1
    // where a sub index would stand.
    ASSERT_EQ(mListener.mEdited.size(), 1u);
    EXPECT_EQ(mListener.mEdited[0].part, 2);
    EXPECT_EQ(mListener.mEdited[0].subIndex, -1);
}

TEST_F(PresetLoaderTest, SavedVersionIsCheckedAgainstTheInstrumentsMajorVersion)
{
    // The cases below are written for major version 3; if the instrument table moves on, this
    // stops the test before they give misleading failures.
    ASSERT_EQ(GetInstrumentTypeEntry(2).majorVersion, 3u);
    struct Case
    {
        const char* version;
        PresetLoadResult result;
        const char* log;
    };
    const Case cases[] = {
        {"4.0.1", kPresetRefused, "Error instrument preset version mismatch: 4 > 3"},
        {"3.9", kPresetReady, nullptr},
        {"3", kPresetReady, nullptr},
        {"", kPresetReady, nullptr},
        {".5", kPresetRefused,
         "Error while checking if the current plugin's version is compatible with the preset's version"},
        {"x.1", kPresetRefused,
         "Error while checking if the current plugin's version is compatible with the preset's version"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        mLog.Clear();
        // The version is part of the name, so each case has its own file; the V keeps the name
        // non-empty for the case with an empty version.
        const std::string path = WritePreset(mFolder, MakePreset(std::string("V") + c.version, "Bank", 2, c.version));
        PresetData preset;
        EXPECT_EQ(Loader().InitPresetToLoad(Request(path), preset, false), c.result);
        if (c.log != nullptr)
        {
            EXPECT_TRUE(mLog.Contains(c.log));
            EXPECT_EQ(preset, PresetData()) << "a refused preset is reset";
        }
        // The flag is left set by a ready case and carried into the next round, so the refused .5
        // that follows an accepted version also shows that a refusal clears an older pending load.
        EXPECT_EQ(Loader().IsLoadPending(), c.result == kPresetReady);
    }
}

// The playlist record belongs to the preset player and holds one instrument in part 1. The loader
// first unwraps that part and then compares it with the requested type 2, so a part of type 2
// loads and one of type 5 is refused.
TEST_F(PresetLoaderTest, PlaylistPresetOfThePresetPlayerLoadsOnlyWhenItsFirstPartIsThisInstrument)
{
    struct Case
    {
        std::uint32_t partType;
        PresetLoadResult result;
    };
    for (const Case c : {Case{2, kPresetReady}, Case{5, kPresetRefused}})
    {
        SCOPED_TRACE(c.partType);
        mLog.Clear();
        PresetData playlist = MakePreset("List" + std::to_string(c.partType), "Bank", c.partType);
        ASSERT_TRUE(playlist.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeSingle));
        // Name and pack are set again after the conversion, so the file path does not depend on
        // what the conversion leaves in the identity.
        playlist.id.name = "List" + std::to_string(c.partType);
        playlist.id.pack = "Bank";
        playlist.id.SetPlaylistPreset(3);
        // The record now counts as one of the preset player, so its version is taken from that
        // instrument's table entry; a fixed 3.0.0 could fail the version check before the
        // conversion is reached.
        playlist.id.version = std::to_string(GetInstrumentTypeEntry(kPresetPlayerInstrumentType).majorVersion) + ".0";
        PresetData preset;
        EXPECT_EQ(Loader().InitPresetToLoad(Request(WritePreset(mFolder, playlist)), preset, false), c.result);
        EXPECT_TRUE(mLog.Contains("Loading a playlist Omnirack preset into a single product: automatic conversion done"));
        // Unlike a version refusal, this one leaves the converted record in place, with type 5
        // still readable.
        EXPECT_EQ(preset.id.instrumentType, c.partType) << "converted in both cases";
        EXPECT_EQ(mLog.Contains("Preset converted coming from instrument " + GetInstrumentTypeName(c.partType)),
                  c.result == kPresetRefused);
    }
}

// The opposite conversion: a single record of type 2, requested for the preset player, is wrapped
// so that it becomes part 1. The browser hears of the opened path during the first step, before
// anything is applied.
TEST_F(PresetLoaderTest, WholePresetForThePresetPlayerBecomesItsFirstPart)
{
    PresetData preset;
    const std::string path = WritePreset(mFolder, MakePreset("Single", "Bank"));
    ASSERT_EQ(Loader().InitPresetToLoad(Request(path, 0, kPresetPlayerInstrumentType), preset, false), kPresetReady);
    EXPECT_EQ(preset.id.instrumentType, kPresetPlayerInstrumentType);
    EXPECT_EQ(preset.GetPartInstrument(1), 2u);
    EXPECT_EQ(mBrowser->mOpened, std::vector<std::string>{path});
}

TEST_F(PresetLoaderTest, ForbiddenInstrumentIsRefusedWithItsName)
{
    Loader().AddForbiddenInstrument(2);
    PresetData preset;
    EXPECT_EQ(Loader().InitPresetToLoad(Request(WritePreset(mFolder, MakePreset("F", "Bank"))), preset, false),
              kPresetRefused);
    EXPECT_TRUE(mLog.Contains("Error preset includes forbidden instrument: " + GetInstrumentTypeName(2)));
    // A record without any instrument still gives a readable text, so a message built from the
    // names is never blank.
    EXPECT_EQ(PresetLoader::GetInstrumentNames(PresetData()), "No instrument");
}

TEST_F(PresetLoaderTest, UnreadableFileIsRefusedAndTheRecordReset)
{
    // Starts from a filled record; with an empty one, the comparison below could not tell a reset
    // from a record left alone.
    PresetData preset = MakePreset("Kept", "Bank");
    EXPECT_EQ(Loader().InitPresetToLoad(Request(mFolder.WriteFile("Bank/Broken", "not a preset")), preset, false),
              kPresetRefused);
    EXPECT_TRUE(mLog.Contains("Error could not read preset file"));
    EXPECT_EQ(preset, PresetData());
    EXPECT_FALSE(Loader().IsLoadPending());
}

TEST_F(PresetLoaderTest, PresetWithoutABankIsNeverHandedToTheManager)
{
    PresetData preset;
    // WritePreset files it under NoPack because a path needs a folder, but the bank inside the
    // record stays empty. Reading therefore succeeds, and it is the second step that refuses.
    const PresetLoadRequest request = Request(WritePreset(mFolder, MakePreset("NoBank", "")));
    ASSERT_EQ(Loader().InitPresetToLoad(request, preset, false), kPresetReady);
    EXPECT_FALSE(Loader().ApplyPresetToLoad(request, preset));
    EXPECT_TRUE(mManager.mApplied.empty());
    EXPECT_FALSE(Loader().IsLoadPending());
}

TEST_F(PresetLoaderTest, OnlySynchronousLoadsTellTheListenersAndTheBrowser)
{
    // The counters run on through both rounds, so the asynchronous load must come first: it has to
    // leave them at 0, and the synchronous one then raises them to 1. In the other order the
    // asynchronous round would find the earlier 1.
    for (const std::int32_t async : {1, 0})
    {
        SCOPED_TRACE(async);
        PresetLoadRequest request = Request(WritePreset(mFolder, MakePreset("Sync", "Bank")));
        request.async = async;
        // Set in both rounds, yet the manager is modified only after the synchronous one, so an
        // asynchronous load leaves that flag to someone else as well.
        request.markModified = true;
        PresetData preset;
        ASSERT_EQ(Loader().InitPresetToLoad(request, preset, false), kPresetReady);
        EXPECT_TRUE(Loader().ApplyPresetToLoad(request, preset));
        EXPECT_EQ(mListener.mCurrentChanged, async != 0 ? 0 : 1);
        EXPECT_EQ(mBrowser->mLoaded.size(), async != 0 ? 0u : 1u);
        EXPECT_EQ(mManager.IsModified(), async == 0);
    }
}

TEST_F(PresetLoaderTest, SynchronousLoadWithoutABrowserAppliesAndWarns)
{
    // Replaces the fixture's browser, so mBrowser must not be used in this test. Of the two
    // getters, one throws and the other returns null; the load still has to reach the manager.
    mManager.SetPresetBrowserController(nullptr);
    EXPECT_THROW(mManager.GetPresetBrowserController(), std::runtime_error);
    EXPECT_EQ(mManager.FindPresetBrowserController(), nullptr);
    PresetLoadRequest request = Request(WritePreset(mFolder, MakePreset("Alone", "Bank")));
    PresetData preset;
    ASSERT_EQ(Loader().InitPresetToLoad(request, preset, false), kPresetReady);
    EXPECT_TRUE(Loader().ApplyPresetToLoad(request, preset));
    EXPECT_EQ(mManager.mApplied.size(), 1u);
    EXPECT_TRUE(mLog.Contains("| warning | The preset Browser Controller hasn't been created yet"));
}

TEST(PresetLoaderStaticTest, LoadPresetHandsItsSelectionToTheWrapperAndTimesTheApplicationPerPart)
{
    VerboseLogSink log;
    RecordingWrapper wrapper;
    // The bank is set and only the name is missing, which is enough for a refusal before the
    // wrapper is called.
    EXPECT_FALSE(PresetLoader::LoadPreset(MakePreset("", "Bank"), 0, wrapper, ParamSelection::kHostState, 0));
    EXPECT_TRUE(log.Contains("can not load a preset that has no bank nor preset name : "));
    EXPECT_TRUE(wrapper.mApplied.empty());
    EXPECT_TRUE(PresetLoader::LoadPreset(MakePreset("State", "Bank"), 0, wrapper, ParamSelection::kHostState, 0));

    PresetData multi = MakePreset("Multi", "Bank");
    ASSERT_TRUE(multi.ConvertPresetToOmnirackSlot(1, PresetDataId::kModeMulti));
    multi.id.name = "Multi";
    multi.id.pack = "Bank";
    EXPECT_TRUE(PresetLoader::LoadPreset(multi, 1, wrapper, ParamSelection::kPreset, 1));
    // Exactly two entries: the refused first call added none, and the two accepted calls pass on
    // their own selection unchanged.
    EXPECT_EQ(wrapper.mSelections, (std::vector<ParamSelection>{ParamSelection::kHostState, ParamSelection::kPreset}));
    ASSERT_EQ(wrapper.mApplied.size(), 2u);
    EXPECT_EQ(wrapper.mApplied[1].second, 1);
    EXPECT_TRUE(log.Contains("PresetLoader::LoadPreset " + multi.id.ToString() + "\n Single - " +
                             multi.children.at(0).ToString()));
}

/** Records transactions; IsGroupOpen follows them. */
class RecordingUndoSystem : public IUndoSystem
{
public:
    void AddLambdaChange(std::function<bool()>, std::function<bool()>, const std::string&) override {}
    bool IsEnabled() const override { return true; }
    void SetEnabled(bool) override {}
    std::size_t GetPosition() const override { return 0; }
    std::size_t GetTransactionCount() const override { return 0; }
    std::string GetTransactionName(std::size_t) const override { return {}; }
    void Undo() override {}
    bool CanUndo() const override { return false; }
    void Redo() override {}
    bool CanRedo() const override { return false; }
    bool IsBusy() const override { return false; }
    void Clear() override {}
    void JumpTo(std::size_t) override {}
    void BeginTransaction(const std::string& name, bool) override
    {
        // A plain flag and not a depth: a nested begin would not show here, but it would appear as
        // an extra entry in mCalls, which the test compares in full.
        mOpen = true;
        mCalls.push_back("begin " + name);
    }
    void EndTransaction(bool merge) override
    {
        mOpen = false;
        mCalls.push_back(merge ? "end merge" : "end");
    }
    void SetNameHint(const std::string&) override {}
    void OpenGroup() override {}
    void TouchMergeWindow() override {}
    bool IsGroupOpen() const override { return mOpen; }
    bool HasRecentNameHint() const override { return false; }
    bool WouldStartNewTransaction() const override { return false; }
    void SetUndoOrder(bool) override {}
    void SetLastChangeFlag(bool) override {}

    bool mOpen = false;
    std::vector<std::string> mCalls;
};

// The outer guard finds no open group, begins one and ends it with merge when its scope closes.
// The inner guard finds it open, so it neither begins nor ends anything, and the list holds one
// begin and one end.
TEST(ScopedUndoTransactionTest, OpensOnlyWhenNoneIsOpenAndClosesOnlyItsOwn)
{
    RecordingUndoSystem undo;
    {
        ScopedUndoTransaction outer(&undo, "Copy");
        EXPECT_TRUE(outer.OpenedTransaction());
        {
            ScopedUndoTransaction inner(&undo, "Inner");
            EXPECT_FALSE(inner.OpenedTransaction());
        }
        EXPECT_TRUE(undo.mOpen) << "the inner guard leaves the outer transaction open";
    }
    EXPECT_EQ(undo.mCalls, (std::vector<std::string>{"begin Copy", "end merge"}));
    // A null undo system is allowed: the guard opens nothing, and its destructor at the end of the
    // test must cope with the null pointer too.
    ScopedUndoTransaction none(nullptr, "Nothing");
    EXPECT_FALSE(none.OpenedTransaction());
}

} // namespace
