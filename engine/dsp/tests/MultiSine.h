#pragma once

// A multi-sine a test feeds a filter to measure its response: tones on the
// bins of one long window, at small levels and spread phases, so that one
// FFT of the window gives every tone's gain and phase at once.

#include <complex>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::Processor::Test
{

class MultiSine
{
public:
    /** Tones at the bins nearest the frequencies (each bin once), above 0
        and below half the rate; each of `amplitude`. The filter is fed
        `settle` samples before the window. */
    MultiSine(const std::vector<double>& frequencies, double sampleRate, int window, int settle, double amplitude);

    /** The input, settle + window samples. */
    const std::vector<float>& Input() const { return mInput; }
    int Settle() const { return mSettle; }
    int Window() const { return mWindow; }
    /** The frequency the requested frequency i is measured at. */
    double MeasuredFrequency(std::size_t i) const;

    /** The output's response at each requested frequency (its tone's bin),
        from the output of the whole input (its first Settle() samples
        skipped). */
    std::vector<std::complex<double>> Responses(const std::vector<float>& output) const;
    /** The tones played above `floorDb` whose gain differs from the
        model's (dB at the tone's frequency) by more than the tolerance,
        as text; empty when all agree. */
    std::vector<std::string> Disagreements(const std::vector<std::complex<double>>& responses,
                                           const std::function<double(double frequency)>& modelDb, double tolerance,
                                           double floorDb) const;

private:
    double mSampleRate;
    int mWindow;
    int mSettle;
    double mAmplitude;
    std::vector<int> mBinOf;     ///< per requested frequency
    std::vector<int> mBins;      ///< each bin once
    std::vector<double> mPhases; ///< per bin
    std::vector<float> mInput;
};

} // namespace Corvane::Processor::Test
