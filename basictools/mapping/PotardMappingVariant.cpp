#include "basictools/mapping/PotardMappingVariant.h"

namespace Corvane::MappingTools
{

PotardMappingVariant::PotardMappingVariant(PotardMappingVariant&& other) noexcept : mValue(other.mValue)
{
    other.mValue.emplace<LinearPotardMapping>();
}

PotardMappingVariant& PotardMappingVariant::operator=(PotardMappingVariant&& other) noexcept
{
    if (this != &other)
    {
        mValue = other.mValue;
        other.mValue.emplace<LinearPotardMapping>();
    }
    return *this;
}

const IPotardMapping& PotardMappingVariant::Get() const
{
    return std::visit(
        [](const auto& held) -> const IPotardMapping& {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(held)>>)
                return *held;
            else
                return held;
        },
        mValue);
}

void PotardMappingVariant::SetRange(float min, float max)
{
    std::visit(
        [min, max](auto& held) {
            if constexpr (!std::is_pointer_v<std::decay_t<decltype(held)>>)
                held.SetRange(min, max);
        },
        mValue);
}

} // namespace Corvane::MappingTools
