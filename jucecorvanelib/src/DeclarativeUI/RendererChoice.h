#pragma once

#include <cstdint>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** What the process's editors learned of the OpenGL renderer. The first
    editor makes a context to learn it (a probe, counted); its renderer and
    version are kept, and every later editor chooses by them at once,
    without a context made only to ask again: on a software rasteriser it
    paints in software from its first frame. A context that never reported
    a version teaches nothing: the next editor tries again.
    Message thread, but for the probe count (any thread). */
class RendererChoice
{
public:
    struct Learned
    {
        std::string renderer;
        std::string version;
    };

    /** What the first context reported; null while nothing is known. */
    static const Learned* Get();
    static void Record(const std::string& renderer, const std::string& version);
    /** A context made while the renderer is unknown. */
    static void CountProbe();
    static std::int32_t GetProbeCount();
    /** Nothing learned (the desktop tests' views start afresh). */
    static void Forget();

    RendererChoice() = delete;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
