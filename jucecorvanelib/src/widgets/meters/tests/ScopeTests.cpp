// The oscilloscope's window, trigger and resampling, and the widget built
// from a GUI file reading a test stream through the streams seam, with an
// injected clock and its timers driven by calling their callbacks.

#include "jucecorvanelib/src/widgets/meters/FeedbackScopeStreams.h"
#include "jucecorvanelib/src/widgets/meters/OpenGLOscilloscope.h"
#include "jucecorvanelib/src/widgets/meters/ScopeMath.h"
#include "jucecorvanelib/src/widgets/meters/tests/MeterTestSupport.h"
#include "jucecorvanelib/src/widgets/meters/tests/ScopeTestSupport.h"

#include "basictools/streams/FeedbackStream.h"
#include "basictools/streams/FeedbackStreamRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <thread>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using DeclarativeUI::Test::PaintOf;

// Checks the scope from its arithmetic up to its painted trace. ScopeMath is called directly on
// made-up samples, the real stream registry gets one test, and the fixture tests run a widget on
// fake streams. In those a test binds an address through the SOURCE parameter, queues samples with
// Push, then moves the clock and fires the timer with Tick. The ids here are the generator's
// parameter ids, which the fixture maps to the names used in the GUI text.
constexpr int kSource = 1;
constexpr int kFrequencies = 2;
constexpr std::uint64_t kAddress = 0x1234;

TEST(ScopeMathTest, TheWindowSpansTheNotesCommonPeriodUpToEightyMilliseconds)
{
    // The floor matters: 440 Hz has a period of 100.2 samples at 44.1 kHz, which counts as 100.
    const auto samples = [](float window) { return static_cast<int>(std::floor(window * 44100.0f)); };
    EXPECT_EQ(samples(ScopeMath::WindowFromFrequencies({440.0f, 880.0f}, 0.02f)), 100);
    // Zero and negative frequencies are ignored, so the result is that of 440 Hz alone.
    EXPECT_EQ(samples(ScopeMath::WindowFromFrequencies({440.0f, 0.0f, -3.0f}, 0.02f)), 100);
    // 3528 samples are the 80 ms cap: 0.08 * 44100.
    EXPECT_EQ(samples(ScopeMath::WindowFromFrequencies({20.0f, 31.0f}, 0.02f)), 3528);
    // With no positive frequency left, the second argument comes back as the window.
    EXPECT_FLOAT_EQ(ScopeMath::WindowFromFrequencies({0.0f, -1.0f}, 0.02f), 0.02f);
    // 7/220 s is about 31.8 ms, below the cap, and equals one period of the root plus nine of the
    // fifth: 1/220 + 9/330.
    const float fifth = ScopeMath::WindowFromFrequencies({220.0f, 330.0f}, 0.02f);
    EXPECT_NEAR(fifth, 7.0f / 220.0f, 1e-6f)
        << "the root's period grows by the fifth's periods until the fifth's misfit is within 5 %";
}

TEST(ScopeMathTest, TheTriggerSitsMidwayInOneSidedSignalsAndAtZeroAroundIt)
{
    // A sine running from lo to hi, with the trigger level and the slope expected at the trigger.
    struct Case
    {
        float lo;
        float hi;
        float level;
        bool rising;
    };
    // A signal wholly above zero triggers at its midpoint, (0.2 + 0.8) / 2 = 0.5, on the way up.
    // One wholly below zero triggers at -0.5 on the way down. One that crosses zero uses 0 and a
    // rising slope.
    for (const Case& c : {Case{0.2f, 0.8f, 0.5f, true}, Case{-0.8f, -0.2f, -0.5f, false}, Case{-0.5f, 0.5f, 0.0f, true}})
    {
        // 200 samples at 0.1 radian each make about three cycles, so the samples come close enough
        // to both lo and hi for the 1e-3 tolerance on the level.
        std::vector<float> samples;
        for (int i = 0; i < 200; ++i)
            samples.push_back(c.lo + (c.hi - c.lo) * 0.5f * (1.0f + std::sin(0.1f * static_cast<float>(i))));
        EXPECT_NEAR(ScopeMath::TriggerLevel(samples), c.level, 1e-3f);
        const float level = ScopeMath::TriggerLevel(samples);
        const double t = ScopeMath::FindTrigger(samples, 1);
        // The trigger is a fractional position. Truncating it gives the sample just before the
        // crossing, so the crossing lies between i and i + 1.
        const auto i = static_cast<std::size_t>(t);
        // Fatal, because the checks below index samples[i + 1].
        ASSERT_LT(i + 1, samples.size());
        EXPECT_EQ(samples[i + 1] > samples[i], c.rising) << c.lo;
        // Together with the next check this brackets the level between the two neighbouring
        // samples, whichever way the signal runs.
        EXPECT_LE(std::min(samples[i], samples[i + 1]), level);
        EXPECT_GE(std::max(samples[i], samples[i + 1]), level);
    }
    // A flat buffer has no crossing to find, and the answer is position 0.
    EXPECT_EQ(ScopeMath::FindTrigger(std::vector<float>(10, 0.0f), 0), 0.0);
}

