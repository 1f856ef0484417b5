#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IFlexBox.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class ViewComp;
} // namespace DeclarativeUI

/** A flex-box container ("flex-horizontal", "flex-vertical"): lays its
    named children out with the toolkit's flex box. Each child becomes an
    item sized from its stored geometry and scale, with its order, grow
    factor, limits, margins and alignment. With "adapt-to-children-length"
    the container then resizes itself along one axis to its content, at once
    or eased over a timer. A child that is resized, shown, hidden or deleted
    triggers a new pass. No pass runs before InitAfterAllGUILoaded. Message
    thread only. */
class Flex : public DeclarativeUI::SmartComponent,
             public DeclarativeUI::IFlexBox,
             public DeclarativeUI::ISmartComponentListener,
             protected juce::Timer
{
public:
    /** The toolkit's enumerator positions: direction row, rowReverse,
        column, columnReverse; wrap noWrap, wrap, wrapReverse; verticalAlign
        is align-content, horizontalAlign justify-content. */
    struct Settings
    {
        int direction = 0;
        int wrap = 0;
        /** The two flags the direction table derives: measure the content
            from the last item, and measure along the vertical axis. */
        bool firstFlag = true;
        bool secondFlag = false;
        int verticalAlign = 1;
        int horizontalAlign = 0;
        int alignItems = 1;
        /** Every item as wide as the container. */
        bool stretchToWidth = false;
    };

    /** Monotonic nanoseconds; the steady clock unless a test sets another. */
    using Clock = std::function<std::int64_t()>;

    /** The container of a "flex-horizontal" (horizontal) or "flex-vertical"
        element, its attributes read; throws CException on a bad value. */
    static std::unique_ptr<Flex> Create(XmlNode& node, const std::string& name, DeclarativeUI::SShared& context,
                                        bool horizontal);

    explicit Flex(const std::string& name);
    ~Flex() override;

    /** Reads every container attribute from the node or its style. */
    void ReadFlexAttributes(XmlNode& node, DeclarativeUI::SShared& context, const XmlNode* style, bool horizontal);

    /** Stores the direction, then takes (direction, wrap, flags) from the
        direction table for it and the current wrap; (0, 0, 1, 0) when the
        table has no entry. */
    void SetDirection(int direction);
    /** Stores the wrap and re-derives the two flags. */
    void SetWrap(int wrap);
    void SetVerticalAlign(int value) { mSettings.verticalAlign = value; }
    void SetHorizontalAlign(int value) { mSettings.horizontalAlign = value; }
    void SetAlignItems(int value) { mSettings.alignItems = value; }
    void SetStretchToWidth(bool on) { mSettings.stretchToWidth = on; }
    void SetStretchToHeight(bool on) { mStretchToHeight = on; }
    int GetDirection() const { return mSettings.direction; }
    int GetWrap() const { return mSettings.wrap; }
    int GetVerticalAlign() const { return mSettings.verticalAlign; }
    int GetHorizontalAlign() const { return mSettings.horizontalAlign; }
    int GetAlignItems() const { return mSettings.alignItems; }
    bool GetStretchToWidth() const { return mSettings.stretchToWidth; }
    const Settings& GetSettings() const { return mSettings; }
    /** Copies another container's settings. */
    void CopySettingsFrom(const Flex& other) { mSettings = other.mSettings; }

    void SetIgnoreVisibleState(bool on) { mIgnoreVisibleState = on; }
    bool GetIgnoreVisibleState() const { return mIgnoreVisibleState; }
    void SetIgnoreOwnVisibleState(bool on) { mIgnoreOwnVisibleState = on; }
    bool GetIgnoreOwnVisibleState() const { return mIgnoreOwnVisibleState; }
    void SetForceScaleResize(bool on) { mForceScaleResize = on; }
    bool GetForceScaleResize() const { return mForceScaleResize; }
    void SetAdaptToChildrenLength(bool on) { mAdaptToChildren = on; }
    bool GetAdaptToChildrenLength() const { return mAdaptToChildren; }
    void SetAnimateResize(bool on) { mAnimateResize = on; }
    bool GetAnimateResize() const { return mAnimateResize; }
    void SetAnimationDuration(int ms) { mAnimationDuration = ms; }
    int GetAnimationDuration() const { return mAnimationDuration; }
    void SetEasing(int easing) { mEasing = easing; }
    int GetEasing() const { return mEasing; }
    void SetFramesPerSecond(int fps) { mFramesPerSecond = fps; }
    int GetFramesPerSecond() const { return mFramesPerSecond; }

    void SetClock(Clock clock) { mClock = std::move(clock); }
    bool IsAnimating() const { return mAnimating; }
    bool IsInitialised() const { return mInitialised; }

    /** One layout pass; skipped before initialisation, during a pass, while
        hidden (unless told to ignore it) and while the size animates. */
    void UpdateLayout() override;
    /** The extent of the laid-out content along the measured axis, plus one. */
    int ComputeContentLength() const;
    /** Resizes along the measured axis and rewrites the stored geometry the
        nearest SmartComponent ancestor keeps of this container. */
    void SetContentLength(int length);
    bool IsLayingOut() const { return mLayingOut; }

    void setVisible(bool shouldBeVisible) override;
    void UpdateAfterChildrenLoading() override { UpdateLayout(); }
    void InitAfterAllGUILoaded() override;
    void UpdateChildrenBounds() override { UpdateLayout(); }
    void NotifyVisibilityChanged(bool showing) override;
    void AddNamedChild(DeclarativeUI::SmartComponent* child) override;
    void DetachNamedChild(DeclarativeUI::SmartComponent* child) override;
    DeclarativeUI::SmartComponent* DetachNamedChildByName(const std::string& name) override;
    void DeleteNamedChild(DeclarativeUI::SmartComponent* child) override;
    void DeleteAllNamedChildren() override;
    const AttributesDescription& GetAttributesDescription() const override;

    void onSmartComponentResized(DeclarativeUI::SmartComponent* widget) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* widget, bool showing) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* widget) override;

    /** One step of the resize animation. */
    void timerCallback() override;

