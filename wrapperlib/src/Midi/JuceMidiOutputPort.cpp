/*
 * Sends MIDI through one owned JUCE output, which may be null: calls then report false instead of
 * sending.
 */
#include "wrapperlib/src/Midi/JuceMidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace Corvane::WrapperLib
{

JuceMidiOutputPort::JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> output) : mOutput(std::move(output)) {}

// Defaulted here because unique_ptr needs the complete juce::MidiOutput to delete it, and the
// header only forward-declares that class.
JuceMidiOutputPort::~JuceMidiOutputPort() = default;

bool JuceMidiOutputPort::LockPort()
{
    return mOutput != nullptr;
}

bool JuceMidiOutputPort::UnlockPort()
{
    return mOutput != nullptr;
}

bool JuceMidiOutputPort::SendSoftDisconnect()
{
    return mOutput != nullptr;
}

bool JuceMidiOutputPort::CanSpeak()
{
    return mOutput != nullptr;
}

bool JuceMidiOutputPort::SendMessageNow(const juce::MidiMessage& message)
{
    if (mOutput == nullptr)
        return false;
    mOutput->sendMessageNow(message);
    return true;
}

bool JuceMidiOutputPort::SendBlockOfMessagesNow(const juce::MidiBuffer& buffer)
{
    if (mOutput == nullptr)
        return false;
    // Sample positions are ignored: messages leave in buffer order without waiting, and an empty
    // buffer still returns true.
    for (const auto metadata : buffer)
        mOutput->sendMessageNow(metadata.getMessage());
    return true;
}

} // namespace Corvane::WrapperLib
