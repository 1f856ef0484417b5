#include "jucecorvanelib/src/widgets/VuMeterClip.h"

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** The toolkit's shortest timer interval. */
constexpr int kShortestInterval = 1;
constexpr float kFullScale = 0.999f;
} // namespace

VuMeterClip::VuMeterClip(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                         const std::vector<int>& paramIds, int peakParamId, int resetModeParamId)
    : Button(name, true), IViewControlled(generator, paramIds, this), mPeakParamId(peakParamId),
      mResetModeParamId(resetModeParamId)
{
}

std::unique_ptr<VuMeterClip> VuMeterClip::Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    int peak = -1;
    int resetMode = -1;
    for (std::size_t i = 0; i < params.entries.size() && i < params.paramIndices.size(); ++i)
    {
        if (params.entries[i] == "Reset Mode")
            resetMode = params.paramIndices[i];
        else if (params.entries[i] == "Peak")
            peak = params.paramIndices[i];
    }
    std::vector<int> ids = params.paramIndices;
    if (ids.empty() && params.paramIndex >= 0)
        ids.push_back(params.paramIndex);
    auto clip = std::make_unique<VuMeterClip>(name, &builder, ids, peak, resetMode);
    clip->SetToggleAttributes(Button::GetToggleAttribute(node, builder));
    const XmlNode* style = context.GetStyledNode(&node);
    clip->SetResetTime(static_cast<int>(
        XMLUtils::GetComputedAttributeOr("reset-time", &node, style, 0.0, context.GetDoubleConstants(), 1e9)));
    clip->SetGlowMargins(
        static_cast<float>(XMLUtils::GetComputedAttributeOr("glow-margin-vertical", &node, style, 0.0,
                                                            context.GetDoubleConstants(), 1.0)),
        static_cast<float>(XMLUtils::GetComputedAttributeOr("glow-margin-horizontal", &node, style, 0.0,
                                                            context.GetDoubleConstants(), 1.0)));
    return clip;
}

void VuMeterClip::SetResetTime(int milliseconds)
{
    mResetEnabled = milliseconds > 0;
    mHoldTime = std::max(milliseconds, 0);
}

void VuMeterClip::SetGlowMargins(float vertical, float horizontal)
{
    mGlowMarginVertical = vertical;
    mGlowMarginHorizontal = horizontal;
}

void VuMeterClip::ApplyResetMode(int index)
{
    int hold = 0;
    switch (index)
    {
    case 0:
        hold = 200;
        break;
    case 2:
        hold = 1500;
        break;
    case 3:
        hold = 3000;
        break;
    default:
        mResetEnabled = false;
        mHoldTime = 0;
        stopTimer();
        return;
    }
    // The light that is lit goes out after the hold time in force so far.
    mResetEnabled = true;
    startTimer(mHoldTime > 0 ? mHoldTime : kShortestInterval);
    mHoldTime = hold;
}

void VuMeterClip::UpdateViewFromModel(int paramId)
{
    if (paramId == mResetModeParamId)
    {
        ApplyResetMode(GetParameterController(paramId).GetDiscreteIndex());
        return;
    }
    const float value = GetParameterController(mPeakParamId).GetValue();
    if (value >= kFullScale)
    {
        stopTimer();
        mClipped = true;
        SetToggleState(true);
    }
    else if (mClipped && mResetEnabled && !isTimerRunning())
        startTimer(mHoldTime);
}

void VuMeterClip::ResetClip()
{
    mClipped = false;
    SetToggleState(false);
}

void VuMeterClip::timerCallback()
{
    ResetClip();
    stopTimer();
}

void VuMeterClip::mouseDown(const juce::MouseEvent& e)
{
    ResetClip();
    SmartComponent::mouseDown(e);
}

void VuMeterClip::mouseUp(const juce::MouseEvent& e)
{
    SmartComponent::mouseUp(e);
}

bool VuMeterClip::TryRegisterSlot(const std::string& name)
{
    if (name == "ResetClip")
    {
        RegisterSlot<void()>(name, [this] { ResetClip(); });
        return true;
    }
    return Button::TryRegisterSlot(name);
}

void VuMeterClip::Draw(juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    juce::Graphics::ScopedSaveState state(g);
    if (mGlowMarginVertical > 0.0f && w > 0)
    {
        const int inner = static_cast<int>((1.0f - 2.0f * mGlowMarginVertical) * static_cast<float>(w));
        g.addTransform(juce::AffineTransform::scale(static_cast<float>(inner) / static_cast<float>(w), 1.0f)
                           .translated(static_cast<float>((w - inner) / 2), 0.0f));
    }
    else if (mGlowMarginHorizontal > 0.0f && h > 0)
    {
        const int inner = static_cast<int>((1.0f - 2.0f * mGlowMarginHorizontal) * static_cast<float>(h));
        g.addTransform(juce::AffineTransform::scale(1.0f, static_cast<float>(inner) / static_cast<float>(h))
                           .translated(0.0f, static_cast<float>((h - inner) / 2)));
    }
    Button::Draw(g);
}

} // namespace Corvane::JuceCorvaneLib
