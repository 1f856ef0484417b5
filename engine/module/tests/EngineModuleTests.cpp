// Opens the built engine module the way the plug-in does and drives an engine
// instance through the shared interface only.

#include "engine/core/tests/HostedEngine.h"
#include "engine/core/tests/RecordingHandler.h"
#include "engine/include/IProcessor.h"

#include "testsupport/ScopedCountingThread.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace Corvane::Processor;
using Corvane::Processor::Test::HostedEngine;
using Corvane::Processor::Test::RecordingHandler;
using Corvane::Processor::Test::StereoAudio;

namespace
{
// memchr stops at size, so a text without a terminator is reported instead of being read past its
// end; callers run this before strlen or a string comparison.
bool NulTerminatedWithin(const char* text, std::size_t size)
{
    return std::memchr(text, '\0', size) != nullptr;
}

/** The engine's parameters as a host reads them after Init: by name and by id. */
struct ParameterTables
{
    std::unordered_map<std::string, std::uint32_t> ids;
    std::unordered_map<std::uint32_t, ParameterInfo> infos;
    // Set once a name turns up again; ids then keeps the first id for that name, while infos still
    // holds both entries.
    bool duplicateName = false;
};

// Uses EXPECT rather than ASSERT checks because gtest's ASSERT macros need a function returning
// void. A failed check is therefore recorded and the loop carries on with the next index.
ParameterTables ReadParameters(IProcessor& engine)
{
    ParameterTables tables;
    const std::uint32_t count = engine.GetInfo().mParameterNumber;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        ParameterInfo info; // the host's presets: name zero, 0, 1.0, 0, 0, type 1, size 0
        // Lies far outside the index range, so the id check below fails if the engine returns true
        // without writing the id.
        std::uint32_t id = 0xDEADBEEF;
        EXPECT_TRUE(engine.GetParameterInfoAndId(i, id, info)) << i;
        EXPECT_EQ(id, i);
        EXPECT_TRUE(NulTerminatedWithin(info.mName, sizeof(info.mName))) << i;
        EXPECT_GT(std::strlen(info.mName), 0u) << i;
        // emplace reports false in second when the name is already present, and the |= keeps that
        // finding through the later rounds.
        tables.duplicateName |= !tables.ids.emplace(info.mName, id).second;
        tables.infos.emplace(id, info);
    }
    return tables;
}

// The module is opened once for the whole suite, while factories and engines belong to single
// tests. Each fixture object is destroyed before the suite is torn down, so the engine code is
// still loaded when its destructors run.
class EngineModule : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW resolves the module's undefined symbols here, so a missing one fails the suite
        // at once and not in the middle of a test. RTLD_LOCAL keeps its symbols from serving
        // libraries loaded later.
        sModule = dlopen(TRELLION_ENGINE_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(sModule, nullptr) << dlerror();
    }
    static void TearDownTestSuite()
    {
        if (sModule != nullptr)
            dlclose(sModule);
        sModule = nullptr;
    }

    // Looks the export up by name as a host does. An absent export and a factory call that returns
    // null both give an empty pointer, so tests check just one thing.
    static std::unique_ptr<IProcessorFactory> CreateFactory()
    {
        auto function = reinterpret_cast<GetProcessorFactoryFunction>(dlsym(sModule, kGetProcessorFactoryName));
        if (function == nullptr)
            return nullptr;
        return std::unique_ptr<IProcessorFactory>(function());
    }

    /** A new engine instance, created by a factory the fixture keeps. */
    IProcessor* NewEngine()
    {
        mFactory = CreateFactory();
        if (mFactory != nullptr)
            mEngine.reset(mFactory->CreateProcessor());
        return mEngine.get();
    }

    static inline void* sModule = nullptr;
    // Declared before mEngine on purpose of order: members are destroyed in reverse, so the engine
    // goes before the factory that created it.
    std::unique_ptr<IProcessorFactory> mFactory;
    std::unique_ptr<IProcessor> mEngine;
};
} // namespace

