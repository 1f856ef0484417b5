#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_events/juce_events.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IMouseBoundsScrollComp;
class TimeRuler;

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** The action "mouseboundsscroll": while a point of a zoomable editor is
    dragged near the left or right edge of the visible area, scrolls the
    time ruler every tick and moves the point's drag origin with it so that
    the point stays under the pointer; stops at mouse up. Message thread
    only. */
class MouseBoundsScroll : public DeclarativeUI::ISmartComponentListener, public juce::Timer
{
public:
    static constexpr int kTickMs = 33;

    static std::unique_ptr<MouseBoundsScroll> Create(XmlNode& node, const std::string& title,
                                                     DeclarativeUI::SShared& context);

    /** Throws when either is missing or the editor cannot report its drag. */
    MouseBoundsScroll(const std::string& title, DeclarativeUI::SmartComponent* dragged, TimeRuler* ruler);
    ~MouseBoundsScroll() override;

    /** The scroll that keeps the dragged point inside the visible area,
        clamped so that the ruler stays inside the view. */
    int ComputeStep() const;
    void timerCallback() override;

    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    int GetStep() const { return mStep; }

private:
    /** Not watched: held so that a deleted ruler is seen. */
    juce::Component::SafePointer<TimeRuler> mRuler;
    IMouseBoundsScrollComp* mEditor = nullptr;
    DeclarativeUI::SmartComponent* mDragged = nullptr;
    int mStep = 0;
    bool mInTick = false;
};

} // namespace Corvane::JuceCorvaneLib
