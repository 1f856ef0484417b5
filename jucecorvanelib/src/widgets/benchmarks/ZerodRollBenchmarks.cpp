// The zerod rolls' per-change costs: one software paint of a full-size
// pattern (128 rows × 64 steps, 500 notes at 1280 × 1024), and the voice
// writes of the float-parameter roll after one note moved.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRoll.h"
#include "jucecorvanelib/src/widgets/zerodRoll/ZerodRollWithFloatParams.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::VoiceTitleLayout;
using Corvane::JuceCorvaneLib::ZerodRoll;
using Corvane::JuceCorvaneLib::ZerodRollWithFloatParams;
using Corvane::JuceCorvaneLib::DeclarativeUI::ParamListInfo;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

// The roll, its notes and the target image are made once. An iteration holds just the creation of
// a Graphics object and the paint.
void BM_ZerodRollPaint(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    constexpr std::uint32_t kRows = 128;
    constexpr std::uint32_t kSteps = 64;
    RecordingGenerator generator;
    std::vector<std::string> names;
    std::vector<std::int32_t> ids;
    // Parameter ids start at 1, so title t has id t + 1 here and in the mappings and lists below.
    for (int title = 0; title < ZerodRoll::kTitleCount; ++title)
    {
        auto& param = generator.params[title + 1];
        param.name = ZerodRoll::Titles()[static_cast<std::size_t>(title)];
        // The titles from kState to kParam2State hold cell data: 128 rows × 64 steps × 4 bytes =
        // 32768 bytes each. The test relies on their constants lying next to each other.
        if (title >= ZerodRoll::kState && title <= ZerodRoll::kParam2State)
        {
            param.data = true;
            param.dataSize = static_cast<int>(kRows * kSteps * 4);
        }
        generator.mappings[title + 1] = {};
        // The polyrhythm title still gets a fake parameter, but it is left out of the lists, so
        // the roll is not told of it.
        if (title != ZerodRoll::kPolyrhythm)
        {
            names.push_back(param.name);
            ids.push_back(title + 1);
        }
    }
    generator.params[ZerodRoll::kTrackLength + 1].items.assign(kSteps, "s");
    ZerodRoll roll("R", &generator, ParamListInfo(names, ids), kRows, kSteps, false);
    roll.settings.showParam2AsVelocity = true;
    roll.settings.colourKeyRows = true;
    roll.setBounds(0, 0, 1280, 1024);
    // The multipliers scatter the notes over rows and steps. For n = 4 the row is 148 % 128 = 20,
    // the step is 52 and the second parameter is 0.4.
    for (int n = 0; n < 500; ++n)
    {
        const auto row = static_cast<std::uint32_t>((n * 37) % kRows);
        const auto step = static_cast<std::uint32_t>((n * 13) % kSteps);
        roll.Notes().At(row, step) = 1.0f;
        roll.Param2().At(row, step) = static_cast<float>(n % 10) / 10.0f;
    }
    // The image matches the roll's size, so nothing is clipped away. It is not cleared between
    // iterations.
    juce::Image image(juce::Image::ARGB, 1280, 1024, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        roll.paintEntireComponent(g, false);
    }
}
BENCHMARK(BM_ZerodRollPaint)->Unit(benchmark::kMillisecond);

void BM_FloatRollWriteParameters(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    // The layout and the roll below must agree on 64 and 6, since the roll finds its parameters by
    // these titles.
    const VoiceTitleLayout layout(64, 6);
    RecordingGenerator generator;
    std::vector<std::string> names = layout.Titles();
    std::vector<std::int32_t> ids;
    for (int p = 0; p < static_cast<int>(names.size()); ++p)
    {
        auto& param = generator.params[p + 1];
        param.name = names[static_cast<std::size_t>(p)];
        ids.push_back(p + 1);
    }
    ZerodRollWithFloatParams roll("F", &generator, ParamListInfo(names, ids), 128, 64, 6, false);
    // Puts three notes on each step, at rows 20, 50 and 80. Row 100 stays free for the note that
    // moves.
    for (std::uint32_t step = 0; step < 64; ++step)
        for (std::uint32_t voice = 0; voice < 3; ++voice)
            roll.Notes().At(20 + voice * 30, step) = 1.0f;
    // Writes the starting pattern before timing, so the loop measures what one changed note costs.
    roll.WriteParameters();
    bool moved = false;
    for (auto _ : state)
    {
        // The first pass sets the note at step 10, the next moves it to step 11, then back again,
        // so each write has a change to find.
        roll.Notes().At(100, moved ? 10 : 11) = 0.0f;
        roll.Notes().At(100, moved ? 11 : 10) = 1.0f;
        moved = !moved;
        roll.WriteParameters();
        // Empties the recorded values and edits, which would otherwise pile up over the
        // iterations.
        generator.values.clear();
        generator.edits.clear();
    }
}
BENCHMARK(BM_FloatRollWriteParameters)->Unit(benchmark::kMicrosecond);
} // namespace
