#pragma once

#include "wrapperlib/src/Midi/IMidiOutputPortFactory.h"

namespace Corvane::WrapperLib
{

/** Opens the system's MIDI outputs through JUCE (the ALSA sequencer on
    Linux). */
class JuceMidiOutputPortFactory : public IMidiOutputPortFactory
{
public:
    /** name is a device identifier; "" opens nothing. */
    std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string& name) override;
    std::unique_ptr<IMidiOutputPort> OpenPortByIndex(std::int32_t index) override;
    std::string GetPortInUseMessage(const std::string& name) override;
};

} // namespace Corvane::WrapperLib
