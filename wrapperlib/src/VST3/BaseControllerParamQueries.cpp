// BaseController: the small parameter queries of the hardware-controller code
// and the GUI: values as a float or as raw bytes with the changed flag, and
// the storage flags of a parameter's description.

#include "wrapperlib/src/VST3/BaseController.h"

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"

#include <charconv>

namespace Corvane::WrapperLib
{

namespace
{
/** The description a parameter text stands for in the instrument: a decimal
    id in the instrument (bit 31 for an internal one) or a parameter name.
    Null when it names nothing. */
const ParamDescriptor* FindDescribedParam(std::int32_t instrumentId, const std::string& text)
{
    const InstrumentParamDesc* desc = FindInstrumentParamDesc(instrumentId);
    if (desc == nullptr || text.empty())
        return nullptr;
    std::uint32_t id = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, id);
    if (error != std::errc() || end != last)
    {
        const auto named = desc->GetParamIdFromName(text);
        if (!named)
            return nullptr;
        id = *named;
    }
    const auto& list = InternalParamIds::IsInternalParam(id) ? desc->mInternalParamDescriptors
                                                             : desc->mVstParamDescriptors;
    const std::uint32_t index = InternalParamIds::GetParamIndex(id);
    return index < list.size() ? &list[index] : nullptr;
}

/** The flag, with the description's float default given back. */
bool FlagWithDefault(const ParamDescriptor* descriptor, std::uint32_t flag, float& defaultValue)
{
    if (descriptor == nullptr)
        return false;
    if (descriptor->mDefaultValue.IsFloat())
        defaultValue = descriptor->mDefaultValue.GetFloat();
    return descriptor->HasFlag(flag);
}
} // namespace

//--- Values ---------------------------------------------------------------------------

float BaseController::GetParamFloatValueAndFlag(std::uint32_t id, bool& changed)
{
    if (id == kNoParamId)
        return -1.0f;
    const BaseParameter* param = GetParam(id);
    if (param == nullptr || !param->GetValue().IsFloat())
        return -1.0f;
    changed = param->IsChangePending();
    return param->GetValue().GetFloat();
}

void BaseController::GetParamRawValue(std::uint32_t id, std::uint32_t& type, const void*& bytes, bool& changed)
{
    type = 0;
    bytes = nullptr;
    changed = false;
    const BaseParameter* param = id == kNoParamId ? nullptr : GetParam(id);
    if (param == nullptr)
        return;
    // A float is 4 bytes: its type is its size, as for data.
    std::size_t size = 0;
    param->GetValue().GetData(bytes, size);
    type = static_cast<std::uint32_t>(size);
    changed = param->IsChangePending();
}

//--- Descriptor flags -----------------------------------------------------------------

const ParamDescriptor* BaseController::FindSlotParamDescriptor(const std::string& param, std::uint32_t slot) const
{
    if (slot >= kSlotCount)
        return nullptr;
    return FindDescribedParam(mLiveSet.GetSlot(slot).mInstrumentId, param);
}

bool BaseController::IsParamDefined(const std::string& param, std::uint32_t slot)
{
    return FindSlotParamDescriptor(param, slot) != nullptr;
}

bool BaseController::IsParamSaveOptimized(const std::string& param, std::uint32_t slot, float& defaultValue)
{
    return FlagWithDefault(FindSlotParamDescriptor(param, slot), ParamFlags::kOptimizeSave, defaultValue);
}

bool BaseController::IsParamSavedInState(const std::string& param, std::uint32_t slot, float& defaultValue)
{
    return FlagWithDefault(FindSlotParamDescriptor(param, slot), ParamFlags::kSavedInState, defaultValue);
}

bool BaseController::IsParamSavedInPreset(const std::string& param, std::uint32_t slot, float& defaultValue)
{
    const ParamDescriptor* descriptor = FindSlotParamDescriptor(param, slot);
    const bool saved = FlagWithDefault(descriptor, ParamFlags::kSavedInPreset, defaultValue);
    // Saved only with edited macros: the plain answer is no.
    return saved && !descriptor->HasFlag(ParamFlags::kSavedInPresetIfUserChangeMacro);
}

bool BaseController::IsParamResetOnLoad(const std::string& param, std::uint32_t slot)
{
    const ParamDescriptor* descriptor = FindSlotParamDescriptor(param, slot);
    return descriptor != nullptr && descriptor->HasFlag(ParamFlags::kResetOnLoad);
}

} // namespace Corvane::WrapperLib
