#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>
#include <string>

class AAX_IController;
class AAX_IPacketSink;
struct AAX_SPlugInChunk;

/** One plug-in instance's parameters object as the host drives it: made by
    the effect's AAX_ProcPtrID_Create_EffectParameters procedure, initialised
    with the host's controller, deleted by the host.

    Parameters are named by text ids. Values are normalised (0 to 1).
    Chunks follow AAX_SPlugInChunk. Every call but PostDirtyPackets comes on
    the host's main thread; PostDirtyPackets comes on the thread that runs
    the blocks, before each block, and allocates nothing. */
class AAX_IEffectParameters
{
public:
    virtual ~AAX_IEffectParameters() = default;

    /** Creates the parameters; the controller stays valid until Uninitialize. */
    virtual AAX_Result Initialize(AAX_IController* controller) = 0;
    virtual AAX_Result Uninitialize() = 0;

    virtual AAX_Result GetNumberOfParameters(std::int32_t* count) = 0;
    virtual AAX_Result GetParameterIDFromIndex(std::int32_t index, std::string* id) = 0;
    virtual AAX_Result GetParameterName(AAX_CParamID id, std::string* name) = 0;
    virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) = 0;
    virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) = 0;
    /** The value as the parameter's display shows it. */
    virtual AAX_Result GetParameterValueString(AAX_CParamID id, std::string* text) = 0;
    virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, std::int32_t* steps) = 0;
    virtual AAX_Result GetParameterType(AAX_CParamID id, AAX_EParameterType* type) = 0;
    virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) = 0;

    /** A value the plug-in sets itself: handed to the host's automation
        (which answers with UpdateParameterNormalizedValue), or applied at
        once when the host records no automation. */
    virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;
    /** The host sets a value (automation, its own view, a restore). */
    virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double value, AAX_EUpdateSource source) = 0;
    /** Begin and end of a gesture on the parameter, for the host's automation. */
    virtual AAX_Result TouchParameter(AAX_CParamID id) = 0;
    virtual AAX_Result ReleaseParameter(AAX_CParamID id) = 0;

    /** The host hands over a private data block of the instance's context. */
    virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, std::uint32_t size) = 0;
    /** A notification of the host (a four-character type, its data). */
    virtual AAX_Result NotificationReceived(AAX_CTypeID type, const void* data, std::uint32_t size) = 0;

    virtual AAX_Result GetNumberOfChunks(std::int32_t* count) = 0;
    virtual AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkId) = 0;
    /** The size of the whole record the chunk needs, header included. */
    virtual AAX_Result GetChunkSize(AAX_CTypeID chunkId, std::uint32_t* size) = 0;
    /** Fills the record the host allocated (its fSize set to its size). */
    virtual AAX_Result GetChunk(AAX_CTypeID chunkId, AAX_SPlugInChunk* chunk) = 0;
    virtual AAX_Result SetChunk(AAX_CTypeID chunkId, const AAX_SPlugInChunk* chunk) = 0;

    /** The host's idle call on its main thread, about every 50 ms. */
    virtual AAX_Result TimerWakeup() = 0;
    /** Posts the packets of the parameters changed since the last call. */
    virtual AAX_Result PostDirtyPackets(AAX_IPacketSink* sink) = 0;
};
