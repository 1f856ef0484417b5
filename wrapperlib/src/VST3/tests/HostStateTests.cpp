// Saving and restoring the host state: the stream forms setState accepts,
// the reserved state keys, the pending component state and the MIDI
// controller and configuration restored with a state.

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/PostedMessages.h"
#include "testsupport/TempFolder.h"
#include "testsupport/WaitUntil.h"
#include "basictools/xml/XmlDocument.h"
#include "wrapperlib/src/VST3/HostStateStream.h"
#include "wrapperlib/src/VST3/tests/HostStateTestSupport.h"

#include <juce_events/juce_events.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{
using JuceCorvaneLib::PresetData;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

// Keys under which a saved state carries things beside the preset, among the string values of its
// record. Saved states contain these spellings, so changing one would cut the states already saved
// off from what they hold.
constexpr const char* kModified = "__STATE__RESERVED__MODIFIED";
constexpr const char* kLiked = "__STATE__RESERVED__LIKED";
constexpr const char* kPlaylist = "__STATE__RESERVED__PL";
constexpr const char* kEntry = "__STATE__RESERVED__PL__UUID";
constexpr const char* kMidiConfig = "__STATE__RESERVED__MIDICONFIG";

/** A small instrument with the reserved MIDI controller parameters. */
constexpr std::int32_t kStateInstrument = 32;

// Registers the instrument once for the whole process. The registry is a singleton that outlives a
// single test, so later calls find the instrument and return early.
void StateInstrument()
{
    auto& registry = CSingleton<InstrumentParamDescArray>::GetInstance();
    if (registry.HasInstrument(kStateInstrument))
        return;
    registry.CreateInstrumentDesc(kStateInstrument);
    InstrumentParamDesc& desc = registry.GetInstrumentDesc(kStateInstrument);
    // Described first, and read later in these tests as parameter 0.
    Described(desc, "P0", false, 0.0f);
    ParamDescriptor& controller = Described(desc, "MIDI Controller", true, 0.0f);
    ItemList& items = desc.AppendEntry();
    // Three items share the normalised range from 0 to 1, so item i has the value i / 2: "Generic"
    // is 0, "Tastera" 0.5 and "Tastera mk3" 1.
    items.mItems = {"Generic", "Tastera", "Tastera mk3"};
    controller.mIsList = true;
    controller.mItemList = &items;
    Described(desc, "MidiControllerName", true, Bytes(16));
}

// Sets up two ready controllers of the same instrument, so that a test can save from one and
// restore into the other. Both log into the one mLog, so a test that looks for a message of one
// particular call has to clear it first.
class HostStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StateInstrument();
        // The tests search mLog for messages of the state code, so the levels go down to debug
        // before a controller is built.
        CLog::GetInstance().SetCategoryLevel("state", CLog::kDebug);
        CLog::GetInstance().SetCategoryLevel("preset", CLog::kDebug);
        for (StateController* controller : {&mController, &mOther})
        {
            controller->MakeCollaborators();
            controller->BuildLiveSlot(0, kStateInstrument);
            controller->AttachMessageListener();
            // Set by hand once the parts are in place, since SetUp builds the controller piece by
            // piece.
            controller->mInitialised = true;
        }
    }

    /** The state mController saves. */
    std::string Saved()
    {
        auto stream = Steinberg::owned(new Steinberg::MemoryStream);
        EXPECT_EQ(mController.getState(stream), kResultOk);
        return BytesOf(*stream);
    }

    static PresetData Parse(const std::string& bytes)
    {
        PresetData record;
        JuceCorvaneLib::PresetArchive::Read(bytes, record);
        return record;
    }

    StateController mController;
    StateController mOther;
    Corvane::Test::CapturingLogSink mLog;
};

// mController saves and mOther restores, so what mOther holds in the end came through the bytes.
// The one exception is the table of known playlists, which is copied over by hand.
TEST_F(HostStateTest, SavedStateRestoresPresetLikedViewPlaylistEntryAndModifiedMark)
{
    mController.mPresets.mCurrent = NamedPreset("Warm", "Pads");
    mController.mPresets.mCurrent.id.liked = true;
    mController.mPresets.mModified = true;
    mController.mBrowser.mMode = 1;
    mController.mPlaylists.mKnown = {{"Gig", {"e1", "e2"}}};
    mController.mPlaylists.mOpen = "Gig";
    mController.mPlaylists.mEntry = "e2";
    const std::string saved = Saved();
    ASSERT_EQ(saved.rfind("22 serialization::archive", 0), 0u) << "the archive starts the stream";

    // The state carries the name of the open playlist and the entry, not the playlists themselves.
    // A restore does not open a list it does not know, so mOther has to know "Gig" beforehand.
    mOther.mPlaylists.mKnown = mController.mPlaylists.mKnown;
    ASSERT_EQ(mOther.setState(StreamOf(saved)), kResultOk);

    ASSERT_EQ(mOther.mPresets.mLoaded.size(), 1u);
    const PresetData& loaded = mOther.mPresets.mLoaded.back();
    EXPECT_EQ(loaded.id.name, "Warm");
    EXPECT_EQ(loaded.id.pack, "Pads");
    // The preset set above has no such value; the fake adds it when it is asked for live values.
    // Finding it here shows that the state was saved from those and not from the stored preset.
    EXPECT_EQ(loaded.floatValues.at("Live"), 0.25f);
    EXPECT_TRUE(loaded.id.restoredFromHostState);
    // The restore has to take these keys out of the record. Left in, they would become part of the
    // loaded preset.
    for (const char* key : {kModified, kLiked, kPlaylist, kEntry})
        EXPECT_EQ(loaded.stringValues.count(key), 0u) << key;
    EXPECT_EQ(mOther.mBrowser.mMode, 1);
    EXPECT_TRUE(mOther.mBrowser.mRestored);
    EXPECT_EQ(mOther.mPlaylists.mOpen, "Gig");
    EXPECT_EQ(mOther.mPlaylists.mEntry, "e2");
    // LoadPresetData of the fake clears the mark, so it can be true here only if the restore set
    // it after loading the preset.
    EXPECT_TRUE(mOther.mPresets.mModified);
    EXPECT_TRUE(mOther.HasReceivedHostState());
}

