// The CPU an open editor costs while nothing plays: the top bar's output
// scope and meters running after a note, the host idle. Run it under a
// virtual X server:
//   scripts/xvfb-test.sh --screen 2048x1400x24 build/tools/trellion_render/benchmarks/product_idle_benchmarks

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/IsolatedEnvironment.h"
#include "testsupport/XDisplayForJuce.h"

#include <benchmark/benchmark.h>

#include <ctime>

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

/** 10 s of an idle editor; "core_percent" is the process's share of one core
    (host and plug-in together). */
void BM_IdleEditorWithMetersAndScope(benchmark::State& state)
{
    const TemporaryHome home;
    Corvane::Test::PrepareXDisplayForJuce();
    const juce::ScopedJuceInitialiser_GUI library;
    EditorSession session(TRELLION_PLUGIN_BUNDLE);
    if (!session.IsReady() || !session.OpenEditor())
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
    {
        const double before = ProcessSeconds();
        WaitInEventLoop(10000);
        used = ProcessSeconds() - before;
    }
    state.counters["core_percent"] = used * 10.0;
}
BENCHMARK(BM_IdleEditorWithMetersAndScope)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
