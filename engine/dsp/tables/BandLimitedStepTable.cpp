#include "engine/dsp/tables/BandLimitedStepTable.h"

#include "engine/dsp/contract/DspConstants.h"

#include <cmath>

namespace Corvane::Processor
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

struct StepTables
{
    // Cutoffs leave the aliases of the transition band above 20 kHz at each
    // table's sample rates; the higher rates can afford a wider band.
    BandLimitedStepTable low{512, 16384, 0.45};
    BandLimitedStepTable mid{1024, 34950, 0.46};
    BandLimitedStepTable high{2048, 40400, 0.5};
};
} // namespace

BandLimitedStepTable::BandLimitedStepTable(int oversampling, int length, double cutoff)
    : mOversampling(oversampling), mSteps(static_cast<std::size_t>(length))
{
    // Integral of a Blackman-windowed sinc impulse spanning the whole table.
    const double centre = 0.5 * length;
    std::vector<double> impulse(static_cast<std::size_t>(length));
    double total = 0.0;
    for (int j = 0; j < length; ++j)
    {
        const double t = (j + 0.5 - centre) / oversampling; // in output samples
        const double x = 2.0 * cutoff * t;
        const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        const double w = (j + 0.5) / length;
        const double window = 0.42 - 0.5 * std::cos(2.0 * kPi * w) + 0.08 * std::cos(4.0 * kPi * w);
        impulse[j] = sinc * window;
        total += impulse[j];
    }
    double sum = 0.0;
    for (int j = 0; j < length; ++j)
    {
        sum += impulse[j];
        mSteps[j] = static_cast<float>(sum / total);
    }

    // Sample k after an event ticksBack ticks before sample 0 reads the step
    // at half + ticksBack + k * oversampling.
    const int half = length / 2;
    mResidualFirst = -(half / oversampling) - 1;
    const int last = (length - half) / oversampling + 1;
    mResidualCount = last - mResidualFirst + 1;
    mResiduals.assign(static_cast<std::size_t>(oversampling) * mResidualCount, 0.0f);
    for (int back = 0; back < oversampling; ++back)
    {
        float* row = mResiduals.data() + static_cast<std::size_t>(back) * mResidualCount;
        for (int k = mResidualFirst; k <= last; ++k)
        {
            const int j = half + back + k * oversampling;
            const float step = j < 0 ? 0.0f : (j >= length ? 1.0f : mSteps[j]);
            row[k - mResidualFirst] = step - (k >= 0 ? 1.0f : 0.0f);
        }
    }
}

const BandLimitedStepTable* BandLimitedStepTable::Select(float sampleRate)
{
    if (!IsUsableSampleRate(sampleRate))
        return nullptr;
    static const StepTables tables;
    if (sampleRate <= 44100.0f)
        return &tables.low;
    if (sampleRate <= 48000.0f)
        return &tables.mid;
    return &tables.high;
}

} // namespace Corvane::Processor
