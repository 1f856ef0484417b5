/*
 * Keeps a fixed array of parameter queues of which the first mUsed belong to the current block.
 * Asking for a parameter finds its queue among those or claims the next unused one. Emptying the
 * set only resets the count, so the queues keep their point storage for the next block.
 */
#include "platform/vst3/hosting/ParameterChanges.h"

namespace Steinberg::Vst
{

ParameterChanges::ParameterChanges(int32 maxParameters)
{
    setMaxParameters(maxParameters);
}

void ParameterChanges::setMaxParameters(int32 maxParameters)
{
    mUsed = 0;
    if (maxParameters < 0)
        maxParameters = 0;
    // An unchanged size keeps the queues and their allocated points; any other size destroys them,
    // and with them the pointers handed out before.
    if (static_cast<std::size_t>(maxParameters) != mQueues.size())
    {
        mQueues.clear();
        mQueues.resize(static_cast<std::size_t>(maxParameters));
    }
}

IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && index < mUsed ? &mQueues[static_cast<std::size_t>(index)] : nullptr;
}

IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    for (int32 i = 0; i < mUsed; ++i)
    {
        if (mQueues[static_cast<std::size_t>(i)].getParameterId() == id)
        {
            index = i;
            return &mQueues[static_cast<std::size_t>(i)];
        }
    }
    if (static_cast<std::size_t>(mUsed) >= mQueues.size())
        return nullptr;
    ParameterValueQueue& queue = mQueues[static_cast<std::size_t>(mUsed)];
    // An unused queue may still hold the id and points of an earlier block, so both are reset when
    // it is claimed. In a set of two, ids 5 and 9 get indexes 0 and 1, and 11 then gets null.
    queue.setParamID(id);
    queue.clear();
    index = mUsed++;
    return &queue;
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** obj)
{
    if (obj == nullptr)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, IParameterChanges::iid))
    {
        *obj = static_cast<IParameterChanges*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

} // namespace Steinberg::Vst
