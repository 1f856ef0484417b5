#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define TRELLION_ENGINE_HAS_MXCSR 1
#else
#define TRELLION_ENGINE_HAS_MXCSR 0
#endif

namespace Corvane::Processor
{

/** Flushes denormals on the calling thread while alive (x86: MXCSR
    flush-to-zero and denormals-are-zero) and gives the caller its own
    control value back when it goes away. The engine renders inside one,
    whatever the host set. Real-time safe. */
class ScopedFlushDenormals
{
public:
    static constexpr std::uint32_t kFlushBits = 0x8040u;

    ScopedFlushDenormals() noexcept
    {
#if TRELLION_ENGINE_HAS_MXCSR
        mSaved = _mm_getcsr();
        _mm_setcsr(mSaved | kFlushBits);
#endif
    }
    ~ScopedFlushDenormals()
    {
#if TRELLION_ENGINE_HAS_MXCSR
        _mm_setcsr(mSaved);
#endif
    }

    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
    std::uint32_t mSaved = 0;
};

} // namespace Corvane::Processor
