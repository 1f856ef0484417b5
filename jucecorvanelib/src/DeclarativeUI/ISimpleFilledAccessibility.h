#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

/** The two accessibility settings of a list component whose items are
    filled in at run time: arrow keys moving inside it, and a text appended
    to its accessibility title. */
class ISimpleFilledAccessibility
{
public:
    virtual ~ISimpleFilledAccessibility() = default;
    virtual void SetArrowKeysNavigation(bool on) = 0;
    virtual void SetAccessibilityTitleEnd(const std::string& text) = 0;
};

} // namespace Corvane::JuceCorvaneLib
