/*
 * Mirrors the mouse button into a second parameter: 1 goes out on a press and 0 on a release.
 * SetAttributes finds that parameter by its title and throws if it is absent, so HandleMouseEvent
 * can rely on the index.
 */
#include "jucecorvanelib/src/widgets/sliders/features/WithMouseDownParam.h"

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/features/ParamTitles.h"

#include "basictools/exception/CException.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

void WithMouseDownParam::SetAttributes(XmlNode& /*node*/, const std::string& name, SShared& /*context*/,
                                       const ParametersAttributes& params)
{
    mouseDownParamIndex = FindParamTitles(params, {"mouse-down-param"}).front();
    if (mouseDownParamIndex == -1)
        CORVANE_THROW("(" + name + ") WithMouseDownParam requires a multiple-param with title \"mouse-down-param\" ");
}

// Leaves paramId alone and returns false, so the press still concerns the parameter it was aimed
// at. Other event kinds write nothing.
bool WithMouseDownParam::HandleMouseEvent(int kind, const juce::MouseEvent& /*event*/, int& /*paramId*/)
{
    ISlider& slider = GetSlider();
    if (slider.GetParamCount() <= 1)
        return false;
    const int id = slider.GetParamIdFromIdx(mouseDownParamIndex);
    if (kind == ISlider::kPress)
        slider.SetValueByDelta(1.0f, id);
    else if (kind == ISlider::kRelease)
        slider.SetValueByDelta(0.0f, id);
    return false;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