TEST_F(HostStateTest, UnnamedPresetIsSavedAsStateAndFailuresGiveFalse)
{
    mController.mPresets.mCurrent = NamedPreset("", "Pads");
    const PresetData saved = Parse(Saved());
    // Only the name was empty, yet the pack "Pads" is replaced as well.
    EXPECT_EQ(saved.id.name, "STATE");
    EXPECT_EQ(saved.id.pack, "STATE");
    EXPECT_EQ(saved.stringValues.at(kModified), "0");

    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    mController.mPresets.mHasWrapper = false;
    EXPECT_EQ(mController.getState(stream), kResultFalse);
    // Put back, so that the missing browser alone causes the next failure. The first failure was
    // the exception the fake throws without a wrapper, which getState has to turn into
    // kResultFalse.
    mController.mPresets.mHasWrapper = true;
    mController.mWithBrowser = false;
    EXPECT_EQ(mController.getState(stream), kResultFalse);
    EXPECT_TRUE(mLog.Contains("The preset Browser Controller hasn't been created yet"));
    mController.mWithPresetManager = false;
    EXPECT_EQ(mController.getState(stream), kResultFalse);
}

// Writes the highest byte first, as the FXB format stores its numbers. Shifting makes the result
// the same on a machine of any byte order: 152 becomes the bytes 0, 0, 0, 152.
std::string BigEndian(std::uint32_t value)
{
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

/** A 'VstW' block holding an FXB bank with the chunk. */
std::string Vst2Block(const std::string& chunk)
{
    std::string block = "VstW" + BigEndian(8) + BigEndian(1) + BigEndian(0);
    // The size counts what follows it: 4 bytes for "FBCh", 16 for the four numbers, 128 zeros and
    // 4 for the chunk's own size make 152, and the chunk comes on top. With the 16 bytes of the
    // "VstW" part and 8 for "CcnK" and this size in front, the chunk starts at byte 176.
    block += "CcnK" + BigEndian(static_cast<std::uint32_t>(152 + chunk.size())) + "FBCh";
    block += BigEndian(2) + BigEndian(0x54524c33) + BigEndian(1) + BigEndian(1) + std::string(128, '\0');
    return block + BigEndian(static_cast<std::uint32_t>(chunk.size())) + chunk;
}

TEST_F(HostStateTest, StreamFormsAreReadFromTheRightPlace)
{
    const std::string first = ArchiveOf(NamedPreset("First", "A"));
    const std::string second = ArchiveOf(NamedPreset("Second", "B"));
    const std::string header(JuceCorvaneLib::PresetArchive::kHeader);
    // The next line cuts off exactly these four characters, "0 9 ", and puts "0 10 " in their
    // place. If the archive's version changed its length, the cut would land in the wrong spot, so
    // the test stops here first.
    ASSERT_EQ(first.compare(header.size(), 4, "0 9 "), 0);
    const std::string tooNew = header + "0 10 " + first.substr(header.size() + 4);

    struct Case
    {
        const char* what;
        std::string bytes;
        Steinberg::tresult result;
        const char* loaded; // nullptr: nothing applied
    };
    // A state at the very start wins over one behind it, but after other bytes the last of two
    // states is taken: "xx" in front turns "First" into "Second". An empty stream is a success
    // that applies nothing, unlike bytes without a header. The block cut to 60 bytes ends inside
    // the 128 zeros, which run from byte 44 to 172, so neither the chunk's size nor the chunk is
    // there.
    const Case cases[] = {
        {"other bytes, then a state", "project chunk \x01\x02" + first, kResultOk, "First"},
        {"two states back to back", first + second, kResultOk, "First"},
        {"other bytes, then two states", "xx" + first + second, kResultOk, "Second"},
        {"no header", "no state in these bytes at all", kResultFalse, nullptr},
        {"empty stream", "", kResultOk, nullptr},
        {"newer archive at the start", tooNew, kResultFalse, nullptr},
        {"VST2 block with an empty chunk", Vst2Block(""), kResultFalse, nullptr},
        {"VST2 block with a state", Vst2Block(first), kResultOk, "First"},
        {"VST2 block cut short", Vst2Block(first).substr(0, 60), kResultFalse, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh controller for each row, so that mLoaded counts this row alone. The rows repeat
        // the same state bytes, and a controller that had already applied them could take them for
        // a repeat.
        StateController controller;
        controller.MakeCollaborators();
        controller.AttachMessageListener();
        controller.mPresets.mCurrent = NamedPreset("Current", "C");
        EXPECT_EQ(controller.setState(StreamOf(c.bytes)), c.result);
        if (c.loaded == nullptr)
        {
            // A refused state must leave the preset as it was, so both the list of loads and the
            // current name are checked.
            EXPECT_TRUE(controller.mPresets.mLoaded.empty());
            EXPECT_EQ(controller.mPresets.mCurrent.id.name, "Current");
        }
        else
        {
            ASSERT_EQ(controller.mPresets.mLoaded.size(), 1u);
            EXPECT_EQ(controller.mPresets.mLoaded[0].id.name, c.loaded);
        }
    }
    EXPECT_TRUE(mLog.Contains("No VST3 State found in IBstream"));
    EXPECT_TRUE(mLog.Contains("setState error1"));
    // A null stream is answered like the empty one above, with kResultOk.
    EXPECT_EQ(mController.setState(nullptr), kResultOk);
    EXPECT_TRUE(mLog.Contains("Empty state"));
}

/** A stream that reports a size and makes its bytes when read, so that
    no test ever holds them: a state header, then blanks. */
class GeneratedStream : public Steinberg::IBStream
{
public:
    // The size is only a number here: no buffer of that length exists, so a test can offer
    // hundreds of megabytes at no cost.
    explicit GeneratedStream(Steinberg::int64 size) : mSize(size) {}

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 count, Steinberg::int32* read) override
    {
        // Clamped at both ends. With size 1024, position 1020 and count 16, n is 4; behind the end
        // the difference is negative and n is 0, never a negative count.
        const auto n = static_cast<Steinberg::int32>(std::clamp<Steinberg::int64>(mSize - mPosition, 0, count));
        auto* bytes = static_cast<char*>(buffer);
        for (Steinberg::int32 i = 0; i < n; ++i)
        {
            const Steinberg::int64 at = mPosition + i;
            bytes[i] = at < static_cast<Steinberg::int64>(kStateArchiveHeader.size())
                           ? kStateArchiveHeader[static_cast<std::size_t>(at)]
                           : ' ';
        }
        mPosition += n;
        mBytesRead += n;
        if (read != nullptr)
            *read = n;
        return kResultOk;
    }
    Steinberg::tresult PLUGIN_API write(void*, Steinberg::int32, Steinberg::int32*) override { return kResultFalse; }
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        // Seeking to the end with pos 0 gives mSize, so a caller learns the size from seek or tell
        // without reading a byte.
        mPosition = mode == kIBSeekSet ? pos : mode == kIBSeekCur ? mPosition + pos : mSize + pos;
        if (result != nullptr)
            *result = mPosition;
        return kResultOk;
    }
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override
    {
        *pos = mPosition;
        return kResultOk;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The count is a constant and release deletes nothing, so the test owns the stream and can
    // keep it on the stack.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // The total over all reads, which a seek back does not reduce, unlike mPosition.
    Steinberg::int64 mBytesRead = 0;

private:
    Steinberg::int64 mSize;
    Steinberg::int64 mPosition = 0;
};

/** A host's stream that throws what is no standard exception on every call. */
class ThrowingStream : public GeneratedStream
{
public:
    ThrowingStream() : GeneratedStream(1024) {}
    // An int does not derive from std::exception, so a handler for that type alone would let it
    // pass out of the state call and into the host.
    Steinberg::tresult PLUGIN_API read(void*, Steinberg::int32, Steinberg::int32*) override { throw 7; }
    Steinberg::tresult PLUGIN_API write(void*, Steinberg::int32, Steinberg::int32*) override { throw 7; }
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64, Steinberg::int32, Steinberg::int64*) override { throw 7; }
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64*) override { throw 7; }
};

