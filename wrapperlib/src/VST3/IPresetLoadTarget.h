#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class IPresetParamWrapper;
class PresetData;
} // namespace Corvane::JuceCorvaneLib

namespace Corvane::WrapperLib
{

/** What the preset loader needs of the preset manager that owns it: the
    hand-off of work to the message thread, the end of an application the
    manager was given, and the parameters, marks and current preset a load's
    values are applied under. The manager implements it; the loader calls
    it, never the other way round. (The loader's library base prepares and
    hands over the preset through the library's IPresetManager.)

    Threads: the loader's worker and the thread of a synchronous load hand
    work over and wait (RunOnMessageThreadAndWait, WaitPause); any thread
    posts, takes the parameter wrapper and asks whether an application is
    being finished; the message thread, running the work handed over, calls
    the rest. An implementation may call the controller, its own listeners
    and the loader's queue, which waits its turn; it never waits for the
    loader's worker, which may be the one waiting for it. */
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

    /** The parameters a preset's values are written through; null without any. */
    virtual JuceCorvaneLib::IPresetParamWrapper* GetParamWrapper() const = 0;
    /** The set of slots the values go to: 0 the live one, 1 the loading one. */
    virtual void SetLoadBank(std::int32_t bank) = 0;
    /** The plug-in's preset-loading mark. */
    virtual bool IsPresetLoading() const = 0;
    virtual void SetPresetLoading(bool loading) = 0;
    /** The current preset's modified mark. */
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;
    /** Marks modified and tells the listeners of the edit (id, slot, block). */
    virtual void NotifyParameterModified(std::uint32_t id, std::uint32_t slot, std::int32_t block) = 0;
};

} // namespace Corvane::WrapperLib
