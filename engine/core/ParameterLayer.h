#pragma once

#include "engine/core/ISynthCore.h"
#include "engine/core/ParameterIndex.h"
#include "engine/dsp/contract/EngineMessage.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** The engine's parameter layer: it keeps the 874 normalised values,
    converts a changed value with the rest of its family into engine units
    and sends the family's engine message (or messages) to the synth core;
    cable values go to the core's patch router. Tempo-synced messages carry
    the host tempo given by SetTempo.

    Threading: the engine's one caller at a time. Set, ApplyAll and SetTempo
    never allocate, lock or log, so the audio thread may call them. */
class ParameterLayer
{
public:
    static constexpr float kDefaultTempo = 120.0f;

    ParameterLayer();

    /** Every value back to its default, without effect. */
    void ResetToDefaults();
    float Value(std::uint32_t index) const { return mValues[index]; }
    /** Stores a value without effect (before the synth core exists). */
    void Store(std::uint32_t index, float value) { mValues[index] = value; }

    /** A host change: stores the value (a known parameter, finite, within
        0..1) and sends its effect. A three-oscillator controller also sets
        its three oscillator parameters the same way; the start, stop, set
        and all-sounds-off parameters act on a rising crossing of 0.5. */
    void Set(std::uint32_t index, float value, ISynthCore& core) noexcept;
    /** The changes set between BeginBatch and EndBatch arrive together (one
        engine block's): an oscillator parameter set among them keeps its own
        value whatever the order, and its three-oscillator controller among
        them sets only the others. Outside a batch each change stands alone. */
    void BeginBatch() noexcept;
    void EndBatch() noexcept { mInBatch = false; }
    /** Sends the effect of every stored value again (engine initialisation):
        nothing is edge-triggered and the controllers do not overwrite the
        oscillator values they once set. */
    void ApplyAll(ISynthCore& core) noexcept;

    /** The host tempo in beats per minute; 0, negative or not finite counts
        as 120. Resends the tempo-carrying messages. */
    void SetTempo(float bpm, ISynthCore& core) noexcept;
    /** Calls report(index, value) for each oscillator parameter that a
        three-oscillator controller set since the last call and that nothing
        set directly afterwards, then forgets them: the plug-in's copies of
        those parameters follow what the engine plays. */
    template <typename Report>
    void TakeRelayed(Report&& report) noexcept
    {
        if (!mAnyRelayed)
            return;
        mAnyRelayed = false;
        for (std::uint32_t i = 0; i < kParameterCount; ++i)
            if (mRelayed[i])
            {
                mRelayed[i] = false;
                report(i, mValues[i]);
            }
    }
    float Tempo() const { return mTempo; }

private:
    enum class Origin
    {
        Host,
        Restore,
    };

    void Apply(std::uint32_t index, float previous, Origin origin, ISynthCore& core) noexcept;
    void Assign(std::uint32_t index, float value, Origin origin, ISynthCore& core) noexcept;
    float V(std::uint32_t index) const { return mValues[index]; }

    void SendEnvelope(int envelope, ISynthCore& core) const noexcept;
    void SendOscillatorSettings(int oscillator, ISynthCore& core) const noexcept;
    void SendOscillatorRow(int oscillator, ISynthCore& core) const noexcept;
    void SendOscillatorAmounts(int oscillator, bool pwm, ISynthCore& core) const noexcept;
    void SendLfo(int lfo, ISynthCore& core) const noexcept;
    void SendNoise(ISynthCore& core) const noexcept;
    void SendSampleHold(int instance, ISynthCore& core) const noexcept;
    void SendSequencerClock(ISynthCore& core) const noexcept;
    void SendSequencerStep(int step, ISynthCore& core) const noexcept;
    void SendFollower(int follower, ISynthCore& core) const noexcept;
    void SendMixerChannel(int channel, ISynthCore& core) const noexcept;
    void SendVolume(int path, ISynthCore& core) const noexcept;
    void SendAmplifierAm(int path, ISynthCore& core) const noexcept;
    void SendResonatorBands(ISynthCore& core) const noexcept;
    void SendFilterSettings(int filter, ISynthCore& core) const noexcept;
    void SendFilterAmounts(int filter, ISynthCore& core) const noexcept;
    void SendFormantBand(int formant, ISynthCore& core) const noexcept;
    void SendFormantVowel(ISynthCore& core) const noexcept;
    void SendFrequencyShifter(ISynthCore& core) const noexcept;
    void SendRingModulator(ISynthCore& core) const noexcept;
    void SendChorus(ISynthCore& core) const noexcept;
    void SendPhaser(ISynthCore& core) const noexcept;
    void SendSelectedEffect(ISynthCore& core) const noexcept;
    void SendStereoDelays(ISynthCore& core) const noexcept;
    void SendTriggerDelay(ISynthCore& core) const noexcept;
    void SendPolyphony(std::int32_t code, ISynthCore& core) const noexcept;
    void SendKeyFollower(int follower, ISynthCore& core) const noexcept;
    void SendValue(std::int32_t code, int instance, float value, ISynthCore& core) const noexcept;
    void SendFlag(std::int32_t code, int instance, bool on, ISynthCore& core) const noexcept;

    std::array<float, kParameterCount> mValues{};
    std::array<bool, kParameterCount> mRelayed{};
    bool mAnyRelayed = false;
    /** The batch in which each parameter was last set (0: none yet). */
    std::array<std::uint32_t, kParameterCount> mSetInBatch{};
    std::uint32_t mBatch = 0;
    bool mInBatch = false;
    float mTempo = kDefaultTempo;
};

} // namespace Corvane::Processor
