/*
 * Edits two parameters with one slider by switching which of them the inherited Slider code works
 * on. A press settles the parameter first and then goes to the base handler; the release goes to
 * the base handler first and only then returns to parameter 0. The current selection is therefore
 * state shared by the whole gesture, and both orders matter.
 */
#include "jucecorvanelib/src/widgets/generalSliders/DoubleSlider.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"

#include "basictools/log/CLog.h"

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<DoubleSlider> DoubleSlider::Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    const SSliderAttribute settings = ReadAttributes(node, name, context);
    auto slider = std::make_unique<DoubleSlider>(name, settings, &builder, params.paramIndex);
    slider->LoadImage(settings, "double slider");
    slider->SizeToImage("image");
    slider->BindParameters(node, builder, params);
    return slider;
}

void DoubleSlider::SelectParam(int index)
{
    // The discrete count is read again after the switch because it has to belong to the parameter
    // now selected.
    SwitchToParam(index);
    ReadDiscreteCount();
}

// Has no branch that returns to parameter 0, so a release after Shift was let go keeps the
// parameter the press chose. With Shift and the right button together both blocks run.
void DoubleSlider::SelectForEvent(const juce::MouseEvent& e, bool notifyPress)
{
    if (e.mods.isRightButtonDown())
    {
        if (notifyPress)
            GetParameterController(-1).SelectForMidiAssignment(true, false);
        SelectParam(1);
    }
    if (e.mods.isShiftDown())
    {
        SelectParam(1);
        if (notifyPress)
            GetParameterController(-1).SelectForMidiAssignment(e.mods.isRightButtonDown(), false);
    }
}

void DoubleSlider::mouseDown(const juce::MouseEvent& e)
{
    try
    {
        SelectForEvent(e, true);
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "[DoubleSlider] mouseDown of ", getName().toStdString(), ": ", error.what());
        // After a failure the first parameter is selected again and the base handler is skipped,
        // so no base press handling starts on a half-made selection.
        SelectParam(0);
        return;
    }
    Slider::mouseDown(e);
}

void DoubleSlider::mouseUp(const juce::MouseEvent& e)
{
    try
    {
        SelectForEvent(e, false);
        Slider::mouseUp(e);
        SelectParam(0);
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "[DoubleSlider] mouseUp of ", getName().toStdString(), ": ", error.what());
    }
}

void DoubleSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    ResetAllParams(true);
}

float DoubleSlider::GetSensitivity(const juce::MouseEvent& e)
{
    // Shift and the right button do not change the sensitivity here; without Ctrl it is 250 and
    // fine mode is cleared.
    if (e.mods.isCtrlDown())
        return Slider::GetSensitivity(e);
    mFineMode = false;
    return 250.0f;
}

} // namespace Corvane::JuceCorvaneLib
