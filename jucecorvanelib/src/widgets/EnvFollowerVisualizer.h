#pragma once

#include "jucecorvanelib/src/widgets/StreamFeedbackTracer.h"

namespace Corvane::JuceCorvaneLib
{

/** An envelope follower at work: its input as an audio stream ("audio-in"),
    its output as a value stream ("env-follower-out") over 4 seconds, and
    its threshold ("threshold", in dB) as a horizontal band that the slot
    "DisplayEnvFollowerThreshold" shows or hides. */
class EnvFollowerVisualizer : public StreamFeedbackTracer
{
public:
    EnvFollowerVisualizer(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                          const DeclarativeUI::ParamListInfo& info,
                          WrapperLib::FeedbackStreamRegistry& registry = WrapperLib::FeedbackStreamRegistry::GetInstance());

    /** "env-follower-visualizer": the parameters by title, then the
        tracer's attributes and the threshold's. */
    static std::unique_ptr<EnvFollowerVisualizer> Create(XmlNode& node, const std::string& name,
                                                         DeclarativeUI::UIBuilder& builder);

    void SetTracerAttributes(XmlNode& node, DeclarativeUI::SShared& context) override;
    void UpdateViewFromModel(int paramId) override;
    void RenderOpenGL() override;
    /** The tracer's paint, then the band. */
    void Draw(juce::Graphics& g) override;

    float GetThresholdGain() const { return mThresholdGain; }
    bool IsThresholdShown() const { return mShowThreshold != 0; }
    juce::Colour GetThresholdColour() const { return mThresholdColour; }
    /** The band in the tracer's projection (y upwards from the bottom edge). */
    juce::Rectangle<float> GetThresholdBand() const;

protected:
    void PublishExtra(Frame& frame) override;

private:
    struct Band
    {
        bool shown = false;
        juce::Rectangle<float> area;
        juce::Colour colour;
    };

    float mThresholdGain = 0.0f;
    std::uint8_t mShowThreshold = 1;
    juce::Colour mThresholdColour{0xFFFFFFFFu};
    Band mPublishedBand;
    Band mRenderBand;
};

} // namespace Corvane::JuceCorvaneLib