// Opens all elements, then closes them: a depth of 2 gives "<c><c></c></c>". The text is well
// formed at any depth from 1 on, so a refusal can only come from the nesting or the size.
std::string NestedXml(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "<c>";
    for (std::size_t i = 0; i < depth; ++i)
        text += "</c>";
    return text;
}

TEST_F(HostStateTest, HostileStatesAreRefusedAndTheCurrentPresetKept)
{
    mController.mPresets.mCurrent = NamedPreset("Current", "C");
    // Clears the log first, so that the message of an earlier refusal cannot satisfy this check.
    // It also expects that nothing has been loaded at all, so each use must come before the state
    // that applies at the end.
    const auto expectRefused = [&](Steinberg::IBStream* stream, const std::string& logged) {
        mLog.Clear();
        EXPECT_EQ(mController.setState(stream), kResultFalse);
        EXPECT_TRUE(mController.mPresets.mLoaded.empty());
        EXPECT_EQ(mController.mPresets.mCurrent.id.name, "Current");
        EXPECT_TRUE(mLog.Contains(logged)) << logged;
    };

    // A MIDI configuration the parser would recurse into 100,000 times, and
    // one larger than any configuration.
    PresetData deep = NamedPreset("Deep", "D");
    deep.SetStringValue(kMidiConfig, NestedXml(100000));
    expectRefused(StreamOf(ArchiveOf(deep)),
                  "XML document too deeply nested: the host state's MIDI configuration");
    PresetData large = NamedPreset("Large", "L");
    // The blanks alone are 4 × 1,048,576 = 4,194,304 bytes, and the two tags add 17. There is a
    // single element, so the nesting limit plays no part in this refusal.
    large.SetStringValue(kMidiConfig, "<config>" + std::string(std::size_t{4} << 20, ' ') + "</config>");
    expectRefused(StreamOf(ArchiveOf(large)), "XML document too large: the host state's MIDI configuration");

    // A state of 300 MiB is refused before a byte of it is read.
    GeneratedStream huge(std::int64_t{300} << 20);
    {
        // Lives in its own block, so that it watches this one call. With the largest allocation
        // below 1 MiB, no buffer of the announced size can have been reserved, even for a moment.
        Corvane::Test::ScopedCountingThread counting;
        // 300 << 20 is 314,572,800, which is above the limit of 268,435,456, or 256 MiB.
        expectRefused(&huge, "Host state too large: 314572800 bytes, at most 268435456");
        EXPECT_LT(counting.LargestAllocation(), std::size_t{1} << 20);
    }
    EXPECT_LE(huge.mBytesRead, 1);

    // Within the caps, the state applies.
    PresetData fine = NamedPreset("Fine", "F");
    // The limit is inclusive: a document of exactly kMaxXmlDepth levels is still accepted.
    fine.SetStringValue(kMidiConfig, NestedXml(kMaxXmlDepth));
    EXPECT_EQ(mController.setState(StreamOf(ArchiveOf(fine))), kResultOk);
    ASSERT_EQ(mController.mPresets.mLoaded.size(), 1u);
    EXPECT_EQ(mController.mPresets.mLoaded[0].id.name, "Fine");
}

