#pragma once

#include <pluginterfaces/base/fplatform.h>

#include <cstdint>

namespace Corvane::WrapperLib
{

/** Hears the preset loader's queue move: what asks, what is served and when
    the values are in force. Called on the thread that made the step, with no
    lock of the loader held: the asking thread (queued, dropped), the worker
    (taken, applying, idle) or the message thread (applied). An observer
    returns quickly, or holds that thread on purpose (a test's latch). */
class IPresetLoadObserver
{
public:
    enum Step : std::int32_t
    {
        /** A request or an application entered the queue. */
        kQueued = 0,
        /** One waiting left the queue unserved: superseded or cancelled. */
        kDropped = 1,
        /** The worker took a preset load (a request) to serve. */
        kTaken = 2,
        /** The worker took an application (a host state, an undone load). */
        kApplicationTaken = 3,
        /** A preset's values go to the message thread next. */
        kApplying = 4,
        /** A preset's values are in force and it is the current one (message thread). */
        kApplied = 5,
        /** Nothing waits and nothing is served. */
        kIdle = 6,
    };
    static constexpr std::int32_t kStepCount = 7;

    virtual ~IPresetLoadObserver() = default;
    /** number: the queue's number of the entry (they count from 1 in the
        order asked for; 0 for a load made on the calling thread). */
    virtual void PLUGIN_API OnPresetLoadStep(Step step, std::uint64_t number, std::uint32_t slot) = 0;
};

} // namespace Corvane::WrapperLib
