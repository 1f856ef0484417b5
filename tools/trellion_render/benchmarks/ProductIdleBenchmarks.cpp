// The CPU an open editor costs while nothing plays: the top bar's output
// scope and meters running after a note, the host idle. "core_percent" is
// the whole process with the editor open; "editor_percent" subtracts the
// same process idling with the plug-in loaded and its editor closed, so the
// host's own timers are not counted as the editor's. The threads' shares of
// both windows are printed. Run it under a virtual X server:
//   scripts/xvfb-test.sh --screen 2048x1400x24 build/tools/trellion_render/benchmarks/product_idle_benchmarks

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/IsolatedEnvironment.h"
#include "testsupport/XDisplayForJuce.h"

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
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

/** The plug-in's database and user folders in a temporary home, as in the
    tests, for as long as the benchmark runs. */
struct TemporaryHome
{
    TemporaryHome() { environment.SetUp(); }
    ~TemporaryHome() { environment.TearDown(); }
    Corvane::Test::IsolatedEnvironment environment;
};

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

/** Prints each thread's share of one core over a window, the largest
    first; the thread ids tell apart threads of one name across the two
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
    std::printf("threads, editor %s (%% of one core over %.0f s; threads that ended in the window are not counted):\n",
                window, seconds);
    for (const auto& [used, name] : rows)
        std::printf("  %6.2f %%  %s\n", 100.0 * used / seconds, name.c_str());
    std::fflush(stdout);
}

/** One measured window of the event loop: the process's CPU seconds. */
double MeasureIdleWindow(const char* window, int milliseconds)
{
    const ThreadTimes threadsBefore = ReadThreadTimes();
    const double before = ProcessSeconds();
    WaitInEventLoop(milliseconds);
    const double used = ProcessSeconds() - before;
    PrintThreadShares(window, threadsBefore, ReadThreadTimes(), milliseconds / 1000.0);
    return used;
}

/** 10 s of an idle editor; "core_percent" is the process's share of one core
    (host and plug-in together), "editor_percent" that less the share of 10 s
    with the plug-in loaded and no editor, taken first in the same session. */
void BM_IdleEditorWithMetersAndScope(benchmark::State& state)
{
    const TemporaryHome home;
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI library;
    EditorSession session(TRELLION_PLUGIN_BUNDLE);
    if (!session.IsReady())
    {
        state.SkipWithError("the plug-in did not load");
        return;
    }
    Pump(2000);
    const double closed = MeasureIdleWindow("closed", 10000);
    if (!session.OpenEditor())
    {
        state.SkipWithError("the editor did not open");
        return;
    }
    // A note played and released first, so the scope and meters have a
    // stream and fall back to rest.
    session.Render(200, true);
    juce::MidiBuffer release;
    release.addEvent(juce::MidiMessage::noteOff(1, 48), 0);
    session.Render(2000, release);
    Pump(2000);
    double used = 0.0;
    for (auto _ : state)
        used = MeasureIdleWindow("open", 10000);
    state.counters["core_percent"] = used * 10.0;
    state.counters["editor_percent"] = (used - closed) * 10.0;
}
BENCHMARK(BM_IdleEditorWithMetersAndScope)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
