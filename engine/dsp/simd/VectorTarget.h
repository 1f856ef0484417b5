#pragma once

// The instruction set the engine's vector kernels run with. Voices are
// processed side by side, one voice per vector lane: 8 float or 4 double
// lanes where the CPU has AVX2, 4 or 2 with the 128-bit baseline, one lane
// on a CPU without SSE4. The choice is made once, at load, from the CPU (a
// kernel never runs instructions the CPU lacks), and can be capped by the
// environment variable TRELLION_VECTOR_TARGET ("scalar", "sse4", "avx2") or
// by tests. Every target computes the same samples: each lane runs the
// plain per-voice arithmetic, and nothing is fused or reordered.

namespace Corvane::Processor
{

enum class VectorTarget : int
{
    Scalar = 0,
    Sse4 = 1,
    Avx2 = 2,
};

/** The widest target this CPU runs. */
VectorTarget SupportedVectorTarget() noexcept;
/** The target the kernels use now. */
VectorTarget ActiveVectorTarget() noexcept;
/** Caps the kernels' target (never above what the CPU runs); returns the
    previous one. For tests and diagnostics; set between blocks. */
VectorTarget CapVectorTarget(VectorTarget cap) noexcept;
const char* VectorTargetName(VectorTarget target) noexcept;

/** The kernel of the active target; a target a build lacks falls back to
    the next narrower one. */
template <typename Kernel>
Kernel PickVectorKernel(Kernel baseline, Kernel sse4, Kernel avx2) noexcept
{
    switch (ActiveVectorTarget())
    {
    case VectorTarget::Avx2:
        if (avx2 != nullptr)
            return avx2;
        [[fallthrough]];
    case VectorTarget::Sse4:
        if (sse4 != nullptr)
            return sse4;
        [[fallthrough]];
    default:
        return baseline;
    }
}

} // namespace Corvane::Processor
