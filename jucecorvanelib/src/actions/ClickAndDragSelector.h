#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

class Slider;

namespace DeclarativeUI
{
class ISlider;
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** The action "click_and_drag_selector": a press on one child of a row
    and a drag across its siblings paints them. Buttons passed over take the
    pressed button's new state; sliders passed over are pressed where the
    pointer is, keeping the press's height (or x for horizontal ones) so the
    drag may leave the row; shift keeps driving the last slider. The release
    ends every slider's press. Children must report their click on mouse
    down. Message thread only. */
class ClickAndDragSelector : public DeclarativeUI::ISmartComponentListener
{
public:
    static std::unique_ptr<ClickAndDragSelector> Create(XmlNode& node, const std::string& title,
                                                        DeclarativeUI::SShared& context);

    ClickAndDragSelector(const std::string& title, DeclarativeUI::SmartComponent* parent);

    /** Throws when the child does not report its click on mouse down. */
    void AddChild(DeclarativeUI::SmartComponent* child);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    float GetDragValue() const { return mDragValue; }
    const std::vector<DeclarativeUI::SmartComponent*>& GetChildren() const { return mChildren; }

private:
    void DragButton(DeclarativeUI::SmartComponent& source, juce::Component* target);
    void DragSlider(Slider& source, juce::Component* target, const juce::MouseEvent& e);
    void DragISlider(DeclarativeUI::ISlider& source, juce::Component* target, const juce::MouseEvent& e);
    /** The child at the point of the parent; null outside it. */
    template <typename T>
    T* ChildAt(juce::Point<int> point) const;

    /** Not watched: hit-testing stops once it is gone. */
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mParent;
    std::vector<DeclarativeUI::SmartComponent*> mChildren;
    bool mSwitched = false;
    float mDragValue = -1.0f;
    bool mReleasing = false;
    // Sliders under the parent need not be children: held safely.
    juce::Component::SafePointer<Slider> mLastSlider;
    std::vector<juce::Component::SafePointer<Slider>> mTouchedSliders;
    juce::Component::SafePointer<DeclarativeUI::ISlider> mLastISlider;
    std::vector<juce::Component::SafePointer<DeclarativeUI::ISlider>> mTouchedISliders;
};

} // namespace Corvane::JuceCorvaneLib
