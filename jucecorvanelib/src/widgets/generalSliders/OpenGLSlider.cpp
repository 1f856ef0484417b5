/*
 * Draws a slider as a vector knob from a snapshot of its value, size, colours and learn state.
 * SetValue, UpdateViewFromModel, Draw and resized refresh that snapshot around the inherited work,
 * and Create refreshes it once more after binding. RenderOpenGL takes a copy under the lock and
 * passes it to RenderKnob, which turns it into painter calls without reading any widget member, so
 * the render does not depend on what the message thread does meanwhile.
 */
#include "jucecorvanelib/src/widgets/generalSliders/OpenGLSlider.h"
#include "jucecorvanelib/src/widgets/generalSliders/GLSliderPainter.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/inputs/NodeReader.h"

#include <limits>

namespace Corvane::JuceCorvaneLib
{

namespace
{
constexpr float kPi = juce::MathConstants<float>::pi;
constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
// Angles in radians: the travel covers 5π/3 (300°) starting at 2π/3 (120°), so it ends at 420°,
// which is 60°, and its middle falls on 1.5π. RenderKnob writes the gap and the bipolar centre out
// as π/3 and 1.5π, so these constants cannot change alone.
constexpr float kTravel = 5.2359877f;
constexpr float kTravelStart = 2.0943952f;
constexpr float kIndicatorWidth = 0.12566371f;
constexpr juce::uint32 kDark = 0xFF252525u;
constexpr juce::uint32 kMid = 0xFF373737u;

GLSliderPainter& DefaultPainter()
{
    // Made on first use and shared by every knob without a painter of its own.
    static GLSliderPainter painter;
    return painter;
}
} // namespace

OpenGLSlider::OpenGLSlider(const std::string& name, const SSliderAttribute& settings,
                           const SOpenGLSliderAttribute& knob, DeclarativeUI::IParameterControllerGenerator* generator,
                           int paramId)
    : Slider(name, settings, generator, paramId), SOpenGLSliderAttribute(knob)
{
    SetOpenGLRendered(true);
    // Slider's constructor also updates the view, but a virtual call made there does not reach
    // this class, so the first snapshot has to be taken here.
    RefreshSnapshot();
}

std::unique_ptr<OpenGLSlider> OpenGLSlider::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const SSliderAttribute settings = ReadAttributes(node, name, context);
    const NodeReader r = NodeReader::For(node, context);
    SOpenGLSliderAttribute knob;
    if (const auto colour = r.Colour("disc_color"))
        knob.discColour = colour->getARGB();
    // An expression, not a plain flag: any result other than zero turns it on.
    if (r.Has("bipolar"))
        knob.bipolar = XMLUtils::GetComputedAttributeOr("bipolar", &node, r.style, 0.0, context.GetDoubleConstants(),
                                                        std::numeric_limits<double>::max()) != 0.0;
    auto slider = std::make_unique<OpenGLSlider>(name, settings, knob, &builder, params.paramIndex);
    slider->BindParameters(node, builder, params);
    // Binding may have replaced the parameter the constructor saw, so value and learn state are
    // copied again.
    slider->RefreshSnapshot();
    return slider;
}

void OpenGLSlider::RefreshSnapshot()
{
    Snapshot next;
    next.value = GetDisplayValue();
    next.width = static_cast<float>(getWidth());
    next.height = static_cast<float>(getHeight());
    next.disc = juce::Colour(discColour);
    next.bipolar = bipolar;
    // Without a parameter there is no learn state to ask for; the overlay then stays transparent
    // and the frame off.
    if (GetParamCount() != 0)
    {
        const MidiAssignable& assignable = GetMidiAssignable(GetParameterController(-1).mParamId);
        next.overlay = assignable.GetMidiAssignOverlayColour();
        const bool modeOn = assignable.IsLearning() || assignable.IsMapModeA() || assignable.IsMapModeB() ||
                            assignable.IsTransferMode();
        // The frame the software overlay strokes round a selected target.
        next.selectedFrame = modeOn && (assignable.IsSelected() || assignable.IsMapTarget()) &&
                             assignable.GetManager() != nullptr && assignable.GetParent() != nullptr && IsAllowed();
    }
    // The snapshot is built before the lock is taken, so a render waits for one struct copy at
    // most.
    const std::lock_guard<std::mutex> lock(mSnapshotLock);
    mSnapshot = next;
}

OpenGLSlider::Snapshot OpenGLSlider::GetSnapshot() const
{
    const std::lock_guard<std::mutex> lock(mSnapshotLock);
    return mSnapshot;
}

