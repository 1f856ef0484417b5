#pragma once

#include "wrapperlib/src/Midi/Controllers/Tastera3/Screens/TS3Screen2L.h"

namespace Corvane::WrapperLib
{

/** The preset the keyboard shows while browsing, with the icons of its
    instruments; on a hot-swap screen, the preset chosen for a part. */
class TS3BrowsePresetsScreen : public TS3Screen2L
{
public:
    TS3BrowsePresetsScreen(std::string title, IOutputHWManager* hardwareManager, bool hotswap);

    /** Takes the bridge's preset before the first drawing. */
    void OnUIBuilt(SysexShared& context) override;
    void UpdateScreenContent(bool display) override;
    bool HandleEvent(const ControllerEvent& event) override;

    bool IsHotswapScreen() const { return mHotswap; }

private:
    bool mHotswap;
};

} // namespace Corvane::WrapperLib
