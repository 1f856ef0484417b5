#pragma once

#include "engine/dsp/contract/DspConstants.h"

#include <cstdint>

namespace Corvane::Processor
{

/** A read-only lookup table handed to modules: size entries (storage may hold
    a guard entry more) covering [lower, upper). A null data pointer asks the
    module to build and own its own table by the same rule. */
struct TableView
{
    const float* data = nullptr;
    std::int32_t size = 0;
    float lower = 0.0f;
    float upper = 0.0f;
};

/** What the core hands to every module's Init. Each module takes what it
    needs. */
struct ModuleConfig
{
    std::int32_t voiceCount = 3;
    std::int32_t blockLength = kBlockLength;
    std::int32_t historyLength = kHistoryLength;

    TableView sine;      ///< sin(2 pi i / 8192), 8192 entries + guard
    TableView exp512;    ///< 512^x over [-3, 3)
    TableView exp8;      ///< 8^x over [-3, 3)
    TableView exp64;     ///< 64^x over [-3, 3)
    TableView exp10;     ///< 10^x over [-3, 3)
    TableView exp16;     ///< 16^x over [-3, 3)
    TableView semitones; ///< 2^((i - 508) / 12), 1017 entries
    TableView tangent;   ///< tan(pi/2 * i / 8192)

    /** Envelopes: read a monophonic trigger source through voice 0's binding
        (off for the VCA envelopes, on for the AUX ones). */
    std::int32_t followMonophonicTrigger = 0;
};

} // namespace Corvane::Processor
