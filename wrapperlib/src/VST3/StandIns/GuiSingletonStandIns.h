#pragma once

#include "basictools/singleton/CSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::WrapperLib
{

/** Stands in for the image manager (the image and drawable caches): a
    process-wide object that the last GUI unregistration destroys. */
class ImageManagerStandIn
{
public:
    static ImageManagerStandIn& GetInstance() { return CSingleton<ImageManagerStandIn>::GetInstance(); }
    static bool IsCreated() { return CSingleton<ImageManagerStandIn>::IsCreated(); }
    static void DestroyInstance() { CSingleton<ImageManagerStandIn>::DestroyInstance(); }
};

} // namespace Corvane::WrapperLib
