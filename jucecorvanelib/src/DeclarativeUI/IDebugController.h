#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** The content of the debug window: a component with a listener part. */
class IDebugController
{
public:
    virtual ~IDebugController() = default;
    virtual ISmartComponentListener* GetComponentListener() = 0;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
