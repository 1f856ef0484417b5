#pragma once

#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"

namespace Corvane::WrapperLib
{

class IOutputHWManager;
class MidiControllerBrowser;

/** The base of the keyboard's screens: bound to the hardware preset browser
    that registered itself with the manager, which must exist already. */
class SysexScreen : public SysexComponent
{
public:
    /** Throws "[SYXML] Controller browser not initialized " without a browser. */
    SysexScreen(std::string title, IOutputHWManager* hardwareManager);

    /** Rebuilds the content; displays it when display is true. */
    virtual void UpdateScreenContent(bool display) = 0;

    MidiControllerBrowser* GetBrowser() const { return mBrowser; }

protected:
    MidiControllerBrowser* mBrowser = nullptr;
};

} // namespace Corvane::WrapperLib
