#pragma once

#include <string>
#include <vector>

namespace Corvane::Tools
{

/** Peak and RMS of a stereo signal over both channels, in dBFS. */
struct AudioLevels
{
    double mPeakDb = -300.0;
    double mRmsDb = -300.0;
    bool mFinite = true;
};

/** Writes and measures stereo 32-bit float WAV files through libsndfile. */
class WavWriter
{
public:
    /** False with the library's message in `error` when the file cannot be written. */
    static bool Write(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
                      int sampleRate, std::string& error);
    /** Levels of the samples [from, to) of both channels. */
    static AudioLevels Measure(const std::vector<float>& left, const std::vector<float>& right, std::size_t from,
                               std::size_t to);
};

} // namespace Corvane::Tools
