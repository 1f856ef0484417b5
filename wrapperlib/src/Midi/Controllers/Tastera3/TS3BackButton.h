#pragma once

#include "wrapperlib/src/Midi/Controllers/SysexButton.h"

namespace Corvane::WrapperLib
{

/** The keyboard's back button: on while held, off when released. */
class TS3BackButton : public SysexButton
{
public:
    using SysexButton::SysexButton;

    bool HandleEvent(const ControllerEvent& event) override;
};

} // namespace Corvane::WrapperLib
