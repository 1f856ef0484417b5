// The product instrument with trellionEngine: after warm-up, process neither
// allocates, locks nor logs on the audio thread (a held note and host
// automation), and the engine ends with the values of the last state
// however many restores came without a block between them. A new instance
// tells its host the values its built-in preset moved and lists what a user
// plays before the patch details.

#include "wrapperlib/src/VST3/tests/ProductInstrumentRig.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"

#include "testsupport/CapturingLogSink.h"
#include "testsupport/ScopedCountingThread.h"
#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"

#include <public.sdk/source/common/memorystream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <thread>

namespace Corvane::WrapperLib::Test
{
namespace
{

// The first 100 blocks run uncounted, so one-time work that the first blocks do cannot fail the
// test. Then 2000 blocks run under the counter, and the checks wait until it is gone, since a
// failing gtest check builds a message and would itself allocate.
TEST(ProcessSteadyState, TwoThousandBlocksNeitherAllocateLockNorLog)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    for (int block = 0; block < 100; ++block)
        ASSERT_TRUE(rig.Block());

    // Created after the warm-up, so lines logged while the rig was built or during its first
    // blocks are not held against the counted ones.
    Corvane::Test::CapturingLogSink sink;
    // Both start at -1, which no finished count can equal, so a counter that was never read could
    // not pass for zero.
    long allocations = -1;
    long locks = -1;
    bool allOk = true;
    float peak = 0.0f;
    {
        Corvane::Test::ScopedCountingThread counting;
        for (int block = 0; block < 2000; ++block)
        {
            // The block stands left of the &&, so it runs even after an earlier one failed. The
            // other way round the first failure would skip the remaining blocks and the counts
            // would cover fewer than 2000.
            allOk = rig.Block() && allOk;
            // The peak shows that the engine really made sound; an idle engine would pass the
            // allocation check without proving anything. Comparing floats in place adds nothing to
            // the counts.
            for (const float sample : rig.Left())
                peak = std::max(peak, std::fabs(sample));
        }
        // Read inside the scope, because the counter ends with the closing brace.
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    EXPECT_TRUE(allOk);
    EXPECT_GT(peak, 0.0f) << "the held note sounds";
    EXPECT_EQ(allocations, 0);
    // Where locks cannot be counted the number says nothing, so it is compared only if the counter
    // reports that it does count them.
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }
    // The blocks log nothing; the instance's workers may meanwhile (the
    // preset library's first filling, late on a loaded machine).
    std::string logged;
    // Only lines logged by this thread are joined, as this is the thread that ran the blocks.
    // Joining them shows the offending text in the failure message.
    for (const std::string& line : sink.LinesOf(std::this_thread::get_id()))
        logged += line;
    EXPECT_EQ(logged, "");
    EXPECT_EQ(rig.Controller().getLatencySamples(), 44u);
}

TEST(ProcessSteadyState, AForwardingKeyboardOutputAddsNoAllocationOrLock)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    // The accessor is reached through the rig's own controller class. The cast is unchecked and
    // relies on the rig having created a RigController.
    OutputMidiManager* output = static_cast<RigController&>(rig.Controller()).GetOutputMidi();
    ASSERT_NE(output, nullptr);
    ControllerDefinition keys;
    keys.mName = "Rig";
    keys.mOutputNames = {"Rig Keys"};
    keys.mInputNames = {"Rig Keys"};
    keys.mForwardMode = 1;
    output->SetDefinitions({keys});
    // The lookup by "Rig" needs the definition set just before it, and the port name repeats the
    // one in mOutputNames.
    ASSERT_EQ(output->SetCurrentController(output->FindController("Rig"), {"Rig Keys"}, "", ""), 1);
    // Without this check the counted loop could pass simply because the output was off and nothing
    // was forwarded.
    ASSERT_TRUE(output->IsEnabled());
    for (int block = 0; block < 100; ++block)
        ASSERT_TRUE(rig.Block());
    // Called after the warm-up and before the counter exists, so the call itself is not counted,
    // only the blocks that follow.
    rig.NoteAgain();

    long allocations = -1;
    long locks = -1;
    bool allOk = true;
    {
        Corvane::Test::ScopedCountingThread counting;
        for (int block = 0; block < 2000; ++block)
            allOk = rig.Block() && allOk;
        allocations = counting.Allocations();
        locks = counting.Locks();
    }
    EXPECT_TRUE(allOk);
    EXPECT_EQ(allocations, 0);
    if (Corvane::Test::ScopedCountingThread::LocksCounted())
    {
        EXPECT_EQ(locks, 0);
    }
}

