#pragma once

#include <cstdint>

namespace Corvane::WrapperLib
{

/** Flushes denormals on the calling thread while alive (x86-64: MXCSR
    flush-to-zero and denormals-are-zero) and restores the control value it
    found when it goes away, also when an exception leaves the scope. Engine
    calls run inside one, so the host thread keeps its own setting. Nothing
    happens on other processors. */
class ScopedFlushDenormals
{
public:
    ScopedFlushDenormals() noexcept;
    ~ScopedFlushDenormals();

    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

private:
    std::uint32_t mSaved = 0;
};

/** Sets the calling thread back to keeping denormals. */
void SetThreadDenormalMode() noexcept;

/** The calling thread's floating-point control value (MXCSR without its
    sticky exception flags), 0 elsewhere. */
std::uint32_t GetFloatingPointControl() noexcept;
/** MXCSR flush-to-zero and denormals-are-zero bits. */
constexpr std::uint32_t kFlushDenormalBits = 0x8040u;

} // namespace Corvane::WrapperLib
