#pragma once

namespace Corvane::Processor
{

/** The chorus's per-sample table work across the samples of a block, on the
    vector target the CPU runs: each sample computes exactly what the plain
    per-sample expression gives it, on every target. None allocates. */

/** out[i] = the table sine at phases[i] (table entries, in [0, 8192)),
    interpolated linearly between floor(phase) and floor(phase) + 1, as
    TableSine. */
void TableSinesAcross(const float* table, const double* phases, float* out, int count) noexcept;

/** out[i] = 4^(depth[i] sines[i]) from the 8192-entry table of
    ModulationSineTables, as ModulationSineTables::Exp4 reads it. */
void Exp4Across(const float* exp4, const float* depth, const float* sines, float* out, int count) noexcept;

/** Three-point reads of a block a delay line has just been written with
    (a ring of capacity samples and its two guard samples): sample i's write
    is at position + i (less capacity past the ring's end), and its read is
    ms[i] milliseconds back from there, the delay in samples held within
    [0, readLimit] as DelayLine::ReadSamples holds it. out[i] receives the
    read, or adds it when add is set. Exact while no read reaches back to the
    positions the block's later samples were written over. */
void ThreePointReadsAcross(const float* buffer, int position, int capacity, double samplesPerMs, double readLimit,
                           const float* ms, float* out, bool add, int count) noexcept;

} // namespace Corvane::Processor
