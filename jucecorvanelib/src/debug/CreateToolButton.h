#pragma once

#include <memory>
#include <string>

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib
{
class Button;
namespace DeclarativeUI
{
class ISmartComponentListener;
}

namespace Debug
{

/** A push button of the developer panels: whole-rectangle hit test, the
    caption, menu colours when off and a bright blue when on, the listener
    registered, visible in the parent. The caller owns it. */
std::unique_ptr<Button> CreateToolButton(juce::Component& parent, DeclarativeUI::ISmartComponentListener* listener,
                                         const std::string& name, const std::string& caption);

} // namespace Debug
} // namespace Corvane::JuceCorvaneLib