// dlsym takes linker names, which is why the C++ symbols in the list are spelled in mangled form.
TEST_F(EngineModule, ExportsOnlyTheProcessorFactory)
{
    EXPECT_NE(dlsym(sModule, kGetProcessorFactoryName), nullptr);
    EXPECT_EQ(dlsym(sModule, kGetPreProcessorFactoryName), nullptr);
    // Engine internals stay inside the module.
    for (const char* hidden : {"_ZN7Corvane9Processor17TrellionProcessorC1Ev",
                               "_ZN7Corvane9Processor15kParameterTableE", "_ZN7Corvane4CLog5WriteESt17basic_string_viewIcSt11char_traitsIcEEiS4_"})
        EXPECT_EQ(dlsym(sModule, hidden), nullptr) << hidden;
}

TEST_F(EngineModule, FactoryReportsVersion9AndItsTexts)
{
    auto factory = CreateFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetInterfaceVersion(), 9u);
    // ASSERT ends the test at an unterminated text, before the string comparisons below would run
    // over its end.
    for (const char* text : {factory->mVersion, factory->mVendor, factory->mProductName})
        ASSERT_TRUE(NulTerminatedWithin(text, IProcessorFactory::kTextSize));
    EXPECT_STREQ(factory->mVersion, "3.0.0");
    EXPECT_STREQ(factory->mVendor, "Corvane");
    EXPECT_STREQ(factory->mProductName, "Trellion Engine");

    // Created and deleted through the interface, leaving nothing behind.
    for (int i = 0; i < 3; ++i)
    {
        IProcessor* processor = factory->CreateProcessor();
        ASSERT_NE(processor, nullptr);
        RecordingHandler handler;
        EXPECT_TRUE(processor->Init(&handler));
        // No Terminate comes first, so the destructor has to clean up an initialised engine by
        // itself. The handler is still alive at this point.
        delete processor;
    }
}

