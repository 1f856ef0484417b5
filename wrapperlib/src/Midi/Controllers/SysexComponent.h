#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Signals/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"
#include "wrapperlib/src/Midi/Controllers/ControllerEvent.h"
#include "wrapperlib/src/Midi/Controllers/DisplayMessage.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <boost/signals2/signal.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib
{

struct SysexShared;

/** A node of a keyboard controller's screen UI: a title, a text, an optional
    colour and a visibility, named signals and slots for the UI file, a
    display throttled to one draw per 66 ms window, controller events taken
    parent first, and display messages handed up to the browser.

    Message thread only; the timers are toolkit timers. Owns its children. */
class SysexComponent : public juce::MultiTimer,
                       public JuceCorvaneLib::DeclarativeUI::Signals,
                       public JuceCorvaneLib::DeclarativeUI::Slots
{
public:
    using Bytes = std::vector<std::uint8_t>;

    static constexpr int kRefreshTimer = 0;
    static constexpr int kLongPressTimer = 1;
    static constexpr int kRefreshMs = 66;

    explicit SysexComponent(std::string title);
    ~SysexComponent() override;

    SysexComponent(const SysexComponent&) = delete;
    SysexComponent& operator=(const SysexComponent&) = delete;

    void timerCallback(int timerId) override;
    /** Once after the whole UI file is built. */
    virtual void OnUIBuilt(SysexShared& context);
    virtual void OnChildrenBuilt();
    /** Sends the component's content to the device. */
    virtual void DisplayImpl() {}
    virtual bool DisplaysChildren() const { return mDisplaysChildren; }
    /** True when the component consumed the event. */
    virtual bool HandleEvent(const ControllerEvent& event);
    /** Hands a display message up the tree; dropped at the root. */
    virtual void SendMessage(const DisplayMessage& message);

    /** Draws this component when due, and its children when recurse. */
    void Display(bool recurse);
    void UpdateVisibility();
    bool IsShowing() const;
    bool DispatchEvent(const ControllerEvent& event);
    /** Appends and owns the child; false for none or one that has a parent. */
    bool AddChild(std::unique_ptr<SysexComponent> child);

    const std::string& GetTitle() const { return mTitle; }
    const std::string& GetText() const { return mText; }
    void SetText(std::string text) { mText = std::move(text); }
    bool HasColour() const { return mHasColour; }
    juce::Colour GetColour() const { return mColour; }
    void SetColour(juce::Colour colour)
    {
        mColour = colour;
        mHasColour = true;
    }
    void ClearColour() { mHasColour = false; }
    bool IsVisible() const { return mVisible; }
    /** Sets the flag and updates the tree when it changed. */
    void SetVisible(bool visible);
    bool IsReady() const { return mReady; }
    SysexComponent* GetParent() const { return mParent; }
    const std::vector<std::unique_ptr<SysexComponent>>& GetChildren() const { return mChildren; }

    boost::signals2::signal<void()> mShown;
    boost::signals2::signal<void()> mHidden;
    boost::signals2::signal<void(int)> mVisibilityChanged;

protected:
    std::string mTitle;
    std::string mText;
    juce::Colour mColour;
    bool mHasColour = false;
    bool mVisible = true;
    bool mReady = false;
    /** Set by subclasses with new content before Display (on-change mode). */
    bool mContentChanged = false;
    bool mDisplaysChildren = true;
    SysexComponent* mParent = nullptr;
    std::vector<std::unique_ptr<SysexComponent>> mChildren;
    bool mDisplayPending = false;
    /** Draws only when the content changed (popups). */
    bool mOnChangeMode = false;
};

} // namespace Corvane::WrapperLib
