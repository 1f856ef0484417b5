/*
 * Carries parameter changes through a Boost single-producer, single-consumer ring. The producer
 * pushes single changes or flattens a whole set of queues into them; the consumer pops them one by
 * one or has them sorted back into queues per parameter. A capacity of zero means there is no
 * ring, and each operation then does nothing or reports false.
 */
#include "platform/vst3/hosting/ParameterChangeTransfer.h"

namespace Steinberg::Vst
{

ParameterChangeTransfer::ParameterChangeTransfer(int32 capacity)
{
    setMaxParameters(capacity);
}

void ParameterChangeTransfer::setMaxParameters(int32 capacity)
{
    if (capacity < 0)
        capacity = 0;
    // Asking for the present size keeps the ring and its waiting changes. The null test lets a
    // call with the same size try again if an earlier allocation threw after mCapacity was set.
    if (capacity == mCapacity && (mRing != nullptr || capacity == 0))
        return;
    mRing.reset();
    mCapacity = capacity;
    if (capacity > 0)
        mRing = std::make_unique<boost::lockfree::spsc_queue<Change>>(static_cast<std::size_t>(capacity));
}

bool ParameterChangeTransfer::addChange(ParamID id, ParamValue value, int32 sampleOffset)
{
    return mRing != nullptr && mRing->push(Change{id, value, sampleOffset});
}

bool ParameterChangeTransfer::getNextChange(ParamID& id, ParamValue& value, int32& sampleOffset)
{
    Change change{};
    if (mRing == nullptr || !mRing->pop(change))
        return false;
    id = change.id;
    value = change.value;
    sampleOffset = change.sampleOffset;
    return true;
}

void ParameterChangeTransfer::transferChangesTo(ParameterChanges& destination)
{
    if (mRing == nullptr)
        return;
    // Changes are consumed in push order, so of two with the same id and offset the later value
    // wins in addPoint. A change is taken off the ring even when the destination has no queue left
    // for its parameter.
    mRing->consume_all([&destination](const Change& change) {
        int32 index = 0;
        if (IParamValueQueue* queue = destination.addParameterData(change.id, index))
            queue->addPoint(change.sampleOffset, change.value, index);
    });
}

void ParameterChangeTransfer::transferChangesFrom(IParameterChanges& source)
{
    const int32 count = source.getParameterCount();
    for (int32 i = 0; i < count; ++i)
    {
        IParamValueQueue* queue = source.getParameterData(i);
        if (queue == nullptr)
            continue;
        const ParamID id = queue->getParameterId();
        const int32 points = queue->getPointCount();
        for (int32 p = 0; p < points; ++p)
        {
            int32 offset = 0;
            ParamValue value = 0.0;
            // The result is ignored: a point that meets a full ring is dropped and the loop goes
            // on to the next.
            if (queue->getPoint(p, offset, value) == kResultTrue)
                addChange(id, value, offset);
        }
    }
}

void ParameterChangeTransfer::removeChanges()
{
    // Consumer-side only: reset() would race with a producer.
    if (mRing != nullptr)
        mRing->consume_all([](const Change&) {});
}

} // namespace Steinberg::Vst
