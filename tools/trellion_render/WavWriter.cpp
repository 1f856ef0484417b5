/*
 * Takes a stereo signal as two separate channel vectors and either stores it as a float WAV file
 * or reduces it to peak and RMS levels. Both paths stop at the shorter channel. They share no
 * state and can be called in any order.
 */
#include "tools/trellion_render/WavWriter.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace Corvane::Tools
{

namespace
{
double ToDb(double value)
{
    // Zero has no finite logarithm, so silence gets a fixed -300 dB; 0.5 gives about -6.02 dB.
    return value > 0.0 ? 20.0 * std::log10(value) : -300.0;
}
} // namespace

bool WavWriter::Write(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                      int sampleRate, std::string& error)
{
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
    {
        error = sf_strerror(nullptr);
        return false;
    }
    const std::size_t frames = std::min(left.size(), right.size());
    std::vector<float> interleaved(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
    {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    const sf_count_t written = sf_writef_float(file, interleaved.data(), static_cast<sf_count_t>(frames));
    const bool ok = written == static_cast<sf_count_t>(frames);
    // Read before the close, while the handle is still valid.
    if (!ok)
        error = sf_strerror(file);
    // Closes after a short write too, but then keeps the earlier error message.
    if (sf_close(file) != 0 && ok)
    {
        error = "cannot close " + path;
        return false;
    }
    return ok;
}

AudioLevels WavWriter::Measure(const std::vector<float>& left, const std::vector<float>& right, std::size_t from,
                               std::size_t to)
{
    AudioLevels levels;
    // If `from` is at or past this end, nothing is read and both levels are -300 dB.
    to = std::min({to, left.size(), right.size()});
    double peak = 0.0;
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i)
        for (const float sample : {left[i], right[i]})
        {
            // One NaN or infinity would spoil the sum, so it is only flagged and left out of
            // `count`.
            if (!std::isfinite(sample))
            {
                levels.mFinite = false;
                continue;
            }
            peak = std::max(peak, static_cast<double>(std::fabs(sample)));
            sum += static_cast<double>(sample) * sample;
            ++count;
        }
    levels.mPeakDb = ToDb(peak);
    levels.mRmsDb = count == 0 ? -300.0 : ToDb(std::sqrt(sum / static_cast<double>(count)));
    return levels;
}

} // namespace Corvane::Tools
