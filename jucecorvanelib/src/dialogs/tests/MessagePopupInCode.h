#pragma once

// A message popup made in code the way the GUI file would build it: title,
// message and two buttons, opened over the given parent.

#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/Button.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::Test
{

/** A popup of class P (a MessagePopup) named "MessagePopup", 300 × 150,
    whose children are built and which knows its parent. */
template <typename P = MessagePopup>
std::unique_ptr<P> MakeMessagePopupInCode(DeclarativeUI::SmartComponent& parent)
{
    auto popup = std::make_unique<P>();
    popup->setBounds(0, 0, 300, 150);
    const auto part = [&popup](std::unique_ptr<DeclarativeUI::SmartComponent> child, juce::Rectangle<int> bounds) {
        child->setBounds(bounds);
        popup->addAndMakeVisible(*child);
        popup->AddNamedChild(child.release());
    };
    const std::string name = popup->getName().toStdString();
    part(std::make_unique<DeclarativeUI::SmartComponent>(name + " Title"), {0, 0, 300, 20});
    part(std::make_unique<DeclarativeUI::SmartComponent>(name + " Message"), {0, 30, 300, 60});
    part(std::make_unique<Button>(name + " Buttons 1", false), {0, 110, 90, 30});
    part(std::make_unique<Button>(name + " Buttons 2", false), {100, 110, 90, 30});
    parent.addAndMakeVisible(*popup);
    popup->UpdateAfterChildrenLoading();
    return popup;
}

/** The GUI's shared popup under its conventional name. */
struct NamedMessagePopup : MessagePopup
{
    NamedMessagePopup() : MessagePopup("MessagePopup") {}
};

} // namespace Corvane::JuceCorvaneLib::Test
