#pragma once

#include "engine/include/IProcessor.h"

#include <cstdint>

namespace Corvane::WrapperLib
{

// The records the process data manager's queues carry between threads.

/** A data block for an engine parameter: engine parameter id, size and a
    block allocated with malloc, owned by whoever holds the message. */
using DataMessage = Processor::DataPacket;

/** A host value one slot's set-up hands to another slot's next block. */
struct ForwardedParam
{
    std::uint32_t mId = 0;
    float mValue = 0.0f;
    std::int32_t mOffset = 0;
};

/** An engine data output on its way to the message thread. */
struct OutputDataMessage
{
    std::uint32_t mId = 0;
    /** 1 when the data lies in the queue's message pool. */
    std::int32_t mFromPool = 0;
    std::uint64_t mSize = 0;
    void* mData = nullptr;
};

/** An output value on its way to the message thread. An engine's report
    carries the stamp of the slot's block it was made in (0 for the others),
    so that a report older than the plug-in's own newer value is dropped. */
struct OutputValueMessage
{
    Processor::ParameterPacket mPacket;
    std::uint32_t mStamp = 0;
};

} // namespace Corvane::WrapperLib
