/*
 * Runs the plug-in handler through its life: initialisation, set-up for a sample rate, processing,
 * logging and termination. Most tests use a fake engine whose configuration is filled in before
 * the handler is created; its recording then shows which calls arrived, and its live configuration
 * changes the engine's answers afterwards. The closing test loads a real engine module and renders
 * host blocks of changing size. Failure paths are checked through both the return value and the
 * captured log, as several of them differ in the message alone.
 */
#include "HandlerTestSupport.h"

#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ExceptionMessage.h"
#include "testsupport/ScopedCountingThread.h"
#include "testsupport/TempFolder.h"

#include "basictools/resources/Resources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace Corvane;
using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::Test;
using Corvane::Processor::Info;
using Corvane::Processor::Info_V6;
using Corvane::Test::CapturingLogSink;
using Corvane::Test::MessageOf;
using Corvane::Test::ScopedCountingThread;
using Corvane::Test::TempFolder;

namespace
{
class PlugInHandlerTest : public ::testing::Test
{
protected:
    // Replaces the configured parameter list, so a test that edits single parameters must not come
    // through here afterwards; such tests call CreateHandler on the module directly.
    std::unique_ptr<PlugInHandler> Create(std::size_t parameters = 3)
    {
        mModule.Config().mParameters = NamedParameters(parameters);
        return mModule.CreateHandler();
    }

    FakeModule mModule{FAKE_ENGINE_PATH};
};

/** Every Info field distinct, so a table shows which ones were copied. */
Info_V6 DistinctInfo(std::uint32_t version)
{
    Info_V6 info;
    info.mParameterNumber = 10;
    info.mOutputChannelNumber = 11;
    info.mInputChannelNumber = 12;
    info.mFeedbackChannelNumber = 13;
    info.mBlockSize = 14;
    info.mInfoVersion = version;
    info.mAuxInputChannelNumber = 16;
    info.mMidiOutputFlag = true;
    info.mSlotMidiOutputNumber = 3;
    info.mSampleRateMin = 22050.0f;
    info.mSampleRateMax = 48000.0f;
    return info;
}
} // namespace

TEST_F(PlugInHandlerTest, EngineWithoutParametersInitialisesWithTheConditionLine)
{
    auto handler = Create(0);
    CapturingLogSink sink;
    // Zero parameters count as a logged condition, not as a failure: initialisation still
    // succeeds, with empty maps.
    EXPECT_TRUE(handler->Initialize(false));
    EXPECT_TRUE(handler->IsInitialized());
    EXPECT_TRUE(handler->GetParameterInfoMap(0).empty());
    EXPECT_FALSE(handler->FindParameterId("P0"));
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Condition failed  => inProcessor.GetInfo().mParameterNumber != 0\n"
                                "in file : PlugInHandler.cpp:",
                                0),
              0u)
        << messages[0];
    EXPECT_NE(messages[0].find("\nERROR : inProcessor.GetInfo().mParameterNumber empty !"), std::string::npos);
}

TEST_F(PlugInHandlerTest, DuplicateNamesReadTheWholeListThenThrow)
{
    mModule.Config().mParameters = NamedParameters(4);
    // Index 2 repeats the name of index 0. The duplicate is logged when it is met, but the
    // exception waits until the list has been read, which is why P3 can be found although the
    // handler stays uninitialised.
    mModule.Config().mParameters[2].mName = "P0";
    auto handler = mModule.CreateHandler();
    CapturingLogSink sink;
    EXPECT_EQ(MessageOf([&] { handler->Initialize(false); }),
              "[PluginHandler] Duplicate param name found in processor during initialisation");
    EXPECT_FALSE(handler->IsInitialized());
    EXPECT_TRUE(sink.Contains("Duplicate param name: P0, idx: 2, paramId:2"));
    EXPECT_TRUE(handler->FindParameterId("P3")); // read to the end
}

