#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** What a keyboard controller shows for its position in the browser. */
struct NavigationEntry
{
    std::string text;
    std::string categoryName;
    std::string extraText;
    bool isCurrentPreset = false;
};

} // namespace Corvane::JuceCorvaneLib
