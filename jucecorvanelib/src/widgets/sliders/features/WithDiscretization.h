#pragma once

#include "jucecorvanelib/src/widgets/sliders/SliderFeature.h"

#include <cstddef>
#include <cstdint>

namespace Corvane::JuceCorvaneLib
{
struct AttributesDescription;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** Snaps dragged values to whole multiples of (plain range) / (steps - 1),
    counted from plain 0, optionally only while given modifiers are held.
    GUI thread only. */
class WithDiscretization : public SliderFeature
{
public:
    void SetAttributes(XmlNode& node, const std::string& name, SShared& context) override;
    DraggedValue ComputeDraggedValue(float base, float delta, int paramId) override;
    static void Describe(AttributesDescription& description, std::size_t position);

    std::int32_t steps = -1;
    std::int32_t applyOnlyOn = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
