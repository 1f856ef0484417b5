#pragma once

#include "jucecorvanelib/src/widgets/meters/IVuMeter.h"
#include "jucecorvanelib/src/widgets/meters/VuMeterImages.h"

namespace Corvane::JuceCorvaneLib
{

/** A meter drawn from a foreground image or an image strip, with a peak
    marker image or strip; without images it shows its base drawable only. */
class ImageVuMeter : public IVuMeter
{
public:
    ImageVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 const std::vector<int>& paramIds);

    /** The "imagevumeter" element. Throws CException. */
    static std::unique_ptr<ImageVuMeter> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    void SetVuMeterAttributes(XmlNode& node, DeclarativeUI::UIBuilder& builder) override;
    bool NeedsRepaint(float oldValue, float newValue, bool isPeak) const override;
    void OnLevelChanged() override;
    void OnPeakChanged() override;
    void UpdateChildrenBounds() override;
    void Draw(juce::Graphics& g) override;

    int GetFrame() const { return mFrame; }
    int GetPeakFrame() const { return mPeakFrame; }
    const VuMeterImages& GetImages() const { return mImages; }

private:
    int FrameOf(float level) const;
    int PeakFrameOf(float peak) const;

    VuMeterImages mImages;
    int mFrame = 1;
    int mPeakFrame = -1;
};

} // namespace Corvane::JuceCorvaneLib
