/*
 * Keeps the borrowed browser controller and model for the result list, and builds the tags
 * controller over that same browser controller.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetsResultListController.h"

namespace Corvane::JuceCorvaneLib
{

PresetsResultListController::PresetsResultListController(PresetBrowserController* browserController,
                                                         PresetBrowserModel* browserModel)
    : browser(browserController), model(browserModel), tags(browserController)
{
}

} // namespace Corvane::JuceCorvaneLib
