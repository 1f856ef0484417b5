#pragma once

#include "jucecorvanelib/src/PresetBrowser/TagsController.h"

namespace Corvane::JuceCorvaneLib
{

class PresetBrowserController;
class PresetBrowserModel;

/** What the preset result list reaches: the browser controller, its model
    and the tags over them. Borrows both; the list owns this holder. */
class PresetsResultListController
{
public:
    PresetsResultListController(PresetBrowserController* browser, PresetBrowserModel* model);
    virtual ~PresetsResultListController() = default;
    PresetsResultListController(const PresetsResultListController&) = delete;
    PresetsResultListController& operator=(const PresetsResultListController&) = delete;

    virtual PresetBrowserModel* GetModel() { return model; }
    TagsController& GetTags() { return tags; }

    PresetBrowserController* browser = nullptr;

private:
    PresetBrowserModel* model = nullptr;
    TagsController tags;
};

} // namespace Corvane::JuceCorvaneLib
