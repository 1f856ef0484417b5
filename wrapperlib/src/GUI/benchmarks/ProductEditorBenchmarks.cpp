// The product's editor in software, built from the bundle's files over the
// product controller: opening it to its first paint, a full repaint of the
// Patch page holding 40 cables, the repaint one moving knob asks for, and
// what a GUI kept while its editor is closed adds to restores and host
// values, against an instance that never built its editor; host values
// with the editor shown; and one character typed into the Presets page's
// search bar over a library of 20,000 presets, to the result list's rows
// painted.
// Run it under a virtual X server:
//   scripts/xvfb-test.sh build/wrapperlib/src/GUI/benchmarks/product_editor_benchmarks

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBar.h"
#include "jucecorvanelib/src/graphics/FindDescendantNamed.h"
#include "jucecorvanelib/src/widgets/scrolling/ResultList.h"
#include "jucecorvanelib/src/widgets/scrolling/ZoomableComponent.h"


#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>
#include <public.sdk/source/common/memorystream.h>
#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using Corvane::WrapperLib::BaseController;
using Corvane::WrapperLib::Test::ProductGuiRig;
using Clock = std::chrono::steady_clock;

/** One instance of the product for the whole program (the content is read
    once per process), its root on a desktop window so cables step. */
struct Product
{
    Product() : rig(TRELLION_PLUGIN_BUNDLE)
    {
        ready = rig.Open();
        if (ready)
            Show();
    }
    void Show()
    {
        rig.Root()->addToDesktop(0);
        rig.Root()->setVisible(true);
        Pump(100);
    }
    /** As the view does when the host closes the editor: the GUI is kept. */
    void Close()
    {
        rig.Root()->setVisible(false);
        rig.Root()->removeFromDesktop();
        Pump(100);
    }
    static void Pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    const juce::ScopedJuceInitialiser_GUI library;
    ProductGuiRig rig;
    bool ready = false;
};

Product& TheProduct()
{
    static Product product;
    return product;
}