TEST_F(EngineModule, PlaysTheHostFromInitToRendering)
{
    IProcessor* engine = NewEngine();
    ASSERT_NE(engine, nullptr);
    RecordingHandler handler;
    ASSERT_TRUE(engine->Init(&handler));

    // The parameter list, read with the host's presets.
    ASSERT_EQ(engine->GetInfo().mParameterNumber, 874u);
    const ParameterTables tables = ReadParameters(*engine);
    EXPECT_FALSE(tables.duplicateName);
    // The map holds one entry per distinct name, so a repeated name would make it smaller than the
    // 874 parameters reported.
    ASSERT_EQ(tables.ids.size(), 874u);
    for (const auto& [id, info] : tables.infos)
    {
        // DATA_BLOCK is the one parameter expected to carry bytes, up to 256 of them; the rest are
        // plain values with a data size of 0.
        const bool isData = std::string(info.mName) == "DATA_BLOCK";
        EXPECT_EQ(info.mType, isData ? ParameterInfo::kTypeData : ParameterInfo::kTypeValue) << info.mName;
        EXPECT_EQ(info.mDataSize, isData ? 256 : 0) << info.mName;
        EXPECT_EQ(info.mMinValue, 0.0f);
        EXPECT_EQ(info.mMaxValue, 1.0f);
        EXPECT_EQ(info.mValueCount, 0);
        EXPECT_EQ(info.mReserved, 0);
    }
    // Indices run from 0 to 873, so 874 is the first one the engine must refuse.
    ParameterInfo beyond;
    std::uint32_t id = 0;
    EXPECT_FALSE(engine->GetParameterInfoAndId(874, id, beyond));
    // The at() calls further down throw for an unknown name; stopping here gives a clear failure
    // instead.
    ASSERT_TRUE(tables.ids.count("TEMPS_ATTAQUE_VCA1"));
    ASSERT_TRUE(tables.ids.count("ALL_SOUNDS_OFF"));

    // Processing set-up: the version-9 record, the block size written back, the rate.
    Info_V6 info = engine->GetInfo_V9();
    EXPECT_EQ(info.mInfoVersion, 9u);
    EXPECT_EQ(info.mSampleRateMin, 44100.0f);
    EXPECT_EQ(info.mSampleRateMax, 96000.0f);
    // The block size depends on the rate, so it is asked for first, stored in the record, and the
    // record handed to the engine before SetSampleRate. At 48000 Hz, 44 frames last about 0.92 ms.
    info.mBlockSize = engine->GetBlockSize(48000.0f);
    ASSERT_EQ(info.mBlockSize, 44u);
    engine->mInfoV6 = info;
    float rate = 48000.0f;
    ASSERT_TRUE(engine->SetSampleRate(&rate));
    EXPECT_EQ(engine->GetLatency(), 44u);

    // Binding: the all-sounds-off pulse, the data value, then values by name.
    const std::uint32_t allSoundsOff = tables.ids.at("ALL_SOUNDS_OFF");
    EXPECT_TRUE(engine->SetParameter(allSoundsOff, 1.0f));
    EXPECT_TRUE(engine->SetParameter(allSoundsOff, 0.0f));
    // Five bytes are given and the other seven are zero, so a 12-byte value goes into a parameter
    // that can hold 256.
    std::uint8_t bytes[12] = {'p', 'a', 't', 'c', 'h'};
    std::uint32_t size = sizeof(bytes);
    EXPECT_TRUE(engine->SetDataParameter(tables.ids.at("DATA_BLOCK"), bytes, &size));
    EXPECT_TRUE(engine->SetParameter(tables.ids.at("TEMPS_ATTAQUE_VCA1"), 0.3f));
    float value = 0.0f;
    EXPECT_TRUE(engine->GetParameter(tables.ids.at("TEMPS_ATTAQUE_VCA1"), value));
    // Exact comparison: the value has to come back bit for bit, with no rounding from a conversion
    // inside the engine.
    EXPECT_EQ(value, 0.3f);
    // Process is expected to refuse even after set-up; the blocks below are rendered through
    // Process_V8.
    ProcessData priming;
    EXPECT_FALSE(engine->Process(&priming));

    // Engine blocks as the re-blocker runs them.
    std::vector<float> left(44, 1.0f), right(44, 1.0f);
    float* outputs[2] = {left.data(), right.data()};
    std::vector<float> aux(44, 0.25f);
    // Both aux channels share one buffer, so a write through either would show up in the check
    // after the loop.
    float* auxInputs[2] = {aux.data(), aux.data()};
    ProcessData data;
    data.mOutputs = outputs;
    data.mOutputCount = 2;
    data.mFrameCount = 44;
    data.mAuxInputs = auxInputs;
    data.mAuxInputCount = 2;
    ParameterPacket packets[2] = {{tables.ids.at("VOLUME_VCA1"), 0, 0.6f}, {tables.ids.at("PITCH_BEND"), 0, 0.7f}};
    // A three-byte MIDI note-on for the first channel: status 0x90, key 60, velocity 100.
    CorvaneMIDIPacket noteOn;
    noteOn.mStatus = 0x90;
    noteOn.mData1 = 60;
    noteOn.mData2 = 100;
    noteOn.mByteCount = 3;
    // Each round keeps the order of a host block: parameter changes between Begin and End, then
    // MIDI, then rendering, then the engine's own output queues.
    for (int block = 0; block < 4; ++block)
    {
        ASSERT_TRUE(engine->BeginParameterChanges());
        for (const ParameterPacket& packet : packets)
            EXPECT_TRUE(engine->SetParameter(packet.mId, packet.mValue));
        ASSERT_TRUE(engine->EndParameterChanges());
        EXPECT_TRUE(engine->ProcessMidiEvent(&noteOn));
        ASSERT_TRUE(engine->Process_V8(&data));
        ParameterPacket* out = nullptr;
        // Starts at 1 so that reading 0 afterwards proves the engine wrote the count although the
        // call returned false.
        std::uint32_t count = 1;
        EXPECT_FALSE(engine->GetOutputParameterChanges(&out, &count));
        EXPECT_EQ(count, 0u);
        CorvaneMIDIPacket* events = nullptr;
        EXPECT_FALSE(engine->GetOutputMidiEvents(&events, &count));
    }
    // The buffers began at 1.0, so zeros in all 44 frames show that the engine overwrote every
    // sample and did not just leave the outputs alone.
    EXPECT_EQ(left, std::vector<float>(44, 0.0f));
    EXPECT_EQ(right, std::vector<float>(44, 0.0f));
    EXPECT_EQ(aux, std::vector<float>(44, 0.25f)) << "aux inputs are read only";

    EXPECT_TRUE(engine->Terminate());
    EXPECT_EQ(handler.mDumps, 0);
}

