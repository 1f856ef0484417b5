/*
 * Synthesises a sum of sines that fit a whole number of periods into an FFT window, and recovers a
 * filter's complex gain at each of them. The constructor fixes the bins, phases and input;
 * Responses transforms the filter's output and divides by what was sent; Disagreements compares
 * those gains with a model. The sorted bin list and the phases share one index, which both
 * building and measuring rely on.
 */
#include "engine/dsp/tests/MultiSine.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace Corvane::Processor::Test
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
} // namespace

MultiSine::MultiSine(const std::vector<double>& frequencies, double sampleRate, int window, int settle,
                     double amplitude)
    : mSampleRate(sampleRate), mWindow(window), mSettle(settle), mAmplitude(amplitude)
{
    if (window < 2 || window % 2 != 0 || settle < 0)
        throw std::invalid_argument("MultiSine: an even window and a settle of at least 0");
    for (const double f : frequencies)
    {
        // Rounds to the nearest bin: 1000 Hz with a window of 8192 at 48 kHz is 170.67, so bin
        // 171. The limits keep tones off the constant and half-rate bins, whose values carry no
        // phase.
        const int bin = std::clamp(static_cast<int>(std::lround(f * window / sampleRate)), 1, window / 2 - 1);
        mBinOf.push_back(bin);
        mBins.push_back(bin);
    }
    // unique drops only neighbouring duplicates, so the sort must come first; the binary search in
    // Responses needs the order too.
    std::sort(mBins.begin(), mBins.end());
    mBins.erase(std::unique(mBins.begin(), mBins.end()), mBins.end());
    // Schroeder's phases keep the sum's peaks low.
    const double count = static_cast<double>(mBins.size());
    for (std::size_t k = 0; k < mBins.size(); ++k)
        mPhases.push_back(kPi * static_cast<double>(k) * static_cast<double>(k + 1) / count);

    // Each tone as a phasor turned one sample at a time, in double.
    const std::size_t length = static_cast<std::size_t>(settle + window);
    std::vector<double> sum(length, 0.0);
    for (std::size_t k = 0; k < mBins.size(); ++k)
    {
        const std::complex<double> step = std::polar(1.0, 2.0 * kPi * mBins[k] / window);
        // Phase 0 at the window's first sample: the window holds whole periods.
        std::complex<double> z = std::polar(amplitude, mPhases[k]) * std::pow(step, -static_cast<double>(settle));
        for (std::size_t n = 0; n < length; ++n)
        {
            sum[n] += z.imag();
            z *= step;
            // Rounding lets the phasor's length drift, so every 1024 samples it is scaled back to
            // the amplitude; the phase is untouched.
            if ((n & 1023u) == 1023u)
                z *= amplitude / std::abs(z);
        }
    }
    mInput.assign(sum.begin(), sum.end());
}

// Bin 171 of the example gives 1001.95 Hz, not 1000; a model must be evaluated there. An index out
// of range throws.
double MultiSine::MeasuredFrequency(std::size_t i) const
{
    return mBinOf.at(i) * mSampleRate / mWindow;
}

std::vector<std::complex<double>> MultiSine::Responses(const std::vector<float>& output) const
{
    if (output.size() < static_cast<std::size_t>(mSettle + mWindow))
        throw std::invalid_argument("MultiSine: the output is shorter than the input");
    const auto release = [](kiss_fftr_cfg plan) { kiss_fftr_free(plan); };
    std::unique_ptr<kiss_fftr_state, decltype(release)> plan(kiss_fftr_alloc(mWindow, 0, nullptr, nullptr), release);
    if (plan == nullptr)
        throw std::runtime_error("MultiSine: no FFT plan");
    std::vector<kiss_fft_cpx> spectrum(static_cast<std::size_t>(mWindow / 2 + 1));
    kiss_fftr(plan.get(), output.data() + mSettle, spectrum.data());

    // A tone sin(w n + phi) of amplitude a gives a (N / 2) e^{i (phi - pi / 2)} at its bin.
    std::vector<std::complex<double>> responses;
    // Walks the requests, so results keep their order and frequencies sharing a bin get equal
    // responses.
    for (const int bin : mBinOf)
    {
        const std::size_t k = static_cast<std::size_t>(std::lower_bound(mBins.begin(), mBins.end(), bin) - mBins.begin());
        const std::complex<double> measured(spectrum[static_cast<std::size_t>(bin)].r,
                                            spectrum[static_cast<std::size_t>(bin)].i);
        const std::complex<double> sent = std::polar(mAmplitude * mWindow / 2.0, mPhases[k] - kPi / 2.0);
        // An unchanged output gives 1 + 0i, as the window's scale cancels.
        responses.push_back(measured / sent);
    }
    return responses;
}

std::vector<std::string> MultiSine::Disagreements(const std::vector<std::complex<double>>& responses,
                                                  const std::function<double(double frequency)>& modelDb,
                                                  double tolerance, double floorDb) const
{
    std::vector<std::string> differing;
    for (std::size_t i = 0; i < responses.size() && i < mBinOf.size(); ++i)
    {
        const double played = 20.0 * std::log10(std::abs(responses[i]));
        // A response of 0 is minus infinity in dB and is skipped here.
        if (!(played >= floorDb))
            continue;
        const double f = MeasuredFrequency(i);
        const double model = modelDb(f);
        // Written as a negation so that a model value that is not a number counts as a
        // disagreement.
        if (!(std::fabs(model - played) <= tolerance))
            differing.push_back(std::to_string(f) + " Hz: played " + std::to_string(played) + " dB, model " +
                                std::to_string(model) + " dB");
    }
    return differing;
}

} // namespace Corvane::Processor::Test
