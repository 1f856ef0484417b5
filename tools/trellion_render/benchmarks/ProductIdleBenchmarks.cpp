// What the open editor costs as a host shows it: the bundle in JUCE's VST3
// hosting, the editor in a top-level window on the desktop with the OpenGL
// context it made, the pointer moved there through the X server. Seven
// windows of 10 s each, the whole process measured (host and plug-in): the
// editor closed, idle and with 16 held notes (the audio rendered on a thread
// of its own, as a host's); then open at rest with the pointer off it, the
// pointer resting on a knob, the host processing silent blocks, one knob
// automated at 100 values a second over them, and 16 held notes. Each window reports the
// process's share of one core ("*_percent") and the frames the editor's
// view drew a second ("*_fps", from its own frame counter), and prints the
// threads' shares. When the editor made no OpenGL context (a build or a
// machine without one), the benchmark stops with an error: software
// painting is not what it measures. With the context kept or given up for
// software painting (TRELLION_EDITOR_RENDERING=opengl|software|cheapest
// chooses), both are what users of a renderer get. Memory: the resident
// set with the editor open, what the GUI's caches hold as the plug-in
// reports them, and what opening the window added beyond them (the driver's
// context, buffers and libraries, and the window's back buffer). Last, a
// second instance's editor is opened: its first frame, without a context
// made to learn the renderer again. Run it
// under a virtual X server:
//   scripts/xvfb-test.sh --screen 2048x1400x24 build/tools/trellion_render/benchmarks/product_idle_benchmarks

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "tools/trellion_render/benchmarks/BenchmarkHome.h"
#include "testsupport/XDisplayForJuce.h"

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace juce
{
// The event loop's own wait (the message manager declares it the same way):
// blocks in the run loop until an event or a message arrives.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using namespace Corvane::Tools::Test;
using Corvane::WrapperLib::IEditorStatistics;

/** A window's length; TRELLION_IDLE_WINDOW_MS shortens it (the benchmark's
    own test). */
int WindowMs()
{
    const char* given = std::getenv("TRELLION_IDLE_WINDOW_MS");
    const int ms = given != nullptr ? std::atoi(given) : 0;
    return ms > 0 ? ms : 10000;
}
constexpr int kSettleMs = 2000;
constexpr int kHeldNotes = 16;

/** Runs the message loop as a host's event loop does: asleep until the next
    event. The toolkit's timed loop instead wakes every millisecond to look for
    work, which would be counted as the editor's. */
void WaitInEventLoop(int milliseconds)
{
    struct Deadline : juce::Timer
    {
        void timerCallback() override { stopTimer(); }
    } deadline;
    deadline.startTimer(milliseconds);
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    while (juce::Time::getMillisecondCounterHiRes() < end)
        juce::dispatchNextMessageOnSystemQueue(false);
}

double ProcessSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

/** CPU seconds (user and system) of each live thread, by thread id, with
    its name. */
using ThreadTimes = std::map<int, std::pair<std::string, double>>;

ThreadTimes ReadThreadTimes()
{
    ThreadTimes times;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return times;
    while (const dirent* entry = readdir(tasks))
    {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream file(std::string("/proc/self/task/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(file, line))
            continue;
        // The name is in parentheses and may hold spaces; the fields after
        // it start with the state (field 3); utime and stime are 14 and 15.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::vector<std::string> fields;
        for (std::string field; rest >> field && fields.size() < 13;)
            fields.push_back(field);
        if (fields.size() < 13)
            continue;
        times[std::atoi(entry->d_name)] = {line.substr(open + 1, close - open - 1),
                                           (std::stod(fields[11]) + std::stod(fields[12])) / tick};
    }
    closedir(tasks);
    return times;
}

bool HasThreadNamed(const std::string& name)
{
    for (const auto& [tid, entry] : ReadThreadTimes())
        if (entry.first == name)
            return true;
    return false;
}

/** Prints each thread's share of one core over a window, the largest
    first; the thread ids tell apart threads of one name across the
    windows (the host's and the plug-in's copies of the toolkit each have
    their own timer thread). */
void PrintThreadShares(const char* window, const ThreadTimes& before, const ThreadTimes& after, double seconds)
{
    std::vector<std::pair<double, std::string>> rows;
    for (const auto& [tid, entry] : after)
    {
        const auto earlier = before.find(tid);
        const double used = entry.second - (earlier != before.end() ? earlier->second.second : 0.0);
        if (used > 0.0)
            rows.emplace_back(used, entry.first + " (" + std::to_string(tid) + ")");
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::printf("threads, %s (%% of one core over %.0f s; threads that ended in the window are not counted):\n",
                window, seconds);
    for (const auto& [used, name] : rows)
        std::printf("  %6.2f %%  %s\n", 100.0 * used / seconds, name.c_str());
    std::fflush(stdout);
}

/** The resident set of the process, in bytes. */
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0.0;
    double resident = 0.0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double Megabytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

struct Window
{
    double percent = 0.0;
    double fps = 0.0;
};

/** One measured window of the event loop: the process's share of one core
    and the frames the editor drew a second. */
Window Measure(const char* name, EditorSession& session)
{
    const ThreadTimes threadsBefore = ReadThreadTimes();
    const std::int64_t framesBefore = session.FramesDrawn();
    const double before = ProcessSeconds();
    const int ms = WindowMs();
    WaitInEventLoop(ms);
    Window window;
    window.percent = 100.0 * (ProcessSeconds() - before) / (ms / 1000.0);
    window.fps = static_cast<double>(std::max<std::int64_t>(session.FramesDrawn() - framesBefore, 0)) / (ms / 1000.0);
    PrintThreadShares(name, threadsBefore, ReadThreadTimes(), ms / 1000.0);
    std::printf("  %s: %.2f %% of one core, %.1f frames/s\n", name, window.percent, window.fps);
    std::fflush(stdout);
    return window;
}

std::string RenderingName(IEditorStatistics::Rendering rendering)
{
    switch (rendering)
    {
        case IEditorStatistics::kOpenGL:
            return "OpenGL";
        case IEditorStatistics::kSoftwareChosen:
            return "software (chosen for the renderer)";
        case IEditorStatistics::kSoftwareNoContext:
            return "software (no context)";
        case IEditorStatistics::kStarting:
            return "starting";
        case IEditorStatistics::kNoView:
            break;
    }
    return "no view";
}

/** From the host's request for the view to the first frame, as the view stamped it. */
double FirstFrameMs(EditorSession& session, std::chrono::steady_clock::time_point asked)
{
    const std::chrono::steady_clock::time_point drawn(std::chrono::nanoseconds(session.Statistics()->GetFirstFrameTime()));
    return std::chrono::duration<double, std::milli>(drawn - asked).count();
}

void BM_IdleEditorWithMetersAndScope(benchmark::State& state)
{
    const BenchmarkHome home;
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI library;
    const ProbedLayout layout = ProbeLayout(TRELLION_PLUGIN_BUNDLE);
    const ProbedWidget* knob = layout.Find("Osc1_FineTune");
    if (knob == nullptr)
    {
        state.SkipWithError("the probe found no knob to rest the pointer on");
        return;
    }
    EditorSession session(TRELLION_PLUGIN_BUNDLE);
    if (!session.IsReady() || session.Statistics() == nullptr)
    {
        state.SkipWithError("the plug-in did not load, or tells nothing of its editor");
        return;
    }
    Pump(kSettleMs);
    const Window closed = Measure("editor closed", session);
    Window closedNotes;
    {
        const HostAudioThread audio(session, kHeldNotes);
        closedNotes = Measure("editor closed, 16 held notes", session);
    }

    // The GUI is built when the host asks for the view, before its window.
    const double residentBefore = ResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    session.Plugin().createEditorIfNeeded();
    const double buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double residentBuilt = ResidentBytes();
    const double cachesBuilt = static_cast<double>(session.Statistics()->GetCacheBytes());
    if (!session.OpenEditor(0))
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    // The first frame may come before the renderer is known: the process's
    // first editor paints in software while its probe asks the driver. The
    // view stamps it, as the pumped loop may go on after it.
    const bool drawn = PumpUntil([&] { return session.FramesDrawn() > 0; }, 10000);
    const double firstFrameMs = drawn ? FirstFrameMs(session, start) : 0.0;
    // The context is made on its own thread, which reports the version.
    const bool started = drawn && PumpUntil(
                                      [&] {
                                          const auto rendering = session.Statistics()->GetRendering();
                                          return rendering != IEditorStatistics::kStarting &&
                                                 rendering != IEditorStatistics::kNoView;
                                      },
                                      10000);
    const IEditorStatistics::Rendering rendering = session.Statistics()->GetRendering();
    char renderer[256] = {};
    session.Statistics()->GetRenderer(renderer, sizeof renderer);
    const bool contextMade = rendering == IEditorStatistics::kOpenGL ||
                             (rendering == IEditorStatistics::kSoftwareChosen && renderer[0] != '\0');
    if (!started || !contextMade || !HasThreadNamed("OpenGL Renderer"))
    {
        state.SkipWithError(("the editor made no OpenGL context (it draws " + RenderingName(rendering) +
                             "): software painting is not what this measures")
                                .c_str());
        return;
    }
    std::printf("renderer: %s; the editor draws %s; first frame %.0f ms after the host asked for the view "
                "(the GUI built in %.0f ms)\n",
                renderer, RenderingName(rendering).c_str(), firstFrameMs, buildMs);

    // A note played and released first, so the scope and meters have a
    // stream and fall back to rest.
    session.Render(200, true);
    juce::MidiBuffer release;
    release.addEvent(juce::MidiMessage::noteOff(1, 48), 0);
    session.Render(2000, release);
    session.Hover(session.ScreenBounds().getBottomRight() + juce::Point<int>(100, 100));
    Pump(kSettleMs);
    const double residentOpen = ResidentBytes();
    const double cachesOpen = static_cast<double>(session.Statistics()->GetCacheBytes());
    Window rest;
    Window onKnob;
    Window silent;
    Window automated;
    Window notes;
    juce::AudioProcessorParameter* automatedKnob = session.Param("Oscillator 1 Fine Tune");
    if (automatedKnob == nullptr)
    {
        state.SkipWithError("no knob to automate");
        return;
    }
    for (auto _ : state)
    {
        rest = Measure("editor open, pointer off it", session);
        session.Hover(session.ScreenCentre(*knob));
        Pump(kSettleMs);
        onKnob = Measure("editor open, pointer on a knob", session);
        session.Hover(session.ScreenBounds().getBottomRight() + juce::Point<int>(100, 100));
        {
            const HostAudioThread silence(session, 0);
            Pump(kSettleMs);
            silent = Measure("editor open, silent blocks processed", session);
            struct Automation : juce::Timer
            {
                explicit Automation(juce::AudioProcessorParameter& knob) : knob(knob) { startTimer(10); }
                ~Automation() override { stopTimer(); }
                void timerCallback() override
                {
                    knob.setValue(0.25f + 0.5f * static_cast<float>(++steps % 100) / 100.0f);
                }
                juce::AudioProcessorParameter& knob;
                int steps = 0;
            } automation(*automatedKnob);
            automated = Measure("editor open, a knob automated at 100 values/s", session);
        }
        const HostAudioThread audio(session, kHeldNotes);
        notes = Measure("editor open, 16 held notes", session);
    }
    // The last editor closed: what the GUI's caches held goes.
    session.CloseEditor();
    Pump(kSettleMs);
    const double residentClosed = ResidentBytes();
    const double cachesClosed = static_cast<double>(session.Statistics()->GetCacheBytes());

    // A second instance's editor: the renderer is known, no context is made
    // to learn it again.
    double secondFirstFrameMs = 0.0;
    {
        EditorSession second(TRELLION_PLUGIN_BUNDLE);
        const std::int32_t probes =
            second.ProcessStatistics() != nullptr ? second.ProcessStatistics()->GetRendererProbes() : -1;
        const auto secondStart = std::chrono::steady_clock::now();
        second.Plugin().createEditorIfNeeded();
        if (second.Statistics() == nullptr || !second.OpenEditor(0) ||
            !PumpUntil(
                [&] {
                    const auto drawn = second.Statistics()->GetRendering();
                    return drawn != IEditorStatistics::kStarting && drawn != IEditorStatistics::kNoView &&
                           second.FramesDrawn() > 0;
                },
                10000))
        {
            state.SkipWithError("the second editor did not open");
            return;
        }
        secondFirstFrameMs = FirstFrameMs(second, secondStart);
        std::printf("second editor: first frame %.0f ms after the host asked for the view; renderer probes %d -> %d\n",
                    secondFirstFrameMs, probes, second.ProcessStatistics()->GetRendererProbes());
    }
    state.counters["closed_percent"] = closed.percent;
    state.counters["closed_notes_percent"] = closedNotes.percent;
    state.counters["rest_percent"] = rest.percent;
    state.counters["rest_fps"] = rest.fps;
    state.counters["knob_percent"] = onKnob.percent;
    state.counters["knob_fps"] = onKnob.fps;
    state.counters["silent_percent"] = silent.percent;
    state.counters["silent_fps"] = silent.fps;
    state.counters["automated_percent"] = automated.percent;
    state.counters["automated_fps"] = automated.fps;
    state.counters["second_first_frame_ms"] = secondFirstFrameMs;
    state.counters["notes_percent"] = notes.percent;
    state.counters["notes_fps"] = notes.fps;
    state.counters["notes_editor_percent"] = notes.percent - closedNotes.percent;
    state.counters["first_frame_ms"] = firstFrameMs;
    state.counters["gui_build_ms"] = buildMs;
    state.counters["resident_mb"] = Megabytes(residentOpen);
    state.counters["ours_mb"] = Megabytes(cachesOpen);
    state.counters["window_mb"] = Megabytes(residentOpen - residentBuilt - (cachesOpen - cachesBuilt));
    state.counters["gui_mb"] = Megabytes(residentBuilt - residentBefore);
    state.counters["closed_again_mb"] = Megabytes(residentClosed);
    state.counters["ours_closed_mb"] = Megabytes(cachesClosed);
}
BENCHMARK(BM_IdleEditorWithMetersAndScope)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
