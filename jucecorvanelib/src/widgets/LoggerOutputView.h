#pragma once

#include "basictools/log/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** Shows the process's log lines, each coloured by the level it names.
    The view is the logger's line sink: a logging thread only copies its
    line into a bounded queue (the oldest lines go first, counted), and the
    message thread moves them into the document, so no caller ever waits
    for the GUI. */
class LoggerOutputView : public DeclarativeUI::SmartComponent, public CLog::Output, private juce::Timer
{
public:
    /** One line with its line break is one token, typed by the last level
        name (in level order) it contains; a line naming none keeps the type
        before it. */
    class CodeTok : public juce::CodeTokeniser
    {
    public:
        int readNextToken(juce::CodeDocument::Iterator& source) override;
        juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    private:
        int mLastType = 0;
    };

    static constexpr std::size_t kQueueCapacity = 4096;

    explicit LoggerOutputView(const std::string& name);
    ~LoggerOutputView() override;

    static std::unique_ptr<LoggerOutputView> Create(XmlNode& node, const std::string& name,
                                                    DeclarativeUI::UIBuilder& builder);

    void UpdateChildrenBounds() override;
    /** Any thread; called under the logger's lock. */
    void Write(const std::string& line) override;
    /** Message thread: appends the queued lines at the caret, after a note
        of how many were dropped. */
    void Flush();

    juce::CodeDocument& GetDocument() { return mDocument; }
    juce::CodeEditorComponent& GetEditor() { return *mEditor; }

private:
    void timerCallback() override { Flush(); }

    CodeTok mTokeniser;
    juce::CodeDocument mDocument;
    std::unique_ptr<juce::CodeEditorComponent> mEditor;

    std::mutex mQueueMutex; // guards the two below, held only to copy or swap
    std::deque<std::string> mQueue;
    std::size_t mDropped = 0;
};

} // namespace Corvane::JuceCorvaneLib
