#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The connected hardware controller as the playlist controller sees it:
    its screen and which keyboard it is. Set by the controller's owner;
    without one the hardware steps are skipped. Message thread. */
class IPlaylistHardware
{
public:
    virtual ~IPlaylistHardware() = default;
    virtual bool CanShowPresetInfo() const = 0;
    virtual void ShowPresetInfo(const std::string& presetLabel, const std::string& songName, const std::string& detail,
                                bool flag) = 0;
    /** The third-generation essential keyboard. */
    virtual bool IsTSE3Controller() const = 0;
    /** The small third-generation keyboard. */
    virtual bool IsPocketa3Controller() const = 0;
};

} // namespace Corvane::JuceCorvaneLib