TEST_F(PlugInHandlerTest, DuplicateIdLogsOnceAndKeepsTheLaterRecord)
{
    mModule.Config().mParameters = NamedParameters(3);
    mModule.Config().mParameters[2].mValueCount = 5;
    // P1 and P2 share id 7. The later record replaces the earlier one, so the count for id 7 is
    // P2's 5, yet the name P1 still resolves to 7 and therefore leads to P2's record. Unlike a
    // duplicate name, this does not throw.
    mModule.Config().mIds = {0, 7, 7};
    auto handler = mModule.CreateHandler();
    CapturingLogSink sink;
    ASSERT_TRUE(handler->Initialize(false));
    EXPECT_EQ(sink.Messages(), std::vector<std::string>{"Duplicate param id: 7 for param: P2, idx: 2"});
    EXPECT_STREQ(handler->GetParameterInfoMap(0).at(7).mName, "P2");
    EXPECT_EQ(handler->GetValueNb(7), 5);
    EXPECT_EQ(handler->FindParameterId("P1"), 7u);
}

TEST_F(PlugInHandlerTest, BlockSizeBelow4096IsTakenAndWrittenBack)
{
    auto handler = Create();
    ASSERT_TRUE(handler->Initialize(false));
    FakeRecording& engine = mModule.Recording();
    float rate = 48000.0f;

    // The limit is exclusive: 4095 is accepted and 4096 refused. An accepted size must show up in
    // three places, namely the handler's info, the rebufferizer and the engine's own record.
    engine.mLiveConfig->mBlockSizeAnswer = 4095;
    EXPECT_TRUE(handler->SetUpProcessing(&rate));
    EXPECT_EQ(handler->GetInfo().mBlockSize, 4095u);
    EXPECT_EQ(handler->GetRebufferizer().GetBlockSize(), 4095u);
    EXPECT_EQ(handler->GetProcessor()->mInfoV6.mBlockSize, 4095u);
    EXPECT_EQ(engine.Calls(FakeCall::kSampleRate).size(), 1u);

    CapturingLogSink sink;
    engine.mLiveConfig->mBlockSizeAnswer = 4096;
    // The size is checked before the rate is handed over, so a refusal leaves the earlier set-up
    // whole: the three sizes stay at 4095 and the engine has still seen one sample-rate call.
    EXPECT_FALSE(handler->SetUpProcessing(&rate));
    EXPECT_TRUE(sink.Contains("New buffer size (4096) is bigger than max allowed (4096)"));
    EXPECT_EQ(handler->GetInfo().mBlockSize, 4095u); // unchanged, also in the engine's record
    EXPECT_EQ(handler->GetProcessor()->mInfoV6.mBlockSize, 4095u);
    EXPECT_EQ(handler->GetRebufferizer().GetBlockSize(), 4095u);
    EXPECT_EQ(engine.Calls(FakeCall::kSampleRate).size(), 1u); // the rate is not passed
}

TEST_F(PlugInHandlerTest, SetUpWritesTheInfoBackIntoTheRecordOfTheVersion)
{
    // The engine answers 64 where its info said 14. The rebufferizer takes 64 for every version
    // listed, but the info changes from version 4 on: 4 and 5 each have their own record, while 6
    // and 9 share the V6 one. Versions 2 and 3 keep 14 in the handler's info as well, so there the
    // rebufferizer is the place to read the real size.
    for (std::uint32_t version : {2u, 3u, 4u, 5u, 6u, 9u})
    {
        SCOPED_TRACE(version);
        FakeModule module(FAKE_ENGINE_PATH);
        module.Config().mParameters = NamedParameters(1);
        module.Config().mInfo = DistinctInfo(version);
        module.Config().mInfo.mSlotMidiOutputNumber = 0;
        module.Config().mBlockSizeAnswer = 64;
        auto handler = module.CreateHandler();
        ASSERT_TRUE(handler->Initialize(false));
        Processor::IProcessor& engine = *handler->GetProcessor();
        float rate = 44100.0f;
        ASSERT_TRUE(handler->SetUpProcessing(&rate));
        EXPECT_EQ(handler->GetRebufferizer().GetBlockSize(), 64u);
        EXPECT_EQ(handler->GetInfo().mBlockSize, version >= 4 ? 64u : 14u);
        EXPECT_EQ(engine.mInfoV4.mBlockSize, version == 4 ? 64u : 14u);
        EXPECT_EQ(engine.mInfoV5.mBlockSize, version == 5 ? 64u : 14u);
        EXPECT_EQ(engine.mInfoV6.mBlockSize, version >= 6 ? 64u : 14u);
        EXPECT_EQ(engine.mInfoV3.mBlockSize, 14u); // GetInfo's record is never written
    }
}