TEST_F(HostStateTest, AStreamThatThrowsAnythingGivesFalseFromEveryStateCallAndKeepsThePreset)
{
    mController.mPresets.mCurrent = NamedPreset("Current", "C");
    mController.mHostName = "VST3-AU Wrapper"; // the host whose component state is read
    // The component state is kept under this host name together with type 15, as
    // ComponentStateIsKeptOnlyUnderTheAuWrapper shows. Without both, setComponentState could
    // return without touching the stream, and nothing would throw.
    mController.mDetectedHostType = 15;
    ThrowingStream stream;
    const struct
    {
        const char* call;
        std::function<Steinberg::tresult()> run;
    } calls[] = {
        {"getState", [&] { return mController.getState(&stream); }},
        {"setState", [&] { return mController.setState(&stream); }},
        {"setComponentState", [&] { return mController.setComponentState(&stream); }},
    };
    for (const auto& c : calls)
    {
        mLog.Clear();
        // Starts as a success, so that a call which let the exception out would leave a value that
        // the check below rejects.
        Steinberg::tresult result = kResultOk;
        EXPECT_NO_THROW(result = c.run()) << c.call;
        EXPECT_EQ(result, kResultFalse) << c.call;
        EXPECT_TRUE(mLog.Contains(std::string(c.call) + ": unknown exception")) << c.call;
    }
    EXPECT_TRUE(mController.mPresets.mLoaded.empty());
    EXPECT_EQ(mController.mPresets.mCurrent.id.name, "Current");
    // The instance goes on: a good state still restores.
    EXPECT_EQ(mController.setState(StreamOf(ArchiveOf(NamedPreset("Host", "H")))), kResultOk);
    ASSERT_EQ(mController.mPresets.mLoaded.size(), 1u);
    EXPECT_EQ(mController.mPresets.mLoaded[0].id.name, "Host");
}

