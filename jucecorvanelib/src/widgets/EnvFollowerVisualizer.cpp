/*
 * Adds a threshold band on top of what StreamFeedbackTracer draws. UpdateViewFromModel turns the
 * parameter's decibels into a gain, and GetThresholdBand turns that into a rectangle measured from
 * the bottom edge. Draw flips the rectangle for juce::Graphics, while PublishExtra stores it
 * unflipped for RenderOpenGL, which takes its own copy under the render lock.
 */
#include "jucecorvanelib/src/widgets/EnvFollowerVisualizer.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"
#include "jucecorvanelib/src/widgets/WidgetCallbacks.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <cfloat>
#include <cmath>

namespace Corvane::JuceCorvaneLib
{

namespace
{
// Position of "threshold" in the name list that Create passes to AddExpectedNames; it indexes ids,
// so the two must change together.
constexpr std::size_t kThreshold = 2;
constexpr float kSecondsShown = 4.0f;
} // namespace

EnvFollowerVisualizer::EnvFollowerVisualizer(const std::string& name,
                                             DeclarativeUI::IParameterControllerGenerator* generator,
                                             const DeclarativeUI::ParamListInfo& info,
                                             WrapperLib::FeedbackStreamRegistry& registry)
    : StreamFeedbackTracer(name, generator, info, 1, 1, kSecondsShown, registry)
{
    RegisterEnvFollowerThresholdSlot(*this, mShowThreshold, [this] { Refresh(); });
}

std::unique_ptr<EnvFollowerVisualizer> EnvFollowerVisualizer::Create(XmlNode& node, const std::string& name,
                                                                     DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    DeclarativeUI::ParamListInfo info(DeclarativeUI::ParametersAttributes(node, name, context, "param"));
    auto visualizer = std::make_unique<EnvFollowerVisualizer>(
        name, &builder, info.AddExpectedNames({"audio-in", "env-follower-out", "threshold"}));
    visualizer->SetTracerAttributes(node, context);
    return visualizer;
}

void EnvFollowerVisualizer::SetTracerAttributes(XmlNode& node, DeclarativeUI::SShared& context)
{
    // Without a threshold-color the white default stays, and without DisplayEnvFollowerThreshold
    // the fallback 1.0 leaves the band shown.
    StreamFeedbackTracer::SetTracerAttributes(node, context);
    const XmlNode* style = context.GetStyledNode(&node);
    if (const XmlAttribute* colour = XMLUtils::FindAttribute("threshold-color", &node, style))
        mThresholdColour = ZColour::GetColourFromAttribute(colour, context);
    mShowThreshold = XMLUtils::GetComputedAttributeOr("DisplayEnvFollowerThreshold", &node, style, 1.0,
                                                      context.GetDoubleConstants(), DBL_MAX) != 0.0;
}

void EnvFollowerVisualizer::UpdateViewFromModel(int paramId)
{
    // An unbound threshold has id -1, so a paramId of -1 must go to the base class and not match
    // here.
    if (ids[kThreshold] == -1 || paramId != ids[kThreshold])
    {
        StreamFeedbackTracer::UpdateViewFromModel(paramId);
        return;
    }
    const IParameterController& controller = GetParameterController(paramId);
    const float decibels = controller.GetMapping().NormalizedToPlain(controller.GetValue());
    // 0 dB gives a gain of 1 and -20 dB gives 0.1. The gain is stored even while the band is
    // hidden, so showing it later uses the current value.
    const float gain = std::pow(10.0f, 0.05f * decibels);
    const bool changed = gain != mThresholdGain;
    mThresholdGain = gain;
    if (changed && mShowThreshold)
        Refresh();
}

juce::Rectangle<float> EnvFollowerVisualizer::GetThresholdBand() const
{
    const float s = GetRenderScale();
    // Taking the band's own thickness off the height keeps it whole inside the view for gains 0 to
    // 1. With height 102 and scale 1, a gain of 0.25 gives y = 25 and a gain of 1 gives y = 100,
    // touching the top edge.
    const float y = (static_cast<float>(getHeight()) - 2.0f * s) * mThresholdGain;
    return {0.0f, y, static_cast<float>(getWidth()), 2.0f * s};
}

void EnvFollowerVisualizer::Draw(juce::Graphics& g)
{
    StreamFeedbackTracer::Draw(g);
    if (mShowThreshold == 0)
        return;
    const juce::Rectangle<float> band = GetThresholdBand();
    g.setColour(mThresholdColour);
    // In that example the band from 25 to 27 is filled from y = 75, as juce::Graphics counts y
    // downwards.
    g.fillRect(band.withY(static_cast<float>(getHeight()) - band.getBottom()));
}

void EnvFollowerVisualizer::PublishExtra(Frame&)
{
    mPublishedBand = {mShowThreshold != 0, GetThresholdBand(), mThresholdColour};
}

void EnvFollowerVisualizer::RenderOpenGL()
{
    StreamFeedbackTracer::RenderOpenGL();
    if (GetRenderState() == nullptr)
        return;
    {
        // Held for the copy alone; the drawing below works on mRenderBand without the lock.
        const std::lock_guard<std::mutex> lock(GetRenderLock());
        mRenderBand = mPublishedBand;
    }
    const Frame& frame = GetRenderFrame();
    if (!frame.valid || !frame.showing || !mRenderBand.shown)
        return;
    GLFillRect(mRenderBand.area, mRenderBand.colour);
}

} // namespace Corvane::JuceCorvaneLib
