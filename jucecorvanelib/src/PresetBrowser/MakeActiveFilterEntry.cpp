/*
 * Links a category code to the browser's filter controller and builds active-filter entries that
 * can switch their item off. The entry's callback keeps only the code and looks the controller up
 * through FilterControllerOf when it runs.
 */
#include "jucecorvanelib/src/PresetBrowser/MakeActiveFilterEntry.h"

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <stdexcept>

namespace Corvane::JuceCorvaneLib
{

SmartFilledController* FilterControllerOf(PresetBrowserController& owner, int type)
{
    switch (type)
    {
    case ActiveFilterEntry::kInstrument:
        return &owner.GetVariationsController();
    case ActiveFilterEntry::kType:
        return &owner.GetTypesController();
    case ActiveFilterEntry::kSubtype:
        return &owner.GetSubtypesController();
    case ActiveFilterEntry::kStyle:
        return &owner.GetCharacteristicsController();
    case ActiveFilterEntry::kBank:
        return &owner.GetPacksController();
    case ActiveFilterEntry::kDesigner:
        return &owner.GetDesignersController();
    case ActiveFilterEntry::kArtist:
        return &owner.GetArtistsController();
    default:
        return nullptr;
    }
}

ActiveFilterEntry MakeActiveFilterEntry(int type, const std::string& name, PresetBrowserController* owner,
                                        void* context)
{
    // Checks the code before anything is built, so an unknown one fails here and not later as a
    // callback that does nothing. A new category has to be added to this switch and to the one in
    // FilterControllerOf.
    switch (type)
    {
    case ActiveFilterEntry::kInstrument:
    case ActiveFilterEntry::kType:
    case ActiveFilterEntry::kSubtype:
    case ActiveFilterEntry::kStyle:
    case ActiveFilterEntry::kBank:
    case ActiveFilterEntry::kDesigner:
    case ActiveFilterEntry::kArtist:
        break;
    default:
        throw std::runtime_error("Filter callback not found");
    }
    ActiveFilterEntry entry;
    entry.type = type;
    entry.name = name;
    entry.owner = owner;
    entry.context = context;
    // Uses the browser passed at the call, not the owner given above; a null one makes the call do
    // nothing.
    entry.callback = [type](const std::string& item, PresetBrowserController* browser, void*) {
        if (browser == nullptr)
            return;
        SmartFilledController* filter = FilterControllerOf(*browser, type);
        // ToggleItem flips the state, so an item that is no longer selected is left alone;
        // toggling it would select it again.
        if (filter != nullptr && filter->GetSelected().count(item) != 0)
            filter->ToggleItem(item, true, true);
    };
    return entry;
}

} // namespace Corvane::JuceCorvaneLib
