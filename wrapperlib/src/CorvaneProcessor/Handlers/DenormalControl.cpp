/*
 * Reads and changes the calling thread's MXCSR register; without that register, the functions do
 * nothing and the control value is 0.
 */
#include "wrapperlib/src/CorvaneProcessor/Handlers/DenormalControl.h"

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#define CORVANE_HAS_MXCSR 1
#else
#define CORVANE_HAS_MXCSR 0
#endif

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kExceptionFlagBits = 0x3Fu; // set by arithmetic, not by us
}

std::uint32_t GetFloatingPointControl() noexcept
{
#if CORVANE_HAS_MXCSR
    // Masking the sticky flags keeps two readings equal when only arithmetic happened in between.
    return _mm_getcsr() & ~kExceptionFlagBits;
#else
    return 0;
#endif
}

ScopedFlushDenormals::ScopedFlushDenormals() noexcept
{
#if CORVANE_HAS_MXCSR
    mSaved = _mm_getcsr();
    // OR leaves the rounding mode and exception masks unchanged.
    _mm_setcsr(mSaved | kFlushDenormalBits);
#endif
}

ScopedFlushDenormals::~ScopedFlushDenormals()
{
#if CORVANE_HAS_MXCSR
    _mm_setcsr(mSaved);
#endif
}

void SetThreadDenormalMode() noexcept
{
#if CORVANE_HAS_MXCSR
    _mm_setcsr(_mm_getcsr() & ~kFlushDenormalBits);
#endif
}

} // namespace Corvane::WrapperLib
