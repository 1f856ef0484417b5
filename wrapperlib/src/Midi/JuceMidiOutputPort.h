#pragma once

#include "wrapperlib/src/Midi/IMidiOutputPort.h"

#include <memory>

namespace juce
{
class MidiOutput;
}

namespace Corvane::WrapperLib
{

/** A port over one of the system's MIDI outputs. Without a shared-port
    library there is no locking: the lock calls only tell whether the output
    is open. */
class JuceMidiOutputPort : public IMidiOutputPort
{
public:
    explicit JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> output);
    ~JuceMidiOutputPort() override;

    bool LockPort() override;
    bool UnlockPort() override;
    bool SendMessageNow(const juce::MidiMessage& message) override;
    bool SendBlockOfMessagesNow(const juce::MidiBuffer& buffer) override;
    bool SendSoftDisconnect() override;
    bool CanSpeak() override;
    std::int32_t GetLockState() override { return 0; }

private:
    std::unique_ptr<juce::MidiOutput> mOutput;
};

} // namespace Corvane::WrapperLib
