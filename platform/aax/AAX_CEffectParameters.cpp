/*
 * Answers the host's parameter, chunk and packet calls from one parameter manager. Writes take two
 * steps: SetParameterNormalizedValue asks the automation host when there is one, and
 * UpdateParameterNormalizedValue stores the value and marks its packet dirty. PostDirtyPackets
 * later sends what the dispatcher holds to a sink. Saving serialises the manager's values, while
 * restoring feeds them back through the same set path, so a restored value is treated like an
 * edit.
 */
#include "platform/aax/AAX_CEffectParameters.h"

#include "platform/aax/AAX_CLiveObjects.h"
#include "platform/aax/AAX_IAutomationHost.h"
#include "platform/aax/AAX_IController.h"
#include "platform/aax/AAX_SPlugInChunk.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
constexpr std::int32_t kControlsChunkVersion = 1;

void AppendBytes(std::vector<std::uint8_t>& data, const void* bytes, std::size_t length)
{
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    data.insert(data.end(), begin, begin + length);
}

/** Reads `length` bytes at `offset` when they lie inside the data. */
bool ReadBytes(const char* data, std::size_t size, std::size_t& offset, void* out, std::size_t length)
{
    // Subtracting from size rather than adding to offset avoids wraparound with a huge length.
    // With size 12 and length 8, offsets up to 4 pass and 5 fails; the offset moves only on
    // success.
    if (length > size || offset > size - length)
        return false;
    std::memcpy(out, data + offset, length);
    offset += length;
    return true;
}
} // namespace

// The dispatcher is given the manager, which is declared before it in the class and is therefore
// already constructed here. Keep that member order.
AAX_CEffectParameters::AAX_CEffectParameters() : mPacketDispatcher(mParameterManager)
{
    AAX_CLiveObjects::Add();
}

