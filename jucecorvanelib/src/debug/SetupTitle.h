#pragma once

#include <string>

namespace juce
{
class Component;
}

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class SmartComponent;
}

namespace Debug
{

/** Styles a developer panel's title (menu text colour, 16 pt) and shows it in the parent. */
void SetupTitle(DeclarativeUI::SmartComponent& title, juce::Component& parent, const std::string& text);

} // namespace Debug
} // namespace Corvane::JuceCorvaneLib