TEST(ScopeMathTest, ResamplingStartsOnTheSampleAndSpreadsTheWindowOverTheColumns)
{
    // The fraction moves from the second argument to the third: 0 gives -0.7 exactly and 1 gives
    // 0.9. The outer two values only shape the curve between them.
    EXPECT_FLOAT_EQ(ScopeMath::Interpolate(0.3f, -0.7f, 0.9f, 0.1f, 0.0f), -0.7f);
    EXPECT_NEAR(ScopeMath::Interpolate(0.3f, -0.7f, 0.9f, 0.1f, 1.0f), 0.9f, 1e-5f);
    std::vector<float> samples;
    for (int i = 0; i < 40; ++i)
        samples.push_back(static_cast<float>(i) / 40.0f);
    std::vector<float> columns(10);
    // A window of 20 samples over 10 columns advances two samples a column, so on this ramp column
    // 3 shows sample 6, or 6/40 = 0.15.
    ScopeMath::BuildColumns(samples, 0.0, 20, columns);
    for (std::size_t j = 1; j < columns.size(); ++j)
        EXPECT_NEAR(columns[j], static_cast<float>(2 * j) / 40.0f, 1e-5f) << j;
}

TEST(FeedbackScopeStreamsTest, OnlyRegisteredStreamsAreLiveAndEachReaderGetsTheirSamples)
{
    WrapperLib::RegisteredFeedbackStream stream = WrapperLib::MakeRegisteredFeedbackStream();
    stream->SetSampleRate(1000.0f);
    const float written[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    ASSERT_EQ(stream->TryWrite(written, 4), 4u);
    FeedbackScopeStreams& streams = FeedbackScopeStreams::GetInstance();
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(stream.get()));

    // This stream exists but was never registered, so a valid object address alone must not make
    // it live.
    WrapperLib::FeedbackStream loose;
    EXPECT_FALSE(streams.IsLive(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&loose))));
    EXPECT_FALSE(streams.IsLive(0));
    EXPECT_EQ(streams.OpenReader(kAddress), nullptr) << "an address no stream has";
    ASSERT_TRUE(streams.IsLive(address));

    std::unique_ptr<IScopeStreamReader> first = streams.OpenReader(address);
    std::unique_ptr<IScopeStreamReader> second = streams.OpenReader(address);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetSampleRate(), 1000.0f);
    EXPECT_EQ(first->GetCapacity(), stream->mRing->GetCapacity());
    // Both readers receive all four samples, so what one reads is not taken from the other. Asking
    // for 8 returns 4, a short read rather than an error.
    for (IScopeStreamReader* reader : {first.get(), second.get()})
    {
        float read[8] = {};
        ASSERT_EQ(reader->Read(read, 8), 4u);
        EXPECT_EQ(read[3], 0.4f);
    }

    // The stream is freed while both readers still exist. A reader must survive this and report no
    // samples and a rate of 0.
    stream.reset();
    EXPECT_FALSE(streams.IsLive(address));
    float read[8] = {};
    EXPECT_EQ(first->Read(read, 8), 0u) << "a freed stream is not followed";
    EXPECT_EQ(first->GetSampleRate(), 0.0f);
}

