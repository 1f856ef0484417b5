#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>

class AAX_IPropertyMap;

/** Kind of a MIDI node field. */
enum AAX_EMIDINodeType : std::int32_t
{
    AAX_eMIDINodeType_LocalInput = 0,
    AAX_eMIDINodeType_LocalOutput = 1,
    AAX_eMIDINodeType_Transport = 3
};

/** A data-in port whose packets replace each other (the latest value counts). */
constexpr std::int32_t AAX_eDataInPortType_Unbuffered = 1;

using AAX_CSelector = std::uint32_t;
/** The native process procedure: the contexts of a batch of instances.
    Plug-ins register their own context type through the template overload;
    the host calls the procedure with that same type. */
using AAX_CProcessProc = void (*)(void* const instancesBegin[], const void* instancesEnd);
using AAX_CInstanceInitProc = AAX_Result (*)(const void* instanceContext, std::int32_t action);
using AAX_CBackgroundProc = AAX_Result (*)();

/** One algorithm component: the fields of its context (each declared with
    the index the plug-in's context type gives it), its properties and its
    process procedure. Owned by the host. */
class AAX_IComponentDescriptor
{
public:
    virtual ~AAX_IComponentDescriptor() = default;

    /** One sample array per input channel. */
    virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
    /** One sample array per output channel. */
    virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
    /** The block's length in samples (int32). */
    virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
    /** The sample rate (float). */
    virtual AAX_Result AddSampleRate(AAX_CFieldIndex field) = 0;
    virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType type, const char* name,
                                   std::uint32_t channelMask) = 0;
    /** A block of `size` bytes the host allocates per instance and hands to
        the parameters object's ResetFieldData before the first block. */
    virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, std::int32_t size, std::int32_t options) = 0;
    /** Packets of `packetSize` bytes the parameters object posts (PostDirtyPackets). */
    virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, std::uint32_t packetSize, std::int32_t portType) = 0;

    /** A new property map, or null. */
    virtual AAX_IPropertyMap* NewPropertyMap() = 0;
    /** Registers the procedure with its properties; init and background
        procedures may be null, and so may outProcessProcId. */
    virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc process, AAX_IPropertyMap* properties,
                                             AAX_CInstanceInitProc instanceInit, AAX_CBackgroundProc background,
                                             AAX_CSelector* outProcessProcId) = 0;

    template <typename TContext>
    AAX_Result AddProcessProc_Native(void (*process)(TContext* const instancesBegin[], const void* instancesEnd),
                                     AAX_IPropertyMap* properties, AAX_CInstanceInitProc instanceInit,
                                     AAX_CBackgroundProc background, AAX_CSelector* outProcessProcId)
    {
        return AddProcessProc_Native(reinterpret_cast<AAX_CProcessProc>(process), properties, instanceInit,
                                     background, outProcessProcId);
    }
};
