#pragma once

#include <cstdint>

namespace Corvane::JuceCorvaneLib
{

/** The preset browser's side of the host state: its browse mode, its stage
    view and whether the last restore brought a browsing context. Message
    thread. */
class IHostStateBrowser
{
public:
    virtual ~IHostStateBrowser() = default;
    virtual std::int32_t GetBrowserMode() const = 0;
    virtual void SetBrowserMode(std::int32_t mode, bool notify) = 0;
    virtual bool IsStageView() const = 0;
    virtual void SetStageView(bool on) = 0;
    virtual void SetRestoredFromState(bool restored) = 0;
};

} // namespace Corvane::JuceCorvaneLib
