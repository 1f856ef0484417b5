#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class PresetData;
}

namespace Corvane::WrapperLib
{

/** What the preset loader needs of the preset manager that owns it, beside
    the library's IPresetManager: the hand-off of work to the message thread,
    the end of an application the manager was given, and the manager's marks
    a load's values are applied under. The manager implements it; the loader
    calls it, never the other way round.

    Threads: the loader's worker and the thread of a synchronous load hand
    work over and wait (RunOnMessageThreadAndWait, WaitPause); any thread
    posts and asks whether an application is being finished; the message
    thread, running the work handed over or a synchronous load of its own,
    calls the rest. An implementation may call the controller, its own
    listeners and the loader's queue, which waits its turn; it never waits
    for the loader's worker, which may be the one waiting for it. */
class IPresetLoadTarget
{
public:
    virtual ~IPresetLoadTarget() = default;

    /** Runs the work on the message thread and waits for it (at once on the
        message thread); false when the target stopped first. */
    virtual bool RunOnMessageThreadAndWait(const std::function<void()>& work) = 0;
    /** How a thread waiting for another's load pauses between two looks. */
    virtual void WaitPause() const = 0;
    /** Posts the work to the message thread; it does not run once the
        target is gone. */
    virtual void PostToMessageThread(std::function<void()> work) = 0;

    /** Finishes the application pending, if any: its announcement, then
        the parts shown. */
    virtual void FinishApplication() = 0;
    /** An application is being finished. */
    virtual bool IsFinishingApplication() const = 0;
    /** The values go in beside a load under way (a restore settling): its
        preset-loading mark is that load's too. */
    virtual bool IsApplyingBesideRunningLoad() const = 0;
    /** The preset whose values were just applied is the current one. */
    virtual void MakeAppliedPresetCurrent(const JuceCorvaneLib::PresetData& preset, std::uint32_t slot,
                                          const std::string& path) = 0;
};

} // namespace Corvane::WrapperLib
