#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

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

/** The action "mouse_dispatcher": forwards the presses, drags and releases
    of a mask lying over other components to its targets, by mouse button
    (right first when both are down). A dragged target is brought to front
    for the drag and the mask brought back over it. Inert once the mask is
    deleted. Message thread only. */
class MouseDispatcher : public DeclarativeUI::ISmartComponentListener
{
public:
    enum ButtonKind
    {
        kRight = 0,
        kLeft = 1
    };

    static std::unique_ptr<MouseDispatcher> Create(XmlNode& node, const std::string& title,
                                                   DeclarativeUI::SShared& context);

    MouseDispatcher(const std::string& title, DeclarativeUI::SmartComponent* mask);
    ~MouseDispatcher() override;

    void AddTarget(DeclarativeUI::SmartComponent* target, ButtonKind kind);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

private:
    struct Target
    {
        juce::Component::SafePointer<DeclarativeUI::SmartComponent> component;
        ButtonKind kind;
    };

    template <typename Send>
    void ForEachTarget(const juce::MouseEvent& e, Send send);

    DeclarativeUI::SmartComponent* mMask = nullptr;
    std::vector<Target> mTargets;
};

} // namespace Corvane::JuceCorvaneLib