TEST_F(HostStateTest, TheSameStateThroughBothEntriesIsAppliedOnceAndCountedTwice)
{
    Corvane::Test::TempFolder dumps;
    // The slash is needed because file names are appended to the folder as plain text, as the
    // checks below do too.
    mController.mDumpFolder = dumps.Path() + "/";
    const std::string state = ArchiveOf(NamedPreset("Twice", "T"));
    // One object offers both interfaces. Calling through each pointer enters the controller as a
    // host does that treats component and edit controller as two things.
    Steinberg::Vst::IComponent* component = &mController;
    Steinberg::Vst::IEditController* editController = &mController;
    EXPECT_EQ(component->setState(StreamOf(state)), kResultOk);
    EXPECT_EQ(editController->setState(StreamOf(state)), kResultOk);
    EXPECT_EQ(mController.mPresets.mLoaded.size(), 1u) << "a host handing the bytes to both sides";
    // The streams are dumped per call, so both numbers exist. The second kind of dump stops at 1,
    // as the repeated state went no further; that is why the file with number 2 must be missing.
    for (const char* name : {"debug_setStateControllerIBStream1.bin", "debug_setStateControllerIBStream2.bin",
                             "debug_setStateController1.bin"})
        EXPECT_TRUE(std::filesystem::exists(mController.mDumpFolder + name)) << name;
    EXPECT_FALSE(std::filesystem::exists(mController.mDumpFolder + "debug_setStateController2.bin"));
    EXPECT_EQ(Corvane::Test::TempFolder::ReadFile(mController.mDumpFolder + "debug_setStateControllerIBStream2.bin"),
              state);

    // Once the plug-in saves something else, the same bytes apply again.
    mController.mPresets.mLiveValue = 0.5f;
    EXPECT_EQ(editController->setState(StreamOf(state)), kResultOk);
    EXPECT_EQ(mController.mPresets.mLoaded.size(), 2u);
    // A state from another thread waits for the message thread; the same
    // bytes meanwhile are that state, not a second one.
    const std::string other = ArchiveOf(NamedPreset("Other", "O"));
    std::thread host([&] {
        EXPECT_EQ(component->setState(StreamOf(other)), kResultOk);
        EXPECT_EQ(editController->setState(StreamOf(other)), kResultOk);
    });
    // The message loop does not run while this thread waits in join, so a state posted to it
    // cannot have been applied by the next check.
    host.join();
    EXPECT_EQ(mController.mPresets.mLoaded.size(), 2u) << "not applied yet";
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] {
        // This is the message thread, so it has to run the loop itself, 5 ms at a time; merely
        // sleeping would never deliver the posted state.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return mController.mPresets.mLoaded.size() >= 3u;
    }, std::chrono::seconds(30))) << "the state from another thread applied";
    // A second application of those bytes would have been posted before this.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages()) << "what the host's thread posted";
    EXPECT_EQ(mController.mPresets.mLoaded.size(), 3u);
    EXPECT_EQ(mController.mPresets.mLoaded.back().id.name, "Other");
}

/** A controller of the state instrument, as its initialisation leaves it. */
template <typename Controller>
void MakeReady(Controller& controller)
{
    StateInstrument();
    // The first call creates the message manager and makes the calling thread the message thread.
    // The tests that use this function run the dispatch loop from that same thread.
    juce::MessageManager::getInstance();
    controller.MakeCollaborators();
    controller.BuildLiveSlot(0, kStateInstrument);
    controller.AttachMessageListener();
    controller.mInitialised = true;
}

/** The audio starts between a state's coming and its application. */
class AudioStartingController : public StateController
{
public:
    bool ApplyHostState() override
    {
        // Must come before the base call, which goes by this flag when it applies the state at
        // once or leaves it to wait for the fade.
        mProcessEntry.SetProcessingActive(true);
        return StateController::ApplyHostState();
    }
    using BaseController::mProcessEntry;
};

TEST(HostStateAudioStart, AStateWhoseApplicationFindsTheAudioPlayingIsAnsweredUntilItsValuesAreInForce)
{
    // Handed over while the audio was stopped; when its application comes
    // the audio plays: it waits, whole, for the loader to fade the slots,
    // and the host reads the state's values until then.
    AudioStartingController controller;
    MakeReady(controller);
    PresetData state = NamedPreset("Played", "P");
    state.floatValues["P0"] = 0.75f;
    // kResultOk means here that the state was accepted, not that it is in force: the next check
    // still finds nothing loaded.
    ASSERT_EQ(controller.setState(StreamOf(ArchiveOf(state))), kResultOk);
    EXPECT_TRUE(controller.mPresets.mLoaded.empty()) << "the slots fade first";
    // Parameter 0 is P0. The value 0.75 has an exact float form, so the stored float and the
    // double compare equal.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(0), 0.75) << "the state is answered meanwhile";

    controller.mProcessEntry.SetProcessingActive(false); // the fade ends with the audio
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return controller.GetProbes().IsPresetLoaderIdle() != 0;
    }, std::chrono::seconds(30))) << "the loader idle after the fade";
    ASSERT_EQ(controller.mPresets.mLoaded.size(), 1u);
    EXPECT_EQ(controller.mPresets.mLoaded[0].id.name, "Played");
}

/** The real preset manager and state services; the audio starts while the
    restore puts the browser's context back, after the restore chose to be
    applied at once. */
class StartingBrowser : public FakeStateBrowser
{
public:
    // Gives the test a point inside the restore where it can run code of its own. The base records
    // the call first, so the fake's fields are already right when mStart runs.
    void SetRestoredFromState(bool restored) override
    {
        FakeStateBrowser::SetRestoredFromState(restored);
        if (mStart)
            mStart();
    }
    // Empty unless a test fills it, in which case it runs at each SetRestoredFromState.
    std::function<void()> mStart;
};