/** Building the whole editor and painting it once. */
void BM_EditorOpenToFirstPaint(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    for (auto _ : state)
    {
        product.rig.Controller().LoadGUI();
        product.rig.SetResolution("100%");
        juce::Image first = product.rig.Paint();
        benchmark::DoNotOptimize(first);
    }
    product.Show();
}
BENCHMARK(BM_EditorOpenToFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

/** Patches 40 cables more than the default preset's; returns how many. */
int PatchFortyCables(ProductGuiRig& rig)
{
    int cables = 0;
    for (int i = 1; i <= 9 && cables < 40; ++i)
        for (const char* input : {"_FM1In", "_FM2In", "_PWM1In"})
            if (cables < 40)
                rig.SetNormalised("Osc" + std::to_string(i) + input,
                                  static_cast<float>(1 + (cables++ * 7) % 130) / 159.0f);
    for (int i = 1; i <= 16 && cables < 40; ++i)
        rig.SetNormalised("Mix" + std::to_string(i) + "_AudioIn",
                          static_cast<float>(1 + (cables++ * 11) % 130) / 159.0f);
    return cables;
}

/** The Patch page painted whole, with the default preset's cables (0) or
    40 more patched (40). */
void BM_PatchPageRepaint(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    const int cables = state.range(0) >= 40 ? PatchFortyCables(product.rig) : 0;
    Product::Pump(500);
    for (auto _ : state)
    {
        juce::Image page = product.rig.Paint();
        benchmark::DoNotOptimize(page);
    }
    state.counters["added_cables"] = cables;
}
BENCHMARK(BM_PatchPageRepaint)->Arg(0)->Arg(40)->Unit(benchmark::kMillisecond);

/** One knob turned: its value set, then the area it repaints painted. */
void BM_KnobMoveRepaint(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    juce::Rectangle<int> area;
    for (const auto& probed : product.rig.Components())
        if (probed.name == "Filter1_Cutoff")
            area = probed.bounds;
    float value = 0.0f;
    for (auto _ : state)
    {
        value = value > 0.9f ? 0.0f : value + 0.01f;
        product.rig.SetNormalised("Filter1_Cutoff", value);
        juce::Image repainted = product.rig.Root()->createComponentSnapshot(area, false, 1.0f);
        benchmark::DoNotOptimize(repainted);
    }
    state.counters["area_px"] = area.getWidth() * area.getHeight();
}
BENCHMARK(BM_KnobMoveRepaint)->Unit(benchmark::kMicrosecond);

// -- A GUI kept while its editor is closed -------------------------------------------------

/** The knobs the restores and the host values move. */
constexpr const char* kKnobs[] = {"Filter1_Cutoff", "Osc1_FineTune", "Global_MasterTune", "Amp1_Pan"};

std::string SavedState(BaseController& controller)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    if (controller.getState(stream) != Steinberg::kResultOk)
        return {};
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

bool Restore(BaseController& controller, const std::string& bytes)
{
    auto stream = Steinberg::owned(new Steinberg::MemoryStream);
    Steinberg::int32 written = 0;
    stream->write(const_cast<char*>(bytes.data()), static_cast<Steinberg::int32>(bytes.size()), &written);
    stream->seek(0, Steinberg::IBStream::kIBSeekSet, nullptr);
    return controller.setState(stream) == Steinberg::kResultOk;
}

/** Two host states of the product that differ in 40 cables and the knobs,
    so that each restore of one after the other applies them all; the
    product's editor is left shown as it was. */
struct RestoreStates
{
    std::string patched;
    std::string unpatched;
    float patchedCutoff = 0.0f;
};

const RestoreStates& TheStates()
{
    static const RestoreStates states = [] {
        RestoreStates made;
        ProductGuiRig& rig = TheProduct().rig;
        PatchFortyCables(rig);
        for (const char* knob : kKnobs)
            rig.SetNormalised(knob, 0.3f);
        made.patchedCutoff = rig.GetNormalised("Filter1_Cutoff");
        made.patched = SavedState(rig.Controller());
        for (int i = 1; i <= 9; ++i)
            for (const char* input : {"_FM1In", "_FM2In", "_PWM1In"})
                rig.SetNormalised("Osc" + std::to_string(i) + input, 0.0f);
        for (int i = 1; i <= 16; ++i)
            rig.SetNormalised("Mix" + std::to_string(i) + "_AudioIn", 0.0f);
        for (const char* knob : kKnobs)
            rig.SetNormalised(knob, 0.7f);
        made.unpatched = SavedState(rig.Controller());
        return made;
    }();
    return states;
}

/** A second instance of the product that never builds its editor. */
struct PlainInstance
{
    PlainInstance() { ready = controller.initialize(&host) == Steinberg::kResultOk; }
    ~PlainInstance() { controller.terminate(); }
    Steinberg::Vst::HostApplication host;
    BaseController controller;
    bool ready = false;
};

/** Mean milliseconds of the last BM_RestoreNoEditor run, for the ratio. */
double sRestoreNoEditorMs = 0.0;

/** Restores one state after the other; the mean time of one in ms. */
double TimeRestores(benchmark::State& state, BaseController& controller, const RestoreStates& states)
{
    double total = 0.0;
    long restores = 0;
    for (auto _ : state)
    {
        const std::string& bytes = restores % 2 == 0 ? states.patched : states.unpatched;
        const auto start = Clock::now();
        const bool restored = Restore(controller, bytes);
        total += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        ++restores;
        if (!restored)
        {
            state.SkipWithError("setState failed");
            break;
        }
    }
    // The last restore must have landed: the patched state's cutoff.
    if (restores % 2 == 1 && std::abs(controller.getParamNormalized(
                                 *TheProduct().rig.ParamId("Filter1_Cutoff")) - states.patchedCutoff) > 1e-4)
        state.SkipWithError("the restored values were not applied");
    return restores > 0 ? total / static_cast<double>(restores) : 0.0;
}

/** Restores in an instance that never opened its editor. */
void BM_RestoreNoEditor(benchmark::State& state)
{
    if (!TheProduct().ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    const RestoreStates& states = TheStates();
    PlainInstance plain;
    if (!plain.ready || plain.controller.GetRootViewComponent() != nullptr)
    {
        state.SkipWithError("the plain instance did not start without a GUI");
        return;
    }
    sRestoreNoEditorMs = TimeRestores(state, plain.controller, states);
    state.counters["restore_ms"] = sRestoreNoEditorMs;
}
BENCHMARK(BM_RestoreNoEditor)->Unit(benchmark::kMillisecond)->Iterations(60);

/** Restores in the instance whose editor was opened and closed, its GUI kept. */
void BM_RestoreAfterEditorClosed(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    const RestoreStates& states = TheStates();
    product.Close();
    const double ms = TimeRestores(state, product.rig.Controller(), states);
    product.Show();
    state.counters["restore_ms"] = ms;
    if (sRestoreNoEditorMs > 0.0)
        state.counters["vs_no_editor"] = ms / sRestoreNoEditorMs;
}
BENCHMARK(BM_RestoreAfterEditorClosed)->Unit(benchmark::kMillisecond)->Iterations(60);

/** The instrument's own controls' ids, the cable inputs left out; whether
    the editor has a cable manager at all. */
std::vector<std::uint32_t> ControlIds(Product& product, bool& hasCables)
{
    std::set<std::string> cableInputs;
    for (const auto& probed : product.rig.Components())
        if (probed.type.find("CableManager") != std::string::npos)
            cableInputs.insert(probed.params.begin(), probed.params.end());
    std::vector<std::uint32_t> ids;
    for (const auto& parameter : ProductGuiRig::HostParameters())
        if (parameter.instrument && cableInputs.count(parameter.name) == 0)
            ids.push_back(parameter.id);
    hasCables = !cableInputs.empty();
    return ids;
}

/** 3,000 host values over the instrument's own controls, cables left alone,
    with 40 cables patched and the editor closed: the total in seconds. */
void BM_HostValuesWithClosedEditor(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    bool hasCables = false;
    const std::vector<std::uint32_t> ids = ControlIds(product, hasCables);
    if (ids.empty() || !hasCables)
    {
        state.SkipWithError("no controls or no cable manager found");
        return;
    }
    constexpr long kValues = 3000;
    const auto apply = [&ids](BaseController& controller) {
        const auto start = Clock::now();
        for (long i = 0; i < kValues; ++i)
        {
            const std::uint32_t id = ids[static_cast<std::size_t>(i * 7919) % ids.size()];
            const double value = static_cast<double>((i * 104729) % 1000) / 1000.0;
            benchmark::DoNotOptimize(controller.setParamNormalized(id, value));
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    // The same values in an instance without a GUI, for reference.
    double plainSeconds = 0.0;
    {
        PlainInstance plain;
        if (plain.ready)
            plainSeconds = apply(plain.controller);
    }
    const int cables = PatchFortyCables(product.rig);
    product.Close();
    double seconds = 0.0;
    for (auto _ : state)
    {
        seconds = apply(product.rig.Controller());
        state.SetIterationTime(seconds);
    }
    product.Show();
    state.counters["values"] = kValues;
    state.counters["added_cables"] = cables;
    state.counters["total_s"] = seconds;
    state.counters["no_editor_s"] = plainSeconds;
}
BENCHMARK(BM_HostValuesWithClosedEditor)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

/** 5,000 host values over the instrument's own controls with the editor
    shown, each call timed (budgets: median 2 µs, p99 50 µs); then the
    message loop runs 100 ms, and its longest turn (the frame that brings
    the widgets up to the values) is a counter. */
void BM_HostValuesWithEditorOpen(benchmark::State& state)
{
    Product& product = TheProduct();
    if (!product.ready)
    {
        state.SkipWithError("the editor was not built");
        return;
    }
    bool hasCables = false;
    const std::vector<std::uint32_t> ids = ControlIds(product, hasCables);
    if (ids.empty())
    {
        state.SkipWithError("no controls found");
        return;
    }
    BaseController& controller = product.rig.Controller();
    constexpr long kValues = 5000;
    std::vector<double> times;
    times.reserve(kValues);
    double longestTurnMs = 0.0;
    for (auto _ : state)
    {
        times.clear();
        for (long i = 0; i < kValues; ++i)
        {
            const std::uint32_t id = ids[static_cast<std::size_t>(i * 7919) % ids.size()];
            const double value = static_cast<double>((i * 104729) % 1000) / 1000.0;
            const auto start = Clock::now();
            benchmark::DoNotOptimize(controller.setParamNormalized(id, value));
            times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        const auto until = Clock::now() + std::chrono::milliseconds(100);
        while (Clock::now() < until)
        {
            const auto turn = Clock::now();
            Product::Pump(1);
            longestTurnMs = std::max(longestTurnMs, std::chrono::duration<double, std::milli>(Clock::now() - turn).count());
        }
    }
    std::sort(times.begin(), times.end());
    if (!times.empty())
    {
        state.counters["median_us"] = times[times.size() / 2];
        state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["max_us"] = times.back();
    }
    state.counters["values"] = kValues;
    state.counters["longest_turn_ms"] = longestTurnMs;
}
BENCHMARK(BM_HostValuesWithEditorOpen)->Unit(benchmark::kMillisecond)->Iterations(1);

// -- The preset browser over a large library ------------------------------------------------

/** One character typed into the Presets page's search bar ("Preset 1" and
    "Preset 12" in turn) over 20,000 presets: from the search's start (the
    bar's deliberate pause over: its delay timer's call) to the result list's
    rows rebuilt from the query and painted. */
void BM_PresetSearchKeystrokeToPaintedList(benchmark::State& state)
{
    Product& product = TheProduct();
    auto* manager = product.ready ? product.rig.Controller().GetPresetManager() : nullptr;
    auto* browser = manager != nullptr ? dynamic_cast<Corvane::JuceCorvaneLib::PresetBrowserController*>(
                                             manager->FindPresetBrowserController())
                                       : nullptr;
    auto* bar = product.ready ? dynamic_cast<Corvane::JuceCorvaneLib::SmartSearchBar*>(
                                    Corvane::JuceCorvaneLib::FindDescendantNamed(*product.rig.Root(), "searchbar"))
                              : nullptr;
    juce::Component* rows =
        product.ready ? Corvane::JuceCorvaneLib::FindDescendantNamed(*product.rig.Root(), "PRL Body") : nullptr;
    // The rows' component is as tall as all rows: what is painted is the
    // scrolling container that shows them.
    auto* resultList = dynamic_cast<Corvane::JuceCorvaneLib::ResultList*>(rows);
    juce::Component* list = resultList != nullptr ? resultList->GetContainer() : nullptr;
    if (browser == nullptr || bar == nullptr || list == nullptr)
    {
        state.SkipWithError(browser == nullptr ? "no preset browser"
                            : bar == nullptr   ? "no search bar"
                            : rows == nullptr  ? "no result list"
                                               : "the result list has no scrolling container");
        return;
    }
    if (!product.rig.AddLibraryPresets(20000))
    {
        state.SkipWithError("the library was not written");
        return;
    }
    bar->SetRefreshDelay(0);
    const char* const typed[] = {"Preset 1", "Preset 12"};
    std::size_t shown = 0;
    int turn = 0;
    double searchMs = 0.0;
    double paintMs = 0.0;
    for (auto _ : state)
    {
        bar->SetTextBoxText(typed[turn++ % 2]);
        const auto t0 = Clock::now();
        bar->timerCallback(Corvane::JuceCorvaneLib::SmartSearchBar::kSearchDelayTimer);
        const auto t1 = Clock::now();
        juce::Image painted = list->createComponentSnapshot(list->getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize(painted);
        searchMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        paintMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        shown = browser->Model().results.size();
    }
    // "Preset 12" matches 1,111 of the names, "Preset 1" 11,111.
    if (shown < 100)
        state.SkipWithError("the search found nothing");
    state.counters["results"] = static_cast<double>(shown);
    // The two halves: the query and rows, then the paint of what shows.
    state.counters["search_ms"] = searchMs / static_cast<double>(state.iterations());
    state.counters["paint_ms"] = paintMs / static_cast<double>(state.iterations());
    // The other benchmarks find the product's own library again.
    bar->SetTextBoxText("");
    bar->timerCallback(Corvane::JuceCorvaneLib::SmartSearchBar::kSearchDelayTimer);
    product.rig.RemoveLibraryPresets();
}
BENCHMARK(BM_PresetSearchKeystrokeToPaintedList)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
