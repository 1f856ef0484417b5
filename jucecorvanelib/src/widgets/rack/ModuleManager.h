#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <boost/signals2/signal.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib
{
namespace DeclarativeUI
{
class UIBuilder;
}

/** The module rack ("modulemanager"): N slots side by side, each bound to a
    discrete parameter whose index chooses which child module sits there (or
    the empty index for none). A module is shown at its slot's x position and
    never in two slots: choosing it for one slot writes the empty value to
    every other slot holding it. The build writes nothing: an arrangement
    that holds a module twice is shown as it is until the next change. Each show and hide is announced through
    "ModuleChanged"(module, shown). The choice lives in the parameters, so
    presets, automation and undo move modules like any knob.

    The modules are the rack's children in document order; the rack only
    refers to them. GUI thread only. */
class ModuleManager : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr const char* kModuleChangedSignal = "ModuleChanged";

    /** Throws CException with fewer than two slot parameters. */
    ModuleManager(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                  const std::vector<int>& slotParamIds, int emptyIndex);
    ~ModuleManager() override;

    /** The "modulemanager" element's rack. Throws CException. */
    static std::unique_ptr<ModuleManager> Create(XmlNode& node, const std::string& name,
                                                 DeclarativeUI::UIBuilder& builder);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(int paramId) override;

    int GetEmptyIndex() const { return mEmptyIndex; }
    const std::vector<int>& GetSlotParamIds() const { return mSlotParamIds; }
    std::size_t GetModuleCount() const { return mModules.size(); }
    DeclarativeUI::SmartComponent* GetModule(std::size_t index) const { return mModules[index]; }
    /** The last accepted module of the slot. */
    int GetCurrentModule(std::size_t slot) const { return mCurrentModules[slot]; }

private:
    int ModuleIndexOf(int paramId) const;
    /** The slot parameter's module index when it is a module or the empty
        index; none otherwise, or for an id of no slot. */
    std::optional<int> AcceptedModuleOf(int paramId) const;
    bool IsPlaceable(int module) const;
    bool IsHeldByAnotherSlot(int module, std::size_t slot) const;
    void HideModule(int module);
    void PlaceModules();

    int mEmptyIndex = 0;
    float mSlotSpacing = 0.0f;
    std::vector<int> mSlotParamIds;
    std::vector<DeclarativeUI::SmartComponent*> mModules;
    std::vector<int> mCurrentModules;
    boost::signals2::signal<void(int, int)> mModuleChanged;
};

} // namespace Corvane::JuceCorvaneLib