TEST_F(PlugInHandlerTest, ReadProcessorInfoCopiesTheFieldsOfEachVersion)
{
    mModule.Config().mParameters = NamedParameters(1);
    auto handler = Create(1);
    Processor::IProcessor& engine = *handler->GetProcessor();
    // Fields in order; "copied" counts how many of them a version reads.
    struct Row
    {
        std::uint32_t version;
        int copied;
        bool rates;
    };
    // The counts follow the field order of the arrays below. Version 1 reads the first three
    // fields, so even the version number stays 0; version 2 reads six, up to and including the
    // version; 4 adds the aux inputs, 5 the MIDI output flag and 6 the MIDI slots. The sample-rate
    // limits are taken from version 9 on, and before that the defaults 44100 and 384000 remain.
    const Row rows[] = {{0, 3, false}, {1, 3, false}, {2, 6, false}, {3, 6, false}, {4, 7, false},
                        {5, 8, false}, {6, 9, false}, {7, 9, false}, {8, 9, false}, {9, 9, true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.version);
        const Info_V6 source = DistinctInfo(row.version);
        // Assigning through an Info pointer copies the base part alone, so the two rate limits of
        // the V6 record are set separately. As the records hold equal values, this test shows how
        // many fields are read, not which record they came from.
        for (Info* record : {&engine.mInfoV3, &engine.mInfoV4, &engine.mInfoV5, static_cast<Info*>(&engine.mInfoV6)})
            *record = source;
        engine.mInfoV6.mSampleRateMin = source.mSampleRateMin;
        engine.mInfoV6.mSampleRateMax = source.mSampleRateMax;

        const Info_V6 read = PlugInHandler::ReadProcessorInfo(engine, row.version);
        const Info_V6 fresh;
        const std::uint32_t expected[] = {source.mParameterNumber,       source.mOutputChannelNumber,
                                          source.mInputChannelNumber,    source.mFeedbackChannelNumber,
                                          source.mBlockSize,             source.mInfoVersion,
                                          source.mAuxInputChannelNumber, source.mMidiOutputFlag,
                                          source.mSlotMidiOutputNumber};
        const std::uint32_t got[] = {read.mParameterNumber,       read.mOutputChannelNumber, read.mInputChannelNumber,
                                     read.mFeedbackChannelNumber, read.mBlockSize,           read.mInfoVersion,
                                     read.mAuxInputChannelNumber, read.mMidiOutputFlag,      read.mSlotMidiOutputNumber};
        for (int field = 0; field < 9; ++field)
            EXPECT_EQ(got[field], field < row.copied ? expected[field] : 0u) << "field " << field;
        EXPECT_EQ(read.mSampleRateMin, row.rates ? 22050.0f : fresh.mSampleRateMin);
        EXPECT_EQ(read.mSampleRateMax, row.rates ? 48000.0f : fresh.mSampleRateMax);
    }
    EXPECT_EQ(Info_V6().mSampleRateMin, 44100.0f);
    EXPECT_EQ(Info_V6().mSampleRateMax, 384000.0f);
}

TEST_F(PlugInHandlerTest, LegacyInfoOnAVersion9EngineTakesTheDirectPath)
{
    auto handler = Create(2);
    // The legacy flag makes the handler treat the engine as version 0 with block size 0, whatever
    // it reports. Set-up then passes on just the rate, and Process hands the host's block straight
    // to the engine, all 100 frames in one call. The parameter change stays in that block for the
    // engine to read.
    ASSERT_TRUE(handler->Initialize(true));
    EXPECT_EQ(handler->GetInfo().mInfoVersion, 0u);
    EXPECT_EQ(handler->GetInfo().mBlockSize, 0u);

    FakeRecording& engine = mModule.Recording();
    float rate = 48000.0f;
    EXPECT_TRUE(handler->SetUpProcessing(&rate)); // only the rate
    EXPECT_EQ(engine.Calls(FakeCall::kSampleRate).size(), 1u);

    HostBlock block;
    block.Begin(100);
    block.AddParameter(1, 0, 0.9f);
    EXPECT_TRUE(handler->Process(block.Data()));
    const auto process = engine.Calls(FakeCall::kProcess);
    ASSERT_EQ(process.size(), 1u);
    EXPECT_EQ(process[0].mId, 1u);       // the version-1 call
    EXPECT_EQ(process[0].mOffset, 100);  // with the host's frames
    EXPECT_EQ(engine.mLastBlock.mOutputs, block.Data().mOutputs); // on the host's own record
    EXPECT_EQ(engine.mLastBlock.mParametersInCount, 1u);
    EXPECT_TRUE(engine.Calls(FakeCall::kSetParameter).empty()); // the handler delivers nothing itself
    EXPECT_EQ(block.Output(0)[0], 1.0f);
}

