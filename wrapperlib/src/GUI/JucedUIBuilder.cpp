/*
 * Connects the widgets built for one instrument slot to the plug-in controller behind them. A
 * parameter name is first resolved to an id through the slot and its current instrument, and that
 * id, or −1 for no parameter, then decides which descriptor the widget's controller is given. Undo
 * calls pass straight through to the plug-in controller, and two custom tags become components
 * that need the concrete mapping manager. The builder holds references and pointers into the
 * plug-in controller, which therefore has to outlive it.
 */
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/Macros/MacroContentPanel.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Macros/ParamSelector.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/KnownFolders.h"

#include <filesystem>
#include <fstream>
#include <iomanip>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::IParameterController;
using JuceCorvaneLib::DeclarativeUI::IViewControlled;
using JuceCorvaneLib::DeclarativeUI::SmartComponent;

// Static because the constructor calls it for the base class argument, before any member of this
// class is initialised.
JuceCorvaneLib::IMidiConfigManager* JucedUIBuilder::GuiMidiConfig(BaseController& controller)
{
    // Widgets show the assignments of the controller's own configuration.
    if (auto* config = dynamic_cast<ControllerMidiConfig*>(&controller.GetMidiConfigManager()))
        return &config->GetManager();
    // One empty configuration is shared by all builders that need it; static storage keeps the
    // returned pointer valid after the call.
    static MidiConfig none;
    return &none;
}

JucedUIBuilder::JucedUIBuilder(BaseController& controller, SmartComponent* root, int slotIndex)
    : UIBuilder(controller.GetPresetManager(), GuiMidiConfig(controller), root, slotIndex),
      mController(controller),
      mMappingManager(&controller.GetParamMappingManager()),
      mSlotIndex(slotIndex)
{
    JuceCorvaneLib::RegisterBrowserViews();
    // Assignments are wired up only when the controller has its own configuration; the shared
    // empty one is not passed on here.
    if (auto* config = dynamic_cast<ControllerMidiConfig*>(&controller.GetMidiConfigManager()))
        SetMidiAssignmentManager(&config->GetManager());
}

JucedUIBuilder::~JucedUIBuilder() = default;

std::unique_ptr<IParameterController> JucedUIBuilder::MakeController(BaseController& controller, int paramId,
                                                                     SmartComponent* component, IViewControlled* view)
{
    // −1 is tested before the cast, which would otherwise turn it into 4294967295 and look that up
    // as a real id. An unbound widget still gets a controller, with a null descriptor.
    const ParamDescriptor* descriptor =
        paramId == -1 ? nullptr : &controller.GetParameterDescriptor(static_cast<std::uint32_t>(paramId));
    return std::make_unique<JucedGuiParamController>(controller, paramId, component, view, descriptor,
                                                     &controller.GetParamMappingManager(),
                                                     controller.GetPresetManager());
}

std::unique_ptr<IParameterController> JucedUIBuilder::CreateParameterController(int paramId, SmartComponent* component,
                                                                                 IViewControlled* view)
{
    return MakeController(mController, paramId, component, view);
}

// Rebinds an existing controller in place. Controllers of another type are left unchanged.
void JucedUIBuilder::ChangeControllerParamId(IParameterController& controller, int paramId, IViewControlled* view)
{
    auto* juced = dynamic_cast<JucedGuiParamController*>(&controller);
    if (juced == nullptr)
        return;
    // A null view means "keep the current one". The view is replaced before Retarget, so Retarget
    // already runs with the new view.
    juced->mView = view != nullptr ? view : juced->mView;
    juced->Retarget(paramId, paramId == -1
                                 ? nullptr
                                 : &mController.GetParameterDescriptor(static_cast<std::uint32_t>(paramId)));
}

void JucedUIBuilder::AddListener(JuceCorvaneLib::IUndoSystem::Listener* listener)
{
    // Going through the interface type makes the call depend on the access the interface grants,
    // not on how BaseController declares its override.
    static_cast<JuceCorvaneLib::IUndoSystemGetter&>(mController).AddListener(listener);
}

void JucedUIBuilder::RemoveListener(JuceCorvaneLib::IUndoSystem::Listener* listener)
{
    static_cast<JuceCorvaneLib::IUndoSystemGetter&>(mController).RemoveListener(listener);
}

JuceCorvaneLib::IUndoSystem* JucedUIBuilder::GetUndoSystem() const
{
    return static_cast<const JuceCorvaneLib::IUndoSystemGetter&>(mController).GetUndoSystem();
}

std::int32_t JucedUIBuilder::GetInstrument() const
{
    // Asked anew on each call and not stored, so name lookups and dumps use the instrument the
    // slot has at that moment.
    return mController.GetSlotInstrument(static_cast<std::uint32_t>(mSlotIndex));
}

