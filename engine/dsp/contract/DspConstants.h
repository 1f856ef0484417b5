#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** Dimensions every DSP module shares. The engine renders every voice in
    blocks of exactly kBlockLength samples; each signal buffer keeps the last
    kHistoryLength samples of the previous block in front of the current one. */
constexpr int kVoiceSlots = 32;
constexpr int kBlockLength = 44;
constexpr int kHistoryLength = 9;
constexpr float kDefaultSampleRate = 44100.0f;

/** Per-voice state codes the core writes into the modules that keep a copy. */
constexpr std::int32_t kVoiceSounding = 16;
constexpr std::int32_t kVoiceFree = 18;

/** A usable sample rate: finite and positive. Modules ignore anything else. */
inline bool IsUsableSampleRate(float rate)
{
    return rate > 0.0f && rate < 1.0e7f;
}

} // namespace Corvane::Processor
