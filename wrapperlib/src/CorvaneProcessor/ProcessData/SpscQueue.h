#pragma once

#include <boost/lockfree/spsc_queue.hpp>

#include <cstddef>

namespace Corvane::WrapperLib
{

/** A single-producer single-consumer ring of fixed capacity N: N elements
    fit, a push on a full ring fails, a pop on an empty one fails. Storage
    lives inside the object, and the producer's and the consumer's indices
    sit on separate cache lines. Push and pop never allocate, lock or block.

    Threading: at any time one producer thread (Push, WriteAvailable) and one
    consumer thread (Pop, ReadAvailable, Clear). */
template <typename T, std::size_t N>
class SpscQueue
{
public:
    static constexpr std::size_t kCapacity = N;

    bool Push(const T& element) noexcept { return mRing.push(element); }
    bool Pop(T& element) noexcept { return mRing.pop(element); }
    /** Producer side: free room. */
    std::size_t WriteAvailable() const noexcept { return mRing.write_available(); }
    /** Consumer side: elements waiting. */
    std::size_t ReadAvailable() const noexcept { return mRing.read_available(); }
    /** Before either side uses the ring: writes each of its elements once,
        so the threads that fill it later touch no page for the first time. */
    void TouchStorage() noexcept
    {
        const T element{};
        while (mRing.push(element))
        {
        }
        Clear();
    }
    /** Consumer side: drops every element waiting. */
    void Clear() noexcept
    {
        T element;
        while (mRing.pop(element))
        {
        }
    }

private:
    boost::lockfree::spsc_queue<T, boost::lockfree::capacity<N>> mRing;
};

} // namespace Corvane::WrapperLib
