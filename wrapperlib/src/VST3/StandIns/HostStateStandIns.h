#pragma once

#include "wrapperlib/src/VST3/HostStateServices.h"

#include <string>

namespace Corvane::WrapperLib
{

// Stand-in for the browser of an instrument whose preset database could not
// be opened.

/** Keeps the browser mode; the stage view is never active. */
class HostStateBrowserStandIn : public IHostStateBrowser
{
public:
    std::int32_t GetBrowserMode() const override { return mMode; }
    void SetBrowserMode(std::int32_t mode, bool) override { mMode = mode; }
    bool IsStageView() const override { return false; }
    void SetStageView(bool) override {}
    void SetRestoredFromState(bool restored) override { mRestoredFromState = restored; }

    std::int32_t mMode = 0;
    bool mRestoredFromState = false;
};

struct HostStateStandIns
{
    HostStateBrowserStandIn mBrowser;
};

} // namespace Corvane::WrapperLib