// Builds scopes on test streams and a clock that moves only when a test changes now. The stream
// source is set on the Oscilloscope class rather than on one widget, so it must be in place before
// a scope is built and be cleared afterwards.
class ScopeTest : public MeterBuilderTest
{
protected:
    void SetUp() override
    {
        MeterBuilderTest::SetUp();
        Oscilloscope::SetStreams(&streams);
        generator.params[kSource].data = true;
        // Eight bytes hold the 64-bit stream address, and the sixteen below hold four float
        // frequencies.
        generator.params[kSource].dataSize = 8;
        generator.params[kFrequencies].data = true;
        generator.params[kFrequencies].dataSize = 16;
        names = {{"SOURCE", kSource}, {"FREQS", kFrequencies}};
    }
    void TearDown() override
    {
        // The class would otherwise keep pointing at this fixture's streams member after the
        // fixture is gone.
        Oscilloscope::SetStreams(nullptr);
        MeterBuilderTest::TearDown();
    }
    // The tag has to name the widget type given as S. A failed build returns null, and Message()
    // then tells why.
    template <typename S = Oscilloscope>
    S* BuildScope(const std::string& attributes = {}, const std::string& tag = "oscilloscope", int width = 300)
    {
        S* scope = BuildOne<S>("<" + tag + R"( title="M" x="0" y="0" w=")" + std::to_string(width) +
                               R"(" h="100" )" + attributes +
                               R"(><multiple_params param="SOURCE"/><multiple_params param="FREQS"/></)" + tag + ">");
        if (scope != nullptr)
            scope->SetClock([this] { return now; });
        return scope;
    }
    // Delivers the address as the model would: its raw bytes go into the SOURCE parameter first,
    // and then the scope is told that the parameter changed.
    void Bind(Oscilloscope& scope, std::uint64_t address)
    {
        std::vector<std::uint8_t>& bytes = generator.params[kSource].bytes;
        bytes.resize(8);
        std::memcpy(bytes.data(), &address, 8);
        scope.UpdateViewFromModel(kSource);
    }
    // Successive pushes carry on the same sine, since mPhase counts the samples pushed so far. At
    // the default 441 Hz one cycle is exactly 100 samples. Indexing the map creates the stream if
    // it is absent, so a push after an erase would bring the address back to life.
    void Push(std::size_t count, float amplitude, float frequency = 441.0f)
    {
        PushSine(streams.streams[kAddress], mPhase, count, amplitude, frequency);
        mPhase += count;
    }
    /** Advances the clock by the time of count samples and ticks. */
    void Tick(Oscilloscope& scope, std::size_t count)
    {
        // The cast drops the fraction of a nanosecond, and the added 1 keeps the elapsed time from
        // falling short of count samples. For 2000 samples, 45351473.9 ns becomes 45351474.
        now += static_cast<std::int64_t>(static_cast<double>(count) / 44100.0 * 1e9) + 1;
        scope.timerCallback();
    }

    TestStreams streams;
    // The injected time in nanoseconds.
    std::int64_t now = 1000;

private:
    std::size_t mPhase = 0;
};

TEST_F(ScopeTest, TheFrequenciesParameterMustBeData)
{
    // Must precede BuildScope, because the parameter's kind is checked while the widget is built.
    generator.params[kFrequencies].data = false;
    EXPECT_EQ(BuildScope(), nullptr);
    EXPECT_EQ(Message(), "[Oscilloscope] Paremeter used for frequencies data is not a data.");
}

TEST_F(ScopeTest, AnUnknownAddressLeavesTheScopeIdleAndTheStartTimerLooking)
{
    Oscilloscope* scope = BuildScope();
    ASSERT_NE(scope, nullptr) << Message();
    EXPECT_TRUE(scope->IsStartTimerRunning());
    // 882 samples are 20 ms at 44.1 kHz, the window before any frequencies arrive.
    EXPECT_EQ(scope->GetWindowSamples(), 882);
    Bind(*scope, 0xDEAD);
    EXPECT_FALSE(scope->HasReader());
    EXPECT_FALSE(scope->isTimerRunning());
    // Indexing the map is enough to create an empty, live stream at that address.
    streams.streams[0xDEAD];
    scope->StartTick();
    EXPECT_TRUE(scope->HasReader()) << "the start timer finds the stream once it exists";
    // With a reader in place the search is over, and after this further tick the start timer has
    // stopped.
    scope->StartTick();
    EXPECT_FALSE(scope->IsStartTimerRunning());
}

