// The vocal filter's dot: reading its element, drags held in the circle,
// the first placement on request, drawing and the resets of its children.
#include "jucecorvanelib/src/widgets/paramEditors/VocalFilterComponentXY.h"

#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"

#include "basictools/exception/CException.h"

#include <cmath>

namespace Corvane::JuceCorvaneLib
{

std::unique_ptr<VocalFilterComponentXY> VocalFilterComponentXY::Create(XmlNode& node, const std::string& name,
                                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    const DeclarativeUI::ParametersAttributes params(node, name, context, "param");
    if (params.paramIndices.size() < 2)
        CORVANE_THROW("vocalfilter " + name + ": needs at least two parameters.");
    auto widget = std::make_unique<VocalFilterComponentXY>(name, &builder, params.paramIndices);
    DeclarativeUI::ParametersAttributes::ApplyTo(node, name, context, params, *widget, false);
    widget->InitMidiAssignables(builder.GetMidiConfigManager(), widget.get());
    return widget;
}

VocalFilterComponentXY::VocalFilterComponentXY(const std::string& name,
                                               DeclarativeUI::IParameterControllerGenerator* generator,
                                               const std::vector<int>& paramIds)
    : SmartComponent(name), IViewControlled(generator, paramIds, this)
{
    RegisterSlot<void()>("initcurrentxy", [this] { InitCurrentXY(); });
}

void VocalFilterComponentXY::InitCurrentXY()
{
    if (mX != 0.5f || mScreenY != 0.5f)
        return;
    if (IPresetManager* presets = GetGenerator() != nullptr ? GetGenerator()->GetPresetManager() : nullptr;
        presets != nullptr && presets->IsLoadingPreset())
        return;
    mX = 0.6f;
    mScreenY = 0.6f;
    SetParamNormValue(GetParamIdFromIdx(0), 0.6, false);
    SetParamNormValue(GetParamIdFromIdx(1), 0.4, false);
    UpdateViewFromModel(-1);
}

void VocalFilterComponentXY::mouseDown(const juce::MouseEvent& e)
{
    mDragging = true;
    SmartComponent::mouseDown(e);
}

void VocalFilterComponentXY::mouseUp(const juce::MouseEvent& e)
{
    mDragging = false;
    SmartComponent::mouseUp(e);
}

void VocalFilterComponentXY::mouseDrag(const juce::MouseEvent& e)
{
    if (!mDragging)
        return;
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    if (w <= 0.0f || h <= 0.0f)
        return;
    float x = static_cast<float>(e.x);
    float y = static_cast<float>(e.y);
    const float a = h * 0.5f;
    const float b = w * 0.5f;
    const float d2 = (y - a) * (y - a) + (x - b) * (x - b);
    if (d2 > a * b)
    {
        // Back onto the circle whose radius is the mean of the half sizes.
        const float k = 1.0f / std::sqrt(d2 / (a * b));
        x = k * (x - b) + b;
        y = k * (y - a) + a;
    }
    mX = x / w;
    mScreenY = y / h;
    SetParamNormValue(GetParamIdFromIdx(0), mX, false);
    SetParamNormValue(GetParamIdFromIdx(1), 1.0f - mScreenY, false);
    UpdateViewFromModel(-1);
    SmartComponent::mouseDrag(e);
}

void VocalFilterComponentXY::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    if (isShowing())
        UpdateViewFromModel(-1);
}

void VocalFilterComponentXY::UpdateAfterChildrenLoading()
{
    mReferenceHeight = getHeight();
}

void VocalFilterComponentXY::UpdateChildrenBounds()
{
    const double w = getWidth();
    const double h = getHeight();
    for (const NamedChild& child : GetNamedChildren())
        if (child.component != nullptr)
            child.component->setSize(static_cast<int>(w * child.fw + 0.5), static_cast<int>(h * child.fh + 0.5));
    UpdateViewFromModel(-1);
}

void VocalFilterComponentXY::UpdateViewFromModel(int)
{
    if (!isShowing() || GetParamCount() < 2)
        return;
    mX = GetParameterControllerAt(0).GetValue();
    mScreenY = 1.0f - GetParameterControllerAt(1).GetValue();
    Repaint();
}

void VocalFilterComponentXY::ResetAllParams(bool notify)
{
    IViewControlled::ResetAllParams(notify);
    // Children reset their own children in turn.
    for (const NamedChild& child : GetNamedChildren())
        if (auto* bound = dynamic_cast<DeclarativeUI::IViewControlled*>(child.component.get()))
            bound->ResetAllParams(notify);
}

VocalFilterComponentXY::Geometry VocalFilterComponentXY::ComputeGeometry() const
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    // A widget loaded at height 0 has no reference to scale by.
    const float s = mReferenceHeight > 0 ? h / static_cast<float>(mReferenceHeight) : 1.0f;
    const float d = kDotSize * s;
    const float r0 = d / 2.0f;
    const float dx = (w - d) * mX;
    const float dy = (h - d) * mScreenY;
    const float cw = static_cast<float>(getWidth() / 2);
    const float ch = static_cast<float>(getHeight() / 2);
    Geometry g;
    g.dot = {dx, dy, d, d};
    g.ringRadius = std::sqrt((cw - (dx + r0)) * (cw - (dx + r0)) + (ch - (dy + r0)) * (ch - (dy + r0)));
    g.ringThickness = 2.0f * s;
    return g;
}

void VocalFilterComponentXY::Draw(juce::Graphics& g)
{
    const Geometry geometry = ComputeGeometry();
    const juce::Colour colour = GetForeground().GetInheritedColour();
    const float cw = static_cast<float>(getWidth() / 2);
    const float ch = static_cast<float>(getHeight() / 2);
    const float r = geometry.ringRadius;
    const juce::Rectangle<float> ring(cw - r, ch - r, 2.0f * r, 2.0f * r);
    g.setColour(colour);
    g.drawEllipse(ring, geometry.ringThickness);
    g.setColour(colour.withAlpha(static_cast<juce::uint8>(51)));
    g.fillEllipse(ring);
    g.setColour(colour.withAlpha(static_cast<juce::uint8>(204)));
    g.fillEllipse(geometry.dot);
}

} // namespace Corvane::JuceCorvaneLib
