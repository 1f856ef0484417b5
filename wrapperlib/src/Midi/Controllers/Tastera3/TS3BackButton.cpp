#include "wrapperlib/src/Midi/Controllers/Tastera3/TS3BackButton.h"

namespace Corvane::WrapperLib
{

bool TS3BackButton::HandleEvent(const ControllerEvent& event)
{
    const auto* back = std::get_if<BackButtonEvent>(&event);
    if (back == nullptr)
        return false;
    SetToggled(back->mPressed, true);
    return true;
}

} // namespace Corvane::WrapperLib
