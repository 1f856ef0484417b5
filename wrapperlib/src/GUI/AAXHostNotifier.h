#pragma once

#include "wrapperlib/src/GUI/IAAXHost.h"

namespace Corvane
{

/** A base of the plug-in's editor view when it runs inside the bridge: the
    bridge finds it by a run-time cast of the view and stores its IAAXHost
    here; the view reports parameter mouse gestures through it while set.
    Shared by both modules, so it has no virtual functions and one member. */
class AAXHostNotifier
{
public:
    IAAXHost* mAAXHost = nullptr;
};

} // namespace Corvane
