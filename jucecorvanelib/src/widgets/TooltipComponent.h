#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include <juce_events/juce_events.h>

#include <climits>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

/** The message bar's bubble: the name and value of the hovered or edited
    parameter beside the widget concerned (the target). Either a drawn
    speech bubble with an arrow and one line, or a content component of the
    GUI that receives the texts. With the "tooltip" mode file present it also
    shows the parameter's declared name and normalised value.

    The bar owns it and manages its visibility, parent and z-order; its
    timer is the bar's show delay, which only runs out. Content components
    belong to the GUI tree and are held weakly. Message thread only. */
class TooltipComponent : public OpenGLRenderedSmartComponent, public juce::Timer
{
public:
    explicit TooltipComponent(const std::string& name);
    ~TooltipComponent() override;

    /** Null selects the bubble mode; a component selects the content mode. */
    void SetContent(juce::Component* content);
    /** Shows the first record marked shown, else the first; nothing for an
        empty list. */
    virtual void ShowMessage(const std::vector<DeclarativeUI::ParamInfo>& records);
    /** Places the bubble beside its target in its parent; nothing without a
        parent or a target. */
    virtual void UpdatePosition();

    void Draw(juce::Graphics& g) override;
    void timerCallback() override { stopTimer(); }

    /** The colours a record without its own colour and the bubble body get. */
    void SetDefaultColours(juce::Colour text, juce::Colour bubble);
    bool IsTooltipMode() const { return mTooltipMode; }
    bool IsArrowOnRight() const { return arrowOnRight; }
    juce::Component* GetContent() const { return mCurrent != nullptr ? mCurrent->content.getComponent() : nullptr; }
    const std::string& GetCurrentText() const { return mText; }
    std::size_t GetCachedContentCount() const { return mCache.size(); }

    juce::Component* target = nullptr;
    /** In the target's coordinates; (INT_MAX, INT_MAX) when not set. */
    juce::Point<int> popupPosition{INT_MAX, INT_MAX};
    /** Already multiplied by the GUI scale. */
    float offsetXLeft = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    /** The target's own "tooltip-on-left". */
    bool onLeft = false;
    bool arrowOnRight = false;
    /** Set for each new target: the next text picks the side again. */
    bool reevaluateSide = true;

private:
    struct ContentEntry
    {
        juce::Component::SafePointer<juce::Component> content;
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> nameReceiver;
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> valueReceiver;
    };

    void ShowInContent(const DeclarativeUI::ParamInfo& record);
    void ShowInBubble(const DeclarativeUI::ParamInfo& record);
    void RefreshPopupPosition();
    /** Contents live in the GUI tree and may go first. */
    void DropDeletedContents();

    juce::Colour mDefaultTextColour{0xffffffffu};
    juce::Colour mBubbleColour{0xff000000u};
    float mHeight = 0.0f;
    float mArrowInset = 0.0f;
    float mArrowWidth = 0.0f;
    std::string mText;
    const bool mTooltipMode;
    std::unordered_map<std::string, ContentEntry> mCache;
    ContentEntry* mCurrent = nullptr;
};

} // namespace Corvane::JuceCorvaneLib