/** The left channel's RMS over the blocks of a new note, without automation. */
float Rms(ProductInstrumentRig& rig, int blocks)
{
    // Each measurement begins with a fresh note, so two results differ by the engine's values and
    // not by how long a note has already sounded. blocks must be above 0; with none, the division
    // at the end would be 0/0 and give NaN.
    rig.NoteAgain();
    double sum = 0.0;
    std::size_t count = 0;
    for (int block = 0; block < blocks; ++block)
    {
        EXPECT_TRUE(rig.Block(false));
        // One factor is widened first, so the product and the sum are computed in double and small
        // squares are not lost over many samples.
        for (const float sample : rig.Left())
            sum += static_cast<double>(sample) * sample;
        count += rig.Left().size();
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

std::string SavedState(BaseController& controller)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    EXPECT_EQ(controller.getState(stream), Steinberg::kResultOk);
    // The size is passed explicitly because a state may hold zero bytes, at which a plain C string
    // would end. The copy outlives the stream, which is freed on return.
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

/** Runs this (the message) thread's loop until no load or restore is under
    way: a restore while the audio runs waits for the loader's worker. */
void Settle(BaseController& controller)
{
    const auto* presets = controller.GetPresetManager();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Runs the message loop in slices of 2 ms, so callbacks posted to this thread get their turn.
    // The 30 s limit turns a load that never ends into a failed check instead of a hanging test.
    while (presets->IsLoadUnderWay() && std::chrono::steady_clock::now() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    EXPECT_FALSE(presets->IsLoadUnderWay()) << "the load or restore under way ended";
}

Steinberg::IPtr<Steinberg::MemoryStream> StreamOf(const std::string& bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    // The cast is needed because write takes a non-const pointer, though it only reads the bytes.
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), nullptr);
    // Writing leaves the position at the end; without the rewind setState would read from there
    // and find no data.
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return stream;
}

TEST(EngineValues, RestoresWithoutABlockBetweenLeaveTheEngineWithTheLastState)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    BaseController& controller = rig.Controller();
    const auto volume = GetParamIdFromName(controller.GetSlotInstrument(0), 0, "Amp1_Level");
    ASSERT_TRUE(volume);
    for (int block = 0; block < 20; ++block)
        ASSERT_TRUE(rig.Block(false)); // the note sounds, the host processes

    // The two states differ in this one value, 0.1 against 0.75, so a difference in level can be
    // traced to it.
    ASSERT_EQ(controller.setParamNormalized(*volume, 0.1), Steinberg::kResultOk);
    const std::string quiet = SavedState(controller);
    ASSERT_EQ(controller.setParamNormalized(*volume, 0.75), Steinberg::kResultOk);
    const std::string loud = SavedState(controller);
    // EXPECT is used here because gtest's ASSERT returns without a value and does not compile in a
    // lambda that returns a float.
    const float rmsLoud = [&] {
        EXPECT_EQ(controller.setState(StreamOf(loud)), Steinberg::kResultOk);
        Settle(controller);
        return Rms(rig, 40);
    }();

    // 200 restores, the host processing but no block between them.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(controller.setState(StreamOf(i % 2 == 0 ? loud : quiet)), Steinberg::kResultOk);
    // i runs from 0 to 199 and odd numbers restore the quiet state, so the last restore, 199,
    // leaves 0.1. The controller has to answer this before the engine has caught up, hence the
    // check ahead of Settle.
    EXPECT_FLOAT_EQ(static_cast<float>(controller.getParamNormalized(*volume)), 0.1f) << "answered at once";
    Settle(controller);
    const float rmsAfterBurst = Rms(rig, 40);

    // The quiet state restored alone, for reference.
    ASSERT_EQ(controller.setState(StreamOf(loud)), Steinberg::kResultOk);
    Settle(controller);
    // The result is dropped; the blocks are run so that the engine really plays the loud state
    // before the quiet one is restored.
    Rms(rig, 40);
    ASSERT_EQ(controller.setState(StreamOf(quiet)), Steinberg::kResultOk);
    Settle(controller);
    const float rmsQuiet = Rms(rig, 40);

    // Guards the division below, and silence would make the comparison meaningless.
    ASSERT_GT(rmsQuiet, 0.0f);
    // Without a clear gap between the states the next check could pass even if the engine had kept
    // the loud one.
    EXPECT_LT(rmsQuiet, rmsLoud * 0.5f) << "the two states sound apart";
    EXPECT_NEAR(rmsAfterBurst / rmsQuiet, 1.0f, 0.05f) << "loud " << rmsLoud << ", quiet " << rmsQuiet;
    float engineVolume = -1.0f;
    // Asks the handler for the engine's own value, as the controller's answer alone would not show
    // whether the last restore got through. The engine knows the parameter by the id in its
    // descriptor, not by the id the host uses.
    PlugInHandler* handler = controller.GetPlugInsManager()->mActiveSlots[0].mHandler.get();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->GetParameter(controller.GetParameterDescriptor(*volume).mEngineParamId.Load(),
                                      engineVolume));
    EXPECT_NEAR(engineVolume, 0.1f, 1e-6f);
}

