/*
 * Converts function points to and from a byte block, with every number passing through
 * little-endian helpers so that the bytes do not depend on the host's byte order. Decode returns a
 * flat list of x, y, curve triples, forced into their ranges; Encode copies the points' values as
 * they are. Both work out the record count from the room in the block, so neither goes past its
 * end.
 */
#include "jucecorvanelib/src/widgets/functionEditor/FunctionDataBlock.h"

#include "jucecorvanelib/src/widgets/functionEditor/FunctionPoints.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvane::JuceCorvaneLib
{

namespace
{
float ReadFloat(const unsigned char* p)
{
    const std::uint32_t bits = juce::ByteOrder::littleEndianInt(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void WriteWord(char* p, std::uint32_t v)
{
    const std::uint32_t le = juce::ByteOrder::swapIfBigEndian(v);
    std::memcpy(p, &le, sizeof le);
}

void WriteFloat(char* p, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    WriteWord(p, bits);
}

float Unit(float v, float otherwise)
{
    // Not a number is caught first: std::clamp would hand it back, as both its comparisons fail.
    if (std::isnan(v))
        return otherwise;
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

std::vector<float> FunctionDataBlock::Decode(const void* data, std::size_t length, std::uint32_t limit)
{
    std::vector<float> records;
    if (data == nullptr || length < 4)
        return records;
    const auto* bytes = static_cast<const unsigned char*>(data);
    // 40 bytes have room for (40 - 4) / 12 = 3 records, whatever count they state.
    const std::size_t fits = (length - 4) / kRecordSize;
    std::size_t count = juce::ByteOrder::littleEndianInt(bytes);
    count = std::min({count, static_cast<std::size_t>(kMaxRecords), static_cast<std::size_t>(limit), fits});
    records.reserve(count * 3);
    float previousX = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned char* r = bytes + 4 + i * kRecordSize;
        // An x below its predecessor is raised to it: 0.2, 0.6, 0.4 becomes 0.2, 0.6, 0.6.
        const float x = std::max(Unit(ReadFloat(r), 0.0f), previousX);
        previousX = x;
        records.push_back(x);
        records.push_back(Unit(ReadFloat(r + 4), 0.0f));
        records.push_back(Unit(ReadFloat(r + 8), 0.5f));
    }
    return records;
}

std::vector<char> FunctionDataBlock::Encode(const FunctionPoints& points, std::size_t size)
{
    std::vector<char> block(size, 0);
    if (size < 4)
        return block;
    const std::size_t count =
        std::min({points.size(), static_cast<std::size_t>(kMaxRecords), (size - 4) / kRecordSize});
    WriteWord(block.data(), static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i)
    {
        char* r = block.data() + 4 + i * kRecordSize;
        WriteFloat(r, points[i].x);
        WriteFloat(r + 4, points[i].y);
        WriteFloat(r + 8, points[i].curve);
    }
    return block;
}

} // namespace Corvane::JuceCorvaneLib