TEST_F(ScopeTest, AStreamGoneAfterBindingIsNeverReadAgain)
{
    streams.streams[kAddress];
    Oscilloscope* scope = BuildScope();
    ASSERT_NE(scope, nullptr) << Message();
    Bind(*scope, kAddress);
    ASSERT_TRUE(scope->isTimerRunning());
    Push(2000, 0.5f);
    Tick(*scope, 2000);
    const std::size_t reads = streams.streams[kAddress].reads.size();
    EXPECT_EQ(reads, 1u);
    // Destroys the TestStream that the open TestReader refers to. The scope must find the address
    // dead before it reads, as a Read now would use a destroyed object.
    streams.streams.erase(kAddress);
    Tick(*scope, 2000);
    EXPECT_FALSE(scope->HasReader());
    Tick(*scope, 2000);
    // Uses count because indexing the map would insert the stream again.
    EXPECT_EQ(streams.streams.count(kAddress), 0u);
}

TEST_F(ScopeTest, ALongPauseReadsAtMostTheRingsCapacityOnce)
{
    streams.streams[kAddress].capacity = 8820;
    Oscilloscope* scope = BuildScope();
    ASSERT_NE(scope, nullptr) << Message();
    Bind(*scope, kAddress);
    Push(20000, 0.5f);
    // Three seconds are 132300 samples, far beyond both the ring and the 20000 queued. The request
    // has to be cut to the capacity of 8820, and made once rather than repeated to catch up.
    now += 3'000'000'000LL;
    scope->timerCallback();
    const std::vector<std::size_t>& reads = streams.streams[kAddress].reads;
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads.front(), 8820u);
}

TEST_F(ScopeTest, TheFrequenciesSetTheWindowOnTheNextTick)
{
    streams.streams[kAddress];
    Oscilloscope* scope = BuildScope();
    ASSERT_NE(scope, nullptr) << Message();
    Bind(*scope, kAddress);
    std::vector<std::uint8_t>& bytes = generator.params[kFrequencies].bytes;
    // Unused slots hold zero and do not affect the window. 440 and 880 Hz share the 440 Hz period,
    // hence the 100 samples below.
    const float frequencies[4] = {440.0f, 880.0f, 0.0f, 0.0f};
    bytes.resize(sizeof(frequencies));
    std::memcpy(bytes.data(), frequencies, sizeof(frequencies));
    scope->UpdateViewFromModel(kFrequencies);
    Tick(*scope, 10);
    EXPECT_EQ(scope->GetWindowSamples(), 100);
}

TEST_F(ScopeTest, SilenceIsDrawnOnceUntilSoundReturns)
{
    streams.streams[kAddress];
    Oscilloscope* scope = BuildScope();
    ASSERT_NE(scope, nullptr) << Message();
    Bind(*scope, kAddress);
    RepaintCounter& repaints = RepaintCounter::AttachTo(*scope);
    // 4000 samples more than fill the default window of 882, so the trace is all silence after one
    // tick.
    Push(4000, 0.0f);
    Tick(*scope, 4000);
    // Remembers the count after the first silent drawing, which may take more than one repaint
    // call.
    const int once = repaints.count;
    EXPECT_GT(once, 0);
    for (int i = 0; i < 3; ++i)
    {
        Push(900, 0.0f);
        Tick(*scope, 900);
    }
    EXPECT_EQ(repaints.count, once) << "silence is not drawn again";
    Push(4000, 0.5f);
    Tick(*scope, 4000);
    EXPECT_GT(repaints.count, once);
    const std::vector<float>& columns = scope->GetColumns();
    // One column for each pixel of the 300-pixel width.
    ASSERT_EQ(columns.size(), 300u);
    EXPECT_NEAR(*std::max_element(columns.begin(), columns.end()), 0.5f, 0.05f);
}

