#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib::TutoEditor
{

/** What a click in the running GUI does while a tutorial is edited. */
enum class SelectionMode : std::int32_t
{
    None = 0,
    ComponentSelection = 1,
    ZoneEditing = 2,
    SlotSelection = 3,
};

} // namespace Corvane::JuceCorvaneLib::TutoEditor
