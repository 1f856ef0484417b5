#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Corvane::WrapperLib
{

/** Follows whether the editor's root shows on the desktop, whichever of its
    parents is hidden, shown or taken off it. A root that never showed is
    being built for its first paint and reports nothing; once it has shown,
    each change between shown and hidden is reported. Message thread only. */
class GuiShowingWatch : private juce::ComponentMovementWatcher
{
public:
    using Changed = std::function<void(bool shown)>;

    GuiShowingWatch(juce::Component& root, Changed changed);
    ~GuiShowingWatch() override;
    GuiShowingWatch(const GuiShowingWatch&) = delete;
    GuiShowingWatch& operator=(const GuiShowingWatch&) = delete;

    bool IsHidden() const { return mHidden; }

private:
    using juce::ComponentMovementWatcher::componentMovedOrResized;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;
    void componentMovedOrResized(bool, bool) override {}
    void componentPeerChanged() override { Update(); }
    void componentVisibilityChanged() override { Update(); }
    void Update();

    juce::Component& mRoot;
    Changed mChanged;
    bool mHasShown = false;
    bool mHidden = false;
};

} // namespace Corvane::WrapperLib
