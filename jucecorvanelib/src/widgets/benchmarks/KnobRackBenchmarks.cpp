// Repainting a rack of 200 default knobs (60 × 60: track, value span, disc,
// centre text) into one image, plain and with an angular ring gradient.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftKnob.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace
{
using Corvane::JuceCorvaneLib::Gradient;
using Corvane::JuceCorvaneLib::DeclarativeUI::ISliderAttribute;
using Corvane::JuceCorvaneLib::DeclarativeUI::SoftKnob;
using Corvane::JuceCorvaneLib::IParameterController;
using Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingController;
using Corvane::JuceCorvaneLib::DeclarativeUI::Test::RecordingGenerator;

/** Controllers that also answer a linear mapping, which sliders read. */
class MappedController : public RecordingController
{
public:
    using RecordingController::RecordingController;
    // Returns a reference, so the mapping must outlive the call. A function-local static does
    // that, and all controllers share the one default mapping.
    const Corvane::WrapperLib::ParamValueMapping& GetMapping() const override
    {
        static const Corvane::WrapperLib::ParamValueMapping mapping;
        return mapping;
    }
};

class MappedGenerator : public RecordingGenerator
{
public:
    // Builds the controller with the mapping in place of the plain one and fills in its id and
    // view by hand. The caller owns the result. The component argument is not used.
    std::unique_ptr<IParameterController> CreateParameterController(int paramId, SmartComponent*,
                                                                    IViewControlled* view) override
    {
        auto controller = std::make_unique<MappedController>(*this);
        controller->mParamId = paramId;
        controller->mView = view;
        return controller;
    }
};

// 20 × 10 knobs of 60 px make 200 knobs on a 1200 × 600 area. The rack and the image both derive
// their size from these three values.
constexpr int kColumns = 20;
constexpr int kRows = 10;
constexpr int kSize = 60;

class Rack
{
public:
    explicit Rack(bool angularGradient)
    {
        mParent.setBounds(0, 0, kColumns * kSize, kRows * kSize);
        for (int i = 0; i < kColumns * kRows; ++i)
        {
            // Parameter ids start at 1. Values step by 1/16 and wrap after 17 knobs: knob 0 has 0,
            // knob 16 has 1 and knob 17 has 0 again, so the value spans differ in length along a
            // row.
            mGenerator.params[i + 1].value = static_cast<float>(i % 17) / 16.0f;
            auto knob = std::make_unique<SoftKnob>("k", ISliderAttribute{}, &mGenerator, std::vector<int>{i + 1});
            // Row by row: knob 45 is in column 5, row 2, and so sits at (300, 120).
            knob->setBounds((i % kColumns) * kSize, (i / kColumns) * kSize, kSize, kSize);
            knob->mCenterSize = 0.54f;
            knob->mCenterColour = juce::Colour(0xFF303038u);
            knob->mCenterHoverColour = knob->mCenterColour;
            // The centre's size and colours are plain fields, and writing them triggers nothing,
            // so the state derived from them is refreshed here, after they are set.
            knob->UpdateHasCenter();
            knob->mCenterTextDisplay = true;
            knob->mCenterText = "Cut";
            knob->mCenterTextSize = 12.0f;
            knob->SetBackgroundColour(juce::Colour(0xFF505050u));
            knob->GetForeground().SetColour(juce::Colour(0xFFE08020u));
            // The two racks differ only in this block. The stops cover the whole range from 0 to
            // 1, and the foreground must also be told to use the gradient.
            if (angularGradient)
            {
                knob->mRingGradient.type = Gradient::kAngular;
                knob->mRingGradient.stops = {{0.0f, juce::Colour(0xFF2060E0u)}, {1.0f, juce::Colour(0xFFE02060u)}};
                knob->GetForeground().SetUseGradient(true);
            }
            // The parent only refers to the knob, while mKnobs owns it. Moving the unique_ptr does
            // not move the knob, so the parent's pointer stays valid.
            mParent.addAndMakeVisible(*knob);
            mKnobs.push_back(std::move(knob));
        }
    }
    // Detaches the knobs while the parent still exists. The members then go in reverse order:
    // knobs, parent, and last the generator whose address the knobs were given.
    ~Rack()
    {
        for (auto& knob : mKnobs)
            mParent.removeChildComponent(knob.get());
    }

    // Makes a new Graphics for each paint, so no clip or transform carries over. Passing true
    // ignores the parent's own alpha level.
    void PaintInto(juce::Image& image)
    {
        juce::Graphics g(image);
        mParent.paintEntireComponent(g, true);
    }

private:
    MappedGenerator mGenerator;
    juce::Component mParent;
    std::vector<std::unique_ptr<SoftKnob>> mKnobs;
};

// Common body of both benchmarks. The rack and the image are built once, outside the loop, so only
// repainting is timed.
void RackRepaint(benchmark::State& state, bool angularGradient)
{
    Rack rack(angularGradient);
    juce::Image image(juce::Image::ARGB, kColumns * kSize, kRows * kSize, true);
    for (auto _ : state)
    {
        rack.PaintInto(image);
        // Pixel (30, 30) is the middle of the first knob.
        benchmark::DoNotOptimize(image.getPixelAt(30, 30));
    }
}

// A registered benchmark takes only the state, so this function and the next one each fix the
// gradient flag.
void PlainKnobRack(benchmark::State& state)
{
    RackRepaint(state, false);
}

void AngularGradientKnobRack(benchmark::State& state)
{
    RackRepaint(state, true);
}

BENCHMARK(PlainKnobRack)->Unit(benchmark::kMillisecond);
BENCHMARK(AngularGradientKnobRack)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // Keeps JUCE alive for both racks and is released only when main returns.
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
