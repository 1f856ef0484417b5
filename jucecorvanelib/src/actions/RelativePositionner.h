#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals/Slots.h"

#include "basictools/xml/XmlDocument.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace DeclarativeUI
{
class SShared;
class SmartComponent;
} // namespace DeclarativeUI

/** One rule of a relative positionner; see RelativePositionner. */
struct RepositionCondition
{
    enum Direction
    {
        kTop = 0,
        kBottom,
        kLeft,
        kRight
    };
    DeclarativeUI::SmartComponent* reference = nullptr;
    int direction = kTop;
    /** In units of the moved component's height (top, bottom) or width. */
    float offset = 0.0f;
    bool adaptSize = false;
    bool adaptVisibility = true;
    /** The rule applies only while this one is visible. */
    DeclarativeUI::SmartComponent* condition = nullptr;
};

/** The action "relative-positionner": keeps one component above, below,
    left or right of a reference, optionally sharing its visibility and its
    width or height, under the first rule whose condition component is
    visible. Re-applies when a watched component moves, resizes or shows or
    hides, and once the GUI is loaded; slot "reposition". Inert for good
    once a watched component is deleted. Message thread only. */
class RelativePositionner : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    static std::unique_ptr<RelativePositionner> Create(XmlNode& node, const std::string& title,
                                                       DeclarativeUI::SShared& context);
    static RepositionCondition GetInfo(XmlNode& node, const std::string& title, DeclarativeUI::SShared& context);

    RelativePositionner(const std::string& title, DeclarativeUI::SmartComponent* component,
                        std::vector<RepositionCondition> conditions);

    /** Applies the first rule that reports true. */
    void Reposition();

    void onSmartComponentResized(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentMoved(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent*, bool) override { Reposition(); }
    void onSmartComponentReserved(DeclarativeUI::SmartComponent*) override { Reposition(); }
    void onAllGUILoaded() override { Reposition(); }
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    bool IsInvalid() const { return mInvalid; }

private:
    bool Apply(const RepositionCondition& condition);

    /** Not watched: the rules move it, they do not follow it. */
    juce::Component::SafePointer<DeclarativeUI::SmartComponent> mComponent;
    std::vector<RepositionCondition> mConditions;
    bool mInvalid = false;
    /** Moving the component may make a watched one report back. */
    bool mApplying = false;
};

} // namespace Corvane::JuceCorvaneLib
