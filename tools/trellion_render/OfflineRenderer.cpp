// JUCE's VST3 hosting drives the plug-in bundle block by block.

#include "tools/trellion_render/OfflineRenderer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Corvane::Tools
{

namespace
{
/** A transport that plays from 0 at a fixed tempo in 4/4. */
class FixedPlayHead : public juce::AudioPlayHead
{
public:
    FixedPlayHead(double sampleRate, double tempo) : mSampleRate(sampleRate), mTempo(tempo) {}

    // Play moves this to the first sample of each block before processing it.
    void SetPosition(juce::int64 samples) { mSamples = samples; }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        const double seconds = static_cast<double>(mSamples) / mSampleRate;
        info.setBpm(mTempo);
        info.setTimeSignature(juce::AudioPlayHead::TimeSignature{4, 4});
        info.setTimeInSamples(mSamples);
        info.setTimeInSeconds(seconds);
        // Quarter notes since the start: 3 s at 120 BPM gives 3 * 120 / 60 = 6.
        info.setPpqPosition(seconds * mTempo / 60.0);
        // A 4/4 bar lasts 240 / tempo seconds, so this floors to whole bars and counts 4 quarters
        // for each. At 3 s and 120 BPM, 1.5 bars floor to 1 and the bar starts at quarter 4.
        info.setPpqPositionOfLastBarStart(std::floor(seconds * mTempo / 240.0) * 4.0);
        info.setIsPlaying(true);
        return info;
    }

private:
    double mSampleRate;
    double mTempo;
    juce::int64 mSamples = 0;
};

// Rounds to the nearest sample. Note times and the render's length both go through here, so equal
// times land on the same sample.
juce::int64 ToSamples(double seconds, double rate)
{
    return static_cast<juce::int64>(std::llround(seconds * rate));
}

/** The phrase's MIDI events that fall into [start, start + count). */
void FillMidi(const std::vector<RenderNote>& notes, double rate, juce::int64 start, int count, juce::MidiBuffer& midi)
{
    // The caller reuses one buffer for all blocks, so the previous block's events must go first.
    midi.clear();
    const auto add = [&](juce::int64 at, const juce::MidiMessage& message) {
        // The end is exclusive, so an event on a block boundary is sent once, at offset 0 of the
        // later block. At 48 kHz in blocks of 64, a note at 0.5 s is sample 24000, the first of
        // its block.
        if (at >= start && at < start + count)
            midi.addEvent(message, static_cast<int>(at - start));
    };
    for (const RenderNote& note : notes)
    {
        // At least 1, because MIDI reads a note-on with velocity 0 as a note-off.
        const auto velocity = static_cast<juce::uint8>(std::clamp(note.mVelocity, 1, 127));
        add(ToSamples(note.mStart, rate), juce::MidiMessage::noteOn(1, note.mKey, velocity));
        // A note that ends at or after the render's end gets no note-off: no block reaches that
        // sample.
        add(ToSamples(note.mStart + note.mLength, rate), juce::MidiMessage::noteOff(1, note.mKey));
    }
}

RenderResult Fail(std::string text)
{
    RenderResult result;
    result.mError = std::move(text);
    return result;
}
} // namespace

std::vector<RenderNote> OfflineRenderer::DemoPhrase()
{
    // Notes start 0.5 s apart and the first three last 0.45 s, leaving a 0.05 s gap. The last ends
    // at 2.4 s.
    return {{60, 100, 0.0, 0.45}, {64, 100, 0.5, 0.45}, {67, 100, 1.0, 0.45}, {72, 100, 1.5, 0.9}};
}

bool OfflineRenderer::RestorePreset(juce::AudioPluginInstance& plugin, const std::string& path)
{
    juce::MemoryBlock preset;
    // An empty file counts as unreadable.
    if (!juce::File(juce::String(path)).loadFileAsData(preset) || preset.getSize() == 0)
        return false;
    // JUCE's VST3 hosting looks the component's state up under these element names and decodes it
    // with MemoryBlock's own Base64 form, so names and encoding must stay as they are.
    juce::XmlElement state("VST3PluginState");
    state.createNewChildElement("IComponent")->addTextElement(preset.toBase64Encoding());
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary(state, blob);
    plugin.setStateInformation(blob.getData(), static_cast<int>(blob.getSize()));
    return true;
}

