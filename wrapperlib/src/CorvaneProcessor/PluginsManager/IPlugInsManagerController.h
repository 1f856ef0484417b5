#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace Corvane::WrapperLib
{

struct SlotParamContext;

/** What the plug-ins manager needs of the controller: current parameter
    values and data, the reserved-id cache, the slots' poly limiters and
    whether a slot's editor is shown. Parameter ids are slot-qualified. */
class IPlugInsManagerController
{
public:
    /** Up to three (parameter id, normalised value) pairs, one for each
        parameter a slot's poly limiter has bound. */
    using PolyLimiterValues = std::array<std::optional<std::pair<std::uint32_t, float>>, 3>;

    virtual ~IPlugInsManagerController() = default;

    /** The current normalised value of the parameter; absent when the id
        resolves to no float parameter of the slot. */
    virtual std::optional<float> FindParamFloatValue(std::uint32_t id, const SlotParamContext& context) = 0;
    /** The current byte block of a data parameter, without copy; false when
        the id is no data parameter. */
    virtual bool GetParamDataBytes(std::uint32_t id, std::size_t& size, const void*& bytes) = 0;
    /** The slot-qualified id of the optional internal parameter at `index`
        of the well-known names in the slot's reserved-id cache (of the bank
        that is current); absent when unresolved, out of range or for a slot
        of 3 or more. */
    virtual std::optional<std::uint32_t> GetReservedOptionalId(std::size_t index, std::uint32_t slot) = 0;
    /** The values of the slot's poly limiter; absent when it has none. */
    virtual std::optional<PolyLimiterValues> GetSlotPolyLimiterValues(std::uint32_t slot) = 0;
    /** Audio thread: must neither block nor allocate. */
    virtual bool IsSlotEditorVisible(std::uint32_t slot) const = 0;

protected:
    IPlugInsManagerController() = default;
    IPlugInsManagerController(const IPlugInsManagerController&) = default;
    IPlugInsManagerController& operator=(const IPlugInsManagerController&) = default;
};

} // namespace Corvane::WrapperLib
