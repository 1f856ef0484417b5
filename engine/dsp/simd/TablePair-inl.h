// Neighbouring entries of a float table for every lane, for the kernels'
// linear interpolations. Included once per vector target by kernel files,
// after <hwy/highway.h>.

#if defined(CORVANE_DSP_SIMD_TABLE_PAIR_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef CORVANE_DSP_SIMD_TABLE_PAIR_INL_H_
#undef CORVANE_DSP_SIMD_TABLE_PAIR_INL_H_
#else
#define CORVANE_DSP_SIMD_TABLE_PAIR_INL_H_
#endif

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace Corvane::Processor::HWY_NAMESPACE
{

/** Entries j and j + 1 of `table` for every lane's j, in the lanes of a
    double vector: both in one 64-bit load a lane, split into the lanes'
    lows and highs. */
template <class VI, class VF>
HWY_INLINE void TablePair(const float* table, const VI j, VF& low, VF& high)
{
    namespace hn = hwy::HWY_NAMESPACE;
    using DI = hn::DFromV<VI>;
#if HWY_TARGET == HWY_SCALAR
    using DF = hn::Rebind<float, DI>;
    const auto entry = static_cast<std::size_t>(hn::GetLane(j));
    low = hn::Set(DF(), table[entry]);
    high = hn::Set(DF(), table[entry + 1]);
#else
    const hn::Rebind<double, DI> d;
    const hn::Repartition<float, decltype(d)> pairs;
    const hn::RebindToSigned<decltype(d)> offsets;
    const auto offset = hn::ShiftLeft<2>(hn::PromoteTo(offsets, j));
    const auto both = hn::BitCast(pairs, hn::GatherOffset(d, reinterpret_cast<const double*>(table), offset));
    low = hn::LowerHalf(hn::ConcatEven(pairs, both, both));
    high = hn::LowerHalf(hn::ConcatOdd(pairs, both, both));
#endif
}

} // namespace Corvane::Processor::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
