/*
 * Passes the edited parameter's value on to a second one at the end of a gesture instead of during
 * it. SetAttributes must have found the second parameter before HandleMouseEvent uses its index.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithNotifyOnMouseUp.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void WithNotifyOnMouseUp::SetAttributes(XmlNode& /*node*/, const std::string& name, SShared& /*context*/,
                                        const ParametersAttributes& params)
{
    secondaryParamIndex = FindParamTitles(params, {"secondary"}).front();
    if (secondaryParamIndex == -1)
        CORVANE_THROW("(" + name + ") WithNotifyOnMouseUp requires a multiple-param with title \"secondary\" ");
}

bool WithNotifyOnMouseUp::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& paramId)
{
    ISlider& slider = GetSlider();
    const int secondaryId = slider.GetParamIdFromIdx(secondaryParamIndex);
    if (kind == ISlider::kRelease)
    {
        // The value is copied before the edit is closed. This branch ends the edit itself and is
        // the only one to return true.
        slider.SetValueFor(slider.GetDisplayedValue(paramId), secondaryId, true, false);
        slider.GetParameterController(paramId).EndEdit();
        return true;
    }
    if (kind == ISlider::kDoubleClick)
    {
        const float defaultValue = slider.GetParameterController(paramId).GetDefaultValue();
        // On a reversed slider the default is mirrored: 0.2 is sent as 0.8.
        slider.SetValueFor(slider.mReverse ? 1.0f - defaultValue : defaultValue, secondaryId, true, false);
    }
    return false;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
