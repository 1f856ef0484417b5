#include "hostbridge/src/HostBridge_AlgorithmProcess.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "hostbridge/src/HostBridge_Parameters.h"
#include "hostbridge/src/IFakeHost.h"

#include <cstring>
#include <exception>

namespace Corvane::HostBridge
{

namespace
{
constexpr const char* kProcess = "process";

void CopyOrSilence(float* destination, const float* source, std::int32_t length)
{
    const auto bytes = static_cast<std::size_t>(length) * sizeof(float);
    if (source != nullptr)
        std::memmove(destination, source, bytes);
    else
        std::memset(destination, 0, bytes);
}

/** The bridge's own bypass: input to output, shaped by the channel mode. */
void CopyBypass(const HostBridge_AlgorithmContext& context, std::int32_t length, std::int32_t mode)
{
    float* const* outputs = context.mOutputs;
    float* const* inputs = context.mInputs;
    const float* input0 = inputs != nullptr ? inputs[0] : nullptr;
    CopyOrSilence(outputs[0], input0, length);
    if (mode == 0)
        return;
    float* output1 = outputs[1];
    if (output1 == nullptr)
        return;
    const float* source = mode == 2 ? input0 : (inputs != nullptr ? inputs[1] : nullptr);
    CopyOrSilence(output1, source, length);
}

void SilenceOutputs(const HostBridge_AlgorithmContext& context, std::int32_t length, IFakeHost& host)
{
    std::int32_t mode = 1;
    try
    {
        mode = host.GetChannelMode();
    }
    catch (...)
    {
    }
    const int channels = mode == 0 ? 1 : 2;
    for (int c = 0; c < channels; ++c)
        if (float* output = context.mOutputs[c])
            std::memset(output, 0, static_cast<std::size_t>(length) * sizeof(float));
}

void ProcessInstance(HostBridge_AlgorithmContext* context)
{
    if (context == nullptr)
        return;
    const std::int32_t length = context->mBufferLength != nullptr && *context->mBufferLength > 0
                                    ? *context->mBufferLength
                                    : 0;
    const std::int32_t bypass = context->mBypass != nullptr ? *context->mBypass : 0;
    if (context->mOutputs == nullptr || context->mOutputs[0] == nullptr)
        return;
    const auto* privateData = static_cast<const HostBridge_PrivateData*>(context->mPrivateData);
    HostBridge_Parameters* parameters = privateData != nullptr ? privateData->mParameters : nullptr;
    IFakeHost* host = parameters != nullptr ? parameters->GetFakeHost() : nullptr;
    if (host == nullptr || !parameters->BeginProcess())
        return;
    try
    {
        if (bypass == 0 || host->GetBypassParameterID() != -1)
            host->Process(context);
        else
            CopyBypass(*context, length, host->GetChannelMode());
    }
    catch (const CException& e)
    {
        CLOG(kProcess, CLog::kError, "Exception in Process - ", e.Message());
        SilenceOutputs(*context, length, *host);
    }
    catch (const std::exception& e)
    {
        CLOG(kProcess, CLog::kError, "Exception in Process - ", e.what());
        SilenceOutputs(*context, length, *host);
    }
    catch (...)
    {
        CLOG(kProcess, CLog::kError, "Exception in Process - unknown exception");
        SilenceOutputs(*context, length, *host);
    }
    parameters->EndProcess();
}
} // namespace

void HostBridge_AlgorithmProcessFunction(HostBridge_AlgorithmContext* const inInstancesBegin[],
                                         const void* inInstancesEnd)
{
    if (inInstancesBegin == nullptr)
        return;
    for (HostBridge_AlgorithmContext* const* instance = inInstancesBegin;
         static_cast<const void*>(instance) < inInstancesEnd; ++instance)
        ProcessInstance(*instance);
}

} // namespace Corvane::HostBridge
