// The GUIs of the part instruments: built into the main GUI's slot views
// when the edited part changes, their toolbars and settings panel lent to
// the main GUI until they are taken out again.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/ToolbarPlacement.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>
#include <string>

namespace Corvane::WrapperLib
{

namespace
{
juce::Component* FindDescendant(juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (juce::Component* found = FindDescendant(*child, name))
            return found;
    }
    return nullptr;
}

juce::Component* FindChild(juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren())
        if (child->getName() == name)
            return child;
    return nullptr;
}

/** Takes the child of that name out of `from` and shows it in `to`. */
void MoveChild(juce::Component* from, juce::Component* to, const juce::String& name)
{
    if (from == nullptr || to == nullptr)
        return;
    if (juce::Component* child = FindChild(*from, name))
    {
        from->removeChildComponent(child);
        to->addAndMakeVisible(child);
    }
}
} // namespace

void BaseController::OnPartSelected(std::uint32_t part)
{
    LoadPartSlotGUI(part);
}

void BaseController::LoadPartSlotGUI(std::uint32_t part)
{
    if ((part != 1 && part != 2) || mPresetManager == nullptr || mRootViewComponent == nullptr)
        return;
    const std::vector<JuceCorvaneLib::PresetDataId> parts = mPresetManager->GetCurrentPartIdentities();
    if (part - 1 >= parts.size() || parts[part - 1].instrumentType == 0)
        return;
    const std::string name =
        JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(parts[part - 1].instrumentType), true);
    const bool changed = mBuiltInstrument[part] != name;
    mRootViewComponent->currentSlotEdited(static_cast<int>(part));
    if (!mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    bool failed = false;
    if (changed)
    {
        UnloadSlotGUI(part, true);
        mRootViewComponent->ShowSplashImage(name);
        if (BuildSlotGUI(part, name, false))
            mBuiltInstrument[part] = name;
        else
        {
            CLOG("gui", CLog::kError, "Building gui failed for ", name);
            UnloadSlotGUI(part, true);
            failed = true;
        }
    }
    mRootViewComponent->slotLoaded();
    mRootViewComponent->ShowSplashImage("");
    if (failed)
        mRootViewComponent->currentGuiBuildInvalid();
}

bool BaseController::BuildSlotGUI(std::uint32_t slot, const std::string& instrumentName, bool /*caseChecking*/)
{
    if (slot == 0 || slot >= kSlotCount)
        return false;
    mGuiLoading[slot].store(true);
    struct ClearLoading
    {
        std::atomic<bool>& flag;
        ~ClearLoading() { flag.store(false); }
    } clearLoading{mGuiLoading[slot]};

    const std::string file = instrumentName + "_gui.xml";
    std::string folder;
    if (mRootViewComponent == nullptr || !Resources::GetInstance().FindFile(file, folder))
        return false;
    const std::string n = std::to_string(slot);
    juce::Component* slotView = FindDescendant(*mRootViewComponent, "Slot " + n + " View");
    if (slotView == nullptr)
    {
        CLOG("gui", CLog::kError, "The GUI file does not contain any instrument View");
        return false;
    }
    // The main GUI owns what it put there; only the part's own adapter is ours.
    slotView->removeAllChildren();
    mPartBuilders[slot].reset();
    mPartAdapters[slot] = std::make_unique<JuceCorvaneLib::DeclarativeUI::SmartComponent>("Slot " + n + " View Comp");
    mPartBuilders[slot] = std::make_unique<JucedUIBuilder>(*this, mPartAdapters[slot].get(), static_cast<int>(slot));
    JucedUIBuilder& builder = *mPartBuilders[slot];
    builder.SetHosted(!IsStandaloneHost());
    builder.SetBuildFlags(2);
    bool built = builder.BuildUI(folder + file, instrumentName, {}, true);

    if (built)
    {
        if (mEditorBuilder != nullptr && !mEditorBuilder->GetContext().resolutions.empty())
            builder.SetResolution(mEditorBuilder->GetContext().currentResolution);
        slotView->setSize(mPartAdapters[slot]->getWidth(), mPartAdapters[slot]->getHeight());
        mPartAdapters[slot]->setBounds(0, 0, slotView->getWidth(), slotView->getHeight());
        built = PlacePartToolbars(slot) && built;
    }
    slotView->addAndMakeVisible(*mPartAdapters[slot]);
    for (std::uint32_t s = 0; s < kSlotCount; ++s)
        mLiveSet.GetSlot(s).mRefreshNeeded = s == slot;
    RefreshFlaggedSlots(static_cast<std::int32_t>(slot), ParamOrigin::kSystem, nullptr);
    mEditorOpen[slot].exchange(1);
    SetReservedInternalValue("GUI Visible", 1.0f, ParamOrigin::kSystem, slot);
    return built;
}

