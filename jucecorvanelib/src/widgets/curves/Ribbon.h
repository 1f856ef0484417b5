#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class UIBuilder;
}

/** A touch strip bound to one parameter resting at 0.5 ("ribbon"): a press
    starts at the centre value, sliding moves the value relative to the
    press, the release springs it back to 0.5. The "image" picture marks the
    touch and hides a second after the value is back at the centre. GUI
    thread only. */
class Ribbon : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kHideDelayMs = 1000;

    Ribbon(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator, int paramId);
    ~Ribbon() override;
    /** Throws CException without the "image" attribute or when it does not load. */
    static std::unique_ptr<Ribbon> Create(XmlNode& node, const std::string& name, DeclarativeUI::UIBuilder& builder);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void Draw(juce::Graphics& g) override;
    void UpdateViewFromModel(int paramId) override;
    void timerCallback() override;

    bool IsPictureVisible() const { return mPictureVisible; }
    int GetPressX() const { return mPressX; }
    /** Left edge of the drawn picture in the current state. */
    int PictureX() const;
    bool IsHideTimerRunning() const { return isTimerRunning(); }

private:
    float Value() const;
    int PictureWidth() const;
    /** W − 1, at least 1. */
    float Travel() const;

    bool mPictureVisible = false;
    int mPressX = -1;
    int mDragPictureX = -1;
    bool mDragging = false;
    bool mPressed = false;
    bool mReleased = false;
};

} // namespace Corvane::JuceCorvaneLib
