// The product editor opened and closed again and again through the built
// bundle in JUCE's VST3 hosting under a virtual X server, as a host scanning
// plug-ins or a user clicking through them does: closed while its OpenGL
// context is still starting or after it has drawn, each editor takes what it
// made with it. Every editor keeps its context, as on a hardware driver
// (TRELLION_EDITOR_RENDERING=opengl): on this software rasteriser the
// editors after the first would make none. The first editor stays until it has drawn: what it leaves
// (the GUI the instance keeps, the driver's screen with its threads and the
// shaders it compiled on first use) is the baseline.

#include "tools/trellion_render/tests/ProductEditorSession.h"

#include "testsupport/PostedMessages.h"
#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Corvane::Tools::Test
{
namespace
{
constexpr std::size_t kHeapTolerance = 1024 * 1024;
constexpr int kCloseLimitMs = 10000;

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::string Megabytes(std::size_t bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

using ThreadIds = std::set<pid_t>;

ThreadIds Threads()
{
    ThreadIds ids;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         it != std::filesystem::directory_iterator(); it.increment(ec))
        ids.insert(static_cast<pid_t>(std::stoi(it->path().filename().string())));
    return ids;
}

/** How many threads of the process have each name (threads that end and
    start again, such as the plug-in's own message thread, keep theirs). */
std::map<std::string, int> ThreadNames()
{
    std::map<std::string, int> names;
    for (const pid_t thread : Threads())
    {
        std::ifstream comm("/proc/self/task/" + std::to_string(thread) + "/comm");
        std::string name;
        if (std::getline(comm, name))
            ++names[name];
    }
    return names;
}

bool IsListed(pid_t thread)
{
    std::error_code ec;
    return std::filesystem::exists("/proc/self/task/" + std::to_string(thread), ec);
}

/** Whether the editor's area on the screen shows more than a few colours. */
bool HasDrawn(const juce::Component& editor)
{
    const juce::Rectangle<int> area = editor.getScreenBounds();
    const Corvane::Test::CapturedPixels shown =
        Corvane::Test::CaptureScreenArea(area.getX(), area.getY(), area.getWidth(), area.getHeight());
    std::set<std::uint32_t> colours;
    for (const std::uint32_t pixel : shown.argb)
        if (colours.insert(pixel).second && colours.size() > 3)
            return true;
    return false;
}

struct CycleCase
{
    const char* name;
    int cycles;
    /** From the host's request for the editor to its close. */
    int openMs;
};

std::ostream& operator<<(std::ostream& out, const CycleCase& c)
{
    return out << c.name;
}

class EditorLifetime : public ::testing::TestWithParam<CycleCase>
{
protected:
    static void SetUpTestSuite() { Corvane::Test::PrepareXDisplayForJuce(); }

    /** The host's window the editors open in, one for every cycle as a host
        keeps its plug-in window: what a host's own windows cost is not the
        instrument's. */
    static std::unique_ptr<juce::DocumentWindow> HostWindow()
    {
        auto window = std::make_unique<juce::DocumentWindow>("Trellion 3", juce::Colours::white, 0);
        window->setUsingNativeTitleBar(false);
        window->setTitleBarHeight(0);
        window->setTopLeftPosition(0, 0);
        return window;
    }

    /** Opens the editor in the window, closes it once openMs have passed since
        it was asked for (or, with untilDrawn, once it has drawn) and waits
        until its context is gone: the render thread that started with it
        has ended. What went wrong, "" when nothing did. */
    static std::string Cycle(EditorSession& session, juce::DocumentWindow& window, int openMs, bool untilDrawn = false)
    {
        const double asked = juce::Time::getMillisecondCounterHiRes();
        std::unique_ptr<juce::AudioProcessorEditor> editor(session.Plugin().createEditorIfNeeded());
        if (editor == nullptr)
            return "no editor";
        const ThreadIds before = Threads();
        window.setContentNonOwned(editor.get(), true);
        window.setVisible(true);
        // The view attached to the window starts the context's thread, and
        // that thread any worker of the driver, which come after it.
        std::optional<pid_t> renderer;
        for (const pid_t thread : Threads())
            if (before.count(thread) == 0)
            {
                renderer = thread;
                break;
            }
        const int shownMs = static_cast<int>(juce::Time::getMillisecondCounterHiRes() - asked);
        if (untilDrawn && !PumpUntil([&editor] { return HasDrawn(*editor); }, kCloseLimitMs))
            return "the editor did not draw";
        if (shownMs < openMs)
            Pump(openMs - shownMs);
        window.clearContentComponent();
        editor.reset();
        if (!renderer)
            return "the editor rendered without an OpenGL context";
        if (!PumpUntil([thread = *renderer] { return !IsListed(thread); }, kCloseLimitMs))
            return "the editor's context is still there";
        return {};
    }

    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

TEST_P(EditorLifetime, EachEditorLeavesNothingBehind)
{
    const CycleCase& c = GetParam();
    const ScopedVariable policy("TRELLION_EDITOR_RENDERING", "opengl");
    EditorSession session(TRELLION_PLUGIN_BUNDLE);
    ASSERT_TRUE(session.IsReady());
    const std::size_t heapBefore = HeapInUse();
    const std::size_t residentBefore = ResidentBytes();
    const std::size_t threadsBefore = Threads().size();

    const std::unique_ptr<juce::DocumentWindow> window = HostWindow();
    ASSERT_EQ(Cycle(session, *window, c.openMs, true), "") << "the first editor";
    // What the closed editors posted holds memory until it ran: the heap is
    // read with the queue empty, however late a loaded machine runs it.
    ASSERT_TRUE(Corvane::Test::RunPostedMessages(3)) << "the messages the first editor posted run";
    const std::size_t heapFirst = HeapInUse();
    const std::size_t residentFirst = ResidentBytes();
    const std::map<std::string, int> threadsFirst = ThreadNames();
    const std::size_t threadsFirstCount = Threads().size();

    const auto start = std::chrono::steady_clock::now();
    for (int i = 2; i <= c.cycles; ++i)
        ASSERT_EQ(Cycle(session, *window, c.openMs), "") << "editor " << i;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(Corvane::Test::RunPostedMessages(3)) << "the messages the last editor posted run";
    const std::size_t heapLast = HeapInUse();
    const std::map<std::string, int> threadsLast = ThreadNames();
    const std::size_t threadsLastCount = Threads().size();

    std::cout << c.name << ": heap " << Megabytes(heapBefore) << " before the first editor, " << Megabytes(heapFirst)
              << " after it, " << Megabytes(heapLast) << " after " << c.cycles << "; resident "
              << Megabytes(residentBefore) << ", " << Megabytes(residentFirst) << ", " << Megabytes(ResidentBytes())
              << "; threads " << threadsBefore << ", " << threadsFirstCount << ", " << threadsLastCount << "; "
              << seconds << " s for the editors after the first" << std::endl;
    const long long grown = static_cast<long long>(heapLast) - static_cast<long long>(heapFirst);
    EXPECT_LE(grown, static_cast<long long>(kHeapTolerance))
        << "the heap grew by " << Megabytes(static_cast<std::size_t>(std::max(grown, 0LL))) << " over "
        << c.cycles - 1 << " editors";
    std::string changed;
    for (const auto& [name, count] : threadsLast)
        if (const auto first = threadsFirst.find(name); first == threadsFirst.end() || first->second != count)
            changed += " " + name + " " + std::to_string(count);
    EXPECT_EQ(threadsLast, threadsFirst) << "threads started by an editor outlive it:" << changed;
}

INSTANTIATE_TEST_SUITE_P(OpenAndClose, EditorLifetime,
                         ::testing::Values(CycleCase{"ClosedWhileTheContextStarts", 200, 50},
                                           CycleCase{"ClosedAfterItDrew", 300, 300}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Corvane::Tools::Test