TEST(HostAtStart, AHandlerSetAfterInitialisationReadsTheValuesAgainWhenSomeLeftTheirDefaults)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    BaseController& controller = rig.Controller();
    const auto level = GetParamIdFromName(controller.GetSlotInstrument(0), 0, "Amp1_Level");
    ASSERT_TRUE(level);

    // Every value at its listed default: nothing to tell.
    RecordingComponentHandler atDefaults;
    ASSERT_EQ(controller.setComponentHandler(&atDefaults), Steinberg::kResultOk);
    EXPECT_TRUE(atDefaults.mRestarts.empty());
    // Disconnects, so that the next handler arrives as a new connection after the value has moved.
    controller.setComponentHandler(nullptr);

    // As the built-in preset moves one before the host connects.
    ASSERT_EQ(controller.setParamNormalized(*level, 0.3), Steinberg::kResultOk);
    RecordingComponentHandler moved;
    ASSERT_EQ(controller.setComponentHandler(&moved), Steinberg::kResultOk);
    // Compares the whole list: exactly one restart, with that flag and no other.
    EXPECT_EQ(moved.mRestarts, std::vector<Steinberg::int32>{Steinberg::Vst::kParamValuesChanged});
    // The handler is declared after the rig and so destroyed before it; left connected, the
    // controller would keep a pointer to a dead object while it is torn down.
    controller.setComponentHandler(nullptr);
}

TEST(HostAtStart, AVst3HostListsTheControlsBeforeThePatchDetails)
{
    ProductInstrumentRig rig;
    ASSERT_TRUE(rig.IsReady());
    BaseController& controller = rig.Controller();
    const auto level = GetParamIdFromName(controller.GetSlotInstrument(0), 0, "Amp1_Level");
    const auto cable = GetParamIdFromName(controller.GetSlotInstrument(0), 0, "Filter1_AudioIn");
    ASSERT_TRUE(level);
    ASSERT_TRUE(cable);

    const Steinberg::int32 count = controller.getParameterCount();
    std::set<Steinberg::Vst::ParamID> listed;
    // -1 stands for not found. The check that the level's index is at least 0, with the cable's
    // above it, thereby shows that both were listed.
    Steinberg::int32 levelIndex = -1;
    Steinberg::int32 cableIndex = -1;
    int outOfIdOrder = 0;
    for (Steinberg::int32 index = 0; index < count; ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        ASSERT_EQ(controller.getParameterInfo(index, info), Steinberg::kResultOk);
        listed.insert(info.id);
        levelIndex = info.id == *level ? index : levelIndex;
        cableIndex = info.id == *cable ? index : cableIndex;
        outOfIdOrder += info.id != static_cast<Steinberg::Vst::ParamID>(index) ? 1 : 0;
    }
    // A set keeps an id once, so a duplicate would leave it smaller than the count.
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(count)) << "every parameter listed once";
    EXPECT_GE(levelIndex, 0);
    EXPECT_GT(cableIndex, levelIndex);
    EXPECT_GT(outOfIdOrder, 0) << "the content's order, not the ids'";
    Steinberg::Vst::ParameterInfo past{};
    // Valid indexes run from 0 to count - 1, so count is the first one to be refused.
    EXPECT_EQ(controller.getParameterInfo(count, past), Steinberg::kInvalidArgument);
}

} // namespace
} // namespace Corvane::WrapperLib::Test
