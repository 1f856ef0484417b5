/*
 * Turns typing into delayed search signals using two timers, one for the pause after a change and
 * one for Return. A text change restarts the first timer; when it runs out, the subclass hook runs
 * first and the two search signals follow. Return starts the second, slightly longer timer, so its
 * hook comes after the search for text typed before it.
 */
#include "jucecorvanelib/src/PresetBrowser/SmartSearchBar.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Utils/XMLUtils.h"

#include <climits>

namespace Corvane::JuceCorvaneLib
{

SmartSearchBar::SmartSearchBar(const std::string& name, const TextBoxAttribute& attributes)
    : TextBox(name, attributes)
{
    RegisterSignal("SearchChanged", &mSearchChanged);
    RegisterSignal("SearchChangedString", &mSearchChangedString);
    RegisterSignal("IsEmpty", &mIsEmpty);
    RegisterSlot<void()>("ClearSearchBar", std::function<void()>([this] { ClearSearchBar(); }));
    GetEditor().addKeyListener(this);
    SetInputRestrictions(32, kLimitedCharacters);
    // Return searches; it does not click the bar.
    SetReturnKeyClicks(false);
}

SmartSearchBar::~SmartSearchBar()
{
    // The editor belongs to the base class and outlives this destructor body, so it must not keep
    // a pointer to this listener.
    GetEditor().removeKeyListener(this);
    stopTimer(kSearchDelayTimer);
    stopTimer(kReturnDelayTimer);
}

std::unique_ptr<SmartSearchBar> SmartSearchBar::Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder)
{
    DeclarativeUI::SShared& context = builder.GetContext();
    auto bar = std::make_unique<SmartSearchBar>(name, GetTextBoxAttribute(node, context));
    bar->SetRefreshDelay(XMLUtils::GetAttribute<int>("refresh-delay", &node, context.GetStyledNode(&node),
                                                     kDefaultRefreshDelayMs, context.GetDoubleConstants(), INT_MAX));
    return bar;
}

void SmartSearchBar::ClearSearchBar()
{
    SetTextBoxText({});
    mIsEmpty(1);
    startTimer(kSearchDelayTimer, mRefreshDelay);
}

bool SmartSearchBar::keyPressed(const juce::KeyPress& key)
{
    return SmartComponent::keyPressed(key);
}

// Keys pressed in the editor arrive here as a listener call and go to the virtual one-argument
// version, so a subclass overriding that one handles them too.
bool SmartSearchBar::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    return keyPressed(key);
}

bool SmartSearchBar::keyStateChanged(bool, juce::Component*)
{
    return false;
}

void SmartSearchBar::NotifyTextChanged()
{
    // Every change restarts the wait, so only a pause in typing searches.
    stopTimer(kSearchDelayTimer);
    startTimer(kSearchDelayTimer, mRefreshDelay);
    mIsEmpty(GetText().empty() ? 1 : 0);
}

void SmartSearchBar::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    // With the default delay this is 400 + 5 = 405 ms, later than a search timer started by the
    // last keystroke.
    startTimer(kReturnDelayTimer, mRefreshDelay + kReturnExtraDelayMs);
    TextBox::textEditorReturnKeyPressed(editor);
}

void SmartSearchBar::timerCallback(int timerId)
{
    if (timerId == kSearchDelayTimer)
    {
        // JUCE timers repeat until stopped, so stopping first makes this a single shot. The hook
        // or a connected slot may delete the bar, hence the check before each further use of it.
        stopTimer(kSearchDelayTimer);
        juce::Component::SafePointer<juce::Component> self(this);
        OnSearchDelayElapsed();
        if (self == nullptr)
            return;
        mSearchChanged();
        if (self == nullptr)
            return;
        mSearchChangedString(GetText());
    }
    else if (timerId == kReturnDelayTimer)
    {
        stopTimer(kReturnDelayTimer);
        OnReturnDelayElapsed();
    }
}

} // namespace Corvane::JuceCorvaneLib
