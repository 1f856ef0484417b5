#pragma once

#include <boost/lockfree/spsc_queue.hpp>

#include <cstddef>

namespace Corvane::JuceCorvaneLib::Performance
{

/** Single-producer, single-consumer queue of plain records: 4,097 slots hold
    4,096 records. Push never allocates, locks or waits; a full queue refuses
    the record. */
template <typename Record, std::size_t Slots = 4097>
class StatisticsQueue
{
public:
    static constexpr std::size_t kCapacity = Slots - 1;

    /** Producer thread. */
    bool Push(const Record& record) noexcept { return mRing.push(record); }

    /** Consumer thread: hands every queued record to the function, oldest
        first; returns how many. */
    template <typename Function>
    std::size_t Drain(Function&& function)
    {
        return mRing.consume_all([&](const Record& record) { function(record); });
    }

private:
    boost::lockfree::spsc_queue<Record, boost::lockfree::capacity<kCapacity>> mRing;
};

} // namespace Corvane::JuceCorvaneLib::Performance
