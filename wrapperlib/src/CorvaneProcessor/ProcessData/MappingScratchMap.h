#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::WrapperLib
{

/** The mappings that act on one destination, as the mapping manager
    collects them (at most kMaxMappings, by its own mapping index). */
struct MappingCollection
{
    static constexpr std::size_t kMaxMappings = 36;
    std::uint32_t mCount = 0;
    std::array<std::uint32_t, kMaxMappings> mMappings{};
};

/** Destination id → its mapping collection, kept while the mappings stay as
    they are. All its room is made at construction: the audio thread fills
    and empties it without allocating or freeing. Once full it keeps
    nothing more (Insert answers null) and the caller collects again.
    Used by one thread at a time. */
class MappingScratchMap
{
public:
    static constexpr std::size_t kDefaultCapacity = 100;

    explicit MappingScratchMap(std::size_t capacity = kDefaultCapacity);

    /** Forgets every entry; the room stays. */
    void Clear() noexcept;
    /** The collection kept for the destination, null when none. */
    const MappingCollection* Find(std::uint32_t destination) const noexcept;
    /** Keeps a collection for a destination not yet kept; null (nothing
        kept) when the map is full. */
    const MappingCollection* Insert(std::uint32_t destination, const MappingCollection& collection) noexcept;
    std::size_t GetSize() const noexcept { return mSize; }
    std::size_t GetCapacity() const noexcept { return mCollections.size(); }

private:
    static constexpr std::int32_t kFree = -1;
    /** The place of a destination in the probe sequence: kept or free. */
    std::size_t Probe(std::uint32_t destination) const noexcept;

    // Open addressing over at least twice as many places as entries.
    std::vector<std::uint32_t> mKeys;
    std::vector<std::int32_t> mIndices; // into mCollections, kFree when free
    std::vector<MappingCollection> mCollections;
    std::size_t mSize = 0;
    std::size_t mMask = 0;
    unsigned mShift = 0;
};

} // namespace Corvane::WrapperLib