bool BaseController::PlacePartToolbars(std::uint32_t slot)
{
    JucedUIBuilder& builder = *mPartBuilders[slot];
    const std::string n = std::to_string(slot);
    bool placed = true;
    juce::Component* toolbar = builder.FindComponent("Toolbar_Specific");
    if (toolbar == nullptr)
    {
        CLOG("gui", CLog::kError, "Cannot find Toolbar_Specific component on slot ", n);
        placed = false;
    }
    else if (juce::Component* file = builder.FindComponent("toolbarfile"))
    {
        juce::Component* parent = toolbar->getParentComponent();
        juce::Component* place = FindDescendant(*mRootViewComponent, "Slot " + n + " Toolbar_Specific");
        if (parent != nullptr && place != nullptr)
        {
            parent->removeChildComponent(toolbar);
            placed = ToolbarPlacement::Place(*toolbar, *place, "Error when loading specific toolbar - w:") && placed;
        }
        file->setVisible(false);
    }
    juce::Component* bottomFile = builder.FindComponent("bottomtoolbarfile");
    juce::Component* bottomBg = builder.FindComponent("Toolbar_bottom_BG");
    juce::Component* bottomPlace = FindDescendant(*mRootViewComponent, "Slot " + n + " Toolbar_bottom_Specific");
    if (bottomFile != nullptr && bottomBg != nullptr && bottomPlace != nullptr)
    {
        if (juce::Component* bottom = FindChild(*bottomBg, "Toolbar_bottom_Specific"))
        {
            bottomBg->removeChildComponent(bottom);
            placed = ToolbarPlacement::Place(*bottom, *bottomPlace, "Error when loading specific bottom toolbar - w:") &&
                     placed;
        }
        bottomFile->setVisible(false);
    }
    juce::Component* settings = builder.FindComponent("Settings_Content_Fixed");
    juce::Component* settingsPlace =
        mEditorBuilder != nullptr ? mEditorBuilder->FindComponent("Settings Slot " + n + " Content") : nullptr;
    if (settings != nullptr && settingsPlace != nullptr)
        if (juce::Component* panel = FindChild(*settings, "settingsPanel"))
        {
            settings->removeChildComponent(panel);
            settingsPlace->setSize(settingsPlace->getWidth(), panel->getHeight());
            panel->setBounds(0, 0, settingsPlace->getWidth(), panel->getHeight());
            settingsPlace->addAndMakeVisible(panel);
        }
    return placed;
}

void BaseController::UnloadSlotGUI(std::uint32_t slot, bool resetVisibility)
{
    if (slot == 0 || slot >= kSlotCount)
        return;
    mBuiltInstrument[slot].clear();
    if (mRootViewComponent == nullptr)
        return;
    const std::string n = std::to_string(slot);
    if (JucedUIBuilder* builder = mPartBuilders[slot].get())
    {
        MoveChild(FindDescendant(*mRootViewComponent, "Slot " + n + " Toolbar_Specific"),
                  builder->FindComponent("toolbarfile"), "Toolbar_Specific");
        MoveChild(FindDescendant(*mRootViewComponent, "Slot " + n + " Toolbar_bottom_Specific"),
                  builder->FindComponent("bottomtoolbarfile"), "Toolbar_bottom_Specific");
        if (mEditorBuilder != nullptr)
            MoveChild(mEditorBuilder->FindComponent("Settings Slot " + n + " Content"),
                      builder->FindComponent("Settings_Content_Fixed"), "settingsPanel");
    }
    if (juce::Component* slotView = FindDescendant(*mRootViewComponent, "Slot " + n + " View"))
    {
        if (mPartAdapters[slot] != nullptr)
            slotView->removeChildComponent(mPartAdapters[slot].get());
        mPartBuilders[slot].reset();
        mPartAdapters[slot].reset();
    }
    mEditorOpen[slot].exchange(0);
    if (!resetVisibility || mClosing.load())
        return;
    SetReservedInternalValue("GUI Visible", 0.0f, ParamOrigin::kSystem, slot);
}

void BaseController::DestroyPartSlotGUIs()
{
    for (std::uint32_t slot = 1; slot < kSlotCount; ++slot)
    {
        if (mPartBuilders[slot] != nullptr)
            UnloadSlotGUI(slot, true);
        mPartBuilders[slot].reset();
        mPartAdapters[slot].reset();
    }
}

} // namespace Corvane::WrapperLib
