/*
 * Stores the points of one parameter in a vector allocated once at full length, of which the first
 * mCount are valid. Insertion keeps them in strictly rising offset order with no duplicates, so
 * readers can walk them by index as a timeline.
 */
#include "platform/vst3/hosting/ParameterValueQueue.h"

namespace Steinberg::Vst
{

ParameterValueQueue::ParameterValueQueue(ParamID id) : mId(id), mPoints(kMaxPoints) {}

tresult PLUGIN_API ParameterValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    if (index < 0 || index >= mCount)
        return kResultFalse;
    const Point& point = mPoints[static_cast<std::size_t>(index)];
    sampleOffset = point.offset;
    value = point.value;
    return kResultTrue;
}

tresult PLUGIN_API ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // The search ends at the first larger offset; if there is none, the new point belongs at the
    // end. Equal offsets return from inside the loop, so a value can still be replaced when the
    // queue is full.
    int32 at = mCount;
    for (int32 i = 0; i < mCount; ++i)
    {
        Point& point = mPoints[static_cast<std::size_t>(i)];
        if (point.offset == sampleOffset)
        {
            point.value = value;
            index = i;
            return kResultTrue;
        }
        if (point.offset > sampleOffset)
        {
            at = i;
            break;
        }
    }
    if (mCount == kMaxPoints)
    {
        if (at != mCount)
            return kResultFalse;
        // Order holds because the new offset is larger than the last: with offsets 1 to 32 stored,
        // 100 takes the place of 32 at index 31, while 0 is refused.
        mPoints[static_cast<std::size_t>(mCount - 1)] = Point{sampleOffset, value};
        index = mCount - 1;
        return kResultTrue;
    }
    // Moving from the end backwards copies each point before its slot is overwritten.
    for (int32 i = mCount; i > at; --i)
        mPoints[static_cast<std::size_t>(i)] = mPoints[static_cast<std::size_t>(i - 1)];
    mPoints[static_cast<std::size_t>(at)] = Point{sampleOffset, value};
    ++mCount;
    index = at;
    return kResultTrue;
}

tresult PLUGIN_API ParameterValueQueue::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IParamValueQueue::iid))
    {
        *obj = static_cast<IParamValueQueue*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Steinberg::Vst
