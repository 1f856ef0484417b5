#pragma once

#include "jucecorvanelib/src/widgets/generalSliders/Slider.h"

namespace Corvane::JuceCorvaneLib
{

/** A general slider over two parameters ("double_knob", "double_fader"): it
    shows and edits the first; a press with Shift or the right button edits
    the second for that gesture; a double click resets both. Message thread
    only. */
class DoubleSlider : public Slider
{
public:
    using Slider::Slider;

    /** Throws CException. */
    static std::unique_ptr<DoubleSlider> Create(XmlNode& node, const std::string& name,
                                                DeclarativeUI::UIBuilder& builder);

    /** Makes parameter 0 or 1 the one the slider reads and writes. */
    void SelectParam(int index);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    float GetSensitivity(const juce::MouseEvent& e) override;

private:
    /** The second parameter for a press or release with Shift or the right button. */
    void SelectForEvent(const juce::MouseEvent& e, bool notifyPress);
};

} // namespace Corvane::JuceCorvaneLib
