/*
 * Times two things: building a component tree from generated XML, and sending one event through a
 * nested tree made by hand. The XML uses a browser tag that is known to the registry only after
 * Quiet has run, so Quiet comes before the build. Both benchmarks prepare their input outside the
 * timed loop.
 */
#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexTagRegistry.h"
#include "wrapperlib/src/Midi/Controllers/SysexUIBuilder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace Corvane::WrapperLib
{
namespace
{

class BenchBrowser : public MidiControllerBrowser
{
public:
    using MidiControllerBrowser::MidiControllerBrowser;
    int GetState() const override { return mState; }
    void SetState(int state, bool undoing) override
    {
        // The old state has to be read before it is overwritten, because ApplyStateChange takes
        // both.
        const int old = mState;
        mState = state;
        ApplyStateChange(old, state, undoing);
    }
    int GetStateCount() const override { return 1; }
    int mState = 0;
};

/** The browser, 40 loop passes of 12 components, 19 more and 200 connections. */
std::string SyntheticFile()
{
    // GIDX stands for the pass number inside the titles, so pass 5 gives group5 with item5_0 to
    // item5_10: one group and eleven items, twelve components.
    std::string file = "<rootnode><constants><double name=\"N\" value=\"12\"/></constants><syxcomponents>"
                       "<bench_browser title=\"Browser\">"
                       "<for src=\"GIDX\" from=\"0\" to=\"39\" inclusive=\"true\"><syxcomponent title=\"groupGIDX\">";
    for (int j = 0; j < 11; ++j)
        file += "<syxcomponent title=\"itemGIDX_" + std::to_string(j) + "\" text=\"Item\"/>";
    file += "</syxcomponent></for>";
    for (int j = 0; j < 19; ++j)
        file += "<syxcomponent title=\"extra" + std::to_string(j) + "\"/>";
    file += "</bench_browser></syxcomponents><actions>";
    // The remainders keep each name within the titles made above: j = 57 connects item17_2 to
    // extra0.
    for (int j = 0; j < 200; ++j)
        file += "<connect signal=\"Hidden\" src=\"item" + std::to_string(j % 40) + "_" + std::to_string(j % 11) +
                "\" slot=\"ResetColor\" dest=\"extra" + std::to_string(j % 19) + "\"/>";
    return file + "</actions></rootnode>";
}

void Quiet()
{
    CLog::GetInstance().SetCategoryLevel("controllers", CLog::kError);
    SysexTagRegistry::GetInstance().Register(
        "bench_browser", [](SysexShared& context, const XmlNode&, const std::string& title) {
            return std::make_unique<BenchBrowser>(title, context.mHardwareManager, context.mOwner);
        });
}

void BM_BuildSysexBrowser(benchmark::State& state)
{
    Quiet();
    const std::string file = SyntheticFile();
    for (auto _ : state)
    {
        // Context and root are new in each pass, so titles from the last build can't collide, and
        // their setup and teardown are timed too. The root is declared after the context and is
        // therefore destroyed before it.
        SysexShared context;
        SysexComponent root("Keys");
        context.mRoot = &root;
        if (!SysexUIBuilder::BuildSysexBrowserFromXML(context, file, "synthetic.xml"))
            state.SkipWithError("build failed");
        benchmark::DoNotOptimize(context.mComponents.size());
    }
}
BENCHMARK(BM_BuildSysexBrowser)->Unit(benchmark::kMillisecond);

void BM_DispatchControllerEvent(benchmark::State& state)
{
    Quiet();
    SysexComponent root("Keys");
    SysexComponent* parent = &root;
    for (int i = 0; i < 200; ++i)
    {
        auto child = std::make_unique<SysexComponent>("c" + std::to_string(i));
        // The plain pointer is taken before the move, which leaves child empty.
        SysexComponent* next = child.get();
        parent->AddChild(std::move(child));
        next->OnChildrenBuilt();
        // Every twentieth child becomes the next parent: c0 to c19 hang under the root, c20 to c39
        // under c19, and so on.
        if (i % 20 == 19)
            parent = next; // ten levels of twenty
    }
    const ControllerEvent event(ScreenButtonEvent{3, true});
    for (auto _ : state)
        benchmark::DoNotOptimize(root.DispatchEvent(event));
}
BENCHMARK(BM_DispatchControllerEvent)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Corvane::WrapperLib
