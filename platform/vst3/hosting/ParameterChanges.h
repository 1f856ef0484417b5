#pragma once

#include "platform/vst3/hosting/ParameterValueQueue.h"

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <vector>

namespace Steinberg::Vst
{

/** The parameter changes of one block: up to a fixed number of parameter
    queues, made when the host learns the plug-in's parameters and reused
    block after block.

    The reference count is inert (the host owns it). Not thread-safe. */
class ParameterChanges : public IParameterChanges
{
public:
    explicit ParameterChanges(int32 maxParameters = 0);
    virtual ~ParameterChanges() = default;

    ParameterChanges(const ParameterChanges&) = delete;
    ParameterChanges& operator=(const ParameterChanges&) = delete;

    /** Sizes the set for that many parameters (allocates; not on the audio
        path) and empties it. */
    void setMaxParameters(int32 maxParameters);
    int32 getMaxParameters() const { return static_cast<int32>(mQueues.size()); }
    /** Empties the set: no queue in use. */
    void clearQueue() { mUsed = 0; }

    //--- IParameterChanges
    int32 PLUGIN_API getParameterCount() override { return mUsed; }
    IParamValueQueue* PLUGIN_API getParameterData(int32 index) override;
    /** The queue of that parameter, taken from the unused ones when it has
        none yet; null when every queue is in use. */
    IParamValueQueue* PLUGIN_API addParameterData(const ParamID& id, int32& index) override;

    //--- FUnknown
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<ParameterValueQueue> mQueues;
    int32 mUsed = 0;
};

} // namespace Steinberg::Vst
