#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** Activity of a module or of one independently computed output group. The
    patch router counts readers; a group computes only while active, and the
    first time its process finds it inactive with clear pending it zeroes its
    buffers once (ClearOnce). */
struct OutputGroupFlags
{
    std::int32_t active = 0;
    std::int32_t clearPending = 0;
    std::int32_t readerCount = 0;

    /** A cable from one of the group's outputs was attached for one voice. */
    void AddReader()
    {
        ++readerCount;
        active = 1;
        clearPending = 1;
    }

    /** A cable was detached for one voice; the last one deactivates. */
    void RemoveReader()
    {
        if (readerCount > 0)
            --readerCount;
        if (readerCount == 0)
            active = 0;
    }

    /** Runs clear when the group is inactive with clear pending, then clears
        the flag. Returns true when it cleared. */
    template <typename Clear>
    bool ClearOnce(Clear&& clear)
    {
        if (active != 0 || clearPending == 0)
            return false;
        clear();
        clearPending = 0;
        return true;
    }
};

} // namespace Corvane::Processor
