#pragma once

#include "jucecorvanelib/src/PresetBrowser/ActiveFilterEntry.h"

namespace Corvane::JuceCorvaneLib
{

class SmartFilledController;

/** The filter controller of a category code; null for an unknown code. */
SmartFilledController* FilterControllerOf(PresetBrowserController& owner, int type);

/** An entry whose callback switches the item off in its category's filter;
    throws std::runtime_error "Filter callback not found" for an unknown
    category. */
ActiveFilterEntry MakeActiveFilterEntry(int type, const std::string& name, PresetBrowserController* owner,
                                        void* context);

} // namespace Corvane::JuceCorvaneLib
