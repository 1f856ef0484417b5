#pragma once

// Included first by every file of vector kernels, before Highway: the
// targets compiled are the one-lane fallback, the 128-bit baseline (SSE4)
// and AVX2. A kernel file includes <hwy/foreach_target.h> after defining
// HWY_TARGET_INCLUDE, so its kernels are compiled once per target, each in
// the namespace HWY_NAMESPACE; CORVANE_VECTOR_KERNEL(fn) then picks the
// active target's copy (see VectorTarget.h).

#include "engine/dsp/simd/VectorTarget.h"

#ifndef HWY_DISABLED_TARGETS
#define HWY_DISABLED_TARGETS (HWY_SSSE3 | HWY_AVX3 | HWY_AVX3_DL)
#endif

#if defined(HWY_TARGETS) || defined(HWY_BASELINE_TARGETS)
#error "engine vector kernels decide Highway's targets themselves"
#endif

#define CORVANE_VECTOR_KERNEL(fn)                                                                       \
    ::Corvane::Processor::PickVectorKernel<decltype(&HWY_STATIC_DISPATCH(fn))>(                         \
        &HWY_STATIC_DISPATCH(fn), CORVANE_VECTOR_KERNEL_SSE4(fn), CORVANE_VECTOR_KERNEL_AVX2(fn))

#include <hwy/detect_targets.h>

#if HWY_TARGETS & HWY_SSE4
#define CORVANE_VECTOR_KERNEL_SSE4(fn) &N_SSE4::fn
#else
#define CORVANE_VECTOR_KERNEL_SSE4(fn) nullptr
#endif
#if HWY_TARGETS & HWY_AVX2
#define CORVANE_VECTOR_KERNEL_AVX2(fn) &N_AVX2::fn
#else
#define CORVANE_VECTOR_KERNEL_AVX2(fn) nullptr
#endif
