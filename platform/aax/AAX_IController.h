#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>

class AAX_IAutomationHost;

/** The host's services for one plug-in instance that the bridge reads and
    sets outside the audio data: sample rate, the latency the host
    compensates, the stem formats of the instance. */
class AAX_IController
{
public:
    virtual ~AAX_IController() = default;

    virtual AAX_Result GetSampleRate(AAX_CSampleRate* sampleRate) const = 0;
    /** The instance's processing delay in samples, for the host's delay compensation. */
    virtual AAX_Result SetSignalLatency(std::int32_t samples) = 0;
    virtual AAX_Result GetSignalLatency(std::int32_t* samples) const = 0;
    virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const = 0;
    virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const = 0;
    /** The host's automation side, null when the host records no automation
        (values the plug-in sets then update its parameters directly). */
    virtual AAX_IAutomationHost* GetAutomationHost() const { return nullptr; }
};
