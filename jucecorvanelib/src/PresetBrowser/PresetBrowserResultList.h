#pragma once

#include "jucecorvanelib/src/PresetBrowser/PresetsResultList.h"

#include "basictools/xml/XmlDocument.h"

#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{

class IPresetManager;
namespace DeclarativeUI
{
class UIBuilder;
}

/** The "presetbrowserresultlist" element: the preset result list bound to
    the preset manager's browser controller, which also finds the loaded
    preset's row. Message thread only. */
class PresetBrowserResultList : public PresetsResultList
{
public:
    using PresetsResultList::PresetsResultList;

    /** Throws std::runtime_error "The preset Browser Controller hasn't been
        created yet" when the manager has no browser controller. */
    static std::unique_ptr<PresetBrowserResultList> Create(XmlNode& node, const std::string& name,
                                                           DeclarativeUI::UIBuilder& builder);

    /** -1 at once while marking is off; else one query and a pass over the rows. */
    int GetCurrentPresetRow() override;
    void ShowAndFocus();

    void SetCurrentRowMarking(bool on) { mMarkCurrentRow = on; }
    bool IsCurrentRowMarking() const { return mMarkCurrentRow; }

private:
    bool mMarkCurrentRow = false;
};

} // namespace Corvane::JuceCorvaneLib
