/*
 * Converts between normalised values and indexes, reads attributes with their constants expanded,
 * and asks the controller whether a change stems from a load or from the undo history.
 */
#include "wrapperlib/src/actions/ActionCommon.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <cmath>

namespace Corvane::WrapperLib::ActionCommon
{

std::optional<std::string> ExpandedAttribute(const XmlNode& node, std::string_view name,
                                             const JuceCorvaneLib::DeclarativeUI::SShared& context)
{
    const XmlAttribute* attribute = node.first_attribute(name.data(), name.size());
    if (attribute == nullptr)
        return std::nullopt;
    return context.ExpandConstants(std::string_view(attribute->value(), attribute->value_size()));
}

std::size_t ValueIndex(float value, std::size_t count)
{
    // Written as a negation so that a NaN, which fails every comparison, returns here and never
    // reaches the integer cast.
    if (count == 0 || !(value > 0.0f))
        return 0;
    const double scaled = std::trunc(static_cast<double>(count) * static_cast<double>(value));
    // The limit is tested before the cast: of 4 values, 0.5 gives 2, while 1.0 gives 4 and is held
    // at 3.
    return scaled >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::size_t>(scaled);
}

// ValueIndex leads back to the index: 2 of 4 gives 0.667, and 4 × 0.667 truncates to 2.
float IndexValue(std::size_t index, std::size_t count)
{
    if (count <= 1)
        return 0.0f;
    return static_cast<float>(static_cast<double>(index) / static_cast<double>(count - 1));
}

bool IsApplyingPresetOrState(const BaseController& controller)
{
    return controller.IsPresetLoading() || controller.IsSettingState();
}

bool IsUndoingOrRedoing(BaseController& controller)
{
    return controller.GetUndoHistory().IsBusy();
}

} // namespace Corvane::WrapperLib::ActionCommon
