#pragma once

#include "jucecorvanelib/src/DeclarativeUI/TooltipManager.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class IViewControlled;

/** Shows the parameter value of the hovered or edited bound widget in the
    message bar; the parameter widgets' library gives the display. */
class ParamTooltipManager : public TooltipManager<IViewControlled>
{
public:
    using TooltipManager<IViewControlled>::TooltipManager;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