TEST_F(PlugInHandlerTest, TerminateTwiceAndARefusedTerminate)
{
    auto handler = Create();
    ASSERT_TRUE(handler->Initialize(false));
    // When the engine refuses, the handler has to remain initialised so that Terminate can be
    // tried again. The second attempt succeeds and empties the parameter map.
    mModule.Recording().mLiveConfig->mTerminateResult = false;
    EXPECT_FALSE(handler->Terminate());
    EXPECT_TRUE(handler->IsInitialized()); // a refused terminate keeps the handler

    mModule.Recording().mLiveConfig->mTerminateResult = true;
    EXPECT_TRUE(handler->Terminate());
    EXPECT_FALSE(handler->IsInitialized());
    EXPECT_TRUE(handler->GetParameterInfoMap(0).empty());

    CapturingLogSink sink;
    EXPECT_FALSE(handler->Terminate());
    EXPECT_EQ(sink.Messages(), std::vector<std::string>{"ERROR : Handler is not initialized, always call initialize first"});
    float value = 0.0f;
    EXPECT_FALSE(handler->GetParameter(0, value)); // calls on an uninitialised handler leave the engine alone
    HostBlock block;
    EXPECT_FALSE(handler->Process(block.Begin(64)));
}

TEST_F(PlugInHandlerTest, FailedInitialisations)
{
    mModule.Config().mInitResult = false;
    auto refused = Create();
    CapturingLogSink sink;
    EXPECT_FALSE(refused->Initialize(false));
    EXPECT_TRUE(sink.Contains("Processor init failed"));

    mModule.Config().mInitResult = true;
    // The engine claims 5 parameters but describes 3, so indices 0 to 2 can be read and index 3 is
    // the first to fail. One unreadable entry fails the whole initialisation.
    mModule.Config().mParameterNumber = 5; // two more than the engine can describe
    auto unreadable = Create();
    EXPECT_FALSE(unreadable->Initialize(false));
    EXPECT_TRUE(sink.Contains("ERROR : Processor Parameters info can not be accessed for idx 3"));
    EXPECT_FALSE(unreadable->IsInitialized());

    // Without a factory there is no engine behind the handler; construction still works, and the
    // later calls report the lack.
    PlugInHandler empty("none", 2, nullptr, nullptr);
    EXPECT_FALSE(empty.Initialize(false));
    EXPECT_TRUE(sink.Contains("Processor has not been initialized"));
    float rate = 44100.0f;
    EXPECT_FALSE(empty.SetUpProcessing(&rate));
    EXPECT_TRUE(sink.Contains("PlugInHandler : audio engine not yet initialized"));
}

