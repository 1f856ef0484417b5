#pragma once

#include "jucecorvanelib/src/widgets/inputs/TextBox.h"

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A search field that reports its text once typing has paused for the
    refresh delay ("SearchChanged", "SearchChangedString") and whether it is
    empty ("IsEmpty") at every change. Subclasses act on the pause and on a
    moment after Return. GUI thread only. */
class SmartSearchBar : public TextBox, public juce::MultiTimer, public juce::KeyListener
{
public:
    enum TimerId : int
    {
        kSearchDelayTimer = 0,
        kReturnDelayTimer = 1
    };
    static constexpr std::int32_t kDefaultRefreshDelayMs = 400;
    /** Return's hook runs this long after the search's. */
    static constexpr std::int32_t kReturnExtraDelayMs = 5;

    SmartSearchBar(const std::string& name, const TextBoxAttribute& attributes);
    ~SmartSearchBar() override;

    /** The creator behind "smartsearchbar". Throws CException. */
    static std::unique_ptr<SmartSearchBar> Create(XmlNode& node, const std::string& name,
                                                  DeclarativeUI::UIBuilder& builder);

    void SetRefreshDelay(std::int32_t ms) { mRefreshDelay = ms; }
    std::int32_t GetRefreshDelay() const { return mRefreshDelay; }
    /** Empties the field: "IsEmpty" 1 at once, the search after the delay. */
    void ClearSearchBar();

    bool keyPressed(const juce::KeyPress& key) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged(bool isKeyDown, juce::Component* originatingComponent) override;
    void NotifyTextChanged() override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;
    void timerCallback(int timerId) override;

    virtual void OnSearchDelayElapsed() {}
    virtual void OnReturnDelayElapsed() {}

private:
    boost::signals2::signal<void()> mSearchChanged;
    boost::signals2::signal<void(const std::string&)> mSearchChangedString;
    boost::signals2::signal<void(int)> mIsEmpty;
    std::int32_t mRefreshDelay = kDefaultRefreshDelayMs;
};

} // namespace Corvane::JuceCorvaneLib
