#pragma once

namespace Corvane::JuceCorvaneLib
{

/** What the GUI asks of the MIDI assignment configuration: whether it was set
    up with the channel and controller counts the shell's tables are built for.
    MIDI-learnable widgets receive it from the UI builder. */
class IMidiConfigManager
{
public:
    virtual ~IMidiConfigManager() = default;
    virtual bool CheckConfig(int channels, int controllersPerChannel) const = 0;
};

} // namespace Corvane::JuceCorvaneLib
