/*
 * Redirects mouse events from the slider's first parameter to a second one by changing the
 * parameter id that the caller passes by reference. The choice is made at the press and held until
 * the release, whatever happens to the modifiers in between. The view has two forms: either the
 * painted parameter is swapped for the length of the drag, or a separate marker is drawn and
 * repainted when its value changes.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithSecondaryParam.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr int kSecondaryMods = 0x21; // shift or the right button
constexpr int kCtrl = 0x02;
} // namespace

void WithSecondaryParam::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                                       const ParametersAttributes& params)
{
    // One title is asked for, so the list has one index. A missing parameter throws before the
    // other attributes are read.
    const int index = FindParamTitles(params, {"secondary"}).front();
    if (index == -1)
        CORVANE_THROW("(" + name + ") WithSecondaryParam requires a multiple-param with title \"secondary\" ");
    mSecondaryParamIdx = index;
    const FeatureAttributeReader reader(node, context);
    mHideSecondaryTooltip = reader.Bool("hide-secondary-tooltip", mHideSecondaryTooltip);
    mShowBothParams = reader.Bool("show-both-params", mShowBothParams);
    mSecondaryColor = reader.Colour("secondary-color", mSecondaryColor);
}

int WithSecondaryParam::SecondaryParamId() const
{
    return GetSlider().GetParamIdFromIdx(mSecondaryParamIdx);
}

bool WithSecondaryParam::HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId)
{
    ISlider& slider = GetSlider();
    // Events already meant for another parameter pass through unchanged.
    if (paramId != slider.GetParamIdFromIdx(0))
        return false;
    const bool secondary = (event.mods.getRawFlags() & kSecondaryMods) != 0;
    if (kind == ISlider::kPress && secondary)
    {
        mSecondaryDrag = true;
        if (!mShowBothParams)
            slider.SetParamIdxToPaint(mSecondaryParamIdx);
    }
    // Saved before the release clears the flag, so that the release still goes to the parameter
    // that was dragged.
    const bool wasSecondaryDrag = mSecondaryDrag;
    if (kind == ISlider::kRelease)
    {
        if (mSecondaryDrag && !mShowBothParams)
            slider.SetParamIdxToPaint(0);
        mSecondaryDrag = false;
    }
    // A release or double click with the modifier held is redirected even without a drag. Other
    // kinds need a drag begun by a secondary press. False is returned in either case, with the new
    // id left in paramId.
    if (wasSecondaryDrag || (secondary && (kind == ISlider::kRelease || kind == ISlider::kDoubleClick)))
        paramId = SecondaryParamId();
    return false;
}

float WithSecondaryParam::GetDragSensitivity(const juce::MouseEvent& event, int paramId)
{
    // With ctrl held, or for another parameter, this feature gives no opinion on the sensitivity.
    if (paramId != SecondaryParamId() || (event.mods.getRawFlags() & kCtrl) != 0)
        return ISlider::kNoOpinionSensitivity;
    return GetSlider().mSensitivity;
}

void WithSecondaryParam::Draw(juce::Graphics& g)
{
    if (!mShowBothParams)
        return;
    ISlider& slider = GetSlider();
    const int id = SecondaryParamId();
    slider.DrawValueMarker(g, slider.GetDisplayedValue(id), mSecondaryColor,
                           slider.GetMidiAssignable(id).GetMidiAssignOverlayColour(), id);
}

void WithSecondaryParam::UpdateViewFromModel(int paramId)
{
    if (!mShowBothParams || paramId != SecondaryParamId())
        return;
    ISlider& slider = GetSlider();
    const float v = slider.GetDisplayedValue(paramId);
    // The remembered value starts at -1, outside the 0 to 1 range, so a first value of 0 still
    // repaints.
    if (v == mLastSecondaryValue)
        return;
    // Both places are repainted, the old one to remove the marker and the new one to show it; the
    // old value must therefore be kept until after this call.
    slider.RepaintValueMarkers(mLastSecondaryValue, v);
    mLastSecondaryValue = v;
}

void WithSecondaryParam::AppendParamInfo(std::vector<ParamInfo>& list) const
{
    if (mHideSecondaryTooltip)
        return;
    const ISlider& slider = GetSlider();
    const int id = SecondaryParamId();
    ParamInfo info;
    info.paramId = id;
    info.name = slider.GetParamName(id);
    info.text = slider.GetParamValueText(id);
    // The flag is 1 just while the secondary parameter is being dragged.
    info.flags = mSecondaryDrag ? 1 : 0;
    list.push_back(std::move(info));
}

void WithSecondaryParam::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    AddMember(d, at, "show-both-params", AttributeType::kBool, &WithSecondaryParam::mShowBothParams, false);
    AddMember(d, at, "secondary-color", AttributeType::kColour, &WithSecondaryParam::mSecondaryColor,
              juce::Colour(0xFFFFFFFFu));
    AddMember(d, at, "hide-secondary-tooltip", AttributeType::kBool, &WithSecondaryParam::mHideSecondaryTooltip,
              false);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
