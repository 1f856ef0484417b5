#pragma once

#include "platform/aax/AAX.h"

#include <cstdint>

/** The host's transport as seen from the audio thread during one block.
    Tick positions count 960000 ticks per quarter note. */
class AAX_ITransport
{
public:
    virtual ~AAX_ITransport() = default;

    /** Beats per minute. */
    virtual AAX_Result GetCurrentTempo(double* tempo) const = 0;
    virtual AAX_Result GetCurrentMeter(std::int32_t* numerator, std::int32_t* denominator) const = 0;
    virtual AAX_Result IsTransportPlaying(bool* playing) const = 0;
    /** The sample position of the block's first sample on the host's timeline. */
    virtual AAX_Result GetCurrentNativeSampleLocation(std::int64_t* sampleLocation) const = 0;
    /** The tick position of the block's first sample. */
    virtual AAX_Result GetCurrentTickPosition(std::int64_t* ticks) const = 0;
    /** The tick position of a given sample location. */
    virtual AAX_Result GetCustomTickPosition(std::int64_t* ticks, std::int64_t sampleLocation) const = 0;
};
