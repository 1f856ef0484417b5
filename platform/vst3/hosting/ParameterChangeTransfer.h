#pragma once

#include "platform/vst3/hosting/ParameterChanges.h"

#include <pluginterfaces/vst/vsttypes.h>

#include <boost/lockfree/spsc_queue.hpp>

#include <memory>

namespace Steinberg::Vst
{

/** Parameter changes handed from one thread to another: a lock-free ring of
    {id, value, sample offset} for exactly one producer thread and one
    consumer thread (their positions sit on separate cache lines). A change
    pushed into a full ring is dropped.

    setMaxParameters allocates and must not run while either side uses the
    ring. */
class ParameterChangeTransfer
{
public:
    /** A ring that takes up to `capacity` changes (one more slot always stays free). */
    explicit ParameterChangeTransfer(int32 capacity = 0);

    ParameterChangeTransfer(const ParameterChangeTransfer&) = delete;
    ParameterChangeTransfer& operator=(const ParameterChangeTransfer&) = delete;

    /** Resizes the ring to take `capacity` changes; it is emptied when the size changes. */
    void setMaxParameters(int32 capacity);
    int32 getCapacity() const { return mCapacity; }

    /** Producer: false when the ring is full and the change was dropped. */
    bool addChange(ParamID id, ParamValue value, int32 sampleOffset);
    /** Consumer: the oldest change, false when the ring is empty. */
    bool getNextChange(ParamID& id, ParamValue& value, int32& sampleOffset);
    /** Consumer: every waiting change becomes a point of `destination`. */
    void transferChangesTo(ParameterChanges& destination);
    /** Producer: every point of `source` becomes a change. */
    void transferChangesFrom(IParameterChanges& source);
    /** Consumer: drops every waiting change. */
    void removeChanges();

private:
    struct Change
    {
        ParamID id;
        ParamValue value;
        int32 sampleOffset;
    };

    std::unique_ptr<boost::lockfree::spsc_queue<Change>> mRing;
    int32 mCapacity = 0;
};

} // namespace Steinberg::Vst
