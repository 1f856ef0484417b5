// Building an 88-key soft keyboard from its two template buttons: the work
// of every GUI build that shows one.

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/buttons/IButton.h"
#include "jucecorvanelib/src/widgets/keyboards/KeyboardSelector.h"
#include "jucecorvanelib/src/widgets/keyboards/SoftKeyboard.h"

#include "basictools/xml/XmlFiles.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <tuple>
#include <vector>

namespace
{
using namespace Corvane::JuceCorvaneLib;

// Sets up the keyboard and its two templates once, then times only the step that makes the keys
// from them.
void BuildSoftKeyboard88(benchmark::State& state)
{
    DeclarativeUI::Test::RecordingGenerator generator;
    std::vector<int> ids;
    for (int i = 0; i < 88; ++i)
        ids.push_back(i);
    SoftKeyboard keyboard("K", &generator, ids, 88);
    keyboard.setSize(1200, 120);
    DeclarativeUI::SShared context;
    context.SetSyntaxVersion(2);
    // With 88 keys, starting at MIDI note 21 gives notes 21 to 108, the range of a full piano.
    const auto document = Corvane::ParseXmlString(R"(<soft-keyboard first-midi-note="21"/>)");
    keyboard.SetAttributes(document->Root(), nullptr, &context);
    // The suffixes complete the template names: with the keyboard's own name "K" in front they
    // give "K White Key Template" and "K Black Key Template".
    for (const auto& [suffix, width, height] : {std::tuple{" White Key Template", 23, 120},
                                                std::tuple{" Black Key Template", 13, 70}})
    {
        // Created with plain new and never deleted here, since AddNamedChild takes the key over,
        // as for any named child.
        auto* key = new IButton(std::string("K") + suffix);
        key->setBounds(0, 0, width, height);
        keyboard.addAndMakeVisible(key);
        keyboard.AddNamedChild(key);
    }
    for (auto _ : state)
    {
        // Runs on the same keyboard in every pass, so from the second pass on the call meets the
        // keys left by the one before.
        keyboard.UpdateAfterChildrenLoading();
        // Index 87 is the last of the 88 keys, so the whole row has to exist for it to be found.
        benchmark::DoNotOptimize(keyboard.GetKey(87));
    }
}
BENCHMARK(BuildSoftKeyboard88)->Unit(benchmark::kMicrosecond);

// What every drag on a keyboard selector costs: one full paint.
void PaintKeyboardSelector88(benchmark::State& state)
{
    DeclarativeUI::Test::RecordingGenerator generator;
    // Parameter values are fractions of 127, so notes are divided by it: the range runs from 40 to
    // 80, the root is 60, and both fadings are 3.
    generator.params[1].value = 40.0f / 127.0f;
    generator.params[2].value = 80.0f / 127.0f;
    generator.params[3].value = 60.0f / 127.0f;
    generator.params[4].value = 3.0f / 127.0f;
    generator.params[5].value = 3.0f / 127.0f;
    KeyboardSelectorAttributes attributes;
    attributes.nbKeys = 88;
    attributes.firstKey = 21;
    attributes.whiteInactive = juce::Colour(0xFF808080u);
    attributes.whiteActive = juce::Colours::white;
    attributes.blackInactive = juce::Colour(0xFF202020u);
    attributes.blackActive = juce::Colours::black;
    attributes.whitePressedActive = attributes.whitePressedInactive = juce::Colours::orange;
    attributes.blackPressedActive = attributes.blackPressedInactive = juce::Colours::orange;
    attributes.rootActive = attributes.rootInactive = juce::Colours::red;
    // The leading 0x80 is the alpha, about half opaque, so the keys stay visible under the fading
    // areas.
    attributes.fading = attributes.fadingBar = juce::Colour(0x80FFFFFFu);
    // The names match the ids by position, so FirstNote reads parameter 1 and HighFading parameter
    // 5, as filled in above.
    KeyboardSelector selector(
        "K", &generator,
        DeclarativeUI::ParamListInfo({"FirstNote", "LastNote", "RootNote", "LowFading", "HighFading"}, {1, 2, 3, 4, 5}),
        attributes);
    selector.setSize(1200, 120);
    selector.UpdateChildrenBounds();
    // Same size as the selector, so no part of the paint is clipped away. The image is reused and
    // not cleared between passes, which keeps allocation and clearing out of the cost.
    juce::Image image(juce::Image::ARGB, 1200, 120, true);
    for (auto _ : state)
    {
        juce::Graphics g(image);
        // Paints the component and its children straight into the image, so no window is needed.
        selector.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(600, 60));
    }
}
BENCHMARK(PaintKeyboardSelector88)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must exist before the benchmarks run, as they create components and images, and stays until
    // main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
