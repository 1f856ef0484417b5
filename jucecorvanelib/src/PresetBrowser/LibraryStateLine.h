#pragma once

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SmartComponent;
}

/** Keeps a line of the Presets page on what limits the library (read-only,
    unavailable, held by another program) for as long as it holds: the
    message bar tells it once and lets it go, the page keeps saying it. The
    line shows while the source answers a text and hides on "". Message
    thread only. */
class LibraryStateLine : private juce::Timer
{
public:
    static constexpr int kPollMs = 500;

    /** source: the text to show now, "" for none; asked on every poll. */
    LibraryStateLine(DeclarativeUI::SmartComponent& line, std::function<std::string()> source);
    ~LibraryStateLine() override;
    LibraryStateLine(const LibraryStateLine&) = delete;
    LibraryStateLine& operator=(const LibraryStateLine&) = delete;

    /** Asks the source and shows its answer. */
    void Update();
    const std::string& GetShownText() const { return mShown; }

private:
    void timerCallback() override { Update(); }

    // The line belongs to the GUI and may go first.
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mLine;
    std::function<std::string()> mSource;
    std::string mShown;
    bool mFirst = true;
};

} // namespace Corvane::JuceCorvaneLib
