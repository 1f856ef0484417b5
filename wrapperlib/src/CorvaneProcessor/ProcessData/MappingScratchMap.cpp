/*
 * Finds a destination's collection by linear probing over two parallel tables: mKeys holds the id,
 * mIndices the position in mCollections. Find and Insert share Probe, which takes a place as free
 * by its index alone. Collections fill from the front, so mSize is also the next free position.
 */
#include "wrapperlib/src/CorvaneProcessor/ProcessData/MappingScratchMap.h"

#include <algorithm>

namespace Corvane::WrapperLib
{

MappingScratchMap::MappingScratchMap(std::size_t capacity) : mCollections(std::max<std::size_t>(capacity, 1))
{
    std::size_t places = 2;
    mShift = 31;
    // Each doubling lowers the shift by one, so the hash's top bits index just the table: capacity
    // 100 gives 256 places and a shift of 24.
    while (places < 2 * mCollections.size())
    {
        places *= 2;
        --mShift;
    }
    mKeys.assign(places, 0);
    mIndices.assign(places, kFree);
    mMask = places - 1;
}

void MappingScratchMap::Clear() noexcept
{
    if (mSize == 0)
        return;
    // The keys may stay: Probe looks at the index first.
    std::fill(mIndices.begin(), mIndices.end(), kFree);
    mSize = 0;
}

std::size_t MappingScratchMap::Probe(std::uint32_t destination) const noexcept
{
    // Fibonacci hashing: the product's top bits spread ids that differ in their low digits.
    std::size_t place = static_cast<std::size_t>(static_cast<std::uint32_t>(destination * 2654435761u) >> mShift);
    while (mIndices[place] != kFree && mKeys[place] != destination)
        place = (place + 1) & mMask; // never full: twice as many places as entries
    return place;
}

const MappingCollection* MappingScratchMap::Find(std::uint32_t destination) const noexcept
{
    const std::size_t place = Probe(destination);
    return mIndices[place] == kFree ? nullptr : &mCollections[static_cast<std::size_t>(mIndices[place])];
}

const MappingCollection* MappingScratchMap::Insert(std::uint32_t destination,
                                                   const MappingCollection& collection) noexcept
{
    const std::size_t place = Probe(destination);
    // A destination already kept answers with its old collection; the one passed in is ignored.
    if (mIndices[place] != kFree)
        return &mCollections[static_cast<std::size_t>(mIndices[place])];
    if (mSize == mCollections.size())
        return nullptr;
    mKeys[place] = destination;
    mIndices[place] = static_cast<std::int32_t>(mSize);
    mCollections[mSize] = collection;
    return &mCollections[mSize++];
}

} // namespace Corvane::WrapperLib
