#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** What the GUI asks of the MIDI assignment configuration: whether it was set
    up with the channel and controller counts the shell's tables are built
    for, and which controllers drive a parameter. MIDI-learnable widgets
    receive it from the UI builder. */
class IMidiConfigManager
{
public:
    using ControllerList = std::vector<std::pair<std::int32_t, std::int32_t>>;

    virtual ~IMidiConfigManager() = default;
    virtual bool CheckConfig(int channels, int controllersPerChannel) const = 0;
    /** (controller, channel) pairs of the bank's current configuration that
        drive the parameter; none by default. */
    virtual ControllerList GetControllersAssignedToParam(std::int32_t /*paramId*/, bool /*fallback*/,
                                                         bool /*onlyNonExclusive*/) const
    {
        return {};
    }
};

} // namespace Corvane::JuceCorvaneLib
