#pragma once

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** What the sound-designer tabs hear from their controller, always on the
    message thread. Tabs register with the controller and live as long as
    it does, so the controller never deletes or forgets them. */
class ObserverSoundDesigner
{
public:
    /** A preset source was loaded. */
    virtual void OnPackLoaded() = 0;
    /** A task ended; the visible tab's index. */
    virtual void OnTaskDone(const int& currentTab) = 0;

protected:
    ~ObserverSoundDesigner() = default;
};

/** The window's bottom bar as the controller pushes a message to it: the bar
    shows its cancel button and restarts its refresh timer, which then reads
    the controller's message, kind and progress. Message thread. */
class ISoundDesignerInfoBar
{
public:
    virtual void ShowControllerMessage() = 0;

protected:
    ~ISoundDesignerInfoBar() = default;
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