TEST_F(ScopeTest, TicksSlowDownWhileNoSoundIsReadOrSeenAndHurryBackForSound)
{
    streams.streams[kAddress];
    Oscilloscope* scope = BuildScope();
    ASSERT_NE(scope, nullptr) << Message();
    Bind(*scope, kAddress);
    ASSERT_EQ(scope->getTimerInterval(), Oscilloscope::kTickMs);
    const auto silentTicks = [&](int count) {
        for (int i = 0; i < count; ++i)
        {
            Push(900, 0.0f);
            Tick(*scope, 900);
        }
    };
    // One tick short of the limit, so the next silent tick is the one that must slow the timer.
    silentTicks(Oscilloscope::kQuietTicksBeforeRest - 1);
    EXPECT_EQ(scope->getTimerInterval(), Oscilloscope::kTickMs);
    silentTicks(1);
    EXPECT_EQ(scope->getTimerInterval(), Oscilloscope::kRestTickMs);
    // A host that stops processing writes nothing: the scope stays at rest.
    for (int i = 0; i < 3; ++i)
        Tick(*scope, 900);
    EXPECT_EQ(scope->getTimerInterval(), Oscilloscope::kRestTickMs);

    // A single tick with sound restores the fast interval; no run of loud ticks is needed.
    Push(4500, 0.5f);
    Tick(*scope, 4500);
    EXPECT_EQ(scope->getTimerInterval(), Oscilloscope::kTickMs);

    // Hidden, sound or not, it rests; shown again it hurries at once.
    scope->setVisible(false);
    for (int i = 0; i < Oscilloscope::kQuietTicksBeforeRest; ++i)
    {
        Push(900, 0.5f);
        Tick(*scope, 900);
    }
    EXPECT_EQ(scope->getTimerInterval(), Oscilloscope::kRestTickMs);
    scope->setVisible(true);
    // No tick follows, so the notification itself has to restore the fast interval.
    scope->NotifyVisibilityChanged(true);
    EXPECT_EQ(scope->getTimerInterval(), Oscilloscope::kTickMs);
}

TEST_F(ScopeTest, ZoomDoublesTheDeflection)
{
    auto deflection = [this](const std::string& attributes) {
        // Assigns a fresh stream so that samples left from the previous call do not reach the next
        // scope.
        streams.streams[kAddress] = {};
        Oscilloscope* scope = BuildScope(attributes);
        EXPECT_NE(scope, nullptr) << Message();
        if (scope == nullptr)
            return -1;
        Bind(*scope, kAddress);
        Push(4000, 0.4f);
        Tick(*scope, 4000);
        const juce::Image image = PaintOf(*scope);
        // Starts below the image, so a missing trace gives -50 and fails the comparison instead of
        // passing as a flat line.
        int top = 100;
        for (int x = 0; x < 299; ++x)
            for (int y = 0; y < 100; ++y)
                if (image.getPixelAt(x, y).getGreen() > 0xB0 && image.getPixelAt(x, y).getRed() < 0x60)
                    top = std::min(top, y);
        return 50 - top;
    };
    // Half the height is 50 pixels, so an amplitude of 0.4 reaches 20 pixels from the centre, and
    // 40 at zoom 2.
    const int single = deflection("");
    const int doubled = deflection(R"(zoom="2")");
    EXPECT_NEAR(single, 20, 2);
    EXPECT_NEAR(doubled, 40, 2);
}

/** Records the bands of a render. */
class RecordingBandPainter : public ScopeBandPainter
{
public:
    struct Band
    {
        std::vector<juce::Point<float>> outer;
        juce::Colour outerColour;
        std::vector<juce::Point<float>> inner;
        juce::Colour innerColour;
    };
    void SetProjection(float width, float height) override { projection = {width, height}; }
    void FillBand(const std::vector<juce::Point<float>>& outer, juce::Colour outerColour,
                  const std::vector<juce::Point<float>>& inner, juce::Colour innerColour) override
    {
        // Stores copies of the points, so a test can examine them after the render has returned.
        bands.push_back({outer, outerColour, inner, innerColour});
    }
    juce::Point<float> projection;
    std::vector<Band> bands;
};

/** One render of the scope through a recording painter. */
RecordingBandPainter RenderThrough(OpenGLOscilloscope& scope)
{
    RecordingBandPainter painter;
    scope.SetPainter(&painter);
    scope.RenderOpenGL();
    // Detaches the painter before this function returns, since the scope holds a pointer to the
    // local object.
    scope.SetPainter(nullptr);
    return painter;
}

