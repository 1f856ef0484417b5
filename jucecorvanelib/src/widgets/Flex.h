#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IFlexBox.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** A flex-box container ("flex-horizontal", "flex-vertical"): lays its
    visible children out with the toolkit's flex box, from its direction,
    wrap and alignments and each child's flex-item settings. A child that
    changes visibility or is deleted triggers a new pass. Message thread
    only. */
class Flex : public DeclarativeUI::SmartComponent,
             public DeclarativeUI::IFlexBox,
             public DeclarativeUI::ISmartComponentListener,
             protected juce::Timer
{
public:
    /** Direction 0 and 1 run along rows, 2 and 3 along columns; 1 and 3
        reversed. Wrap 0 none, 1 wrap, 2 wrap reversed. */
    struct Settings
    {
        int direction = 0;
        int wrap = 0;
        /** The two flags the direction table derives. */
        bool firstFlag = true;
        bool secondFlag = false;
        int verticalAlign = 1;
        int horizontalAlign = 0;
        int alignItems = 1;
        /** Every item as wide as the container. */
        bool stretchToWidth = false;
    };

    explicit Flex(const std::string& name);
    ~Flex() override;

    /** Stores the direction, then takes (direction, wrap, flags) from the
        direction table for it and the current wrap; (0, 0, 1, 0) when the
        table has no entry. */
    void SetDirection(int direction);
    void SetVerticalAlign(int value) { mSettings.verticalAlign = value; }
    void SetHorizontalAlign(int value) { mSettings.horizontalAlign = value; }
    void SetAlignItems(int value) { mSettings.alignItems = value; }
    void SetStretchToWidth(bool on) { mSettings.stretchToWidth = on; }
    int GetDirection() const { return mSettings.direction; }
    int GetVerticalAlign() const { return mSettings.verticalAlign; }
    int GetHorizontalAlign() const { return mSettings.horizontalAlign; }
    int GetAlignItems() const { return mSettings.alignItems; }
    bool GetStretchToWidth() const { return mSettings.stretchToWidth; }
    const Settings& GetSettings() const { return mSettings; }
    /** Copies another container's settings. */
    void CopySettingsFrom(const Flex& other) { mSettings = other.mSettings; }

    /** One layout pass over the visible children; ignored while one runs. */
    void UpdateLayout() override;
    /** Lays the children out once the whole GUI exists. */
    void InitAfterAllGUILoaded() override { UpdateLayout(); }
    bool IsLayingOut() const { return mLayingOut; }

    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* widget, bool showing) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* widget) override;

protected:
    void timerCallback() override;
    /** Margin before each item along the main axis, in pixels. */
    virtual int GetItemGap() const { return 0; }

private:
    void LayOut(const juce::Component* leaving);

    Settings mSettings;
    bool mLayingOut = false;
};

} // namespace Corvane::JuceCorvaneLib
