// Painting the costliest buttons: a 200 × 48 icon button with glow, and an
// SVG state image drawn from the button's recoloured copy.

#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using Corvane::JuceCorvaneLib::Button;
using Corvane::JuceCorvaneLib::IconAttributes;
using Corvane::JuceCorvaneLib::ZFont;

// Nothing clears the image between calls, so each paint blends over the pixels of the one before.
// The argument true has JUCE paint the button without applying its own alpha level.
void PaintInto(Button& button, juce::Image& image)
{
    juce::Graphics g(image);
    button.paintEntireComponent(g, true);
}

void IconButtonWithGlow(benchmark::State& state)
{
    Button button("icon", true);
    button.setSize(200, 48);
    button.SetText("Play");
    button.SetTextColour(juce::Colours::white);
    button.GetTextDrawable().SetGlow(true);
    IconAttributes icon;
    icon.enabled = true;
    icon.text = "P";
    icon.fontSize = 24.0f;
    // Taking the first system font ties the benchmark to no font name that a machine might lack.
    icon.fontName = ZFont::GetInstance().GetSystemFonts().front();
    button.SetIconAttributes(icon);
    button.UpdateAfterChildrenLoading();
    juce::Image image(juce::Image::ARGB, 200, 48, true);
    for (auto _ : state)
    {
        PaintInto(button, image);
        // Reading a pixel back gives the paint a result the optimiser must keep.
        benchmark::DoNotOptimize(image.getPixelAt(10, 10));
    }
}

void SvgStateImage(benchmark::State& state)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "button_benchmark_state.svg";
    {
        // The inner block ends the stream's life, so the SVG is flushed and closed before SetImage
        // is given its path.
        std::ofstream out(file);
        out << R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48">)"
            << R"(<circle cx="24" cy="24" r="20" fill="#000000"/><path d="M18 14 L36 24 L18 34 Z" fill="#FF0000"/>)"
            << "</svg>";
    }
    Button button("svg", true);
    button.setSize(48, 48);
    button.SetTextColour(juce::Colours::orange);
    // No return is needed: after SkipWithError the loop below runs zero iterations, and the
    // temporary file is still removed at the end.
    if (!button.SetImage("img-off", file.string(), true))
        state.SkipWithError("the SVG file was not taken");
    juce::Image image(juce::Image::ARGB, 48, 48, true);
    for (auto _ : state)
    {
        PaintInto(button, image);
        benchmark::DoNotOptimize(image.getPixelAt(24, 24));
    }
    std::filesystem::remove(file);
}

BENCHMARK(IconButtonWithGlow)->Unit(benchmark::kMicrosecond);
BENCHMARK(SvgStateImage)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The benchmarks in this program build components without an initialiser of their own, so this
    // one must live until RunSpecifiedBenchmarks has returned.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    // Initialize has already taken out the flags it knows; whatever is left over ends the program
    // with 1 before anything is timed.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
