// The playlist controller over the 20,000-preset library: re-reading a
// playlist of 50 songs of 20 entries (every edit does), creating a playlist
// from 20 browser presets (their copies and rows), and the message thread's
// longest pause while a playlist of 2,000 entries is exported.
#include "jucecorvanelib/src/Json/PlaylistFile.h"
#include "jucecorvanelib/src/UserPresets/PlaylistArchiveWorker.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"

#include "PresetLibraryFixture.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>

using namespace Corvane::JuceCorvaneLib;
using Benchmark::Library;

namespace
{
constexpr int kSongs = 50;
constexpr int kEntriesPerSong = 20;
constexpr int kBrowserPresets = 20;

// The playlist is written to disk in a scope of its own, then the controller is pointed at it by
// name, so only the rebuild is timed.
void BM_RebuildEntries50x20(benchmark::State& state)
{
    Library& library = Library::Get();
    PlaylistController controller(library.Browser().model, nullptr, library.Browser(), true);
    {
        PlaylistFile playlist("Rebuild", "Trellion 3", library.Browser());
        // The benchmark library may call this function several times while it settles the
        // iteration count. The size check adds no song past 50 if the playlist object already
        // holds some.
        for (int song = 0; song < kSongs && playlist.data.songs.size() < static_cast<std::size_t>(kSongs); ++song)
        {
            JsonData::Song* added = playlist.AddSong("Song " + std::to_string(song + 1), -1);
            // Each song takes the next 20 files: song 2, entry 5 uses file 45, and the last one is
            // 49 * 20 + 19 = 999.
            for (int entry = 0; entry < kEntriesPerSong; ++entry)
                playlist.AddPresetToSong(library.Files()[static_cast<std::size_t>(song * kEntriesPerSong + entry)],
                                         *added, -1);
        }
        // An error set before the timed loop makes it run zero times, so no return is needed here.
        if (!playlist.Save(true))
            state.SkipWithError("the playlist could not be saved");
    }
    controller.currentPlaylist = "Rebuild";
    for (auto _ : state)
        controller.RebuildEntries();
    state.counters["rows"] = static_cast<double>(controller.entries.size());
}
BENCHMARK(BM_RebuildEntries50x20)->Unit(benchmark::kMillisecond);

void BM_CreatePlaylist20(benchmark::State& state)
{
    Library& library = Library::Get();
    PlaylistController controller(library.Browser().model, nullptr, library.Browser(), true);
    IPlaylistController::BrowserPresetList presets;
    // A step of 997 spreads the 20 presets over the library; the last index is 19 * 997 = 18,943,
    // within its 20,000 files.
    for (int i = 0; i < kBrowserPresets; ++i)
        presets.emplace_back(PresetData(), library.Files()[static_cast<std::size_t>(i * 997)]);
    int created = 0;
    for (auto _ : state)
    {
        // Fresh strings in each iteration, so nothing left in them by one call reaches the next.
        std::string name = "Created";
        std::string error;
        if (!controller.CreatePlaylist(name, error, true, presets))
            state.SkipWithError(error.c_str());
        // The deletion is kept out of the measured time. It has to happen in each iteration, or
        // the next creation would meet a playlist of the same name.
        state.PauseTiming();
        controller.DeletePlaylist(name);
        ++created;
        state.ResumeTiming();
    }
    state.counters["created"] = created;
}
BENCHMARK(BM_CreatePlaylist20)->Unit(benchmark::kMillisecond);

constexpr int kExportSongs = 100; // of kEntriesPerSong: 2,000 entries

double Milliseconds(std::chrono::steady_clock::duration elapsed)
{
    // A floating-point count keeps the fraction: 1,500 microseconds give 1.5.
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

/** A playlist of 2,000 entries exported as the playlist menu exports it: the
    message thread prepares the job and starts the writer, then serves its
    queue while the archive is written on the writer's thread; a probe posted
    again as soon as the last one ran measures how long the queue waits. The
    figure is the message thread's longest pause: the start, a probe's wait
    or the answer. Budget: 50 ms. */
void BM_ExportPlaylist2000LongestMessagePause(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    juce::MessageManager* messages = juce::MessageManager::getInstance();
    Library& library = Library::Get();
    PlaylistController controller(library.Browser().model, nullptr, library.Browser(), true);
    {
        PlaylistFile playlist("Export", "Trellion 3", library.Browser());
        for (int song = 0; song < kExportSongs; ++song)
        {
            JsonData::Song* added = playlist.AddSong("Song " + std::to_string(song + 1), -1);
            // Leaves the function at once, because the loop below dereferences the song.
            if (added == nullptr)
            {
                state.SkipWithError("a song could not be added");
                return;
            }
            // The highest file index used is 99 * 20 + 19 = 1,999.
            for (int entry = 0; entry < kEntriesPerSong; ++entry)
                playlist.AddPresetToSong(library.Files()[static_cast<std::size_t>(song * kEntriesPerSong + entry)],
                                         *added, -1);
        }
        if (!playlist.Save(true))
        {
            state.SkipWithError("the playlist could not be saved");
            return;
        }
    }
    const std::string archive = library.Root() + "/Export.zplst";
    double longest = 0.0;
    double exportMs = 0.0;
    for (auto _ : state)
    {
        std::error_code error;
        // The error_code overload doesn't throw. The archive is removed before the clock starts,
        // so its deletion isn't measured.
        std::filesystem::remove(archive, error);
        bool answered = false;
        bool written = false;
        const Clock::time_point start = Clock::now();
        std::optional<PlaylistArchiveJob> job = controller.PrepareExport("Export", archive, "Export");
        // The && starts the worker only with a job in hand; an empty optional is never
        // dereferenced.
        const bool started =
            job.has_value() && PlaylistArchiveWorker::Start(std::move(*job), &PlaylistController::WriteArchive,
                                                            [&](bool ok) {
                                                                // Times the body of the answer itself. The flags it
                                                                // sets are captured by reference and belong to this
                                                                // iteration, which is why the loop below doesn't
                                                                // leave before the answer has come.
                                                                const Clock::time_point begin = Clock::now();
                                                                written = ok;
                                                                answered = true;
                                                                longest = std::max(longest,
                                                                                   Milliseconds(Clock::now() - begin));
                                                            });
        // Preparing the job and starting the worker both block this thread, so together they count
        // as one pause.
        longest = std::max(longest, Milliseconds(Clock::now() - start));
        if (!started)
        {
            state.SkipWithError("the export did not start");
            break;
        }
        // One probe is in flight at a time. If the queue is busy for 12 ms after a probe is
        // posted, that probe runs 12 ms late and raises the longest pause to at least 12.
        while (!answered)
        {
            bool ran = false;
            const Clock::time_point posted = Clock::now();
            juce::MessageManager::callAsync([&ran, &longest, posted] {
                ran = true;
                longest = std::max(longest, Milliseconds(Clock::now() - posted));
            });
            // The probe holds a reference to the local flag, so this scope must not end before it
            // has run. Dispatching in slices of 1 ms also lets the worker's answer through.
            while (!ran)
                messages->runDispatchLoopUntil(1);
        }
        // From before the preparation until the answer has been seen, the last probe's wait
        // included.
        exportMs += Milliseconds(Clock::now() - start);
        if (!written)
        {
            state.SkipWithError("the archive was not written");
            break;
        }
    }
    // The worker must be done before the archive is measured and the controller goes out of scope.
    PlaylistArchiveWorker::WaitUntilIdle();
    // The maximum over all iterations, not a mean: one slow export sets the figure, while
    // export_ms below is an average.
    state.counters["longest_pause_ms"] = longest;
    // At least 1, so the division below holds even when no iteration was counted.
    const auto runs = std::max<benchmark::IterationCount>(1, state.iterations());
    state.counters["export_ms"] = exportMs / static_cast<double>(runs);
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(archive, error);
    // On failure file_size returns the largest value of its type, so the error is checked and 0
    // reported instead.
    state.counters["archive_bytes"] = error ? 0.0 : static_cast<double>(bytes);
}
// With a fixed count the library doesn't rerun the function to find one; each iteration is a whole
// export.
BENCHMARK(BM_ExportPlaylist2000LongestMessagePause)->Unit(benchmark::kMillisecond)->Iterations(5);
} // namespace
