#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

/** The sound-designer window's content: toolbar on top, tabs in the middle,
    the info bar at the bottom. Owns none of them. */
class ContentWindow : public juce::Component
{
public:
    static constexpr std::uint32_t kBackground = 0xFF1B1B20;

    ContentWindow(juce::Component& toolbar, juce::Component& infoBar, juce::Component& tabs);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Colour background{kBackground};
    juce::Component& toolbar;
    juce::Component& infoBar;
    juce::Component& tabs;

    JUCE_DECLARE_NON_COPYABLE(ContentWindow)
};

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
