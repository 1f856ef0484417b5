#pragma once

#include "testsupport/CapturingLogSink.h"

#include <sndfile.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** Writes a 16-bit WAV file whose sample of frame f, channel c is
    value(f, c); 16-bit keeps values such as 0.5 and -0.25 exact. */
inline void WriteWav(const std::string& path, int channels, int sampleRate, long frames,
                     const std::function<float(long, int)>& value)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        throw std::runtime_error(std::string("cannot write ") + path + ": " + sf_strerror(nullptr));
    std::vector<float> frame(static_cast<std::size_t>(channels));
    for (long f = 0; f < frames; ++f)
    {
        for (int c = 0; c < channels; ++c)
            frame[static_cast<std::size_t>(c)] = value(f, c);
        sf_writef_float(file, frame.data(), 1);
    }
    sf_close(file);
}

/** A file of constant channel values. */
inline void WriteConstantWav(const std::string& path, int sampleRate, long frames, const std::vector<float>& values)
{
    WriteWav(path, static_cast<int>(values.size()), sampleRate, frames,
             [&](long, int c) { return values[static_cast<std::size_t>(c)]; });
}

/** A mono ramp: frame f holds f / 32768 (exact in 16 bits below 32768). */
inline void WriteRampWav(const std::string& path, int sampleRate, long frames)
{
    WriteWav(path, 1, sampleRate, frames, [](long f, int) { return static_cast<float>(f % 32768) / 32768.0f; });
}

/** The captured lines as "category | level | message". */
inline std::vector<std::string> CategoryLevelMessages(const CapturingLogSink& sink)
{
    std::vector<std::string> lines;
    for (std::string line : sink.Lines())
    {
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        const std::size_t category = line.find(" | ", line.find(" | ") + 3) + 3;
        lines.push_back(line.substr(category));
    }
    return lines;
}

} // namespace Corvane::Test
