/*
 * Stacks three components owned elsewhere, which must outlive this window, and sizes them in
 * proportion to its height.
 */
#include "jucecorvanelib/src/sounddesigner/ContentWindow.h"

#include <algorithm>

namespace Corvane::JuceCorvaneLib::SoundDesignManager
{

ContentWindow::ContentWindow(juce::Component& bar, juce::Component& status, juce::Component& pages)
    : toolbar(bar), infoBar(status), tabs(pages)
{
    addAndMakeVisible(toolbar);
    addAndMakeVisible(tabs);
    addAndMakeVisible(infoBar);
}

void ContentWindow::paint(juce::Graphics& g)
{
    g.fillAll(background);
}

void ContentWindow::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // A height of 960 gives 30 for the toolbar, 40 for the info bar and 890 for the tabs, which
    // also take the rounding remainder.
    const int top = std::min(h / 32, h);
    const int bottom = std::min(h - top, h / 24);
    toolbar.setBounds(0, 0, w, top);
    tabs.setBounds(0, top, w, h - top - bottom);
    infoBar.setBounds(0, h - bottom, w, bottom);
}

} // namespace Corvane::JuceCorvaneLib::SoundDesignManager
