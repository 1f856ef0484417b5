#pragma once

#include <cstdint>

namespace Corvane::Processor
{

/** What a module output carries. Signal ports hold samples in their data
    buffer; SyncEvents ports hold an oscillator's per-sample tick positions;
    Gate ports hold a GateState per voice. */
enum class PortKind : std::int32_t
{
    Signal = 0,
    SyncEvents = 1,
    Gate = 2,
};

/** Bit of a port kind in an input's set of accepted kinds. */
constexpr std::uint32_t PortKindBit(PortKind kind)
{
    return 1u << static_cast<std::uint32_t>(kind);
}

} // namespace Corvane::Processor
