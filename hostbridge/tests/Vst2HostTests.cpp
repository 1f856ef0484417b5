// The VST2 in-process host over a VST2 test module: identity, the host
// callback, blocks with MIDI and transport, the effect's own events and
// automation back to AAX, the state in the chunk, and the editor.

#include "hostbridge/tests/BridgeTestSupport.h"

#include "hostbridge/src/vst2/CFakeHostVST2.h"
#include "testsupport/CapturingLogSink.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <thread>

namespace Corvane::HostBridge::Test
{
namespace
{

using namespace Corvane::Vst2;
using Corvane::Test::CapturingLogSink;

// Runs the bridge's VST2 host against a real loaded test module and compares what each side saw of
// the other. A test writes the module's Config(), lets Bridge() build the instance, sends blocks
// or editor calls through it and reads the module's Record(); CallHost goes the other way and
// plays the effect calling its host. Config() has to be written before the first Bridge() call
// where the value is read while the effect is made. The bridge is the last member, so it is
// destroyed first and can close its effect while the module handle still exists.
class Vst2HostTest : public ::testing::Test
{
protected:
    // Built on first use, so a test can configure the module beforehand; after a reset the next
    // call would build a new instance.
    BridgeInstance& Bridge()
    {
        if (!mBridge)
            mBridge.emplace(TestEnvironment("vst", {Vst2ModuleHandle::Path()}));
        return *mBridge;
    }
    // Needs an accepted effect, because the pointer is dereferenced unchecked. The test of a
    // refused effect asks GetFakeHost itself.
    CFakeHostVST2& Host() { return *static_cast<CFakeHostVST2*>(Bridge().Parameters().GetFakeHost()); }
    void Block() { RunBlock(BridgeProcess(), {&Bridge().Instance()}); }
    std::int32_t Count(std::int32_t opcode, std::int32_t from = 0)
    {
        const auto opcodes = mModule.Opcodes(from);
        return static_cast<std::int32_t>(std::count(opcodes.begin(), opcodes.end(), opcode));
    }