class AudioStartingInsideTheRestore : public TestController
{
public:
    HostStateServices GetHostStateServices() override
    {
        // Takes the controller's real services and exchanges the browser alone. When there are no
        // presets, the services go back untouched, so the fake browser never appears without a
        // preset manager behind it.
        HostStateServices services = BaseController::GetHostStateServices();
        if (services.mPresets != nullptr)
            services.mBrowser = &mBrowser;
        return services;
    }
    using BaseController::mInitialised;
    using BaseController::mProcessEntry;
    StartingBrowser mBrowser;
};

TEST(HostStateAudioStart, TheAudioStartingInsideARestoreAppliedAtOnceLeavesItAppliedAndAnswered)
{
    // The restore found the audio stopped and is applied at once; the audio
    // starts inside it, before its values go in. They go in all the same,
    // and the host reads them at once, in the state and parameter by parameter.
    AudioStartingInsideTheRestore controller;
    MakeReady(controller);
    // Set after MakeReady, so that nothing in the preparation can start the audio. The browser is
    // a member of the controller, so the captured reference cannot outlive it.
    controller.mBrowser.mStart = [&controller] { controller.mProcessEntry.SetProcessingActive(true); };
    PresetData state = NamedPreset("Played", "P");
    state.floatValues["P0"] = 0.75f;
    ASSERT_EQ(controller.setState(StreamOf(ArchiveOf(state))), kResultOk);
    // Shows that the hook really ran. Had the restore never reached the browser, the checks below
    // would pass without testing the case.
    ASSERT_TRUE(controller.mProcessEntry.IsProcessingActive()) << "the audio started inside the restore";

    EXPECT_DOUBLE_EQ(controller.getParamNormalized(0), 0.75);
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    ASSERT_EQ(controller.getState(stream), kResultOk);
    PresetData saved;
    JuceCorvaneLib::PresetArchive::Read(BytesOf(*stream), saved);
    EXPECT_EQ(saved.id.name, "Played");
    EXPECT_FLOAT_EQ(saved.floatValues.at("P0"), 0.75f);
    EXPECT_EQ(controller.GetPresetManager()->GetCurrentPresetId().name, "Played");
    EXPECT_EQ(controller.GetProbes().IsPresetLoaderIdle(), 1) << "nothing queued behind the restore";

    controller.mProcessEntry.SetProcessingActive(false);
    ASSERT_TRUE(Corvane::Test::WaitUntil([&] {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        return controller.GetProbes().IsPresetLoaderIdle() != 0;
    }, std::chrono::seconds(30))) << "the loader idle after the fade";
    // Read again once the loader is idle: a late second application, or one that put older values
    // back, would show here.
    EXPECT_DOUBLE_EQ(controller.getParamNormalized(0), 0.75);
}

TEST_F(HostStateTest, ReservedKeysAreConsumedAsTheyAsk)
{
    mController.mPlaylists.mKnown = {{"Gig", {"e1"}}};
    PresetData record = NamedPreset("Keys", "K");

    // A list that is not known is not opened, but its keys still have to leave the record.
    record.SetStringValue(kPlaylist, "Unknown list");
    record.SetStringValue(kEntry, "e1");
    EXPECT_TRUE(mController.setStateFromPresetData(record, true));
    // Refers into mLoaded, whose elements can move when the next load is added, so it may not be
    // used after the next setStateFromPresetData.
    const PresetData& first = mController.mPresets.mLoaded.back();
    EXPECT_EQ(first.stringValues.count(kPlaylist) + first.stringValues.count(kEntry), 0u);
    EXPECT_EQ(mController.mPlaylists.mOpen, "");

    record.SetStringValue(kPlaylist, "Gig");
    record.SetStringValue(kEntry, "no such entry");
    mController.setStateFromPresetData(record, true);
    EXPECT_EQ(mController.mPlaylists.mOpen, "Gig");
    // The list is known but the entry is not, so the restore falls back to the first place, song 0
    // and preset 0. It asks for no load, which would replace the preset just restored.
    EXPECT_EQ(mController.mPlaylists.mSongEntry, std::make_pair(0, 0));
    EXPECT_FALSE(mController.mPlaylists.mSongEntryLoaded) << "the restored preset stays";

    // The modified mark is taken when asked for, and restored as it was
    // saved: "0" clears what an earlier edit set.
    record.SetStringValue(kModified, "0");
    mController.mPresets.mModified = true;
    mController.setStateFromPresetData(record, true);
    EXPECT_EQ(mController.mPresets.mLoaded.back().stringValues.count(kModified), 0u);
    EXPECT_FALSE(mController.mPresets.mModified);
    record.SetStringValue(kModified, "1");
    // With false the key stays in the record and the mark is not restored. It reads false below
    // although the record says "1", because the load cleared it.
    mController.setStateFromPresetData(record, false);
    EXPECT_EQ(mController.mPresets.mLoaded.back().stringValues.at(kModified), "1");
    EXPECT_FALSE(mController.mPresets.mModified);
    mController.setStateFromPresetData(record, true);
    EXPECT_EQ(mController.mPresets.mLoaded.back().stringValues.count(kModified), 0u);
    EXPECT_TRUE(mController.mPresets.mModified);
    EXPECT_FALSE(mController.IsSettingState());

    mController.mWithBrowser = false;
    // Called directly, a missing browser comes out as an exception, whereas a missing preset
    // manager gives false. The setting flag has to be down again even on the way out through the
    // exception, or the controller would go on reporting a restore that has ended.
    EXPECT_THROW(mController.setStateFromPresetData(record, true), std::runtime_error);
    EXPECT_FALSE(mController.IsSettingState());
    mController.mWithPresetManager = false;
    EXPECT_FALSE(mController.setStateFromPresetData(record, true));
}

