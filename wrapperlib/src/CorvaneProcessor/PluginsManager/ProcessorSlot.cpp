/*
 * Moves, empties and swaps engine records so that one engine has exactly one holder at a time.
 */
#include "wrapperlib/src/CorvaneProcessor/PluginsManager/ProcessorSlot.h"

#include <utility>

namespace Corvane::WrapperLib
{

ProcessorSlot::ProcessorSlot(ProcessorSlot&& other) noexcept
    : mHandler(std::move(other.mHandler)),
      mProcessorId(other.mProcessorId),
      mNeedsBinding(other.mNeedsBinding),
      mSampleRate(other.mSampleRate),
      mMaxBlockSize(other.mMaxBlockSize)
{
    // Moving the handler only nulls the pointer; Reset also clears the copied fields.
    other.Reset();
}

ProcessorSlot& ProcessorSlot::operator=(ProcessorSlot&& other) noexcept
{
    // Without this test, self-assignment would end in Reset and lose the engine.
    if (this != &other)
    {
        mHandler = std::move(other.mHandler);
        mProcessorId = other.mProcessorId;
        mNeedsBinding = other.mNeedsBinding;
        mSampleRate = other.mSampleRate;
        mMaxBlockSize = other.mMaxBlockSize;
        other.Reset();
    }
    return *this;
}

void ProcessorSlot::Reset() noexcept
{
    mHandler.reset();
    mProcessorId = -1;
    mNeedsBinding = true;
    mSampleRate = 0.0f;
    mMaxBlockSize.reset();
}

void swap(ProcessorSlot& a, ProcessorSlot& b) noexcept
{
    ProcessorSlot temporary(std::move(a));
    // Each target is already empty here, so no engine is destroyed.
    a = std::move(b);
    b = std::move(temporary);
}

} // namespace Corvane::WrapperLib
