#pragma once

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <vector>

namespace Steinberg::Vst
{

/** The points of one parameter in one block, ordered by sample offset, in
    storage sized once: a block path that adds points never allocates.

    Owned by its ParameterChanges; the reference count is inert. Not
    thread-safe: filled and read by one thread at a time. */
class ParameterValueQueue : public IParamValueQueue
{
public:
    /** Points one queue holds before a later point replaces the last one. */
    static constexpr int32 kMaxPoints = 32;

    explicit ParameterValueQueue(ParamID id = kNoParamId);
    virtual ~ParameterValueQueue() = default;

    void setParamID(ParamID id) { mId = id; }
    /** Drops every point (the parameter id stays). */
    void clear() { mCount = 0; }

    //--- IParamValueQueue
    ParamID PLUGIN_API getParameterId() override { return mId; }
    int32 PLUGIN_API getPointCount() override { return mCount; }
    tresult PLUGIN_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) override;
    /** Inserts by sample offset; a point at an offset already present
        replaces its value. When the queue is full, a point at or after the
        last one replaces it (the block still ends on the newest value) and an
        earlier one is refused. */
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32& index) override;

    //--- FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    struct Point
    {
        int32 offset;
        ParamValue value;
    };

    ParamID mId;
    std::vector<Point> mPoints;
    int32 mCount = 0;
};

} // namespace Steinberg::Vst
