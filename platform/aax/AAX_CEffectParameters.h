#pragma once

#include "platform/aax/AAX_CPacketDispatcher.h"
#include "platform/aax/AAX_CParameterManager.h"
#include "platform/aax/AAX_IEffectParameters.h"

#include <cstdint>
#include <string>
#include <vector>

/** 'elck': the standard chunk of all parameter values. */
constexpr AAX_CTypeID AAX_cControlsChunkID = 0x656C636Bu;
/** The name the standard chunk carries. */
constexpr const char* AAX_cControlsChunkName = "Complete Controls State";

/** The library's parameters object: a parameter manager, a packet
    dispatcher for the data-in ports, the standard controls chunk and
    neutral answers to everything else. A plug-in derives from it, creates
    its parameters in EffectInit and overrides what it handles itself.

    The controls chunk ('elck') holds, in the machine's byte order: a uint32
    count, then per parameter a uint32 id length, the id's bytes (no
    terminator) and the normalised value as a 64-bit float. A restore sets
    each value the chunk names through SetParameterNormalizedValue; ids the
    instance does not have are skipped. */
class AAX_CEffectParameters : public AAX_IEffectParameters
{
public:
    AAX_CEffectParameters();
    ~AAX_CEffectParameters() override;

    AAX_CEffectParameters(const AAX_CEffectParameters&) = delete;
    AAX_CEffectParameters& operator=(const AAX_CEffectParameters&) = delete;

    /** Stores the controller, then EffectInit; its result. */
    AAX_Result Initialize(AAX_IController* controller) override;
    AAX_Result Uninitialize() override;

    AAX_Result GetNumberOfParameters(std::int32_t* count) override;
    AAX_Result GetParameterIDFromIndex(std::int32_t index, std::string* id) override;
    AAX_Result GetParameterName(AAX_CParamID id, std::string* name) override;
    AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) override;
    AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) override;
    AAX_Result GetParameterValueString(AAX_CParamID id, std::string* text) override;
    AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, std::int32_t* steps) override;
    AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) override;
    AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) override;

    AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;
    /** The parameter takes the value and its packet becomes dirty. */
    AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) override;
    AAX_Result TouchParameter(AAX_CParamID id) override;
    AAX_Result ReleaseParameter(AAX_CParamID id) override;

    /** Zero-fills the block. */
    AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) override;
    AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) override;

    /** One chunk, 'elck'. */
    AAX_Result GetNumberOfChunks(std::int32_t* count) override;
    AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkId) override;
    AAX_Result GetChunkSize(AAX_CTypeID chunkId, std::uint32_t* size) override;
    AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) override;
    AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) override;

    AAX_Result TimerWakeup() override;
    AAX_Result PostDirtyPackets(AAX_IPacketSink* sink) override;

protected:
    /** Creates the parameters and registers their packets. */
    virtual AAX_Result EffectInit();

    AAX_IController* Controller() const { return mController; }

    AAX_CParameterManager mParameterManager;
    AAX_CPacketDispatcher mPacketDispatcher;

private:
    void BuildControlsData(std::vector<std::uint8_t>& data) const;
    /** Looks the parameter up and lets `read` fill the output. */
    template <typename Out, typename Read>
    AAX_Result ReadParameter(AAX_CParamID id, Out* out, Read&& read) const
    {
        const AAX_IParameter* parameter = mParameterManager.GetParameterByID(id);
        if (parameter == nullptr)
            return AAX_ERROR_INVALID_PARAMETER_ID;
        if (out == nullptr)
            return AAX_ERROR_NULL_OBJECT;
        read(*parameter, *out);
        return AAX_SUCCESS;
    }

    AAX_IController* mController = nullptr;
};
