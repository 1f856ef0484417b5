#pragma once

#include <cstdint>

namespace juce
{
class MidiMessage;
class MidiBuffer;
} // namespace juce

namespace Corvane::WrapperLib
{

/** An open MIDI output towards a keyboard controller. Not locked: the
    output manager serialises every use. */
class IMidiOutputPort
{
public:
    virtual ~IMidiOutputPort() = default;

    virtual bool LockPort() = 0;
    virtual bool UnlockPort() = 0;
    virtual bool SendMessageNow(const juce::MidiMessage& message) = 0;
    virtual bool SendBlockOfMessagesNow(const juce::MidiBuffer& buffer) = 0;
    virtual bool SendSoftDisconnect() = 0;
    virtual bool CanSpeak() = 0;
    virtual std::int32_t GetLockState() = 0;

    /** Logs the bytes ("midi" at debug: "f0 00 7f f7 ") and sends them now. */
    bool SendMessage(const juce::MidiMessage& message);

protected:
    IMidiOutputPort() = default;
    IMidiOutputPort(const IMidiOutputPort&) = delete;
    IMidiOutputPort& operator=(const IMidiOutputPort&) = delete;
};

} // namespace Corvane::WrapperLib
