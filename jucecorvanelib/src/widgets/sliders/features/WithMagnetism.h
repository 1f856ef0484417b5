#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** One stretch of the drag-position-to-value mapping: linear when its
    values differ, a dead zone (magnet) when they are equal, punctual when
    it has no length. */
struct MagnetZone
{
    float from = 0.0f;
    float to = 0.0f;
    float valFrom = 0.0f;
    float valTo = 0.0f;
    bool skipAtDragStart = false;
    std::string tooltip;
};

/** Makes some values sticky: drags go through a piecewise mapping from a
    drag position to the value in which a magnet takes a stretch of travel.
    The same zones step the wheel between magnets, let a drag skip the magnet
    it starts on, and carry per-zone tooltips with "{expression:precision}"
    fields over nval, zval and mval. Zones come from <zone> or
    <magnet-values> children (control elements allowed). GUI thread only. */
class WithMagnetism : public SliderFeature
{
public:
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    bool HandleMouseEvent(int kind, const juce::MouseEvent& event, int& paramId) override;
    DraggedValue ComputeDraggedValue(float base, float delta, int paramId) override;
    bool HandleMouseWheel(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel, int& paramId) override;
    void AppendParamInfo(std::vector<ParamInfo>& list) const override;

    const MagnetZone* FindZoneByValue(float x) const;
    /** The value at a drag position. */
    float ValueAtPosition(float q) const;
    const std::vector<MagnetZone>& GetZones() const { return zones; }

    std::vector<MagnetZone> zones;
    bool pressedUnmoved = false;
    bool firstMove = false;
    float valueAtPress = -1.0f;

private:
    float CurrentValue() const;
    std::string ExpandTooltip(const MagnetZone& zone, float x) const;

    std::string mName;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
