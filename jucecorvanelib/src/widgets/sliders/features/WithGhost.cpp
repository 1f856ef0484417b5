/*
 * Fills the stretch between a slider's first displayed value and its ghost value with a
 * configurable colour. The ghost value itself lives in the slider, so drawing reads it afresh and
 * a change only has to trigger a repaint.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithGhost.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void WithGhost::SetAttributes(XmlNode& node, const std::string& /*name*/, SShared& context)
{
    mGhostColor = FeatureAttributeReader(node, context).Colour("ghost-color", mGhostColor);
}

void WithGhost::Draw(juce::Graphics& g)
{
    ISlider& slider = GetSlider();
    // A negative or not-a-number ghost value means there is none.
    if (!(slider.mGhostValue >= 0.0f))
        return;
    const int first = slider.GetParamIdFromIdx(0);
    const float d = slider.GetDisplayedValue(first);
    // The length is signed: a value of 0.5 with a ghost at 0.75 passes 0.25, with a ghost at 0.25
    // it passes -0.25.
    slider.DrawValueSpan(g, d, slider.mGhostValue - d, mGhostColor,
                         slider.GetMidiAssignable(first).GetMidiAssignOverlayColour(), false);
}

void WithGhost::OnGhostValue(int /*paramId*/, float /*value*/)
{
    GetSlider().repaint();
}

void WithGhost::Describe(AttributesDescription& d, std::size_t at)
{
    FeatureAttributes::AddMember(d, at, "ghost-color", AttributeType::kColour, &WithGhost::mGhostColor,
                                 juce::Colour(0x3FFFFFFFu));
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