int JucedUIBuilder::GetParamIdFromName(const std::string& componentName, const std::string& paramName, bool& internal)
{
    // The namespace qualifier is needed: this method has the same name and would hide the free
    // function.
    const auto id = WrapperLib::GetParamIdFromName(GetInstrument(), mSlotIndex, paramName);
    // Without strict binding, an unknown name yields −1, which MakeController accepts as unbound,
    // and the caller's internal flag stays as it was.
    if ((GetBuildFlags() & kStrictBinding) == 0)
        return id ? static_cast<int>(*id) : -1;
    // Here the flag is still the caller's input and only picks the word in the message; it becomes
    // an output once the id is known.
    if (!id)
        throw CException(std::string(internal ? "Internal" : "Vst") + " Parameter (name:" + paramName +
                             ",idx:-1) not defined for component " + componentName,
                         "wrapperlib/src/GUI/JucedUIBuilder", 55);
    internal = InternalParamIds::IsInternalParam(*id);
    return static_cast<int>(*id);
}

void JucedUIBuilder::DumpParametersInfo(int includeMidiCcHelpers)
{
    const std::string desktop = GetKnownFolderPath(KnownFolder::Desktop);
    // The path is handled as UTF-8, so a desktop folder with non-ASCII characters resolves
    // correctly. An earlier dump is overwritten.
    std::ofstream out(std::filesystem::u8path(desktop + "/param.txt"), std::ios::trunc);
    CLOG("gui", CLog::kNotice, "Parameters Infos");
    const std::int32_t instrument = GetInstrument();
    auto writeLine = [&](std::uint32_t idInInstrument) {
        // Takes an id without its slot and adds this builder's slot; ids that cannot be combined
        // with it are skipped.
        const auto id = AddSlotToParamId(idInInstrument, static_cast<std::uint64_t>(mSlotIndex));
        if (!id)
            return;
        const ParamDescriptor& descriptor = mController.GetParameterDescriptor(*id);
        // The name filter applies to host-visible parameters only, so an internal one is written
        // even if its name contains the helper text.
        if (!InternalParamIds::IsInternalParam(*id) && includeMidiCcHelpers == 0 &&
            descriptor.mName.find("MIDI CC helper ") != std::string::npos)
            return;
        // Widths are minimums: a name of 25 characters is written whole and shifts the rest of its
        // line. The id is printed signed, matching the int ids used by the builder.
        out << std::left << "Param: " << std::setw(20) << descriptor.mName << " - Id:" << std::setw(6)
            << static_cast<std::int32_t>(*id) << " - Val: " << std::setw(6) << mController.GetParamFloatValue(*id)
            << "\n";
        for (const std::string& item : descriptor.GetItemList().mItems)
            out << " ---- " << item << "\n";
    };
    const std::uint32_t vstCount = GetVstParamCount(instrument);
    for (std::uint32_t i = 0; i < vstCount; ++i)
        writeLine(i);
    const std::uint32_t internalCount = GetInternalParamCount(instrument);
    // Internal parameters are counted from zero as well; the bit keeps index 0 here distinct from
    // host-visible index 0.
    for (std::uint32_t i = 0; i < internalCount; ++i)
        writeLine(i | kInternalParamBit);
    CLOG("gui", CLog::kNotice, "Parameters Infos Done");
}

std::unique_ptr<SmartComponent> JucedUIBuilder::CreatePluginComponent(XmlNode& element, const std::string& name)
{
    const std::string tag(element.name(), element.name_size());
    // Null tells the caller that the tag is not one of the plug-in's own, unlike the empty
    // component returned below for a known tag that cannot be served.
    if (tag != "param-selector" && tag != "macro-content-panel")
        return nullptr;
    // Both components need the concrete manager, not just the interface the builder stores.
    auto* mappings = dynamic_cast<ParamMappingMgr*>(mMappingManager);
    if (mappings == nullptr)
    {
        // A controller without the mapping manager shows the place empty.
        CLOG("gui", CLog::kError, "No mapping manager for ", tag, " ", name);
        return std::make_unique<SmartComponent>(name);
    }
    if (tag == "param-selector")
        return ParamSelector::CreateParamSelector(element, name, *mappings, GetContext());
    auto panel = std::make_unique<MacroContentPanel>(name, *mappings);
    panel->SetNamedComponents(&GetContext().components);
    return panel;
}

std::unique_ptr<SmartComponent> JucedUIBuilder::CreateCustomComponent(XmlNode& element, const std::string& name,
                                                                      bool& buildChildren)
{
    // Set for every tag, including those for which null is returned.
    buildChildren = true;
    return CreatePluginComponent(element, name);
}

std::unique_ptr<SmartComponent> JucedUIBuilder::CreateSlotCustomComponent(XmlNode& element, const std::string& name)
{
    return CreatePluginComponent(element, name);
}

} // namespace Corvane::WrapperLib
