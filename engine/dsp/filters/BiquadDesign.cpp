#include "engine/dsp/filters/BiquadDesign.h"

#include "engine/dsp/filters/FilterType.h"

#include <algorithm>
#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

struct Triple
{
    double s2;
    double s1;
    double s0;
};
} // namespace

bool BiquadDesign::Design(int type, double frequency, double q, double gainDb, double sampleRate,
                          const LookupTable& tangent, BiquadCoefficients& out)
{
    if (type < static_cast<int>(FilterType::Bell) || type > static_cast<int>(FilterType::Bypass))
        return false;
    const double fa = sampleRate / kPi * tangent.Lookup(static_cast<float>(kPi * frequency * (1.0 / sampleRate)));
    return DesignPrewarped(type, fa, q, gainDb, sampleRate, out);
}

bool BiquadDesign::DesignPrewarped(int type, double fa, double q, double gainDb, double sampleRate,
                                   BiquadCoefficients& out)
{
    if (type < static_cast<int>(FilterType::Bell) || type > static_cast<int>(FilterType::Bypass))
        return false;
    const double period = 1.0 / sampleRate;
    const double w = 2.0 * kPi * fa;
    const double wPrime = 2.0 * kPi * std::max(fa, 1.0);
    const double Q = std::max(q, 0.001);
    const bool hasGain = type == static_cast<int>(FilterType::Bell) || type == static_cast<int>(FilterType::HighShelf) ||
                         type == static_cast<int>(FilterType::LowShelf);
    const double A = hasGain ? std::pow(10.0, gainDb / 20.0) : 1.0;
    const double boost = std::max(A, 1.0 / A);

    Triple n{};
    Triple d{1.0, w / Q, w * w};
    bool invert = false;
    switch (static_cast<FilterType>(type))
    {
    case FilterType::LowPass:
        n = {0.0, 0.0, 1.0};
        d = {1.0 / (wPrime * wPrime), 1.0 / (wPrime * Q), 1.0};
        break;
    case FilterType::HighPass:
        n = {1.0 / (wPrime * wPrime), 0.0, 0.0};
        d = {1.0 / (wPrime * wPrime), 1.0 / (wPrime * Q), 1.0};
        break;
    case FilterType::BandPass:
        n = {0.0, w / Q, 0.0};
        break;
    case FilterType::Notch:
        n = {1.0, 0.0, w * w};
        break;
    case FilterType::Bell:
        if (gainDb == 0.0)
        {
            out = kBypass;
            return true;
        }
        n = {1.0, boost * w / Q, w * w};
        invert = A < 1.0;
        break;
    case FilterType::HighShelf:
        if (gainDb == 0.0)
        {
            out = kBypass;
            return true;
        }
        n = {boost, std::sqrt(boost) * w / Q, w * w};
        invert = A < 1.0;
        break;
    case FilterType::LowShelf:
        if (gainDb == 0.0)
        {
            out = kBypass;
            return true;
        }
        n = {1.0, std::sqrt(boost) * w / Q, boost * w * w};
        invert = A < 1.0;
        break;
    default:
        out = kBypass;
        return true;
    }
    if (invert)
        std::swap(n, d);

    const double k = period / 2.0;
    const double k2 = k * k;
    auto z0 = [&](const Triple& x) { return x.s2 + k * x.s1 + k2 * x.s0; };
    auto z1 = [&](const Triple& x) { return 2.0 * (k2 * x.s0 - x.s2); };
    auto z2 = [&](const Triple& x) { return x.s2 - k * x.s1 + k2 * x.s0; };
    const double norm = 1.0 / z0(d);
    out = {z0(n) * norm, z1(n) * norm, z2(n) * norm, z1(d) * norm, z2(d) * norm};
    return true;
}

} // namespace Corvane::Processor
