/*
 * Opens a system MIDI output by identifier and wraps it in a port, turning a failure into a logged
 * error and a null result. Opening by index only looks up the identifier and then takes the same
 * road.
 */
#include "wrapperlib/src/Midi/JuceMidiOutputPortFactory.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/Midi/AlsaErrorLog.h"
#include "wrapperlib/src/Midi/JuceMidiOutputPort.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <stdexcept>

namespace Corvane::WrapperLib
{

std::unique_ptr<IMidiOutputPort> JuceMidiOutputPortFactory::OpenPortByName(const std::string& name)
{
    try
    {
        const ScopedAlsaErrorLog alsaErrors;
        std::unique_ptr<juce::MidiOutput> output;
        if (!name.empty())
            output = juce::MidiOutput::openDevice(juce::String(name));
        // Throwing brings an empty name and a device that did not open to the same catch as any
        // other standard exception raised here.
        if (output == nullptr)
            throw std::runtime_error("Couldn't open port");
        return std::make_unique<JuceMidiOutputPort>(std::move(output));
    }
    catch (const std::exception& error)
    {
        CLOG("midi", CLog::kError, error.what());
        return nullptr;
    }
}

std::unique_ptr<IMidiOutputPort> JuceMidiOutputPortFactory::OpenPortByIndex(std::int32_t index)
{
    juce::String identifier;
    const ScopedAlsaErrorLog alsaErrors;
    const auto devices = juce::MidiOutput::getAvailableDevices();
    // An index out of range leaves the identifier empty, which OpenPortByName logs and answers
    // with null.
    if (index >= 0 && index < devices.size())
        identifier = devices[index].identifier;
    return OpenPortByName(identifier.toStdString());
}

std::string JuceMidiOutputPortFactory::GetPortInUseMessage(const std::string& name)
{
    return "Couldn't open port " + name + ".";
}

} // namespace Corvane::WrapperLib
