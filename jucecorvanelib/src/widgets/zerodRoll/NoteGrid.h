#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The names of the twelve pitch classes from C, as the roll and its ruler
    write notes. */
inline constexpr std::array<const char*, 12> kPitchClasses{"C", "C#", "D", "D#", "E", "F",
                                                           "F#", "G", "G#", "A", "A#", "B"};

/** A row or step number as the grid's and the parameters' unsigned index. */
inline std::uint32_t GridIndex(int value)
{
    return static_cast<std::uint32_t>(value);
}

/** A rows × columns grid of floats, row-major: cell (r, s) is element
    r × columns + s. The zerod roll keeps its note lengths and both note
    values in three of them; the stored form of a grid is its floats as
    they lie in memory (little-endian IEEE 754 on our targets). */
struct NoteGrid
{
    std::vector<float> cells;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;

    void Resize(std::uint32_t rowCount, std::uint32_t columnCount, float fill)
    {
        rows = rowCount;
        columns = columnCount;
        cells.assign(static_cast<std::size_t>(rows) * columns, fill);
    }
    bool Empty() const { return cells.empty(); }
    std::size_t ByteSize() const { return cells.size() * sizeof(float); }
    float& At(std::uint32_t row, std::uint32_t column)
    {
        return cells[static_cast<std::size_t>(row) * columns + column];
    }
    float At(std::uint32_t row, std::uint32_t column) const
    {
        return cells[static_cast<std::size_t>(row) * columns + column];
    }
    /** Copies a block of exactly ByteSize() bytes; false (grid unchanged)
        for any other size. */
    bool CopyFrom(const std::uint8_t* bytes, std::size_t size)
    {
        if (bytes == nullptr || size != ByteSize() || size == 0)
            return false;
        std::memcpy(cells.data(), bytes, size);
        return true;
    }
    const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(cells.data()); }
};

} // namespace Corvane::JuceCorvaneLib
