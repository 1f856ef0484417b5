#pragma once

// The engine's vector baseline is SSE2, which every x86-64 CPU has; kernels
// that work on several voices at once use it through this switch and fall
// back to their plain loops elsewhere. No kernel needs more than SSE2, so
// the plug-in runs on any x86-64 CPU.
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define CORVANE_DSP_SSE2 1
#include <emmintrin.h>
#else
#define CORVANE_DSP_SSE2 0
#endif
