#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <boost/signals2.hpp>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}
class IPresetDragSource;

/** A slot onto which one preset is dragged to be loaded there: it lights up
    while a suitable drag is over it, flashes when a preset drag starts
    elsewhere, tells its enclosing drop groups, and on a drop emits the
    preset's path with its slot. A drag-only target only reports drags.
    Message thread only. */
class DropPresetComponent : public DeclarativeUI::SmartComponent, public juce::DragAndDropTarget, public juce::Timer
{
public:
    static constexpr std::uint32_t kTransparentWhite = 0x00FFFFFF;
    static constexpr int kFadeSteps = 10;
    static constexpr int kFirstTickMs = 10;
    static constexpr int kFadeTickMs = 100;

    explicit DropPresetComponent(const std::string& name);
    ~DropPresetComponent() override;

    static std::unique_ptr<DropPresetComponent> Create(XmlNode& node, const std::string& name,
                                                       DeclarativeUI::UIBuilder& builder);

    bool isInterestedInDragSource(const SourceDetails& details) override;
    void itemDragEnter(const SourceDetails& details) override;
    void itemDragMove(const SourceDetails&) override {}
    void itemDragExit(const SourceDetails& details) override;
    void itemDropped(const SourceDetails& details) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void UpdateAfterChildrenLoading() override;
    void DrawBorder(juce::Graphics& g) override;
    void timerCallback() override;

    int GetSlot() const { return mSlot; }
    bool IsDragOnly() const { return mDragOnly; }
    bool IsDropEnabled() const { return mEnabled; }
    juce::Colour GetCurrentColour() const { return mCurrentColour; }
    juce::Colour GetNormalColour() const { return mNormalColour; }
    int GetFadeStep() const { return mFadeStep; }

private:
    void SetCurrentColour(juce::Colour colour);
    /** Enters or leaves the enclosing drop groups. */
    void MarkGroups(const SourceDetails& details, bool entered);

    int mSlot = 0;
    bool mDragOnly = false;
    bool mEnabled = true;
    int mFadeStep = kFadeSteps;
    juce::Colour mDragColour{kTransparentWhite};
    juce::Colour mNormalColour{kTransparentWhite};
    juce::Colour mCurrentColour{kTransparentWhite};

    boost::signals2::signal<void(const std::string&, int)> mSlotToLoad;
    boost::signals2::signal<void(int)> mDragEnteredOnDragOnly;
    boost::signals2::signal<void()> mDragEnter;
    boost::signals2::signal<void()> mDragExit;
    boost::signals2::signal<void(int)> mDragIsOver;
};

} // namespace Corvane::JuceCorvaneLib
