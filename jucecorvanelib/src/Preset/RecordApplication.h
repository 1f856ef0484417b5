#pragma once

#include <atomic>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** What became of a whole preset record handed to the preset manager to
    apply (an undo or a redo of a load): waiting while the audio's fade or a
    load under way goes first, then applied or refused. The reference is
    written before the state turns applied; the state is read on the message
    thread. A record whose queued work is dropped unserved is refused, on
    whatever thread drops it. */
struct RecordApplication
{
    enum State : int
    {
        kWaiting,
        kApplied,
        kRefused
    };

    std::atomic<State> state{kWaiting};
    /** The reference text of the preset the record made current. */
    std::string reference;

    void Settle(bool applied, std::string appliedReference)
    {
        if (applied)
            reference = std::move(appliedReference);
        State waiting = kWaiting;
        state.compare_exchange_strong(waiting, applied ? kApplied : kRefused);
    }
};

} // namespace Corvane::JuceCorvaneLib
