#pragma once

#include "engine/dsp/contract/DspConstants.h"
#include "engine/dsp/contract/ModuleVoiceState.h"
#include "engine/dsp/contract/PortKind.h"

#include <array>
#include <cstdint>

namespace Corvane::Processor
{

/** One cable input of a module: per voice the bound source port, or null when
    nothing is patched. The input declares the port kinds it accepts; the patch
    router consults that and a refused port leaves the voice unbound. */
class CableInput
{
public:
    explicit CableInput(std::uint32_t acceptedKinds = PortKindBit(PortKind::Signal))
        : mAccepted(acceptedKinds)
    {
    }

    std::uint32_t AcceptedKinds() const { return mAccepted; }
    bool Accepts(const ModuleVoiceState& port) const { return (mAccepted & PortKindBit(port.kind)) != 0; }

    /** Binds one voice; false (and unbound) for a refused kind or a bad voice. */
    bool Bind(int voice, const ModuleVoiceState* port)
    {
        if (voice < 0 || voice >= kVoiceSlots)
            return false;
        if (port != nullptr && !Accepts(*port))
            port = nullptr;
        Set(voice, port);
        return port != nullptr;
    }

    void Unbind(int voice)
    {
        if (voice >= 0 && voice < kVoiceSlots)
            Set(voice, nullptr);
    }

    void UnbindAll()
    {
        mPorts.fill(nullptr);
        mBound = 0;
    }

    bool IsBound(int voice) const { return mPorts[voice] != nullptr; }
    /** Whether any voice is bound: a reader can skip an input nothing is patched into. */
    bool AnyBound() const { return mBound != 0; }

    /** The voice's own binding, whatever the source's monophonic flag says. */
    const ModuleVoiceState* Bound(int voice) const { return mPorts[voice]; }

    /** The port to read for a voice: a monophonic source is read through
        voice 0's binding for every voice. */
    const ModuleVoiceState* Read(int voice) const
    {
        const ModuleVoiceState* port = mPorts[voice];
        if (port != nullptr && port->monophonic != 0 && mPorts[0] != nullptr)
            return mPorts[0];
        return port;
    }

private:
    void Set(int voice, const ModuleVoiceState* port)
    {
        mBound += (port != nullptr ? 1 : 0) - (mPorts[voice] != nullptr ? 1 : 0);
        mPorts[voice] = port;
    }

    std::array<const ModuleVoiceState*, kVoiceSlots> mPorts{};
    std::uint32_t mAccepted;
    int mBound = 0; ///< voices bound
};

} // namespace Corvane::Processor
