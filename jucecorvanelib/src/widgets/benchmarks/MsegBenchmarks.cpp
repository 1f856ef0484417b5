// The multi-segment envelope's per-drag-step cost: rebuilding the curve of
// 64 points with bent segments over 1200 px, and one software paint of that
// editor at 1200 × 400 with glow and gradient fill.

#include "jucecorvanelib/src/graphics/BaseLookAndFeel.h"
#include "jucecorvanelib/src/widgets/IMultiPointEnvelopeEditor.h"

#include <benchmark/benchmark.h>

#include <juce_events/juce_events.h>

#include <cmath>
#include <memory>

namespace
{
using Corvane::JuceCorvaneLib::IMultiPointEnvelopeEditor;

constexpr int kPoints = 64;

/** 64 points over plain arrays, every segment bent. */
class Editor : public IMultiPointEnvelopeEditor
{
public:
    // The point limit and the data size are both kPoints, the count GetNbActivePointsFromParam
    // reports, so every active point has storage.
    Editor() : IMultiPointEnvelopeEditor("Env")
    {
        mMaxPoints = kPoints;
        ResizeData(kPoints);
        mSegmentColour = juce::Colour(0xFF30E0A0u);
        mPrettyFill = true;
        mDrawGlow = true;
    }
    int GetNbActivePointsFromParam() override { return kPoints; }
    // Divides by 63, not 64, so the first point is at exactly 0 and the last at exactly 1, filling
    // the whole width.
    float GetPointXParamValue(int i) override { return static_cast<float>(i) / (kPoints - 1); }
    // A sine of amplitude 0.45 around 0.5 stays between 0.05 and 0.95, so no point touches the top
    // or bottom edge.
    float GetPointYParamValue(int i) override { return 0.5f + 0.45f * std::sin(static_cast<float>(i) * 0.7f); }
    // Alternates by index, so neighbouring segments have different tensions.
    float GetSegmentTensionParamValue(int i) override { return i % 2 == 0 ? 0.8f : 0.25f; }
    float XPixelToValue(int x, int) override { return static_cast<float>(x) / static_cast<float>(getWidth()); }
    // Pixels count downwards while values count upwards, hence the flip: at a height of 400, y =
    // 100 gives 0.75. YValueToPixel turns it back, cutting off the fraction.
    float YPixelToValue(int y) override { return 1.0f - static_cast<float>(y) / static_cast<float>(getHeight()); }
    int XValueToPixel(int i) override { return static_cast<int>(GetX(i) * static_cast<float>(getWidth())); }
    int YValueToPixel(int i) override { return static_cast<int>((1.0f - GetY(i)) * static_cast<float>(getHeight())); }
    // The three write methods store nothing, because the getters above compute their values from
    // the index alone.
    void WritePointParams(int) override {}
    void WriteLastActivePointParam() override {}
    void WriteSegmentTensionParam(int) override {}
};

struct Fixture
{
    // The look and feel is attached before the editor is sized and loaded, so it is already in
    // place for both steps.
    Fixture()
    {
        editor.setLookAndFeel(&lookAndFeel);
        editor.setSize(1200, 400);
        editor.UpdateAfterChildrenLoading();
    }
    // JUCE requires that a look and feel is no longer in use when it is deleted. The editor lets
    // go of it here, and as the later member it is also destroyed first.
    ~Fixture() { editor.setLookAndFeel(nullptr); }
    Corvane::JuceCorvaneLib::BaseLookAndFeel lookAndFeel{"bench"};
    Editor editor;
};

void BM_MsegUpdateCurve(benchmark::State& state)
{
    // Declared before the fixture, so JUCE is running while the editor is created and until it has
    // been destroyed.
    const juce::ScopedJuceInitialiser_GUI gui;
    Fixture f;
    for (auto _ : state)
    {
        // No point changes between passes, so each pass rebuilds the same curve from the same 64
        // points.
        f.editor.UpdateCurve();
        benchmark::DoNotOptimize(f.editor.GetEnvelopePath().getBounds());
    }
}
BENCHMARK(BM_MsegUpdateCurve)->Unit(benchmark::kMicrosecond);

void BM_MsegPaint(benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    Fixture f;
    juce::Image image(juce::Image::ARGB, 1200, 400, true);
    for (auto _ : state)
    {
        // Without clearing, translucent glow and fill would build up over the passes. The clearing
        // is part of the measured time.
        image.clear(image.getBounds());
        juce::Graphics g(image);
        // Calls the drawing method directly, so the component's usual paint path is not included.
        f.editor.DrawEnvelope(g);
    }
}
BENCHMARK(BM_MsegPaint)->Unit(benchmark::kMillisecond);

} // namespace
