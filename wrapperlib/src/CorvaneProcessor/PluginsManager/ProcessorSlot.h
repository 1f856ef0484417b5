#pragma once

#include "wrapperlib/src/CorvaneProcessor/Handlers/PlugInHandler.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Corvane::WrapperLib
{

/** The holder of one engine instance in a slot entry of the plug-ins
    manager (active, previous or staged), in the engine cache or in the
    disposal queue. Move-only: moving leaves the source empty. Destroying the
    record destroys the handler and with it the engine, so records are only
    destroyed off the audio thread. */
struct ProcessorSlot
{
    ProcessorSlot() = default;
    ProcessorSlot(ProcessorSlot&& other) noexcept;
    ProcessorSlot& operator=(ProcessorSlot&& other) noexcept;
    ProcessorSlot(const ProcessorSlot&) = delete;
    ProcessorSlot& operator=(const ProcessorSlot&) = delete;
    ~ProcessorSlot() = default;

    /** Back to the empty state; the engine goes with the handler. */
    void Reset() noexcept;
    bool HoldsEngine() const { return mHandler != nullptr; }

    /** Null when the slot is empty. */
    std::unique_ptr<PlugInHandler> mHandler;
    std::int32_t mProcessorId = -1;
    /** Set in the empty state and for a new engine; cleared once bound. */
    bool mNeedsBinding = true;
    /** The sample rate last passed to the handler; 0 when none. */
    float mSampleRate = 0.0f;
    /** The block size last passed to the handler; absent when none. */
    std::optional<std::uint32_t> mMaxBlockSize;
};

void swap(ProcessorSlot& a, ProcessorSlot& b) noexcept;

} // namespace Corvane::WrapperLib
