#pragma once

#include "engine/dsp/simd/VectorTarget.h"

#include <gtest/gtest.h>

namespace Corvane::Processor::Test
{

/** Runs body once on every vector target this CPU runs, widest first, with
    the kernels capped to it and a trace naming it; the cap is restored
    after each run. */
template <typename Body>
void ForEachVectorTarget(const Body& body)
{
    for (VectorTarget target : {VectorTarget::Avx2, VectorTarget::Sse4, VectorTarget::Scalar})
    {
        if (static_cast<int>(target) > static_cast<int>(SupportedVectorTarget()))
            continue;
        const VectorTarget previous = CapVectorTarget(target);
        SCOPED_TRACE(VectorTargetName(ActiveVectorTarget()));
        body();
        CapVectorTarget(previous);
    }
}

} // namespace Corvane::Processor::Test
