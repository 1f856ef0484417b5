// One drag step of a full free zerod roll: 1024 selected notes moved, their
// overlaps resolved and the list purged, as every mouse move does.

#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"

#include <benchmark/benchmark.h>

namespace
{
using Corvane::JuceCorvaneLib::FreeNote;
using Corvane::JuceCorvaneLib::FreeZerodRollModel;

void BM_FreeRollMoveSelection1024(benchmark::State& state)
{
    FreeZerodRollModel model(64);
    model.SetRows(24);
    model.SetLowestNote(48);
    for (int i = 0; i < 1024; ++i)
    {
        FreeNote note;
        note.start = static_cast<float>(i % 256) * 0.25f;
        note.length = 0.2f;
        note.pitch = static_cast<std::uint8_t>(50 + i % 20);
        note.chosenPitch = note.pitch;
        note.velocity = 100;
        note.SetSelected(true);
        model.MainList().Append(note);
    }
    model.SetScaleIndex(1);
    float d = 0.3f;
    for (auto _ : state)
    {
        model.RestartWorkingCopy();
        model.MoveSelectedNotes(d, 1);
        model.PurgeRemovedNotes(0);
        benchmark::DoNotOptimize(model.WorkingCopy().count);
        d = -d;
    }
}
BENCHMARK(BM_FreeRollMoveSelection1024)->Unit(benchmark::kMillisecond);

} // namespace