TEST_F(ScopeTest, TheOpenGLTraceGlowsRoundTheColumnsAndScalesWithTheZoom)
{
    auto centreTop = [this](const std::string& attributes) {
        streams.streams[kAddress] = {};
        auto* scope = BuildScope<OpenGLOscilloscope>(attributes, "opengl_oscilloscope");
        // EXPECT with an early return stands in for ASSERT, which cannot be used in a function
        // that returns a value.
        EXPECT_NE(scope, nullptr) << Message();
        if (scope == nullptr)
            return 0.0f;
        EXPECT_TRUE(scope->IsOpenGLRendered());
        Bind(*scope, kAddress);
        Push(4000, 0.4f);
        Tick(*scope, 4000);
        const RecordingBandPainter painter = RenderThrough(*scope);
        EXPECT_EQ(painter.projection, juce::Point<float>(300.0f, 100.0f));
        EXPECT_EQ(painter.bands.size(), 6u);
        if (painter.bands.size() != 6u)
            return 0.0f;
        const RecordingBandPainter::Band& line = painter.bands[4];
        EXPECT_EQ(line.innerColour, juce::Colour(0xFF46FFC6u));
        EXPECT_EQ(line.outerColour.getAlpha(), 13);
        // For a width of 300 this is 2 + 298 / 20 = 16 points, the two ends and 14 whole blocks.
        EXPECT_EQ(painter.bands[0].outer.size(), 2u + 298u / 20u) << "one envelope point per 20-pixel block";
        float top = 0.0f;
        for (const juce::Point<float>& p : line.inner)
            top = std::max(top, p.y);
        return top - 50.0f;
    };
    EXPECT_NEAR(centreTop(""), 20.0f, 1.0f);
    EXPECT_NEAR(centreTop(R"(zoom="2")"), 40.0f, 1.0f);
}

TEST_F(ScopeTest, ANarrowOpenGLScopeHasNoEnvelopeBlocks)
{
    streams.streams[kAddress];
    auto* scope = BuildScope<OpenGLOscilloscope>({}, "opengl_oscilloscope", 10);
    ASSERT_NE(scope, nullptr) << Message();
    Bind(*scope, kAddress);
    Push(4000, 0.4f);
    Tick(*scope, 4000);
    const RecordingBandPainter painter = RenderThrough(*scope);
    ASSERT_EQ(painter.bands.size(), 6u);
    // 8 / 20 is 0 in whole numbers, so no block point lies between the ends.
    EXPECT_EQ(painter.bands[0].outer.size(), 2u) << "its two ends";
    EXPECT_EQ(painter.bands[4].outer.size(), 9u);
}

TEST_F(ScopeTest, RendersOnAnotherThreadDrawACopyWhileTicksRebuildTheColumns)
{
    streams.streams[kAddress];
    auto* scope = BuildScope<OpenGLOscilloscope>({}, "opengl_oscilloscope");
    ASSERT_NE(scope, nullptr) << Message();
    Bind(*scope, kAddress);
    RecordingBandPainter painter;
    scope->SetPainter(&painter);
    std::atomic<bool> stop{false};
    std::atomic<int> renders{0};
    // Nothing between here and the join may leave the test early: destroying a std::thread that is
    // still joinable ends the process. While it runs, this thread alone touches painter.bands.
    std::thread context([&] {
        while (!stop)
        {
            scope->RenderOpenGL();
            ++renders;
            painter.bands.clear();
        }
    });
    // Goes on past 50 ticks if need be until five renders are done, so a thread that starts late
    // still overlaps with the ticks.
    for (int i = 0; i < 50 || renders < 5; ++i)
    {
        // The amplitude steps from 0.30 to 0.39 and round again, so the columns keep changing
        // under the renders.
        Push(900, 0.3f + 0.01f * static_cast<float>(i % 10));
        Tick(*scope, 900);
        if (i == 25)
            scope->SetGain(1.5f);
    }
    stop = true;
    // The join has to come before the painter is detached and destroyed, because the thread draws
    // through it.
    context.join();
    scope->SetPainter(nullptr);
    EXPECT_GT(renders.load(), 0);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
