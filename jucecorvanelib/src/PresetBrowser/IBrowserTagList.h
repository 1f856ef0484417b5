#pragma once

#include <string>

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserModel;

/** The browser controller's list of tags: reloaded from the database after
    a population, its bound view refreshed on the message thread, and the
    current tag of the tag browse mode. */
class IBrowserTagList
{
public:
    virtual ~IBrowserTagList() = default;
    /** Reads the tags from Tags_V2 (on the message thread). */
    virtual void Reload(PresetBrowserModel& model) = 0;
    /** Posts a refresh of the bound view to the message thread; nothing
        when no view is bound. */
    virtual void RefreshViewLater() = 0;
    /** The tag whose presets the tag browse mode shows. */
    virtual std::string GetCurrentTagName() const = 0;
};

} // namespace Corvane::JuceCorvaneLib