TEST_F(EngineModule, APatchSetByNamePlaysANoteAndReleasesItToSilence)
{
    IProcessor* engine = NewEngine();
    ASSERT_NE(engine, nullptr);
    RecordingHandler handler;
    {
        // The counting hook sees the module's own allocations.
        Corvane::Test::ScopedCountingThread counting;
        ASSERT_TRUE(engine->Init(&handler));
        // Proves that the counter notices allocations made inside the module; without this, the
        // zero expected while rendering could simply mean that nothing was counted.
        EXPECT_GT(counting.Allocations(), 0);
    }
    float rate = 48000.0f;
    ASSERT_TRUE(engine->SetSampleRate(&rate));
    HostedEngine host(*engine);
    host.PatchSineVoice();
    host.Set("TEMPS_RELEASE_VCA1", 0.05f);

    const int heldBlocks = HostedEngine::Blocks(0.2, rate);
    const int releaseBlocks = HostedEngine::Blocks(0.5, rate);
    StereoAudio audio;
    // Room for all blocks is taken now, because a vector growing during RenderAppend would be
    // counted as an allocation in the measured section.
    audio.left.reserve(static_cast<std::size_t>(heldBlocks + releaseBlocks) * HostedEngine::kBlock);
    audio.right.reserve(audio.left.capacity());
    {
        // Set-up and patching are over, so from here to the end of the scope note handling and
        // rendering must not allocate.
        Corvane::Test::ScopedCountingThread counting;
        EXPECT_TRUE(host.NoteOn(69));
        host.RenderAppend(audio, heldBlocks);
        EXPECT_TRUE(host.NoteOff(69));
        host.RenderAppend(audio, releaseBlocks);
        EXPECT_EQ(counting.Allocations(), 0);
        // The lock count means something only where the hook can count locks, so it is checked on
        // that condition.
        if (Corvane::Test::ScopedCountingThread::LocksCounted())
        {
            EXPECT_EQ(counting.Locks(), 0);
        }
    }
    // Must come before the peaks: std::max(p, NaN) returns p, so a NaN sample would go unnoticed
    // there.
    ASSERT_TRUE(audio.IsFinite());
    auto peak = [](const std::vector<float>& x, std::size_t from, std::size_t to) {
        float p = 0.0f;
        for (std::size_t i = from; i < to; ++i)
            p = std::max(p, std::fabs(x[i]));
        return p;
    };
    // Only the second half of the held part is measured, which leaves the start of the note out of
    // the level check.
    const std::size_t held = static_cast<std::size_t>(heldBlocks) * HostedEngine::kBlock;
    EXPECT_GT(peak(audio.left, held / 2, held), 0.1f);
    EXPECT_GT(peak(audio.right, held / 2, held), 0.1f);
    // The last 100 ms after the release are exact zeros.
    const std::size_t tail = audio.left.size() - static_cast<std::size_t>(rate / 10.0f);
    // At 48000 Hz the tail is the last 4800 samples. Comparing with exactly 0.0f also rejects a
    // release that fades on at inaudible levels.
    EXPECT_EQ(peak(audio.left, tail, audio.left.size()), 0.0f);
    EXPECT_EQ(peak(audio.right, tail, audio.right.size()), 0.0f);
}

// One factory serves four threads at once, while each thread has an engine of its own.
TEST_F(EngineModule, CacheThreadsCreateEnginesInParallel)
{
    auto factory = CreateFactory();
    ASSERT_NE(factory, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own int element, which is no data race; a std::vector<bool>
    // packs its elements into shared words and would be one.
    std::vector<int> rendered(4, 0);
    // t is captured by value because the loop changes it while threads start. The other captures
    // are references, valid since the threads are joined before those locals end.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            std::unique_ptr<IProcessor> engine(factory->CreateProcessor());
            RecordingHandler handler;
            // Returning early leaves this thread's entry at 0, which the final comparison reports
            // as a failure.
            if (!engine || !engine->Init(&handler))
                return;
            const ParameterTables tables = ReadParameters(*engine);
            std::vector<float> left(88), right(88);
            float* outputs[2] = {left.data(), right.data()};
            ProcessData data;
            data.mOutputs = outputs;
            data.mOutputCount = 2;
            data.mFrameCount = 88;
            // The threads set different values, 0.0 to 0.3, and render 88 frames without any
            // SetSampleRate call, so the engine runs on what Init left.
            engine->SetParameter(tables.ids.at("VOLUME_VCA2"), 0.1f * static_cast<float>(t));
            rendered[t] = engine->Process_V8(&data) ? 1 : 0;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(rendered, std::vector<int>(4, 1));
}
