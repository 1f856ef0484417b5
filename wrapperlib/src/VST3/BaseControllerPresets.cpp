// What the preset manager reaches of the controller: slot values and
// reserved parameters by name.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

namespace Corvane::WrapperLib
{

// A slot out of range gives 0, the same id FindNamedParam takes as no instrument, so callers can
// pass the result on unchecked.
std::int32_t BaseController::GetSlotInstrumentId(std::uint32_t slot) const
{
    return slot < kSlotCount ? mLiveSet.GetSlot(slot).mInstrumentId : 0;
}

// An existing value under the key is replaced, and a slot out of range drops the value silently.
// The unnamed flag has no effect.
void BaseController::SetSlotStringValue(const std::string& key, std::string value, bool, std::uint32_t slot)
{
    if (slot < kSlotCount)
        mLiveSet.GetSlot(slot).mStringValues[key] = std::move(value);
}

namespace
{
std::optional<std::uint32_t> FindNamedParam(std::int32_t instrumentId, std::uint32_t part, const std::string& name)
{
    // Both checks come before the lookup, so an empty slot or a bad part number ends as an unknown
    // name.
    if (instrumentId == 0 || part >= kSlotCount)
        return std::nullopt;
    return GetParamIdFromName(instrumentId, static_cast<int>(part), name);
}
} // namespace

bool BaseController::SetReservedInternalValue(const std::string& name, float value, std::uint32_t origin,
                                              std::uint32_t part)
{
    const std::optional<std::uint32_t> id = FindNamedParam(GetSlotInstrumentId(part), part, name);
    // False means either that the name was not found or that SetParamValue returned false; the
    // caller cannot tell which.
    return id && SetParamValue(origin, *id, ParamValue(value));
}

std::optional<float> BaseController::GetReservedInternalValue(const std::string& name, std::uint32_t part) const
{
    const std::optional<std::uint32_t> id = FindNamedParam(GetSlotInstrumentId(part), part, name);
    const BaseParameter* param = id ? FindCurrent(*id) : nullptr;
    // An empty result separates a missing or non-float parameter from one whose value really is
    // 0.0.
    if (param == nullptr || !param->GetValue().IsFloat())
        return std::nullopt;
    return param->GetValue().GetFloat();
}

std::size_t BaseController::GetReservedInternalItemCount(const std::string& name, std::uint32_t part) const
{
    const std::optional<std::uint32_t> id = FindNamedParam(GetSlotInstrumentId(part), part, name);
    const BaseParameter* param = id ? FindCurrent(*id) : nullptr;
    // Zero covers an unknown name, a parameter that is not a list and an empty list alike.
    return param != nullptr && param->IsList() ? param->GetItemCount() : 0;
}

IPresetBrowserController* BaseController::Browser() const
{
    // Asked anew on each call and not kept, and null while there is no preset manager, so callers
    // must check the pointer.
    return mPresetManager != nullptr ? mPresetManager->FindPresetBrowserController() : nullptr;
}

} // namespace Corvane::WrapperLib
