// trellion_render: renders the demo phrase through the built plug-in bundle
// into a stereo 32-bit float WAV file and prints its path and levels.

#include "tools/trellion_render/OfflineRenderer.h"
#include "tools/trellion_render/WavWriter.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>

namespace
{
/** The whole option text as a number; anything else ends in the usage text. */
template <typename T>
T WholeNumber(const std::string& text)
{
    T value{};
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || last != end)
        throw std::invalid_argument("not a number: " + text);
    return value;
}

void Usage()
{
    std::fprintf(stderr, "usage: trellion_render [--plugin <bundle.vst3>] [--preset <preset file>] [--rate <Hz>] "
                         "[--block <samples>] [--out <file.wav>]\n");
}
} // namespace

int main(int argc, char** argv)
{
    using namespace Corvane::Tools;
    // The plug-in keeps its log off the console in hosts; this tool shows it
    // (unless the caller chose otherwise).
    ::setenv("CORVANE_LOG_CONSOLE", "1", 0);
    RenderSettings settings;
    settings.mBundlePath = TRELLION_DEFAULT_BUNDLE;
    settings.mNotes = OfflineRenderer::DemoPhrase();
    std::string out = "demo.wav";
    try
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string option = argv[i];
            if (i + 1 >= argc)
            {
                Usage();
                return 2;
            }
            const std::string value = argv[++i];
            if (option == "--rate")
                settings.mSampleRate = WholeNumber<double>(value);
            else if (option == "--block")
                settings.mBlockSize = WholeNumber<int>(value);
            else if (option == "--out")
                out = value;
            else if (option == "--plugin")
                settings.mBundlePath = value;
            else if (option == "--preset")
                settings.mPresetPath = value;
            else
            {
                Usage();
                return 2;
            }
        }
    }
    catch (const std::exception&)
    {
        Usage();
        return 2;
    }

    const RenderResult result = OfflineRenderer::Render(settings);
    if (!result.mOk)
    {
        std::fprintf(stderr, "trellion_render: %s\n", result.mError.c_str());
        return 1;
    }
    std::string error;
    if (!WavWriter::Write(out, result.mLeft, result.mRight, static_cast<int>(settings.mSampleRate), error))
    {
        std::fprintf(stderr, "trellion_render: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    const AudioLevels levels = WavWriter::Measure(result.mLeft, result.mRight, 0, result.mLeft.size());
    std::printf("%s\npeak %.2f dBFS\nRMS %.2f dBFS\n", out.c_str(), levels.mPeakDb, levels.mRmsDb);
    return levels.mFinite ? 0 : 1;
}
