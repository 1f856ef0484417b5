// The drawing thread takes the spectrum's and the EQ overlay's snapshots
// under the widget's locks while the message thread pulls the audio
// thread's stream, publishes frames and recolours through the slots.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/widgets/analyser/EQAnalyser.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::SlotFunctionCall;

// Parameter ids: the stream reference, the block of feedback values and the number of points in
// it.
constexpr int kStream = 1;
constexpr int kFeedback = 2;
constexpr int kPointCount = 3;

TEST(SpectrumThreads, TheDrawingThreadReadsSnapshotsWhileTheMessageThreadPublishes)
{
    WrapperLib::FeedbackStreamRegistry registry;
    WrapperLib::FeedbackStream stream;
    stream.SetSampleRate(48000.0f);
    // The stream is registered before its address reaches the widget, which looks addresses up in
    // this registry.
    registry.Register(&stream);

    DeclarativeUI::Test::RecordingGenerator generator;
    generator.params[kStream].data = true;
    // The parameter carries the pointer itself as raw bytes, not the samples: its 8 bytes on a
    // 64-bit build are what the widget reads back.
    const WrapperLib::FeedbackStream* address = &stream;
    generator.params[kStream].bytes.resize(sizeof(address));
    std::memcpy(generator.params[kStream].bytes.data(), &address, sizeof(address));
    generator.params[kFeedback].data = true;
    generator.params[kPointCount].name = "Points";
    generator.mappings[kPointCount] = WrapperLib::ParamValueMapping();

    EQSpectrum eq("S", &generator, {kStream}, EQSpectrum::kFeedback, {kFeedback}, kPointCount, registry);
    eq.setSize(128, 64);
    eq.UpdateChildrenBounds();
    // Hands the stream reference to the widget, as the host's data update would.
    eq.UpdateViewFromModel(kStream);
    // The new window size takes effect through SetupAnalysis, so it is set first; the bounds are
    // then updated again for the changed analysis.
    eq.GetAnalysis().GetSettings().mWindowSize = 1024;
    eq.GetAnalysis().SetupAnalysis(48000.0f);
    eq.UpdateChildrenBounds();
    std::vector<float> block(128, -6.0f);
    generator.params[kFeedback].bytes.resize(block.size() * sizeof(float));
    std::memcpy(generator.params[kFeedback].bytes.data(), block.data(), generator.params[kFeedback].bytes.size());
    eq.UpdateViewFromModel(kFeedback);

    // These atomics are all that the three threads share directly in the test. Everything else
    // goes through the stream or through the widget.
    std::atomic<bool> stop{false};
    std::atomic<int> drawn{0};
    std::atomic<int> blocksAsked{0};
    std::atomic<int> blocksWritten{0};
    // Waits by yielding until a block is asked for, and tests the stop flag on every turn, so it
    // also ends when no further block is coming.
    std::thread audio([&] {
        std::vector<float> samples(512);
        double phase = 0.0;
        int blocks = 0;
        while (!stop.load())
        {
            // One block per message-thread round, as a host's blocks come.
            if (blocks == blocksAsked.load())
            {
                std::this_thread::yield();
                continue;
            }
            ++blocks;
            for (float& s : samples)
            {
                // The phase runs on from block to block, which keeps the sine continuous across
                // the 512-sample borders.
                s = static_cast<float>(std::sin(phase));
                phase += 0.15;
            }
            stream.TryWrite(samples.data(), samples.size());
            // Stored after the write, so a message thread that sees the new count can also pull
            // the samples.
            blocksWritten.store(blocks);
        }
    });
    // Takes both snapshots as a frame would. One stream must give exactly one colour, and the
    // feedback at most one curve; a pair that breaks this is not counted.
    std::thread drawing([&] {
        while (!stop.load())
        {
            const Spectrum::DrawState state = eq.GetDrawState();
            const EQSpectrum::Frame frame = eq.TakeFrame();
            if (state.colours.size() == 1 && frame.curves.size() <= 1)
                drawn.fetch_add(1);
            std::this_thread::yield();
        }
    });

    int frames = 0;
    // Runs at least 200 rounds, and longer if the drawing thread has not yet counted 10 frames.
    for (int i = 0; i < 200 || drawn.load() < 10; ++i)
    {
        // The block asked for is in the stream before the analysis pulls:
        // a loaded machine may not run the audio thread within the loop.
        const int asked = blocksAsked.fetch_add(1) + 1;
        while (blocksWritten.load() < asked)
            std::this_thread::yield();
        if (eq.GetAnalysis().PullStreams())
            ++frames;
        // From here to the end of the loop the message thread rewrites the state that the
        // snapshots copy. The alternating colours and the mode running through 0, 1, 2 make the
        // values change from round to round.
        SlotFunctionCall<void(int, int)>(eq, "DisplaySpectrum", 1, 1);
        SlotFunctionCall<void(const std::string&)>(eq, "SetSpectrumColor", i % 2 ? "FF00FF00" : "FFFF0000");
        SlotFunctionCall<void(const std::string&, int)>(eq, "SetFilterColor", i % 2 ? "FF0000FF" : "FFFFFFFF", 1);
        SlotFunctionCall<void(int, int)>(eq, "DisplayFilter", 1, i % 3);
        SlotFunctionCall<void(const std::string&)>(eq, "SetFillBetweenFiltersColor", i % 2 ? "80FFFFFF" : "FF000000");
        eq.UpdateViewFromModel(kFeedback);
    }
    // Both threads are joined before the checks and before the stream is unregistered, so neither
    // can touch the stream or the widget after that.
    stop.store(true);
    audio.join();
    drawing.join();
    EXPECT_GT(drawn.load(), 0);
    EXPECT_GT(frames, 0) << "the audio thread's samples reached the analysis";
    registry.Unregister(&stream);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