    ScopedHostServices mServices;
    Vst2ModuleHandle mModule;
    std::optional<BridgeInstance> mBridge;
};

TEST_F(Vst2HostTest, VendorVersionsReadAsDottedBytes)
{
    // Leading zero bytes are dropped but inner ones are kept: 0x0002000A is the bytes 0, 2, 0, 10
    // and reads V2.0.10. Zero has no byte left to show and gives an empty text.
    const struct
    {
        std::int32_t version;
        const char* text;
    } table[] = {{0x0002000A, "V2.0.10"}, {0, ""}, {0x01020304, "V1.2.3.4"}, {5, "V5"}};
    for (const auto& row : table)
    {
        // Set before the host is constructed, and each row gets a host of its own, so no version
        // is carried over from the row before.
        mModule.Config().vendorVersion = row.version;
        RecordingOwner owner;
        CFakeHostVST2 host(&owner, Vst2ModuleHandle::Path());
        EXPECT_EQ(host.GetVendorVersion(), row.text) << row.version;
    }
}

TEST_F(Vst2HostTest, TheHostCallbackAnswersAsTheBridge)
{
    Bridge();
    EXPECT_EQ(mModule.Record().hostVersion, 2400) << "asked while the effect was made";
    EXPECT_EQ(mModule.CallHost(audioMasterVersion), 2400);
    EXPECT_EQ(mModule.CallHost(audioMasterIdle), 1);
    for (const std::int32_t opcode : {audioMasterGetVendorString, audioMasterGetProductString})
    {
        char text[64];
        // Filled with x so that the comparison holds only if the host writes the terminating zero
        // itself.
        std::memset(text, 'x', sizeof(text));
        EXPECT_EQ(mModule.CallHost(opcode, 0, 0, text), 1);
        EXPECT_STREQ(text, "Corvane ZAD Ezuvoda");
    }
    // The module asks for the version from its entry point, when there is no effect to pass, so a
    // null effect must still get 2400.
    EXPECT_EQ(CFakeHostVST2::HostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
    EXPECT_EQ(CFakeHostVST2::HostCallback(nullptr, audioMasterAutomate, 0, 0, nullptr, 0.0f), 0) << "no host yet";
    EXPECT_EQ(mModule.CallHost(audioMasterGetSampleRate), 48000);
    EXPECT_EQ(mModule.CallHost(12345), 0);
}

TEST_F(Vst2HostTest, OpensSetsUpAndClosesTheEffect)
{
    Bridge();
    // Opcodes that only ask for information are filtered out, leaving the order of the calls that
    // change the effect's state. The module keeps opcodes without their values, so the three
    // effMainsChanged entries do not tell on from off.
    std::vector<std::int32_t> lifecycle;
    for (const std::int32_t opcode : mModule.Opcodes())
        if (opcode == effOpen || opcode == effMainsChanged || opcode == effSetProgram || opcode == effSetSampleRate ||
            opcode == effSetBlockSize)
            lifecycle.push_back(opcode);
    EXPECT_EQ(lifecycle, (std::vector<std::int32_t>{effOpen, effMainsChanged, effSetProgram, effMainsChanged,
                                                    effSetSampleRate, effSetBlockSize, effMainsChanged}));
    EXPECT_EQ(mModule.Record().sampleRate, 48000.0f);
    EXPECT_EQ(mModule.Record().blockSize, 4096);
    // The bytes 54 52 4C 33 are the characters T, R, L and 3.
    EXPECT_EQ(Host().GetUniqueID(), 0x54524C33);

    std::string name;
    float value = -1.0f;
    bool automatable = false;
    EXPECT_TRUE(Host().GetParameterInfo(3, name, value, automatable));
    EXPECT_EQ(name, "Param 3");
    EXPECT_TRUE(automatable);
    EXPECT_FALSE(Host().GetParameterInfo(6, name, value, automatable)) << "past the count";

    // Marks the end of the list so far, so that only the calls made by the teardown are compared.
    // The record can still be read after the reset because it lives in the module, not in the
    // effect.
    const std::int32_t before = mModule.Record().opcodeCount;
    mBridge.reset();
    EXPECT_EQ(mModule.Opcodes(before), (std::vector<std::int32_t>{effMainsChanged, effClose}));
    EXPECT_EQ(mModule.Record().effectsClosed, 1);
}

TEST_F(Vst2HostTest, ARefusedEffectIsClosedWithoutBeingOpened)
{
    // Must be changed before Bridge(), since the module copies the id into the effect when it
    // makes it.
    mModule.Config().uniqueId = FourCharCode("ABCD");
    Bridge();
    EXPECT_EQ(Bridge().Parameters().GetFakeHost(), nullptr);
    // The effect is only asked who it is and then closed: there is no effOpen, and no
    // effMainsChanged before effClose.
    EXPECT_EQ(mModule.Opcodes(), (std::vector<std::int32_t>{effGetVendorString, effGetVendorVersion,
                                                            effGetVendorString, effClose}));
    EXPECT_EQ(mModule.Record().effectsClosed, 1);
}

TEST_F(Vst2HostTest, EachMidiPacketIsOneEventCallBeforeTheBlock)
{
    Bridge();
    AaxBlock& block = Bridge().Block();
    block.mMidi.Add(0x90, 60, 100, 0);
    block.mMidi.Add(0x80, 60, 64, 17);
    block.mMidi.Add(0xB0, 7, 90, 30, true);
    // Both categories are opened down to info, so a line at that level or above would reach the
    // sink and raise the count.
    const ScopedLogLevels levels{{"midi", CLog::kInfo}, {"process", CLog::kInfo}};
    CapturingLogSink log;
    Block();
    EXPECT_EQ(log.Count(), 0) << "no line above debug on the audio thread";
    const Vst2TestModuleRecord& r = mModule.Record();
    EXPECT_EQ(r.processEventsCalls, 3);
    // The module takes this count on entry to its process call, so 3 means that the three event
    // calls had come by then.
    EXPECT_EQ(r.eventsCallsBeforeProcess, 3);
    EXPECT_EQ(r.processCalls, 1);
    EXPECT_EQ(r.lastFrames, 64);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(r.eventsPerCall[i], 1);
        EXPECT_EQ(r.events[i].type, kVstMidiType);
        EXPECT_EQ(r.events[i].byteSize, 32);
    }
    EXPECT_EQ(r.events[1].deltaFrames, 17);
    // The data bytes are plain char, where 0x80 may be negative, so the cast is needed for the
    // comparison.
    EXPECT_EQ(static_cast<unsigned char>(r.events[1].midiData[0]), 0x80);
    EXPECT_EQ(r.events[1].noteOffVelocity, 64);
    EXPECT_EQ(r.events[1].flags, 0);
    EXPECT_EQ(r.events[2].flags, kVstMidiEventIsRealtime);
}

TEST_F(Vst2HostTest, TheEffectReadsTheTransportOfTheBlock)
{
    Bridge();
    AaxBlock& block = Bridge().Block();
    // Differs from the 48000 given to the effect when it was set up, which shows that the time
    // info takes the rate from the block.
    block.mSampleRate = 44100.0f;
    block.mTransport.mTempo = 90.0;
    block.mTransport.mNumerator = 3;
    block.mTransport.mDenominator = 8;
    block.mTransport.mPlaying = true;
    block.mTransport.mSampleLocation = 22050;
    // At 960000 ticks to a quarter note this is 1440000 / 960000 = 1.5, the ppqPos expected below.
    block.mTransport.mTicks = 1440000;
    Block();
    const VstTimeInfo& time = mModule.Record().time;
    EXPECT_EQ(time.flags, kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid | kVstTransportPlaying);
    EXPECT_EQ(time.sampleRate, 44100.0);
    EXPECT_EQ(time.samplePos, 22050.0);
    EXPECT_EQ(time.ppqPos, 1.5);
    EXPECT_EQ(time.tempo, 90.0);
    EXPECT_EQ(time.timeSigNumerator, 3);
    EXPECT_EQ(time.timeSigDenominator, 8);
    EXPECT_EQ(time.barStartPos, 0.0);
}

TEST_F(Vst2HostTest, TheEffectsEventsAndAutomationReachTheAAXSide)
{
    // The module answers a block with two note-ons at offsets 3 and 4 for notes 60 and 61, which
    // the loop below looks for as 3 + i and 60 + i.
    mModule.Config().outputEvents = 2;
    Bridge();
    Block();
    const std::vector<AAX_CMidiPacket>& posted = Bridge().Block().mMidiOut.mPosted;
    ASSERT_EQ(posted.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(posted[i].mTimestamp, 3 + i);
        EXPECT_EQ(posted[i].mLength, 3u);
        EXPECT_EQ(posted[i].mData[0], 0x90);
        EXPECT_EQ(posted[i].mData[1], 60 + i);
        EXPECT_FALSE(posted[i].mIsImmediate);
    }

    // As a plug-in's automated edit: its value first, then the report.
    mModule.Record().parameters[5] = 0.3f;
    EXPECT_EQ(mModule.CallHost(audioMasterAutomate, 5, 0, nullptr, 0.3f), 0);
    // The float 0.3 widened to double is off by about 1.2e-8, so an exact comparison would fail.
    EXPECT_NEAR(Bridge().Instance().Value("5"), 0.3, 1e-7);
    EXPECT_TRUE(mServices.Conditions().empty());
}

TEST_F(Vst2HostTest, TheStateIsTheEffectsChunkPlus60)
{
    mModule.Config().chunkLength = 5;
    std::memcpy(mModule.Config().chunk, "hello", 5);
    Bridge();
    std::int32_t size = 0;
    // Without a buffer the call only reports the size: 5 bytes of chunk plus 60 make 65.
    Host().GetState(size, nullptr);
    EXPECT_EQ(size, 65);
    std::vector<char> area(9, 0);
    Host().GetState(size, area.data());
    EXPECT_EQ(std::string(area.data(), 5), "hello");
    std::int32_t small = 64;
    Host().GetState(small, area.data());
    EXPECT_EQ(small, 65) << "the size needed; nothing written";

    const std::vector<char> record = Bridge().Instance().SaveChunk(FourCharCode("TRL3"));
    ASSERT_EQ(AsChunk(record)->fSize, 65);
    EXPECT_EQ(std::string(AsChunk(record)->fData, 5), "hello");
}

TEST_F(Vst2HostTest, TheEditorIsSizedToItsRectangleByTheFirstTimerCall)
{
    Bridge();
    FakeViewContainer container;
    // Opening hands the container's window to the effect but leaves its size alone; the first
    // timer call applies the rectangle and the second finds nothing to do. Each of the two still
    // sends effEditIdle.
    Bridge().Instance().OpenGUI(&container);
    EXPECT_EQ(mModule.Record().editorParent, container.mWindow);
    EXPECT_EQ(container.mSizeCalls, 0);
    Bridge().Instance().GUI()->TimerWakeup();
    Bridge().Instance().GUI()->TimerWakeup();
    EXPECT_EQ(container.mSizeCalls, 1);
    EXPECT_EQ(container.mSize.vert, 300.0f);
    EXPECT_EQ(container.mSize.horz, 400.0f);
    EXPECT_EQ(Count(effEditIdle), 2);

    AAX_Point size;
    Bridge().Instance().GUI()->GetViewSize(&size);
    EXPECT_EQ(size.horz, 400.0f);
    EXPECT_EQ(size.vert, 300.0f);

    // The effect's request, from its own thread, is made on the host's at
    // its next timer call.
    std::thread([&] { EXPECT_EQ(mModule.CallHost(audioMasterSizeWindow, 500, 200), 1); }).join();
    EXPECT_EQ(container.mSizeCalls, 1);
    Bridge().Instance().GUI()->TimerWakeup();
    EXPECT_EQ(container.mSizeCalls, 2);
    EXPECT_EQ(container.mSize.horz, 500.0f);
    EXPECT_EQ(container.mSize.vert, 200.0f);
    EXPECT_EQ(container.mSizeThread, std::this_thread::get_id());
    Bridge().Instance().GUI()->TimerWakeup();
    EXPECT_EQ(container.mSizeCalls, 2) << "once";

    // A zero width is acknowledged with 1 like other requests but dropped when the timer call
    // comes to apply it.
    EXPECT_EQ(mModule.CallHost(audioMasterSizeWindow, 0, 300), 1);
    Bridge().Instance().GUI()->TimerWakeup();
    EXPECT_EQ(container.mSizeCalls, 2) << "no empty size";

    Bridge().Instance().CloseGUI();
    EXPECT_EQ(mModule.Record().editorParent, nullptr);
    EXPECT_EQ(mModule.CallHost(audioMasterSizeWindow, 600, 300), 1);
    Bridge().Instance().GUI()->TimerWakeup();
    EXPECT_EQ(container.mSizeCalls, 2) << "no container after closing";
}

// The effect asks for a size on its own thread while the host's thread
// closes the editor: the container is only touched on the host's thread,
// and a request the closing editor made never reaches the next one (the
// thread-sanitizer tree runs this case).
TEST_F(Vst2HostTest, ASizeRequestWhileTheEditorClosesNeverTouchesTheClosingContainer)
{
    Bridge();
    for (int round = 0; round < 100; ++round)
    {
        SCOPED_TRACE(round);
        FakeViewContainer container;
        Bridge().Instance().OpenGUI(&container);
        Bridge().Instance().GUI()->TimerWakeup();
        // The rectangle is applied before the race starts, so 1 is the baseline and a further call
        // could only come from the effect's request.
        ASSERT_EQ(container.mSizeCalls, 1);
        std::thread effect([&] { mModule.CallHost(audioMasterSizeWindow, 500 + round, 200); });
        Bridge().Instance().CloseGUI();
        // Joined before the timer call, so the request has been made by then, whether it came
        // before or after the closing.
        effect.join();
        Bridge().Instance().GUI()->TimerWakeup();
        EXPECT_EQ(container.mSizeCalls, 1);

        FakeViewContainer next;
        Bridge().Instance().OpenGUI(&next);
        Bridge().Instance().GUI()->TimerWakeup();
        EXPECT_EQ(next.mSizeCalls, 1) << "its rectangle only";
        // Requests ask for widths from 500 to 599, so 400 can only be the effect's own rectangle.
        EXPECT_EQ(next.mSize.horz, 400.0f);
        Bridge().Instance().CloseGUI();
    }
}

TEST(Vst2Host, AModuleThatDoesNotLoadIsRefused)
{
    ScopedHostServices services;
    const ScopedLogLevels levels{{"process", CLog::kNotice}};
    // Has to exist before the bridge, because the expected lines are written while the instance is
    // constructed.
    CapturingLogSink log;
    Corvane::Test::TempFolder root;
    // The file exists but holds plain text, so it is the loading that fails.
    const std::string library = root.WriteFile("plugin.so", "not a library");
    BridgeInstance bridge(TestEnvironment("vst", {library}));
    EXPECT_TRUE(log.Contains("Library not found - Path = " + library));
    EXPECT_TRUE(log.Contains("WARNING !!! Plugins not enabled, coming from "));
    EXPECT_EQ(bridge.Parameters().GetFakeHost(), nullptr);
}

} // namespace
} // namespace Corvane::HostBridge::Test
