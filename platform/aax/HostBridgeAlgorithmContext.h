#pragma once

// The algorithm context of the bridge's instrument: the record of
// pointer-sized fields, addressed by field index, through which the host
// hands each audio block of one instance to the process procedure. The
// description declares the fields with these indices.

#include "platform/aax/AAX.h"

#include <cstddef>
#include <cstdint>

class AAX_IMIDINode;

enum EHostBridgeContextField : std::int32_t
{
    eHostBridgeField_Bypass = 0,
    eHostBridgeField_SampleRate = 1,
    eHostBridgeField_MidiInput = 2,
    eHostBridgeField_MidiOutput = 3,
    eHostBridgeField_Transport = 4,
    eHostBridgeField_AudioInputs = 5,
    eHostBridgeField_AudioOutputs = 6,
    eHostBridgeField_AuxInput = 7,
    eHostBridgeField_BufferLength = 8,
    eHostBridgeField_Meter = 9,
    eHostBridgeField_PrivateData = 10,
    eHostBridgeField_Count = 11
};

struct HostBridge_AlgorithmContext
{
    /** 0: the master bypass state (data-in port, 4 bytes), 0 off. */
    std::int32_t* mBypass = nullptr;
    /** 1: the sample rate. */
    AAX_CSampleRate* mSampleRate = nullptr;
    /** 2: MIDI input node (local input). */
    AAX_IMIDINode* mMidiInput = nullptr;
    /** 3: MIDI output node (local output). */
    AAX_IMIDINode* mMidiOutput = nullptr;
    /** 4: transport node. */
    AAX_IMIDINode* mTransport = nullptr;
    /** 5: one sample array per input channel. */
    float* const* mInputs = nullptr;
    /** 6: one sample array per output channel. */
    float* const* mOutputs = nullptr;
    /** 7: 8 bytes of private data; its first pointer-sized value is an
        optional pointer to the input channel that feeds auxiliary buses. */
    std::int32_t* const* mAuxInput = nullptr;
    /** 8: number of samples in the block. */
    std::int32_t* mBufferLength = nullptr;
    /** 9: 8 bytes of private data; its first pointer-sized value is an
        optional pointer through which the meter value is stored. */
    float* const* mMeter = nullptr;
    /** 10: 8 bytes of private data leading to the instance object. */
    void* mPrivateData = nullptr;
};

static_assert(sizeof(HostBridge_AlgorithmContext) == eHostBridgeField_Count * sizeof(void*),
              "one pointer-sized entry per field");
static_assert(offsetof(HostBridge_AlgorithmContext, mBufferLength) == eHostBridgeField_BufferLength * sizeof(void*));
static_assert(offsetof(HostBridge_AlgorithmContext, mPrivateData) == eHostBridgeField_PrivateData * sizeof(void*));