TEST_F(HostStateTest, MidiConfigurationTravelsUnlessStandaloneHasNothingUnsaved)
{
    EXPECT_EQ(Parse(Saved()).stringValues.at(kMidiConfig), mController.mMidi.mXml);
    mController.mHostName = "Standalone Corvane";
    // Puts an older configuration into the record itself. The count of 0 shows that saving takes
    // it out, and does not merely refrain from adding the current one.
    mController.mPresets.mCurrent.SetStringValue(kMidiConfig, "<old/>");
    EXPECT_EQ(Parse(Saved()).stringValues.count(kMidiConfig), 0u);
    // Unsaved changes exist nowhere but here, so now the standalone saves the configuration too:
    // the current XML, not the "<old/>" that the record still holds.
    mController.mMidi.mUnsaved = true;
    EXPECT_EQ(Parse(Saved()).stringValues.at(kMidiConfig), mController.mMidi.mXml);
}

TEST_F(HostStateTest, AppliedStateSelectsSavedControllerAndWellFormedConfiguration)
{
    const auto nameId = mController.GetReservedInternalParamId(8, 0);
    const auto controllerId = mController.GetReservedInternalParamId(7, 0);
    // An instrument that does not describe these parameters gives no id, so both are checked
    // before they are dereferenced.
    ASSERT_TRUE(nameId && controllerId);
    ParamValue saved;
    const std::string model = "Tastera 49";
    saved.SetData(model.data(), model.size());
    // The controller's model is stored as plain bytes in a parameter of its own; applying the
    // state looks it up in the item list. "Tastera 49" is not an item itself and leads to
    // "Tastera", not to "Tastera mk3".
    mController.GetParam(*nameId)->SetValue(saved, ParamOrigin::kSilent, 0);

    PresetData state = NamedPreset("Applied", "A");
    // The tag is never closed, so this is not well formed. Such a configuration is skipped with a
    // log message, but the rest of the state still applies and the call returns true.
    state.SetStringValue(kMidiConfig, "<config name=\"Mine\"");
    // Puts the record straight into the pending state, so that ApplyHostState can be tested
    // without a stream and without the check for repeated bytes in setState.
    mController.mState.ReplaceRecord(state);
    EXPECT_TRUE(mController.ApplyHostState());
    EXPECT_EQ(mController.Value(*controllerId), 0.5f) << "\"Tastera\" is item 1 of 3";
    EXPECT_TRUE(mController.mMidi.mApplied.empty());
    EXPECT_TRUE(mLog.Contains("Ignoring the MIDI configuration of the host state"));
    EXPECT_TRUE(mLog.Contains("Midi controller saved in state Tastera 49"));

    // A blank-enclosed model number is dropped (the first value is reset to 0).
    const std::string numbered = "TASTERA 61 ";
    saved.SetData(numbered.data(), numbered.size());
    mController.GetParam(*nameId)->SetValue(saved, ParamOrigin::kSilent, 0);
    state.SetStringValue(kMidiConfig, "<config name=\"Mine\"/>");
    mController.mState.ReplaceRecord(state);
    mController.ApplyHostState();
    EXPECT_EQ(mController.Value(*controllerId), 0.5f);
    EXPECT_EQ(mController.mMidi.mApplied, std::vector<std::string>{"<config name=\"Mine\"/>"});
    state.stringValues.erase(kMidiConfig);
    mController.mState.ReplaceRecord(state);
    // With no configuration in the state, the remembered name is the one to select. No XML is
    // applied in that case.
    mController.mMidi.mRemembered = "Remembered";
    mController.ApplyHostState();
    EXPECT_EQ(mController.mMidi.mSelected, std::vector<std::string>{"Remembered"});
}

TEST_F(HostStateTest, ComponentStateIsKeptOnlyUnderTheAuWrapper)
{
    PresetData component = NamedPreset("Component", "C");
    // The two values show different things: "Extra" is missing from the host's state, so its
    // presence proves a merge, and "P0" is in both, 0.75 here and 0.5 there, so it shows which
    // side wins.
    component.floatValues = {{"P0", 0.75f}, {"Extra", 0.5f}};
    const std::string state = ArchiveOf(NamedPreset("Host", "H"));

    mController.mHostName = "VST3-AU Wrapper";
    // The right host name with another host type: the call still answers kResultOk, but the
    // component state is dropped, so "Extra" does not turn up.
    mController.mDetectedHostType = 3;
    EXPECT_EQ(mController.setComponentState(StreamOf(ArchiveOf(component))), kResultOk);
    mController.setState(StreamOf(state));
    EXPECT_EQ(mController.mPresets.mLoaded.back().floatValues.count("Extra"), 0u);

    mController.mDetectedHostType = 15;
    EXPECT_EQ(mController.setComponentState(StreamOf(ArchiveOf(component))), kResultOk);
    // The same bytes as in the call above, yet they are applied again, this time merged with the
    // waiting component state. Its values go over those of the state, so P0 ends at 0.75 and not
    // at 0.5.
    mController.setState(StreamOf(state));
    EXPECT_EQ(mController.mPresets.mLoaded.back().floatValues.at("Extra"), 0.5f);
    EXPECT_EQ(mController.mPresets.mLoaded.back().floatValues.at("P0"), 0.75f);
    // Merged once: the next state comes alone.
    mController.setState(StreamOf(ArchiveOf(NamedPreset("Host", "H2"))));
    EXPECT_EQ(mController.mPresets.mLoaded.back().floatValues.count("Extra"), 0u);
}