TEST_F(PlugInHandlerTest, EngineLogLinesTakeTheirLevel)
{
    auto handler = Create();
    ASSERT_TRUE(handler->Initialize(false));
    VerboseLog verbose;
    CapturingLogSink sink;
    Processor::IProcessorHandler* callbacks = mModule.Recording().mHandler;
    // The engine calls back on the handler's own address, so the handler must stay in place while
    // the engine can still log.
    ASSERT_EQ(callbacks, handler.get());
    callbacks->Log("a warning", 1);
    callbacks->Log("an error", 2);
    callbacks->Log("a notice", 7);
    const auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("| external | warning | a warning"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("| external | error | an error"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("| external | notice | a notice"), std::string::npos) << lines[2];
}

TEST_F(PlugInHandlerTest, DumpsGoToTheUserLogFolderUpToTheFirstNul)
{
    TempFolder home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; from here on, previous is
    // used just for its null test.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    const std::string folder = Resources::GetInstance().GetUserLogFolder();
    // Must hold before dumpOf runs, since that deletes the whole folder: if the log folder did not
    // follow the variable, the user's real logs would go.
    ASSERT_EQ(folder.rfind(home.Path(), 0), 0u) << folder;

    auto handler = Create();
    const auto dumpOf = [&](const char* bytes, std::uint32_t size) {
        // Clearing the folder first means the one file found afterwards is the dump just written.
        std::filesystem::remove_all(folder);
        handler->DumpData(bytes, size);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                files.push_back(entry.path());
        EXPECT_EQ(files.size(), 1u);
        if (files.empty())
            return std::string();
        const std::string name = files[0].filename().string();
        EXPECT_EQ(name.find(' '), std::string::npos);
        EXPECT_EQ(name.size() - name.rfind(".dumplog"), 8u);
        return TempFolder::ReadFile(files[0].string());
    };
    // The literal has 4 + 1 + 6 = 11 bytes, so the size covers the hidden part and it is the NUL
    // that ends the dump. The next call has no NUL within its 5 bytes, so there the size ends it.
    EXPECT_EQ(dumpOf("text\0hidden", 11), "text");
    EXPECT_EQ(dumpOf("abcdefgh", 5), "abcde"); // no NUL: never past the size

    // A variable that was not set is removed again, as an empty value would not be the same state.
    if (previous != nullptr)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

TEST_F(PlugInHandlerTest, AsyncLoadingIsTimedAndReportedOnTheDrain)
{
    mModule.Config().mParameters = NamedParameters(2);
    mModule.Config().mInfo.mInfoVersion = 7;
    // Declared before the handler, which gets its address, so it is destroyed after it.
    JuceCorvaneLib::Performance::PerformanceManagerImpl performance(nullptr);
    FactoryPair& factories = mModule.Load();
    PlugInHandler handler("Loader", 2, factories.mProcessorFactory.get(), &performance);
    ASSERT_TRUE(handler.Initialize(false));
    FakeEngineConfig& engine = *mModule.Recording().mLiveConfig;

    engine.mLoading = true;
    // The change to loading starts the clock and the change back stops it. The second call must
    // not allocate, so the measured duration is kept until DrainAudioLog formats the message.
    EXPECT_TRUE(handler.UpdateLoadingState());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    engine.mLoading = false;
    {
        ScopedCountingThread audio;
        EXPECT_FALSE(handler.UpdateLoadingState());
        EXPECT_EQ(audio.Allocations(), 0);
    }
    VerboseLog verbose;
    CapturingLogSink sink;
    handler.DrainAudioLog();
    const auto messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("Loader: async load duration: ", 0), 0u) << messages[0];
    EXPECT_EQ(messages[0].substr(messages[0].size() - 4), " ms.");
    std::string unit;
    float value = 0.0f;
    ASSERT_TRUE(performance.GetNamedValue("Loader: async load duration", unit, value));
    EXPECT_EQ(unit, "ms");
    // The sleep lies between the two state changes and lasts at least 20 ms, so this lower bound
    // holds on a slow machine too; an upper bound would not.
    EXPECT_GE(value, 20.0f);
}

TEST_F(PlugInHandlerTest, LoadingStateIsNotAskedBelowVersion7)
{
    mModule.Config().mInfo.mInfoVersion = 6;
    // The engine does say it is loading, so the false result shows that version 6 engines are not
    // consulted.
    mModule.Config().mLoading = true;
    auto handler = Create(2);
    ASSERT_TRUE(handler->Initialize(false));
    EXPECT_FALSE(handler->UpdateLoadingState());
}

TEST_F(PlugInHandlerTest, BindingTablesAndTransitionTriggers)
{
    auto handler = Create();
    ASSERT_TRUE(handler->Initialize(false));
    handler->BindSharedParameter(1, 2);
    // Binding parameter 1 again replaces its target, leaving {1, 3} and no second entry.
    handler->BindSharedParameter(1, 3);
    EXPECT_EQ(handler->GetSharedParameterMap(), (SharedParameterMap{{1, 3}}));
    handler->AddTransitionTriggerParameter(2);
    // The result tells whether the id is a registered transition trigger: true for 2, false for 1.
    EXPECT_TRUE(handler->SetParameter(Processor::ParameterPacket{2, 0, 0.4f}));
    EXPECT_FALSE(handler->SetParameter(Processor::ParameterPacket{1, 0, 0.4f}));
    EXPECT_EQ(mModule.Recording().mValues[2], 0.4f);
    EXPECT_TRUE(handler->IsAllContinuous());
    EXPECT_EQ(handler->GetValueNb(1), 0);
}

// ---------------------------------------------------------------------------
// The real engine module.

TEST(PlugInHandlerWithTrellionEngine, LoadsInitialisesAndRendersHostBlocks)
{
    // Declared first and so destroyed last: the module's code has to stay loaded while the
    // factories and the handler made from them exist. The inner block ends the handler before the
    // factories go.
    DynamicLibrary library;
    std::unique_ptr<PrePlugInHandler> pre;
    FactoryPair factories = LoadFactory(library, TRELLION_ENGINE_PATH);
    ASSERT_TRUE(factories.IsLoaded());
    EXPECT_EQ(factories.mPreProcessorFactory, nullptr);
    {
        auto handler = CreatePlugInHandler(factories.mProcessorFactory->mProductName, 2, factories, pre, nullptr);
        ASSERT_EQ(dynamic_cast<MultiPlugInHandler*>(handler.get()), nullptr);
        ASSERT_TRUE(handler->Initialize(false));
        EXPECT_EQ(handler->GetParameterInfoMap(0).size(), 874u);
        EXPECT_EQ(handler->GetInfo().mInfoVersion, 9u);
        EXPECT_EQ(handler->GetInfo().mBlockSize, 44u);
        EXPECT_EQ(handler->GetInfo().mSampleRateMax, 96000.0f);
        const auto attack = handler->FindParameterId("TEMPS_ATTAQUE_VCA1");
        ASSERT_TRUE(attack);

        float rate = 48000.0f;
        ASSERT_TRUE(handler->SetUpProcessing(&rate));
        ASSERT_TRUE(handler->SetRequiredBlockSize(std::nullopt));

        // The host keeps a block for each channel the engine feeds back.
        EXPECT_EQ(handler->GetInfo().mFeedbackChannelNumber, 9u) << "the mix and the four followers' two each";
        HostBlock block(2, 0, handler->GetInfo().mFeedbackChannelNumber);
        block.Data().mExtendedTime.mSampleRate = rate;
        bool allRendered = true;
        bool finite = true;
        {
            ScopedCountingThread audio;
            for (int i = 0; i < 40; ++i)
            {
                // Sizes cycle through 64, 441 and 1, none a multiple of the 44 frames reported
                // above: 441 is 10 * 44 + 1. Host blocks thus end inside engine blocks, and the
                // rebuffering has to carry frames across calls. The events go into block 2, a
                // one-frame block in which offset 0 is the sole valid position.
                const std::uint32_t frames = i % 3 == 0 ? 64 : i % 3 == 1 ? 441 : 1;
                block.Begin(frames);
                if (i == 2)
                {
                    block.AddMidi(0, 60);
                    block.AddParameter(*attack, 0, 0.75f);
                }
                // Process stands on the left of the && so that it runs even after an earlier
                // failure. Results gather in two flags and are asserted after the loop, because a
                // failing assertion builds its message on the heap and would disturb the count.
                allRendered = handler->Process(block.Data()) && allRendered;
                for (std::uint32_t s = 0; s < frames; ++s)
                    finite = finite && std::isfinite(block.Output(0)[s]) && std::isfinite(block.Output(1)[s]);
            }
            EXPECT_EQ(audio.Allocations(), 0);
            EXPECT_EQ(audio.Locks(), 0);
        }
        EXPECT_TRUE(allRendered);
        EXPECT_TRUE(finite);
        float value = 0.0f;
        ASSERT_TRUE(handler->GetParameter(*attack, value));
        EXPECT_FLOAT_EQ(value, 0.75f); // delivered at an engine-block start
        EXPECT_TRUE(handler->Terminate());
    }
}
