// The tracer's pulls while another thread fills its streams and a render
// thread takes its frames: no data race, and the audio side never finds a
// stream busy.

#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"
#include "jucecorvanelib/src/widgets/tests/FeedbackDisplayTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

TEST_F(FeedbackDisplayTest, AWriterThreadFillsTheStreamsWhileTheTracerPullsAndRenders)
{
    WrapperLib::RegisteredFeedbackStream audio = MakeStream(48000.0f);
    WrapperLib::RegisteredFeedbackStream value = MakeStream(48000.0f);
    Bind(0, audio.get());
    Bind(1, value.get());
    auto* tracer = Build<StreamFeedbackTracer>(
        R"(<streamfeedbacktracer title="M" x="0" y="0" w="400" h="100" nb-audio-streams="1" nb-val-streams="1">)"
        R"(<multiple_params title="AudioStream0" param="S0"/><multiple_params title="ValStream0" param="S1"/>)"
        R"(</streamfeedbacktracer>)");
    ASSERT_NE(tracer, nullptr) << Error();

    // Fewer values than a ring holds, so only a busy flag could refuse some.
    constexpr std::size_t kBlocks = 100;
    constexpr std::size_t kBlock = 48;
    constexpr float kTotal = static_cast<float>(kBlocks * kBlock);
    std::atomic<bool> writing{true};
    std::atomic<std::size_t> refused{0};
    std::thread writer([&] {
        float block[kBlock];
        for (std::size_t b = 0; b < kBlocks; ++b)
        {
            for (std::size_t i = 0; i < kBlock; ++i)
                block[i] = static_cast<float>(b * kBlock + i) / kTotal;
            for (WrapperLib::FeedbackStream* stream : {audio.get(), value.get()})
                refused += kBlock - stream->TryWrite(block, kBlock);
        }
        writing = false;
    });
    std::atomic<bool> rendering{true};
    std::thread renderer([&] {
        while (rendering)
        {
            const StreamFeedbackTracer::Frame frame = tracer->GetPublishedFrame();
            if (frame.valid && frame.streams.size() != 2)
                ADD_FAILURE() << "a torn frame";
        }
    });
    while (writing)
    {
        tracer->PullStreamData();
        tracer->Refresh();
    }
    writer.join();
    tracer->PullStreamData();
    tracer->Refresh();
    rendering = false;
    renderer.join();

    EXPECT_EQ(refused.load(), 0u);
    // 4800 values each, 13 columns of 360 pulled, in step.
    const float last = 4679.0f / kTotal;
    for (std::size_t s = 0; s < 2; ++s)
    {
        const StreamFeedbackTracer::Stream& stream = tracer->GetStream(s);
        EXPECT_FLOAT_EQ(stream.At(stream.history.size() - 1), last) << s;
        EXPECT_FLOAT_EQ(stream.At(stream.history.size() - 4680), 0.0f) << s;
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
