/*
 * Turns a parameter value into percentage text: UpdateViewFromModel stores the text and asks for a
 * repaint, and Draw paints it over a flat fill and the border.
 */
#include "jucecorvanelib/src/widgets/meters/CpuMeter.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/widgets/meters/MeterParams.h"

namespace Corvane::JuceCorvaneLib
{

CpuMeter::CpuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
}

std::unique_ptr<CpuMeter> CpuMeter::Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder)
{
    // The builder serves twice: its context goes into finding the ids, and it is itself the
    // controller generator handed to the meter.
    const std::vector<int> ids = DeclaredParamIds(node, name, builder.GetContext());
    return std::make_unique<CpuMeter>(name, &builder, ids);
}

void CpuMeter::UpdateViewFromModel(int)
{
    // The cast truncates, so 0.379 gives 37; mShownPercent starts at -1 so that a first value of 0
    // still sets the text.
    const int percent = static_cast<int>(100.0f * GetParameterControllerAt(0).GetValue());
    if (percent == mShownPercent)
        return;
    mShownPercent = percent;
    SetText(std::to_string(percent) + "%");
    Repaint();
}

void CpuMeter::Draw(juce::Graphics& g)
{
    ZDrawable& drawable = GetCurrentDrawable();
    g.setColour(drawable.GetBackground().GetInheritedColour());
    g.fillRect(getLocalBounds());
    drawable.DrawBorder(g);
    drawable.DrawText(g);
}

} // namespace Corvane::JuceCorvaneLib
