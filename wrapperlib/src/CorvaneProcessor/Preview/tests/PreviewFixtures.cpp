/*
 * Makes what the preview tests feed the player: encoded sine files, file URLs and a loopback HTTP
 * server that answers with 404. A sine is written as a WAV through libsndfile, which the lame
 * program then turns into the MP3; an empty path reports that a step failed. The server listens
 * from construction to destruction and gives each request a new handler, so a test needs nothing
 * but its URL.
 */
#include "wrapperlib/src/CorvaneProcessor/Preview/tests/PreviewFixtures.h"

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/HTTPRequestHandlerFactory.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <juce_core/juce_core.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

namespace Corvane::Test
{

std::string WriteSineMp3(const std::string& folder, const std::string& name, double frequency, float leftAmplitude,
                         float rightAmplitude, double seconds, int sampleRate)
{
    const std::string wav = folder + "/" + name + ".wav";
    const std::string mp3 = folder + "/" + name + ".mp3";
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(wav.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return {};
    // 3 s at 48 kHz give 144000 frames, or 288000 interleaved samples.
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double s = std::sin(2.0 * juce::MathConstants<double>::pi * frequency * static_cast<double>(i) / sampleRate);
        samples[2 * i] = static_cast<float>(leftAmplitude * s);
        samples[2 * i + 1] = static_cast<float>(rightAmplitude * s);
    }
    // The count is in frames, not single samples; passing the sample count would read past the
    // buffer.
    sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    // Closing completes the WAV header, so it has to come before lame reads the file.
    sf_close(file);

    // Plain stereo at the WAV's rate, so that the channels stay apart.
    juce::ChildProcess lame;
    const juce::StringArray command{"lame",      "--quiet", "-m", "s", "-b", "192", "--resample",
                                    juce::String(sampleRate / 1000.0), wav, mp3};
    // The exit code is meaningful only once the process has ended, so the wait, at most 60 s,
    // comes first.
    if (!lame.start(command) || !lame.waitForProcessToFinish(60000) || lame.getExitCode() != 0)
        return {};
    return mp3;
}

std::string FileUrl(const std::string& path)
{
    return juce::URL(juce::File(path)).toString(false).toStdString();
}

namespace
{
class NotFoundHandler : public Poco::Net::HTTPRequestHandler
{
public:
    void handleRequest(Poco::Net::HTTPServerRequest&, Poco::Net::HTTPServerResponse& response) override
    {
        static const std::string body = "Not Found: no such preview\n";
        response.setStatusAndReason(Poco::Net::HTTPResponse::HTTP_NOT_FOUND);
        response.setContentType("text/plain");
        // Set before send, which sends the header.
        response.setContentLength(static_cast<std::streamsize>(body.size()));
        response.send() << body;
    }
};

class NotFoundFactory : public Poco::Net::HTTPRequestHandlerFactory
{
public:
    Poco::Net::HTTPRequestHandler* createRequestHandler(const Poco::Net::HTTPServerRequest&) override
    {
        return new NotFoundHandler;
    }
};
} // namespace

struct NotFoundServer::Impl
{
    // Port 0 lets the system pick a free one. The socket is declared first because the server is
    // built on it.
    Poco::Net::ServerSocket socket{Poco::Net::SocketAddress("127.0.0.1", 0)};
    Poco::Net::HTTPServer server{new NotFoundFactory, socket, new Poco::Net::HTTPServerParams};
};

NotFoundServer::NotFoundServer() : mImpl(std::make_unique<Impl>())
{
    mImpl->server.start();
}

NotFoundServer::~NotFoundServer()
{
    // Aborts requests still being served instead of waiting for them.
    mImpl->server.stopAll(true);
}

std::string NotFoundServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(mImpl->socket.address().port()) + path;
}

} // namespace Corvane::Test
