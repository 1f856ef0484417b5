#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class FunctionPoints;

/** The byte layout of a function in a data parameter, little-endian: a
    32-bit point count, then (x, y, curve) float triples, 72 at most (868
    bytes). Reading never trusts the stored count beyond the block. */
class FunctionDataBlock
{
public:
    static constexpr std::uint32_t kMaxRecords = 72;
    static constexpr std::size_t kRecordSize = 12;
    static constexpr std::size_t kBlockSize = 4 + kMaxRecords * kRecordSize;

    /** Records fit to be built: the count is limited by the block's length,
        72 and the limit; coordinates are clamped into [0, 1] in ascending x
        and curves into [0, 1] (not a number: straight). */
    static std::vector<float> Decode(const void* data, std::size_t length, std::uint32_t limit);

    /** Exactly size bytes, zero after the records; as many records as fit. */
    static std::vector<char> Encode(const FunctionPoints& points, std::size_t size);
};

} // namespace Corvane::JuceCorvaneLib
