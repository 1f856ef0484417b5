#pragma once

#include <memory>
#include <string>

namespace Corvane::Test
{

/** A stereo sine (left and right amplitudes apart) written as a 16-bit WAV
    with libsndfile and encoded to MP3 by the lame program; returns the MP3's
    path. Empty when lame failed. */
std::string WriteSineMp3(const std::string& folder, const std::string& name, double frequency, float leftAmplitude,
                         float rightAmplitude, double seconds, int sampleRate = 48000);

/** "file://" URL of an absolute path. */
std::string FileUrl(const std::string& path);

/** An HTTP server on the loopback interface that answers every request
    with 404 and a short text body. */
class NotFoundServer
{
public:
    NotFoundServer();
    ~NotFoundServer();

    NotFoundServer(const NotFoundServer&) = delete;
    NotFoundServer& operator=(const NotFoundServer&) = delete;

    /** "http://127.0.0.1:<port>" + path. */
    std::string Url(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

} // namespace Corvane::Test
