/*
 * Settles which instruction set the vector kernels run with. The CPU is probed once at load, the
 * environment may lower the result, and the outcome sits in an atomic that is read at each kernel
 * pick. Later caps replace that atomic but are held to the probed limit, which stays constant.
 */
#include "engine/dsp/simd/VectorTarget.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace Corvane::Processor
{
namespace
{
VectorTarget DetectTarget() noexcept
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __builtin_cpu_init();
    // The instruction sets the compiled kernels of each target assume.
    if (__builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
        __builtin_cpu_supports("f16c") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2"))
        return VectorTarget::Avx2;
    if (__builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1") && __builtin_cpu_supports("sse4.2") &&
        __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("aes"))
        return VectorTarget::Sse4;
#endif
    return VectorTarget::Scalar;
}

VectorTarget TargetFromEnvironment(VectorTarget supported) noexcept
{
    const char* value = std::getenv("TRELLION_VECTOR_TARGET");
    if (value == nullptr)
        return supported;
    // Names must match exactly, and a request above the CPU's limit is cut to it: "avx2" gives
    // Sse4 on a CPU that stops there. An unknown name leaves the limit in force.
    for (VectorTarget target : {VectorTarget::Scalar, VectorTarget::Sse4, VectorTarget::Avx2})
        if (std::strcmp(value, VectorTargetName(target)) == 0)
            return std::min(target, supported);
    return supported;
}

// Has to stay above gActive: objects of one source file are initialised in order, and gActive's
// value is computed from this one.
const VectorTarget gSupported = DetectTarget();
// Read once when the engine library loads, never on the audio thread.
std::atomic<int> gActive{static_cast<int>(TargetFromEnvironment(gSupported))};
} // namespace

VectorTarget SupportedVectorTarget() noexcept
{
    return gSupported;
}

VectorTarget ActiveVectorTarget() noexcept
{
    return static_cast<VectorTarget>(gActive.load(std::memory_order_relaxed));
}

VectorTarget CapVectorTarget(VectorTarget cap) noexcept
{
    // The enumerators run from narrow to wide, so min takes the narrower. Passing the returned
    // value back later restores the former target.
    const VectorTarget target = std::min(cap, gSupported);
    return static_cast<VectorTarget>(gActive.exchange(static_cast<int>(target), std::memory_order_relaxed));
}

const char* VectorTargetName(VectorTarget target) noexcept
{
    switch (target)
    {
    case VectorTarget::Avx2:
        return "avx2";
    case VectorTarget::Sse4:
        return "sse4";
    default:
        return "scalar";
    }
}

} // namespace Corvane::Processor
