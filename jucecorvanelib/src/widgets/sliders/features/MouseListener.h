#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::JuceCorvaneLib
{

/** A mouse listener whose enter, exit, down, drag and up callbacks are
    function objects; an unset callback does nothing, as do the other
    listener operations. */
class MouseListener : public juce::MouseListener
{
public:
    using Callback = std::function<void(const juce::MouseEvent&)>;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    Callback onMouseEnter;
    Callback onMouseExit;
    Callback onMouseDown;
    Callback onMouseDrag;
    Callback onMouseUp;
};

} // namespace Corvane::JuceCorvaneLib
