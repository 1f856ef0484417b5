#pragma once

#include "wrapperlib/src/Midi/IMidiOutputPort.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::WrapperLib
{

/** Opens the MIDI outputs of keyboard controllers. */
class IMidiOutputPortFactory
{
public:
    virtual ~IMidiOutputPortFactory() = default;

    virtual std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string& name) = 0;
    /** The device at that position of the system's output list; null when
        it does not open. */
    virtual std::unique_ptr<IMidiOutputPort> OpenPortByIndex(std::int32_t index) = 0;
    /** The text shown when the device cannot be opened. */
    virtual std::string GetPortInUseMessage(const std::string& name) = 0;

protected:
    IMidiOutputPortFactory() = default;
    IMidiOutputPortFactory(const IMidiOutputPortFactory&) = delete;
    IMidiOutputPortFactory& operator=(const IMidiOutputPortFactory&) = delete;
};

} // namespace Corvane::WrapperLib
