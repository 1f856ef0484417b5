#pragma once

#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"

namespace Corvane::JuceCorvaneLib
{

/** A knob drawn from two image strips ("hoverable_knob"): the normal one,
    and a hover one (possibly larger, a glow) shown while the pointer is over
    it. The component takes the wider strip's size and draws the normal
    frames centred at their relative size; it hits on a disc. Message thread
    only. */
class HoverableSlider : public Slider
{
public:
    using Slider::Slider;

    /** Throws CException. */
    static std::unique_ptr<HoverableSlider> Create(XmlNode& node, const std::string& name,
                                                   DeclarativeUI::UIBuilder& builder);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    bool hitTest(int x, int y) override;
    void SizeToImage(const std::string& key) override;

    const std::string& GetCurrentKey() const { return mCurrentKey; }
    float GetHitRadius() const { return mHitRadius; }

private:
    int FrameWidth(const std::string& key) const;

    std::string mCurrentKey = "image";
    float mHitRadius = 1.0f;
};

} // namespace Corvane::JuceCorvaneLib
