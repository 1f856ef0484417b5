#pragma once

#include "basictools/singleton/CSingleton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane::WrapperLib
{

/** Stands in for the framework's look and feel until the editor's look and
    feel is built: a process-wide object that the first GUI registration
    creates and makes the desktop's default, and the last unregistration
    destroys. */
class LookAndFeelStandIn : public juce::LookAndFeel_V4
{
public:
    static LookAndFeelStandIn& GetInstance() { return CSingleton<LookAndFeelStandIn>::GetInstance(); }
    static bool IsCreated() { return CSingleton<LookAndFeelStandIn>::IsCreated(); }
    static void DestroyInstance() { CSingleton<LookAndFeelStandIn>::DestroyInstance(); }
};

/** Stands in for the image manager (the image and drawable caches) in the
    same way. */
class ImageManagerStandIn
{
public:
    static ImageManagerStandIn& GetInstance() { return CSingleton<ImageManagerStandIn>::GetInstance(); }
    static bool IsCreated() { return CSingleton<ImageManagerStandIn>::IsCreated(); }
    static void DestroyInstance() { CSingleton<ImageManagerStandIn>::DestroyInstance(); }
};

} // namespace Corvane::WrapperLib
