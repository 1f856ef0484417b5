#pragma once

#include "engine/core/CableNumbers.h"
#include "engine/core/KeyboardGates.h"
#include "engine/core/SynthModules.h"
#include "engine/dsp/contract/CableInput.h"
#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/OutputGroupFlags.h"
#include "engine/dsp/contract/PortKind.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** Binds patch cables. Each destination number is one module input; each
    source number is one module output with its 32 per-voice ports. Giving a
    destination a source binds all 32 voices of the input to the source's
    ports and counts one reader per voice bound on the source's activity
    flags (and on its per-output counts where the module keeps them), so
    the render runs exactly the modules someone reads. A source of a kind
    the input does not accept, or a reserved source, leaves the input
    unbound. The amplifiers' audio inputs also bind their VCA envelope.

    The tables are built once at construction; a cable change only writes
    pointers and counters. Cables are meant for initialised modules: module
    initialisation fills the port kinds and resets some reader counts.

    Threading: the engine's thread; nothing here allocates, locks or logs. */
class PatchRouter
{
public:
    PatchRouter(SynthModules& modules, const KeyboardGates& keyboard);
    PatchRouter(const PatchRouter&) = delete;
    PatchRouter& operator=(const PatchRouter&) = delete;

    /** A cable parameter (its index) selects its input's source by value. */
    void SetCable(std::uint32_t parameter, float value) noexcept;
    /** Gives a destination a source (CableSource::kNone clears it). The
        source it already has changes nothing; another one first detaches
        the old one. A reserved destination is ignored. */
    void Connect(int destination, int source) noexcept;

    /** The source last given to a destination, whether bound or not
        (none after a reserved source). */
    int SelectedSource(int destination) const;
    /** The source a destination is bound to, or CableSource::kNone. */
    int BoundSource(int destination) const;
    /** The module input of a destination, null for a reserved number. */
    const CableInput* Input(int destination) const;

    bool IsKnownSource(int source) const;
    PortKind SourceKind(int source) const;
    const ModuleVoiceState* SourcePort(int source, int voice) const;
    /** Voices bound to a source over all inputs; the source is patched while
        this is above 0 (the frequency shifter's and ring modulator's
        per-output patched flags). */
    int Readers(int source) const;
    bool IsPatched(int source) const { return Readers(source) > 0; }

private:
    /** Which per-output reader count a source keeps besides its flags. */
    enum class ReaderCount : std::uint8_t
    {
        None,
        OscillatorVoice, ///< per output and voice
        Lfo,
        Noise,
        Follower,
        Shifter,
    };

    struct Source
    {
        bool known = false;
        PortKind kind = PortKind::Signal;
        std::array<const ModuleVoiceState*, kVoiceSlots> ports{};
        OutputGroupFlags* flags = nullptr;
        ReaderCount count = ReaderCount::None;
        int instance = 0;
        int output = 0;
    };

    struct Destination
    {
        CableInput* input = nullptr;
        int amplifier = -1; ///< 0, 1: an amplifier's audio input
    };

    template <typename PortOf>
    void AddSource(int number, PortKind kind, OutputGroupFlags* flags, PortOf&& portOf,
                   ReaderCount count = ReaderCount::None, int instance = 0, int output = 0);
    void AddDestination(int number, CableInput& input, int amplifier = -1);
    void BuildSources(const KeyboardGates& keyboard);
    void BuildDestinations();

    void Attach(int destination, int source) noexcept;
    void Detach(int destination) noexcept;
    void CountReader(int source, int voice, bool add) noexcept;
    /** The amplifier's envelope input follows its audio input. */
    void CoupleEnvelope(int amplifier, bool attach) noexcept;

    SynthModules& mModules;
    std::array<Source, CableSource::kCount> mSources{};
    std::array<Destination, CableDestination::kCount> mDestinations{};
    std::array<std::int16_t, CableDestination::kCount> mSelected{};
    std::array<std::int16_t, CableDestination::kCount> mBound{};
    std::array<std::int32_t, CableSource::kCount> mReaders{};
};

} // namespace Corvane::Processor