AAX_CEffectParameters::~AAX_CEffectParameters()
{
    AAX_CLiveObjects::Remove();
}

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller)
{
    // Set before EffectInit so that an override can already use Controller().
    mController = controller;
    return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
    mController = nullptr;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::EffectInit()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(std::int32_t* count)
{
    if (count == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *count = mParameterManager.NumParameters();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(std::int32_t index, std::string* id)
{
    // The index is looked up before the output pointer is checked, so a bad index with a null
    // output reports the invalid parameter id.
    const AAX_IParameter* parameter = mParameterManager.GetParameter(index);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    if (id == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *id = parameter->Identifier();
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID id, std::string* name)
{
    return ReadParameter(id, name, [](const AAX_IParameter& p, std::string& out) { out = p.Name(); });
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value)
{
    return ReadParameter(id, value, [](const AAX_IParameter& p, double& out) { out = p.GetNormalizedValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value)
{
    return ReadParameter(id, value,
                         [](const AAX_IParameter& p, double& out) { out = p.GetNormalizedDefaultValue(); });
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID id, std::string* text)
{
    // ReadParameter only reports whether the lookup worked, so this flag carries the parameter's
    // own answer out of the lambda. A known id whose value has no text gives
    // AAX_ERROR_NULL_OBJECT, while a lookup error is returned unchanged.
    bool shown = false;
    const AAX_Result result =
        ReadParameter(id, text, [&](const AAX_IParameter& p, std::string& out) { shown = p.GetValueString(&out); });
    return result == AAX_SUCCESS && !shown ? AAX_ERROR_NULL_OBJECT : result;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID id, std::int32_t* steps)
{
    return ReadParameter(id, steps, [](const AAX_IParameter& p, std::int32_t& out) { out = p.GetNumberOfSteps(); });
}

AAX_Result AAX_CEffectParameters::GetParameterType(AAX_CParamID id, AAX_EParameterType* type)
{
    return ReadParameter(id, type, [](const AAX_IParameter& p, AAX_EParameterType& out) { out = p.GetType(); });
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID id, bool* automatable)
{
    return ReadParameter(id, automatable, [](const AAX_IParameter& p, bool& out) { out = p.Automatable(); });
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
    if (mParameterManager.GetParameterByID(id) == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // With an automation host the value is only requested here, and the parameter is not changed
    // by this function. Without one, such as before Initialize or after Uninitialize, the update
    // is applied directly.
    if (AAX_IAutomationHost* automation = mController != nullptr ? mController->GetAutomationHost() : nullptr)
        return automation->RequestParameterValue(id, value);
    return UpdateParameterNormalizedValue(id, value, AAX_eUpdateSource_Unspecified);
}

AAX_Result AAX_CEffectParameters::UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource)
{
    AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
    if (parameter == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // The value goes in before the packet is marked dirty, so a dirty packet refers to the new
    // value. The caller gets the dispatcher's result, which means an error can be returned
    // although the parameter has changed.
    parameter->UpdateNormalizedValue(value);
    return mPacketDispatcher.SetDirty(id);
}

AAX_Result AAX_CEffectParameters::TouchParameter(AAX_CParamID id)
{
    if (mParameterManager.GetParameterByID(id) == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    // Without an automation host there is nobody to tell about the gesture, so a known id simply
    // succeeds.
    AAX_IAutomationHost* automation = mController != nullptr ? mController->GetAutomationHost() : nullptr;
    return automation != nullptr ? automation->BeginParameterGesture(id) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ReleaseParameter(AAX_CParamID id)
{
    if (mParameterManager.GetParameterByID(id) == nullptr)
        return AAX_ERROR_INVALID_PARAMETER_ID;
    AAX_IAutomationHost* automation = mController != nullptr ? mController->GetAutomationHost() : nullptr;
    return automation != nullptr ? automation->EndParameterGesture(id) : AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::ResetFieldData(AAX_CFieldIndex, void* data, std::uint32_t size)
{
    if (data != nullptr && size > 0)
        std::memset(data, 0, size);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::NotificationReceived(AAX_CTypeID, const void*, std::uint32_t)
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(std::int32_t* count)
{
    if (count == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    *count = 1;
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkId)
{
    if (chunkId == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (index != 0)
    {
        *chunkId = 0;
        return AAX_ERROR_INVALID_CHUNK_INDEX;
    }
    *chunkId = AAX_cControlsChunkID;
    return AAX_SUCCESS;
}

// Writes the controls data in manager order, replacing what the vector held. One parameter with a
// four-byte id takes 4 bytes for the count, 4 for the length, 4 for the id and 8 for the value, 20
// in all. SetChunk reads the fields in this same order, so both must change together.
void AAX_CEffectParameters::BuildControlsData(std::vector<std::uint8_t>& data) const
{
    data.clear();
    const auto count = static_cast<std::uint32_t>(mParameterManager.NumParameters());
    AppendBytes(data, &count, sizeof(count));
    for (std::int32_t i = 0; i < mParameterManager.NumParameters(); ++i)
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameter(i);
        const std::string& id = parameter->Identifier();
        const auto length = static_cast<std::uint32_t>(id.size());
        const double value = parameter->GetNormalizedValue();
        AppendBytes(data, &length, sizeof(length));
        AppendBytes(data, id.data(), id.size());
        AppendBytes(data, &value, sizeof(value));
    }
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID chunkId, std::uint32_t* size)
{
    if (size == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    if (chunkId != AAX_cControlsChunkID)
    {
        *size = 0;
        return AAX_ERROR_INVALID_CHUNK_ID;
    }
    // The data is built in full just to be measured, which keeps this size equal to what GetChunk
    // later produces.
    std::vector<std::uint8_t> data;
    BuildControlsData(data);
    const std::size_t total = data.size() + AAX_cPlugInChunkHeaderSize;
    // Sizes above 2147483647 are refused, so the total fits a signed 32-bit integer as well as the
    // output.
    if (total > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    {
        *size = 0;
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    }
    *size = static_cast<std::uint32_t>(total);
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk)
{
    if (chunkId != AAX_cControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    std::vector<std::uint8_t> data;
    BuildControlsData(data);
    // The host sized the record by GetChunkSize; parameters cannot have come or gone since.
    if (data.empty() || chunk->fSize < AAX_cPlugInChunkHeaderSize ||
        data.size() != static_cast<std::size_t>(chunk->fSize - AAX_cPlugInChunkHeaderSize))
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    // The header's size field is only read here, never written: the host must have filled it in
    // before the call.
    chunk->fVersion = kControlsChunkVersion;
    // Clears the whole field, so no old bytes remain after the name's terminator.
    std::memset(chunk->fName, 0, sizeof(chunk->fName));
    std::snprintf(reinterpret_cast<char*>(chunk->fName), sizeof(chunk->fName), "%s", AAX_cControlsChunkName);
    std::memcpy(chunk->fData, data.data(), data.size());
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk)
{
    if (chunkId != AAX_cControlsChunkID)
        return AAX_ERROR_INVALID_CHUNK_ID;
    if (chunk == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    // Must come before the subtraction below, because a negative difference would become a huge
    // size_t and defeat the bounds checks.
    if (chunk->fSize < AAX_cPlugInChunkHeaderSize)
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    const char* data = chunk->fData;
    const auto size = static_cast<std::size_t>(chunk->fSize - AAX_cPlugInChunkHeaderSize);
    std::size_t offset = 0;
    std::uint32_t count = 0;
    if (!ReadBytes(data, size, offset, &count, sizeof(count)))
        return AAX_ERROR_INCORRECT_CHUNK_SIZE;
    // Holds the last failure from setting a value; one refused parameter does not stop the rest
    // from being restored.
    AAX_Result result = AAX_SUCCESS;
    std::string id;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::uint32_t length = 0;
        double value = 0.0;
        // The id length comes from the chunk, so it is compared with the bytes left before the id
        // is copied. ReadBytes keeps offset at or below size, so the subtraction cannot wrap.
        if (!ReadBytes(data, size, offset, &length, sizeof(length)) || length > size - offset)
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;
        id.assign(data + offset, length);
        offset += length;
        if (!ReadBytes(data, size, offset, &value, sizeof(value)))
            return AAX_ERROR_INCORRECT_CHUNK_SIZE;
        // NaN, infinities and unknown ids are skipped without an error; the entry's bytes are
        // already consumed, so the next one is read from the right place.
        if (!std::isfinite(value) || mParameterManager.GetParameterByID(id.c_str()) == nullptr)
            continue;
        // A virtual call, so a derived class that overrides the setter also sees restored values.
        const AAX_Result set = SetParameterNormalizedValue(id.c_str(), value);
        if (set != AAX_SUCCESS)
            result = set;
    }
    return result;
}

AAX_Result AAX_CEffectParameters::TimerWakeup()
{
    return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::PostDirtyPackets(AAX_IPacketSink* sink)
{
    if (sink == nullptr)
        return AAX_ERROR_NULL_OBJECT;
    return mPacketDispatcher.Dispatch(*sink);
}
