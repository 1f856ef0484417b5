#pragma once

#include "wrapperlib/src/VST3/StandIns/ShellManagers.h"

namespace Corvane::WrapperLib
{

class BaseController;

/** MIDI output to the current hardware controller. So far it holds the
    owning controller and the output port of the current controller, and
    keeps the preset browser's filter mode in step with that port. Message
    thread only. */
class OutputMidiManager
{
public:
    /** owner may be null; it outlives the manager. */
    explicit OutputMidiManager(BaseController* owner) : mOwner(owner) {}

    /** The port of the current controller (null: no controller selected);
        not owned, it outlives its use here. */
    void SetCurrentPort(IOutputMidiPort* port) { mCurrentPort = port; }
    IOutputMidiPort* GetCurrentPort() const { return mCurrentPort; }

    /** The browser filters by the hardware controller (mode 2) while its
        port is open, else shows everything (mode 0). Nothing without an
        owner. */
    void UpdateBrowserFilterMode();

private:
    BaseController* mOwner;
    IOutputMidiPort* mCurrentPort = nullptr;
};

} // namespace Corvane::WrapperLib
