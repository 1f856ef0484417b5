#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Corvane::WrapperLib
{

/** What the hardware steps need of the instrument: the current hardware
    controller and host, the item count of a live list parameter, its
    value, and a system edit. Called on the message thread. */
class IHardwareStepsPeer
{
public:
    virtual ~IHardwareStepsPeer() = default;

    /** The current hardware controller's name; "" without MIDI output. */
    virtual std::string CurrentControllerName() const = 0;
    virtual std::uint8_t HostType() const = 0;
    /** The items of the id's live descriptor (0: no list). */
    virtual std::size_t ItemCount(std::uint32_t id) const = 0;
    /** The id's float value (−1 when absent). */
    virtual float Value(std::uint32_t id) = 0;
    /** Sets the id with the system origin. */
    virtual void SetValue(std::uint32_t id, float value) = 0;
};

} // namespace Corvane::WrapperLib
