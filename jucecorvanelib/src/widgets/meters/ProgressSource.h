#pragma once

#include <atomic>
#include <memory>

namespace Corvane::JuceCorvaneLib
{

/** The progress of a task that a status bar shows: 0..1, anything else
    unknown. Shared between the task, which may write it from any thread,
    and the bar, which keeps it until its status is cleared, so neither
    outlives the other's reads. */
struct ProgressSource
{
    explicit ProgressSource(double initial = 0.0) : value(initial) {}

    double Get() const { return value.load(std::memory_order_relaxed); }
    void Set(double v) { value.store(v, std::memory_order_relaxed); }

    std::atomic<double> value;
};

using ProgressSourcePtr = std::shared_ptr<ProgressSource>;

} // namespace Corvane::JuceCorvaneLib
