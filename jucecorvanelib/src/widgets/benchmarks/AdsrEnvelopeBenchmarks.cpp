// The envelope editor's two per-change costs: sampling a 1920 × 400 curve
// with three bent segments for the OpenGL path, and one software paint of
// an 800 × 300 envelope with glow and fill.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/widgets/ADSREnvelope.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::ADSREnvelope;
using Corvane::JuceCorvaneLib::DeclarativeUI::ParamListInfo;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

/** Every time and curve bound; curves bent over −5..5. */
struct Envelope
{
    // Sets up the envelope from normalised values. With curves false, the three curve parameters
    // are not bound at all.
    Envelope(int w, int h, bool curves)
    {
        std::vector<std::string> names;
        std::vector<std::int32_t> ids;
        const std::vector<std::pair<int, float>> values{
            {ADSREnvelope::kAttack, 0.3f},   {ADSREnvelope::kDecay, 0.5f},    {ADSREnvelope::kSustain, 0.6f},
            {ADSREnvelope::kRelease, 0.8f},  {ADSREnvelope::kAttCurve, 0.8f}, {ADSREnvelope::kDecCurve, 0.2f},
            {ADSREnvelope::kRelCurve, 0.7f}, {ADSREnvelope::kPeak, 0.9f}};
        for (const auto& [title, value] : values)
        {
            // Relies on the three curve titles being consecutive, with decay between attack and
            // release.
            const bool curve = title >= ADSREnvelope::kAttCurve && title <= ADSREnvelope::kRelCurve;
            if (curve && !curves)
                continue;
            // Ids are the title plus one, here and in the id list below; the two must agree.
            auto& param = generator.params[title + 1];
            param.value = value;
            auto& mapping = generator.mappings[title + 1];
            if (curve)
                mapping.SetRange(-5.0f, 5.0f);
            // Names and ids are appended together, which keeps entry n of one list matched to
            // entry n of the other.
            names.push_back(ADSREnvelope::Titles()[static_cast<std::size_t>(title)]);
            ids.push_back(title + 1);
        }
        envelope = std::make_unique<ADSREnvelope>("E", &generator, ParamListInfo(names, ids), false);
        envelope->pointSize = 20.0f;
        envelope->setLookAndFeel(&lookAndFeel);
        envelope->GetForeground().SetColour(juce::Colour(0xFF30E0A0u));
        envelope->gridColour = juce::Colour(0x40FFFFFFu);
        envelope->SetGrid(16, 4);
        envelope->setBounds(0, 0, w, h);
        // Comes last, once colours, grid and bounds are in place.
        envelope->UpdateAfterChildrenLoading();
    }
    // Detaches the look and feel while both objects still exist.
    ~Envelope() { envelope->setLookAndFeel(nullptr); }

    Corvane::JuceCorvaneLib::BaseLookAndFeel lookAndFeel{"bench"};
    // Declared before the envelope, which keeps a pointer to it, and so destroyed after it.
    RecordingGenerator generator;
    std::unique_ptr<ADSREnvelope> envelope;
};

void BM_AdsrRebuildCurveSamples(benchmark::State& state)
{
    // JUCE must be initialised before the first component and shut down after the last, so this
    // stands above the envelope.
    const juce::ScopedJuceInitialiser_GUI gui;
    Envelope e(1920, 400, true);
    for (auto _ : state)
    {
        e.envelope->RebuildCurveSamples();
        // Keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(e.envelope->GetCurveSamples().data());
    }
    state.counters["samples"] = e.envelope->GetSampleCount();
}
BENCHMARK(BM_AdsrRebuildCurveSamples)->Unit(benchmark::kMicrosecond);

void BM_AdsrSoftwarePaint(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    Envelope e(800, 300, true);
    // One image serves all iterations, so its allocation is not timed.
    juce::Image image(juce::Image::ARGB, 800, 300, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        // Opaque black restores the same background, so translucent glow does not build up. This
        // fill is part of the measured time.
        g.fillAll(juce::Colours::black);
        e.envelope->paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_AdsrSoftwarePaint)->Unit(benchmark::kMillisecond);
} // namespace