void OpenGLSlider::SetValue(float x)
{
    Slider::SetValue(x);
    // The value is read back from the parameter instead of kept from x, so the knob shows it after
    // rounding and on its discrete grid.
    RefreshSnapshot();
}

void OpenGLSlider::UpdateViewFromModel(int paramId)
{
    Slider::UpdateViewFromModel(paramId);
    RefreshSnapshot();
    // Slider repaints a strip only when its frame number changes; this knob moves continuously, so
    // it repaints on every update, after the snapshot is current.
    Repaint();
}

void OpenGLSlider::Draw(juce::Graphics& g)
{
    // The learn state changes without a model update; every paint catches it.
    RefreshSnapshot();
    Slider::Draw(g);
}

void OpenGLSlider::resized()
{
    Slider::resized();
    RefreshSnapshot();
}

void OpenGLSlider::RenderOpenGL()
{
    RenderKnob(mPainter != nullptr ? *mPainter : DefaultPainter(), GetSnapshot());
}

// Radii and positions are fractions of the width; the height enters only the projection and the
// frame. Later bands cover earlier ones, so the order of the calls is part of the picture.
void OpenGLSlider::RenderKnob(OpenGLSliderPainter& painter, const Snapshot& s) const
{
    const float w = s.width;
    painter.SetProjection(w, s.height);
    const float v = s.value;
    // v = 0 gives 120°, 0.25 gives 195°, 0.5 gives 270° and 1 gives 420°.
    const float a = v * kTravel + kTravelStart;
    juce::Colour dark(kDark);
    juce::Colour mid(kMid);
    juce::Colour disc = s.disc;
    if (s.overlay.getAlpha() != 0)
    {
        // The overlay's alpha only decides whether to tint; it is raised to 1 so that the mix is
        // an even half of each colour.
        const juce::Colour opaque = s.overlay.withAlpha(1.0f);
        dark = dark.interpolatedWith(opaque, 0.5f);
        mid = mid.interpolatedWith(opaque, 0.5f);
        disc = disc.interpolatedWith(opaque, 0.5f);
    }
    const juce::Point<float> centre(0.5f * w, 0.53515625f * w);
    painter.FillBand(40, centre, 0.1953125f * w, dark, 0.3671875f * w, dark, 0.0f, kTwoPi);
    // Repaints the 60° that the travel leaves out, from the end of the travel at 60° to its start
    // at 120°.
    painter.FillBand(40, centre, 0.1953125f * w, mid, 0.3671875f * w, mid, kPi / 3.0f, 2.0f * kPi / 3.0f);
    // An inner radius of 0 turns the band into a filled dot.
    painter.FillBand(15, {0.24609375f * w, 0.91796875f * w}, 0.03125f * w, disc, 0.0f, disc, 0.0f, kTwoPi);
    painter.FillBand(15, {0.75390625f * w, 0.91796875f * w}, 0.03125f * w, disc, 0.0f, disc, 0.0f, kTwoPi);

    const juce::Colour dim = disc.interpolatedWith(dark, 0.7f);
    const auto arc = [&](float from, float to) {
        painter.FillBand(40, centre, 0.29296875f * w, dark, 0.3203125f * w, dim, from, to);
        painter.FillBand(40, centre, 0.3203125f * w, disc, 0.3671875f * w, disc, from, to);
    };
    if (!s.bipolar)
        arc(kTravelStart, a);
    else
    {
        // FillBand draws nothing unless the end is above the start, so the lower half swaps its
        // arguments: v = 0.25 fills 195° to 270°. At exactly 0.5 there is no arc, only the dot and
        // the indicator.
        if (v < 0.5f)
            arc(a, 1.5f * kPi);
        else if (v > 0.5f)
            arc(1.5f * kPi, a);
        painter.FillBand(15, {0.5f * w, 0.0390625f * w}, 0.03125f * w, disc, 0.0f, disc, 0.0f, kTwoPi);
    }
    // The indicator keeps its width but slides across its own angle: it lies wholly after a at v =
    // 0, is centred at 0.5 and lies wholly before a at 1, so it never leaves the travel.
    painter.FillBand(2, centre, 0.25390625f * w, disc, 0.3671875f * w, disc, a - kIndicatorWidth * v,
                     a + kIndicatorWidth * (1.0f - v));
    if (s.selectedFrame)
        painter.StrokeFrame(w, s.height, juce::Colour(0xFF000000u), 4.0f);
}

} // namespace Corvane::JuceCorvaneLib
