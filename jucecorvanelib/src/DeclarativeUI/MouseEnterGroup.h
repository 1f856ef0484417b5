#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** Gives a component and all its nested children one hover state: reports
    once when the pointer enters the group and once when it leaves it, however
    often it crosses from one child to another (an exit and an enter that
    arrive together cancel out before the asynchronous update). Message
    thread only. */
class MouseEnterGroup
{
public:
    explicit MouseEnterGroup(SmartComponent& component);
    virtual ~MouseEnterGroup();

    MouseEnterGroup(const MouseEnterGroup&) = delete;
    MouseEnterGroup& operator=(const MouseEnterGroup&) = delete;

    virtual void OnMouseEnterGroup(const juce::MouseEvent&) {}
    virtual void OnMouseExitGroup(const juce::MouseEvent&) {}

    bool IsOver() const { return mIsOver; }
    /** Runs a pending update now (tests, and callers that cannot wait). */
    void FlushPendingUpdate() { mHoverListener.handleUpdateNowIfNeeded(); }

private:
    class Helper : public juce::MouseListener, public juce::AsyncUpdater
    {
    public:
        explicit Helper(MouseEnterGroup& group) : mGroup(group) {}
        void mouseEnter(const juce::MouseEvent& e) override { mGroup.OnRawEvent(e, true); }
        void mouseExit(const juce::MouseEvent& e) override { mGroup.OnRawEvent(e, false); }
        void handleAsyncUpdate() override { mGroup.Update(); }

    private:
        MouseEnterGroup& mGroup;
    };

    void OnRawEvent(const juce::MouseEvent& e, bool over);
    void Update();

    SmartComponent& mComponent;
    Helper mHoverListener{*this};
    bool mIsOver = false;
    bool mPendingOver = false;
    std::optional<juce::MouseEvent> mLastEvent;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