/** Records what the preset manager applies; live values add "Live". */
class FakeParamWrapper : public JuceCorvaneLib::IPresetParamWrapper
{
public:
    bool ApplyPreset(const PresetData& record, std::int32_t, std::int32_t,
                     JuceCorvaneLib::ParamSelection selection) override
    {
        mApplied.push_back(record);
        mSelections.push_back(selection);
        return true;
    }
    PresetData GetPresetDataWithLiveValues(const PresetData& record, std::int32_t,
                                           JuceCorvaneLib::ParamSelection selection) override
    {
        // Saving and applying add to the same list, so it gives the order of both kinds of call.
        mSelections.push_back(selection);
        PresetData live = record;
        live.floatValues["Live"] = 0.5f;
        return live;
    }
    PresetData GetCurrentRecord() override { return {}; }
    bool LoadParameter(const PresetData&, std::uint32_t, JuceCorvaneLib::ParamSelection) override { return false; }
    bool StoreParameter(PresetData&, std::uint32_t, JuceCorvaneLib::ParamSelection) override { return false; }
    std::string GetParamName(std::uint32_t) const override { return {}; }
    std::string GetParamIdName(std::uint32_t) const override { return {}; }
    std::int32_t GetParamPart(std::uint32_t) const override { return 0; }
    std::vector<std::uint32_t> GetParamIds(std::int32_t) const override { return {}; }

    std::vector<JuceCorvaneLib::ParamSelection> mSelections;
    std::vector<PresetData> mApplied;
};

/** The controller's own services over a preset manager. */
class ManagedController : public TestController
{
public:
    ManagedController()
    {
        auto wrapper = std::make_unique<FakeParamWrapper>();
        // Taken before the move, which leaves the unique_ptr empty. The manager owns the wrapper
        // from then on, so this pointer is good only as long as the manager keeps it.
        mWrapper = wrapper.get();
        mManager.SetParamWrapper(std::move(wrapper));
        MakeCollaborators();
        AttachMessageListener();
        mInitialised = true;
    }
    // The services themselves stay those of BaseController, so the tests run its real path between
    // the host state and a preset manager, with this manager at the end of it.
    JuceCorvaneLib::IPresetManager* GetPresetManagerForState() override { return &mManager; }
    using BaseController::mInitialised;

    JuceCorvaneLib::IPresetManager mManager{nullptr};
    FakeParamWrapper* mWrapper = nullptr;
};

TEST(HostStatePresetManager, StateTravelsThroughThePresetManager)
{
    ManagedController source;
    PresetData current = NamedPreset("Managed", "M");
    current.children.resize(1);
    current.children[0].name = "Part";
    source.mManager.SetCurrentPreset(current);
    // The mark has to reach the target through the stream, since the two controllers share no
    // manager.
    source.mManager.SetModified(true);
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    ASSERT_EQ(source.getState(stream), kResultOk);
    // Exactly one entry: the save asked for the live values once, and nothing was applied on the
    // source's side.
    EXPECT_EQ(source.mWrapper->mSelections, std::vector<JuceCorvaneLib::ParamSelection>{
                                                JuceCorvaneLib::ParamSelection::kHostState})
        << "the host state's parameters";

    ManagedController target;
    // getState left the position behind the bytes it wrote, and setState would start reading from
    // there.
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    ASSERT_EQ(target.setState(stream), kResultOk);
    ASSERT_EQ(target.mWrapper->mApplied.size(), 1u);
    // The source's wrapper added this value while saving. ApplyPreset only records what it is
    // given, so the value came through the stream.
    EXPECT_EQ(target.mWrapper->mApplied[0].floatValues.at("Live"), 0.5f);
    const PresetData restored = target.mManager.GetCurrentPreset();
    EXPECT_EQ(restored.id.name, "Managed");
    ASSERT_EQ(restored.children.size(), 1u);
    EXPECT_EQ(restored.children[0].name, "Part");
    EXPECT_TRUE(target.mManager.IsModified());

    ManagedController unwrapped;
    // Takes the wrapper away from the manager, so mWrapper may not be used from here on. With no
    // wrapper there are no live values to save, and getState has to report that as kResultFalse.
    unwrapped.mManager.SetParamWrapper(nullptr);
    EXPECT_EQ(unwrapped.getState(stream), kResultFalse);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
