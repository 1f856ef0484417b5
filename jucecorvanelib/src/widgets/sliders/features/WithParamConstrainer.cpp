/*
 * Keeps a dragged value between limits taken from one or two other parameters. UpdateViewFromModel
 * turns each change of those parameters into a stored limit, and ComputeDraggedValue clamps
 * against the stored limits without reading the parameters again. The margins from SetAttributes
 * enter when a limit is stored, so they have to be read before the first update.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithParamConstrainer.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeReader.h"
#include "jucecorvanelib/src/widgets/sliders/features/FeatureAttributeRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "basictools/exception/CException.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void WithParamConstrainer::SetAttributes(XmlNode& node, const std::string& name, SShared& context,
                                         const ParametersAttributes& params)
{
    const std::vector<int> titles = FindParamTitles(params, {"constrain-upper", "constrain-lower"});
    upperParamIndex = titles[0];
    lowerParamIndex = titles[1];
    if (upperParamIndex < 0 && lowerParamIndex < 0)
        CORVANE_THROW("(" + name +
                      ") WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
                      "\"constrain-lower\"");
    const FeatureAttributeReader r(node, context);
    upperMargin = r.Float("constrain-upper-margin", 0.0f);
    lowerMargin = r.Float("constrain-lower-margin", 0.0f);
}

// Callers test the index first, so a paramId of -1 cannot match an absent limit.
int WithParamConstrainer::IdAt(std::int32_t index) const
{
    return index < 0 ? -1 : GetSlider().GetParamIdFromIdx(index);
}

void WithParamConstrainer::UpdateViewFromModel(int paramId)
{
    const ISlider& slider = GetSlider();
    // The margin narrows the range from either side: an upper parameter at 0.8 with a margin of
    // 0.1 gives a limit of 0.7.
    if (upperParamIndex >= 0 && paramId == IdAt(upperParamIndex))
        upperLimit = slider.GetDisplayedValue(paramId) - upperMargin;
    else if (lowerParamIndex >= 0 && paramId == IdAt(lowerParamIndex))
        lowerLimit = slider.GetDisplayedValue(paramId) + lowerMargin;
}

DraggedValue WithParamConstrainer::ComputeDraggedValue(float base, float delta, int paramId)
{
    // The limiting parameters are not clamped against themselves; they get -1 in place of a value.
    if ((upperParamIndex >= 0 && paramId == IdAt(upperParamIndex))
        || (lowerParamIndex >= 0 && paramId == IdAt(lowerParamIndex)))
        return {-1.0f, false};
    // The lower limit is applied last, so it wins when the two cross: an upper limit of 0.3 and a
    // lower one of 0.4 give 0.4.
    return {std::max(std::min(base + delta, upperLimit), lowerLimit), false};
}

void WithParamConstrainer::Describe(AttributesDescription& d, std::size_t at)
{
    using FeatureAttributes::AddMember;
    AddMember(d, at, "constrain-upper-margin", AttributeType::kDouble, &WithParamConstrainer::upperMargin, 0.0);
    AddMember(d, at, "constrain-lower-margin", AttributeType::kDouble, &WithParamConstrainer::lowerMargin, 0.0);
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
