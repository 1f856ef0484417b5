#include "jucecorvanelib/src/widgets/VoiceModulator.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"
#include "jucecorvanelib/src/graphics/ZColour.h"

#include <cmath>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

VoiceModulator::VoiceModulator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                               const std::vector<int>& paramIds, bool multiMode)
    : SmartComponent(name),
      IViewControlled(generator, paramIds, this),
      mFirstId(multiMode && !paramIds.empty() ? paramIds.front() : 0),
      mMultiMode(multiMode)
{
}

VoiceModulator::~VoiceModulator()
{
    stopTimer();
}

std::unique_ptr<DeclarativeUI::SmartComponent> VoiceModulator::Create(XmlNode& node, const std::string& name,
                                                                      DeclarativeUI::SShared& context)
{
    const DeclarativeUI::ParametersAttributes attributes(node, name, context, "param");
    const bool multi = !attributes.paramIndices.empty();
    std::vector<int> ids;
    if (multi)
        ids.assign(attributes.paramIndices.begin(), attributes.paramIndices.end());
    else if (attributes.paramIndex >= 0)
        ids.push_back(attributes.paramIndex);
    auto modulator = std::make_unique<VoiceModulator>(name, context.controllerGenerator, ids, multi);
    // The element's own colour: a style does not light voices.
    if (const XmlAttribute* active = XMLUtils::FindAttribute("active-color", &node, nullptr))
        modulator->SetActiveColour(ZColour::GetColourFromAttribute(active, context));
    return modulator;
}

void VoiceModulator::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mLit.assign(GetNamedChildCount(), false);
}

juce::Colour VoiceModulator::ColourOf(std::size_t index) const
{
    return GetNamedChildAt(index)->GetForeground().GetInheritedColour();
}

void VoiceModulator::SetColourOf(std::size_t index, juce::Colour colour)
{
    SmartComponent* indicator = GetNamedChildAt(index);
    indicator->GetForeground().SetColour(colour);
    indicator->repaint();
}

namespace
{

/** Visible with every ancestor; a plug-in window on the desktop is not
    needed to follow the voices. */
bool IsShownInTree(const juce::Component& component)
{
    for (const juce::Component* c = &component; c != nullptr; c = c->getParentComponent())
        if (!c->isVisible())
            return false;
    return true;
}

} // namespace

void VoiceModulator::UpdateViewFromModel(int paramId)
{
    const std::size_t n = std::min(mLit.size(), GetNamedChildCount());
    if (!IsShownInTree(*this) || n == 0)
        return;
    if (mMultiMode)
    {
        OnVoiceParamChanged(paramId);
        return;
    }
    const float value = GetParameterController(paramId).GetValue();
    const auto k = static_cast<std::uint32_t>(std::lround(static_cast<double>(value) * static_cast<double>(n - 1)));
    const std::size_t i = k % static_cast<std::uint32_t>(n);
    for (std::size_t j = 0; j < n; ++j)
        UnlightVoice(j);
    LightVoice(i);
}

void VoiceModulator::OnVoiceParamChanged(int paramId)
{
    const std::size_t n = std::min(mLit.size(), GetNamedChildCount());
    const bool on = GetParameterController(paramId).GetValue() == 1.0f;
    const std::size_t i = (static_cast<std::uint32_t>(paramId) - static_cast<std::uint32_t>(mFirstId)) %
                          static_cast<std::uint32_t>(n);
    if (on && !mLit[i])
        LightVoice(i);
    else if (static_cast<int>(i) == mLastLit)
        startTimer(kLitMilliseconds); // stays lit until 300 ms after its last event
    else if (mLit[i])
    {
        mLit[i] = false;
        SetColourOf(i, mSavedColour);
    }
}

void VoiceModulator::LightVoice(std::size_t index)
{
    stopTimer();
    mSavedColour = ColourOf(index);
    SetColourOf(index, mActiveColour);
    repaint();
    mLit[index] = true;
    mLastLit = static_cast<int>(index);
    startTimer(kLitMilliseconds);
}

void VoiceModulator::UnlightVoice(std::size_t index)
{
    if (!mLit[index])
        return;
    mLit[index] = false;
    SetColourOf(index, mSavedColour);
}

void VoiceModulator::timerCallback()
{
    stopTimer();
    for (std::size_t j = 0; j < mLit.size() && j < GetNamedChildCount(); ++j)
        UnlightVoice(j);
}

} // namespace Corvane::JuceCorvaneLib
