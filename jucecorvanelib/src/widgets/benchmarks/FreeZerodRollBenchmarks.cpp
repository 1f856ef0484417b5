// A full free zerod roll: one drag step of 1024 selected notes (moved, their
// overlaps resolved and the list purged, as every mouse move does), and one
// paint of the whole roll at 1600 × 800.

#include "jucecorvanelib/src/DeclarativeUI/WidgetFamilyTables.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRoll.h"
#include "jucecorvanelib/src/widgets/freeZerodRoll/FreeZerodRollModel.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

namespace
{
using Corvane::JuceCorvaneLib::FreeNote;
using Corvane::JuceCorvaneLib::FreeNoteData;
using Corvane::JuceCorvaneLib::FreeNoteList;
using Corvane::JuceCorvaneLib::FreeZerodRoll;
using Corvane::JuceCorvaneLib::FreeZerodRollModel;
using Corvane::JuceCorvaneLib::DeclarativeUI::ParamListInfo;
using Corvane::JuceCorvaneLib::DeclarativeUI::WidgetFamilyTables;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

void BM_FreeRollMoveSelection1024(benchmark::State& state)
{
    // The model is used without any component, which is why this benchmark starts no JUCE.
    FreeZerodRollModel model(64);
    model.SetRows(24);
    model.SetLowestNote(48);
    for (int i = 0; i < 1024; ++i)
    {
        FreeNote note;
        // 256 starts a quarter apart, from 0 to 63.75, each shared by four notes. A length of 0.2
        // leaves a gap of 0.05 before the next start, and the last note ends at 63.95, inside the
        // 64.
        note.start = static_cast<float>(i % 256) * 0.25f;
        note.length = 0.2f;
        // Pitches run from 50 to 69, within the 24 rows from 48 to 71. The four notes on one start
        // differ: at start 0 they are 50, 66, 62 and 58.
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
        // The working copy is restarted before each move, so the shifts do not add up over the
        // rounds and each starts from the same 1024 notes. The purge comes last, because it clears
        // out what the move has marked as removed.
        model.RestartWorkingCopy();
        model.MoveSelectedNotes(d, 1);
        model.PurgeRemovedNotes(0);
        benchmark::DoNotOptimize(model.WorkingCopy().count);
        // The shift alternates between 0.3 and -0.3, so both directions are timed.
        d = -d;
    }
}
BENCHMARK(BM_FreeRollMoveSelection1024)->Unit(benchmark::kMillisecond);

void BM_FreeRollPaint1024(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    RecordingGenerator generator;
    auto& notes = generator.params[1];
    notes.data = true;
    notes.dataSize = static_cast<int>(FreeNoteData::kSize);
    FreeNoteList list;
    for (int i = 0; i < 1024; ++i)
    {
        FreeNote note;
        note.start = static_cast<float>(i % 256) * 0.25f;
        note.length = 0.2f;
        note.pitch = static_cast<std::uint8_t>(40 + i % 48);
        note.chosenPitch = note.pitch;
        note.velocity = static_cast<std::uint8_t>(1 + i % 127);
        // Every third note is selected, 342 of the 1024, so one paint covers selected and plain
        // notes. Velocities run from 1 to 127 and then start again.
        note.flags = static_cast<std::uint8_t>(i % 3 == 0 ? FreeNote::kSelected : 0);
        list.Append(note);
    }
    FreeNoteData block;
    // The list must be written into the block before its bytes are copied to the parameter; the
    // copy is exactly kSize long, as dataSize announced.
    block.Write(list);
    notes.bytes.assign(block.Data(), block.Data() + FreeNoteData::kSize);
    auto& length = generator.params[2];
    length.items.assign(64, "v");
    length.value = 1.0f;
    auto& scale = generator.params[3];
    scale.items.assign(18, "v");
    // 1.5 / 18 is the middle of the second of 18 equal parts, away from the borders where float
    // rounding could tip it into a neighbour.
    scale.value = 1.5f / 18.f;

    FreeZerodRoll<1024> roll("R", &generator,
                             ParamListInfo({"Data", "TrackLength", "Scale"}, {1, 2, 3})
                                 .AddExpectedNames(WidgetFamilyTables::GetFreeZerodRollTitles()),
                             128, 64, 0);
    roll.setBounds(0, 0, 1600, 800);
    // The three parameters are loaded before the loop, so reading the notes is not part of the
    // paint time.
    for (int id : {1, 2, 3})
        roll.UpdateViewFromModel(id);
    juce::Image image(juce::Image::ARGB, 1600, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        // Draw is called directly on an image that is kept between rounds, so no window is needed.
        roll.Draw(g);
    }
}
BENCHMARK(BM_FreeRollPaint1024)->Unit(benchmark::kMillisecond);

} // namespace