std::unique_ptr<juce::AudioPluginInstance> OfflineRenderer::CreatePlugin(const RenderSettings& settings,
                                                                         std::string& error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile(types, juce::String(settings.mBundlePath));
    // Points into `types`, which owns the descriptions and must outlive its use below.
    const juce::PluginDescription* chosen = nullptr;
    // The name must match exactly; if several types share it, the last one wins.
    for (const juce::PluginDescription* type : types)
        if (type->name == juce::String(settings.mPluginName))
            chosen = type;
    if (chosen == nullptr)
    {
        error = "no plug-in \"" + settings.mPluginName + "\" in " + settings.mBundlePath;
        return nullptr;
    }
    juce::String reason;
    std::unique_ptr<juce::AudioPluginInstance> plugin =
        format.createInstanceFromDescription(*chosen, settings.mSampleRate, settings.mBlockSize, reason);
    if (plugin == nullptr)
        error = "cannot create the plug-in: " + reason.toStdString();
    return plugin;
}

RenderResult OfflineRenderer::Render(const RenderSettings& settings)
{
    if (settings.mSampleRate <= 0.0 || settings.mBlockSize <= 0 || settings.mSeconds <= 0.0)
        return Fail("the rate, the block size and the length must be positive");
    // Declared before the plug-in so that JUCE is shut down after it, on the early returns too.
    const juce::ScopedJuceInitialiser_GUI juce;

    std::string error;
    std::unique_ptr<juce::AudioPluginInstance> plugin = CreatePlugin(settings, error);
    if (plugin == nullptr)
        return Fail(error);

    // The state goes in before Play prepares the plug-in.
    if (!settings.mPresetPath.empty() && !OfflineRenderer::RestorePreset(*plugin, settings.mPresetPath))
        return Fail("cannot read the preset " + settings.mPresetPath);

    RenderResult result = OfflineRenderer::Play(*plugin, settings);
    plugin.reset();
    return result;
}

RenderResult OfflineRenderer::Play(juce::AudioPluginInstance& plugin, const RenderSettings& settings)
{
    // Checked here too, since callers may come with their own plug-in and not through Render. A
    // block size of 0 would keep the loop below from advancing.
    if (settings.mSampleRate <= 0.0 || settings.mBlockSize <= 0 || settings.mSeconds <= 0.0)
        return Fail("the rate, the block size and the length must be positive");
    FixedPlayHead playHead(settings.mSampleRate, settings.mTempo);
    plugin.setPlayHead(&playHead);
    // Set ahead of prepareToPlay, so the plug-in is already marked as offline when it is prepared.
    plugin.setNonRealtime(true);
    plugin.prepareToPlay(settings.mSampleRate, settings.mBlockSize);

    // One buffer carries input in and output out, so it needs the larger of the two counts.
    const int channels = std::max({plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 2});
    juce::AudioBuffer<float> buffer(channels, settings.mBlockSize);
    juce::MidiBuffer midi;
    RenderResult result;
    const juce::int64 total = ToSamples(settings.mSeconds, settings.mSampleRate);
    result.mLeft.reserve(static_cast<std::size_t>(total));
    result.mRight.reserve(static_cast<std::size_t>(total));
    const int outputs = plugin.getTotalNumOutputChannels();
    for (juce::int64 position = 0; position < total; position += settings.mBlockSize)
    {
        // The last block may be shorter: 100 samples in blocks of 64 run as 64 and 36.
        const int count = static_cast<int>(std::min<juce::int64>(settings.mBlockSize, total - position));
        // The last flag keeps the allocation when the block shrinks; the old contents are not
        // preserved.
        buffer.setSize(channels, count, false, false, true);
        // Without this, the previous block's output would be fed back as input.
        buffer.clear();
        FillMidi(settings.mNotes, settings.mSampleRate, position, count, midi);
        playHead.SetPosition(position);
        plugin.processBlock(buffer, midi);
        // Tests the plug-in's own outputs, as the buffer has at least two channels regardless. A
        // mono plug-in is copied to both sides, and one without outputs gives silence.
        const float* left = outputs > 0 ? buffer.getReadPointer(0) : nullptr;
        const float* right = outputs > 1 ? buffer.getReadPointer(1) : left;
        for (int i = 0; i < count; ++i)
        {
            result.mLeft.push_back(left != nullptr ? left[i] : 0.0f);
            result.mRight.push_back(right != nullptr ? right[i] : 0.0f);
        }
    }
    plugin.releaseResources();
    // The play head is a local, so the plug-in must not keep its pointer after the return.
    plugin.setPlayHead(nullptr);
    result.mOk = true;
    return result;
}

} // namespace Corvane::Tools