protected:
    /** Stops a running resize animation, whose pass would skip the next layout. */
    void CancelResizeAnimation();
    /** Margin before each item along the main axis, in pixels. */
    virtual int GetItemGap() const { return 0; }

private:
    void LayOut(const juce::Component* leaving);
    juce::FlexItem MakeFlexItem(const NamedChild& entry) const;
    int GetItemWidth(const NamedChild& entry) const;
    int GetItemHeight(const NamedChild& entry) const;
    bool IsColumn() const { return mSettings.direction == 2 || mSettings.direction == 3; }
    bool IsLaidOut(const DeclarativeUI::SmartComponent& child) const
    {
        return mIgnoreVisibleState || child.isVisible();
    }
    /** Cancels a running resize animation and lays out again. */
    void ChildChanged(const juce::Component* leaving);
    void StartResize(int from, int to);
    void EraseItem(const juce::Component* component);
    double NowMs() const;

    /** What the last pass laid out, in list order, for the content length. */
    struct LaidOutItem
    {
        juce::Component* component = nullptr;
        float marginRight = 0.0f;
        float marginBottom = 0.0f;
    };

    Settings mSettings;
    std::vector<LaidOutItem> mItems;
    bool mStretchToHeight = false;
    /** Items sized from the children's stored geometry and scale (containers
        read from a GUI file); else from their current sizes, as the lists
        that place their own copies expect. */
    bool mSizesFromStoredGeometry = false;
    bool mIgnoreVisibleState = false;
    bool mIgnoreOwnVisibleState = false;
    bool mForceScaleResize = true;
    bool mInitialised = false;
    bool mAdaptToChildren = false;
    bool mAnimateResize = false;
    bool mLayingOut = false;
    bool mWasShowing = false;

    bool mAnimating = false;
    bool mGrowing = false;
    int mAnimationTarget = 0;
    int mAnimationStart = 0;
    int mAnimationDelta = 0;
    double mAnimationStartMs = 0.0;
    int mAnimationDuration = 500;
    int mFramesPerSecond = 1000;
    int mEasing = 2;

    DeclarativeUI::ViewComp* mRootView = nullptr;
    Clock mClock;
};

} // namespace Corvane::JuceCorvaneLib
