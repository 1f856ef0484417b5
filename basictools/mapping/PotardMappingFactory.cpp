#include "basictools/mapping/PotardMappingFactory.h"

#include "basictools/exception/CException.h"

#include <string_view>

namespace Corvane::MappingTools
{

namespace
{
constexpr unsigned kProductExponentialKind = 4;
constexpr unsigned kLastProductKind = 16;

// The neutral range an "Inverse" curve has until its owner sets the real one.
constexpr float kNeutralInverseMin = 1.0f;
constexpr float kNeutralInverseMax = 2.0f;

struct NamedCurve
{
    std::string_view name;
    PotardMappingVariant (*create)();
};

template <typename Mapping>
PotardMappingVariant Make()
{
    return Mapping();
}

const NamedCurve kNamedCurves[] = {
    {"linear", Make<LinearPotardMapping>},
    {"reverse", Make<ReversePotardMapping>},
    {"Polynomial", Make<PolynomialPotardMapping>},
    {"PotA", [] { return PotardMappingVariant(PolynomialPotardMapping(2.0f)); }},
    {"InvPolynomial", Make<InvPolynomialPotardMapping>},
    {"Exponential", Make<ExponentialPotardMapping>},
    {"BipolarExp", Make<BipolarExpPotardMapping>},
    {"BipolarPolynomial", Make<BipolarPolynomialPotardMapping>},
    {"BipolarVariableCenterInvPow", Make<BipolarVariableCenterInvPowPotardMapping>},
    {"EnveloppeTime", Make<EnveloppeTimeMapping>},
    {"MixerTime", Make<MixerTimeMapping>},
    {"VuMeter", Make<VuMeterMapping>},
    {"Harmonic", Make<HarmonicMapping>},
    {"PiecewiseLinear", Make<PiecewiseLinearPotardMapping>},
    {"Inverse", [] { return PotardMappingVariant(InversePotardMapping(kNeutralInverseMin, kNeutralInverseMax)); }},
    {"StToFreq", Make<SemiToneToFreqMapping>},
};
} // namespace

PotardMappingVariant CreatePotardMapping(unsigned kind, float a, float b)
{
    (void)b; // no product kind takes a second number yet
    if (kind > kLastProductKind)
        CORVANE_THROW("Potard Mapping not found.");
    if (kind == kProductExponentialKind)
        return ExponentialPotardMapping(a);
    return LinearPotardMapping();
}

PotardMappingVariant CreatePotardMappingFromString(const std::string& description)
{
    for (const auto& curve : kNamedCurves)
        if (curve.name == description)
            return curve.create();
    CORVANE_THROW("Potard Mapping not found " + description);
}

} // namespace Corvane::MappingTools
