#pragma once

#include <memory>
#include <string>
#include <vector>

namespace juce
{
class AudioPluginInstance;
}

namespace Corvane::Tools
{

/** One note of a phrase, in seconds from the start of the render. */
struct RenderNote
{
    int mKey = 60;
    int mVelocity = 100;
    double mStart = 0.0;
    double mLength = 0.5;
};

struct RenderSettings
{
    /** The VST3 bundle (folder ending in .vst3). */
    std::string mBundlePath;
    /** The plug-in created from the bundle. */
    std::string mPluginName = "Trellion 3";
    double mSampleRate = 48000.0;
    int mBlockSize = 64;
    double mTempo = 120.0;
    double mSeconds = 3.0;
    std::vector<RenderNote> mNotes;
    /** A preset file handed to the plug-in as its host state before the
        render; empty renders the plug-in as it starts. */
    std::string mPresetPath;
};

struct RenderResult
{
    bool mOk = false;
    std::string mError;
    std::vector<float> mLeft;
    std::vector<float> mRight;
};

/** A small command-line host on JUCE's VST3 hosting: scans a bundle,
    creates the named plug-in, prepares it with the settings' rate and block
    size and a playing play head at the settings' tempo, restores the preset
    (when given) as the plug-in's state, plays the notes as MIDI and collects
    the stereo output. Runs on the calling thread, which
    becomes JUCE's message thread for the render. */
class OfflineRenderer
{
public:
    static RenderResult Render(const RenderSettings& settings);
    /** Scans the settings' bundle and creates its plug-in named in the
        settings at their rate and block size; null, with the reason in
        `error`, when it cannot. Needs the toolkit initialised. */
    static std::unique_ptr<juce::AudioPluginInstance> CreatePlugin(const RenderSettings& settings,
                                                                   std::string& error);
    /** Plays the settings' notes through a plug-in the caller made (the
        bundle, plug-in name and preset of the settings are not used): prepares
        it, renders and releases its resources. */
    static RenderResult Play(juce::AudioPluginInstance& plugin, const RenderSettings& settings);
    /** Hands a preset file to the plug-in as a host restores a project: the
        file is the state of the plug-in's audio component, wrapped the way
        JUCE's VST3 hosting keeps states. False when the file cannot be read. */
    static bool RestorePreset(juce::AudioPluginInstance& plugin, const std::string& path);
    /** Four notes over two seconds: C4, E4, G4, then C5 held. */
    static std::vector<RenderNote> DemoPhrase();
};

} // namespace Corvane::Tools
