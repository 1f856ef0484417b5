// The GUIs of the part instruments: built into the main GUI's slot views
// when the edited part changes, their toolbars and settings panel lent to
// the main GUI until they are taken out again.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/graphics/ZFont.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/MessageManager.h"
#include "jucecorvanelib/src/widgets/ParamTooltipManager.h"
#include "jucecorvanelib/src/widgets/TextTooltipManager.h"
#include "jucecorvanelib/src/widgets/panels/BaseViewOpenGLAdapter.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/actions/SamplesManager.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/GUI/ToolbarPlacement.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::DeclarativeUI::SmartComponent;

namespace
{
constexpr std::uint32_t kSlotBuildFlags = 2;
constexpr double kBottomPadding = 30.0;
/** The one other instrument whose GUI gets "OMNIRACK_BOTTOM_PADDING" (a build setting, empty for none). */
constexpr const char* kBottomPaddingInstrument = TRELLION_BOTTOM_PADDING_INSTRUMENT;

// Searches depth first and returns the first match; the root's own name is not tested. A child
// that is not a SmartComponent ends the search on that branch, so named components below it are
// not found.
SmartComponent* FindDescendant(SmartComponent& root, const std::string& name)
{
    for (juce::Component* child : root.getChildren())
    {
        auto* smart = dynamic_cast<SmartComponent*>(child);
        if (smart == nullptr)
            continue;
        if (child->getName().toStdString() == name)
            return smart;
        if (SmartComponent* found = FindDescendant(*smart, name))
            return found;
    }
    return nullptr;
}

/** Shows the component in `to`, as a toolkit child and a named child (owned). */
void Adopt(SmartComponent& to, SmartComponent& child)
{
    child.setVisible(true);
    to.addAndMakeVisible(child);
    // From here the new parent owns the child, so a caller has to have detached or released it
    // first.
    to.AddNamedChild(&child);
}

/** Takes the named child `name` out of `from` and gives it to `to`. */
void MoveNamedChild(SmartComponent* from, SmartComponent* to, const std::string& name)
{
    // The check comes before the detach: with no destination the child stays where it is instead
    // of being left without an owner.
    if (from == nullptr || to == nullptr)
        return;
    if (SmartComponent* child = from->DetachChildRecursive(name, false))
        Adopt(*to, *child);
}

/** Places the toolbar by the placement rule, its content keeping its pixel
    size: narrowing the toolbar would otherwise scale its named children. */
bool PlaceToolbar(SmartComponent& toolbar, SmartComponent& place, const std::string& errorPrefix)
{
    // The bounds have to be read before Place, which may resize the toolbar and with it the
    // children.
    std::vector<std::pair<SmartComponent*, juce::Rectangle<int>>> content;
    for (const SmartComponent::NamedChild& child : toolbar.GetNamedChildren())
        content.emplace_back(child.component.get(), child.component->getBounds());
    const bool fits = ToolbarPlacement::Place(toolbar, place, errorPrefix);
    for (const auto& [child, bounds] : content)
    {
        child->setBounds(bounds);
        toolbar.UpdateChildRelativeBounds(child, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
    }
    // The place takes ownership even when the toolbar did not fit, so a false result still leaves
    // a toolbar that UnloadSlotGUI can give back.
    place.AddNamedChild(&toolbar);
    return fits;
}

juce::Colour RequireColour(const JuceCorvaneLib::DeclarativeUI::SShared& context, const std::string& name)
{
    const auto found = context.GetColourConstants().find(name);
    // The exception ends in ColourToolbar, which logs it; a missing colour does not fail the GUI
    // build.
    if (found == context.GetColourConstants().end())
        throw CException("Colour constant is missing : " + name, "RequireColour", 0);
    return found->second;
}

/** The toolbar's buttons take the instrument's second colour; the main GUI's
    close button of the slot its first (normal) and second (active). */
void ColourToolbar(const JucedUIBuilder& slotBuilder, SmartComponent& toolbar,
                   JuceCorvaneLib::DeclarativeUI::UIBuilder* mainBuilder, const std::string& n)
{
    try
    {
        // Both colours are read before a button is touched, so a missing second one leaves no
        // toolbar half coloured.
        const juce::Colour first = RequireColour(slotBuilder.GetContext(), "BROWSER_SPEC_COLOR_1");
        const juce::Colour second = RequireColour(slotBuilder.GetContext(), "BROWSER_SPEC_COLOR_2");
        for (const SmartComponent::NamedChild& child : toolbar.GetNamedChildren())
            if (auto* button = dynamic_cast<JuceCorvaneLib::Button*>(child.component.get()))
                button->SetNormalColour(second);
        SmartComponent* close =
            mainBuilder != nullptr ? mainBuilder->FindComponent("Close Instrument View " + n) : nullptr;
        // The cast yields null for a null pointer, which covers a missing main builder, a missing
        // button and a component of another type.
        if (auto* button = dynamic_cast<JuceCorvaneLib::Button*>(close))
        {
            button->SetNormalColour(first);
            button->ApplyToggleColour(second);
        }
    }
    catch (const CException& error)
    {
        CLOG("gui", CLog::kError, error.what());
    }
}

JuceCorvaneLib::MessageManager* MessageManagerOf(const JuceCorvaneLib::DeclarativeUI::UIBuilder* builder)
{
    // Null for a missing builder, and also when its context has no message manager component.
    return builder != nullptr
               ? dynamic_cast<JuceCorvaneLib::MessageManager*>(builder->GetContext().messageManagerComponent)
               : nullptr;
}
} // namespace

void BaseController::SetGuiCaseChecking(bool on)
{
    // Switching off also forgets the checked paths.
    JuceCorvaneLib::CorvaneImageManager::GetInstance().SetEnabled(on);
    JuceCorvaneLib::ZFont::GetInstance().SetEnabled(on);
}

void BaseController::OnPartSelected(std::uint32_t part)
{
    LoadPartSlotGUI(part);
}

// Entry point for a change of the edited part. It compares the part's instrument with the one last
// built, unloads and rebuilds on a difference, and tells the main view the outcome. The splash
// image covers the rebuild.
void BaseController::LoadPartSlotGUI(std::uint32_t part)
{
    if ((part != 1 && part != 2) || mPresetManager == nullptr || mRootViewComponent == nullptr)
        return;
    const std::vector<JuceCorvaneLib::PresetDataId> parts = mPresetManager->GetCurrentPartIdentities();
    // Parts count from 1 and the list from 0, so part 2 reads entry 1. An instrument type of 0
    // marks an empty part, which has no GUI to build.
    if (part - 1 >= parts.size() || parts[part - 1].instrumentType == 0)
        return;
    const std::string name =
        JuceCorvaneLib::GetInstrumentFullName(static_cast<std::uint32_t>(parts[part - 1].instrumentType), true);
    // Selecting a part whose GUI is already built for this instrument skips the rebuild but still
    // notifies the main view.
    const bool changed = mEditor.Part(part).mInstrument != name;
    mRootViewComponent->currentSlotEdited(static_cast<int>(part));
    if (!mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    bool failed = false;
    if (changed)
    {
        // The old GUI has to go first: its toolbars and settings panel sit in the main GUI and are
        // returned through the old builder, which BuildSlotGUI destroys.
        UnloadSlotGUI(part, true);
        mRootViewComponent->ShowSplashImage(name);
        // The name is recorded after a successful build, so a failed one is tried again at the
        // next selection.
        if (BuildSlotGUI(part, name, false))
            mEditor.Part(part).mInstrument = name;
        else
        {
            CLOG("gui", CLog::kError, "Building gui failed for ", name);
            // A failed build can already have put its adapter and toolbars into the main GUI; this
            // takes them out and sets "GUI Visible" back to 0.
            UnloadSlotGUI(part, true);
            failed = true;
        }
    }
    mRootViewComponent->slotLoaded();
    mRootViewComponent->ShowSplashImage("");
    if (failed)
        mRootViewComponent->currentGuiBuildInvalid();
}

bool BaseController::BuildSlotGUI(std::uint32_t slot, const std::string& instrumentName, bool caseChecking)
{
    // Slot 0 belongs to the main GUI, so part GUIs start at 1.
    if (slot == 0 || slot >= kSlotCount)
        return false;
    mEditor.GuiLoadingFlag(slot).store(true);
    // Clears the loading flag on each way out of the function, early returns and exceptions
    // included.
    struct ClearLoading
    {
        std::atomic<bool>& flag;
        ~ClearLoading() { flag.store(false); }
    } clearLoading{mEditor.GuiLoadingFlag(slot)};

    const std::string file = instrumentName + "_gui.xml";
    std::string folder;
    if (mRootViewComponent == nullptr || !Resources::GetInstance().FindFile(file, folder))
        return false;
    const std::string n = std::to_string(slot);
    SmartComponent* slotView = FindDescendant(*mRootViewComponent, "Slot " + n + " View");
    if (slotView == nullptr)
    {
        CLOG("gui", CLog::kError, "The GUI file does not contain any instrument View");
        return false;
    }
    // The builder refers to the adapter: it goes before the slot view's children.
    mEditor.Part(slot).mBuilder.reset();
    slotView->DeleteAllNamedChildren();
    mEditor.Part(slot).mAdapter = nullptr;
    auto adapter = std::make_unique<JuceCorvaneLib::BaseViewOpenGLAdapter>("Slot " + n + " View Comp");
    // Copied by value from the main GUI; it stays empty without a main builder, and the resolution
    // step below is then skipped.
    const std::string resolution = mEditorBuilder != nullptr ? mEditorBuilder->GetContext().currentResolution : "";

    mEditor.Part(slot).mBuilder = std::make_unique<JucedUIBuilder>(*this, adapter.get(), static_cast<int>(slot));
    JucedUIBuilder& builder = *mEditor.Part(slot).mBuilder;
    JuceCorvaneLib::DeclarativeUI::SShared& context = builder.GetContext();
    // The instrument GUI reaches the main GUI through this name.
    context.components["View Component"] = mRootViewComponent.get();
    // The first test makes an empty build setting match no instrument.
    if (*kBottomPaddingInstrument != '\0' && instrumentName == kBottomPaddingInstrument)
        context.AddDoubleConstant("OMNIRACK_BOTTOM_PADDING", kBottomPadding, true);
    builder.SetHosted(!IsStandaloneHost());
    context.standalone = IsStandaloneHost();
    context.hostType = mHostCategory;
    context.resourcesFolder = folder;
    context.samplesManager = mLiveSet.GetSlot(slot).mSamplesManager.get();
    builder.SetBuildFlags(kSlotBuildFlags);
    // Checking covers this one build and is switched off right after it.
    SetGuiCaseChecking(caseChecking);
    if (mPresetManager != nullptr)
        mPresetManager->RecordUsageEvent("GUI", "Open Instrument", instrumentName, 1);

    bool built = builder.BuildUI(folder + file, instrumentName, {}, true);
    SetGuiCaseChecking(false);

    if (built)
    {
        // The resolution is applied before the sizes are read, since the slot view takes its size
        // from the adapter.
        if (!resolution.empty())
            builder.SetResolution(resolution);
        slotView->setSize(adapter->getWidth(), adapter->getHeight());
        adapter->setBounds(0, 0, slotView->getWidth(), slotView->getHeight());
        // A toolbar that is missing or does not fit turns the whole build into a failure, and
        // LoadPartSlotGUI then unloads it.
        built = PlacePartToolbars(slot) && built;
        // The part's message manager gets the main GUI's as its delegate; UnloadSlotGUI clears
        // this link before the part's builder is destroyed.
        if (JuceCorvaneLib::MessageManager* manager = MessageManagerOf(&builder))
            manager->SetDelegate(MessageManagerOf(mEditorBuilder.get()));
    }
    // This runs after a failed build too, so the unload finds the same layout in both cases.
    // mAdapter is a plain pointer; the slot view becomes the owner in the next step.
    mEditor.Part(slot).mAdapter = adapter.get();
    Adopt(*slotView, *adapter.release());
    RefreshSlotParams(slot, ParamOrigin::kSystem);
    slotView->UpdateChildrenBounds();
    mEditorOpen[slot].exchange(1);
    SetReservedInternalValue("GUI Visible", 1.0f, ParamOrigin::kSystem, slot);
    return built;
}

// Lends the part's top toolbar, bottom toolbar and settings panel to the main GUI. It needs the
// slot's builder and the root view to exist, as it uses both unchecked. A missing top toolbar
// counts as a failure, while a missing bottom toolbar or settings panel does not.
bool BaseController::PlacePartToolbars(std::uint32_t slot)
{
    JucedUIBuilder& builder = *mEditor.Part(slot).mBuilder;
    const std::string n = std::to_string(slot);
    bool placed = true;
    SmartComponent* toolbar = builder.FindComponent("Toolbar_Specific");
    if (toolbar == nullptr)
    {
        CLOG("gui", CLog::kError, "Cannot find Toolbar_Specific component on slot ", n);
        placed = false;
    }
    else if (SmartComponent* file = builder.FindComponent("toolbarfile"))
    {
        auto* parent = dynamic_cast<SmartComponent*>(toolbar->getParentComponent());
        // The place is looked up in the main view by slot number, such as "Slot 1
        // Toolbar_Specific", while the toolbar itself comes from the part's builder.
        SmartComponent* place = FindDescendant(*mRootViewComponent, "Slot " + n + " Toolbar_Specific");
        if (parent != nullptr && place != nullptr)
            if (SmartComponent* taken = parent->DetachChildRecursive("Toolbar_Specific", false))
            {
                // The call stands left of the && so that it runs whatever the earlier result was;
                // the other way round, a failure would skip the placement.
                placed = PlaceToolbar(*taken, *place, "Error when loading specific toolbar - w:") && placed;
                ColourToolbar(builder, *taken, mEditorBuilder.get(), n);
            }
        // The emptied container is hidden, not removed: UnloadSlotGUI puts the toolbar back into
        // it.
        file->setVisible(false);
    }

    SmartComponent* bottomFile = builder.FindComponent("bottomtoolbarfile");
    SmartComponent* bottomBg = builder.FindComponent("Toolbar_bottom_BG");
    SmartComponent* bottomPlace = FindDescendant(*mRootViewComponent, "Slot " + n + " Toolbar_bottom_Specific");
    // All three have to exist; otherwise the bottom toolbar stays in the part's own GUI and the
    // result is unaffected.
    if (bottomFile != nullptr && bottomBg != nullptr && bottomPlace != nullptr)
    {
        if (SmartComponent* bottom = bottomBg->DetachChildRecursive("Toolbar_bottom_Specific", false))
        {
            placed = PlaceToolbar(*bottom, *bottomPlace, "Error when loading specific bottom toolbar - w:") && placed;
        }
        bottomFile->setVisible(false);
    }

    SmartComponent* settings = builder.FindComponent("Settings_Content_Fixed");
    SmartComponent* settingsPlace =
        mEditorBuilder != nullptr ? mEditorBuilder->FindComponent("Settings Slot " + n + " Content") : nullptr;
    if (settings != nullptr && settingsPlace != nullptr)
        if (SmartComponent* panel = settings->DetachChildRecursive("settingsPanel", false))
        {
            // The width comes from the main GUI and the height from the panel: a place 400 wide
            // and a panel 620 high give 400 by 620.
            settingsPlace->setSize(settingsPlace->getWidth(), panel->getHeight());
            // The main panel's layout keeps the new height.
            settingsPlace->NotifyParentOfBoundsChange();
            panel->setBounds(0, 0, settingsPlace->getWidth(), panel->getHeight());
            Adopt(*settingsPlace, *panel);
            if (SmartComponent* mainPanel = mEditorBuilder->FindComponent("settingsPanel"))
                mainPanel->UpdateChildrenBounds();
            settingsPlace->UpdateChildrenBounds();
        }
    return placed;
}

// Cuts the root view's connections into a part GUI. It gathers the part's components and actions
// as possible destinations, then disconnects the records that point at one of them. It has to run
// while the builder still exists, or signals would later reach deleted objects.
void BaseController::DisconnectFromPartGui(const JucedUIBuilder& builder)
{
    const JuceCorvaneLib::DeclarativeUI::SShared& context = builder.GetContext();
    std::unordered_set<const JuceCorvaneLib::DeclarativeUI::Slots*> destinations;
    // The main view is in this table itself, registered as "View Component" by BuildSlotGUI.
    // Without the exception its own connections would be cut as well.
    for (const auto& entry : context.components)
        if (entry.second != nullptr && entry.second != mRootViewComponent.get())
            destinations.insert(entry.second);
    // Actions that are not a Slots cannot be the destination of a connection and are passed over.
    for (const auto& entry : context.actions)
        if (const auto* slots = dynamic_cast<const JuceCorvaneLib::DeclarativeUI::Slots*>(entry.second))
            destinations.insert(slots);
    for (const auto& record : mRootViewComponent->GetConnections())
        if (destinations.count(record.first.destination) != 0)
            record.second.disconnect();
}

// Undoes BuildSlotGUI in a fixed order: borrowed parts go back, links are cut, the OpenGL side is
// told, and then the builder and the views are deleted. Calling it for a slot with no GUI is
// allowed.
void BaseController::UnloadSlotGUI(std::uint32_t slot, bool resetVisibility)
{
    if (slot == 0 || slot >= kSlotCount)
        return;
    // Cleared before the early return, so the next selection of this part rebuilds its GUI.
    mEditor.Part(slot).mInstrument.clear();
    if (mRootViewComponent == nullptr)
        return;
    const std::string n = std::to_string(slot);
    if (JucedUIBuilder* builder = mEditor.Part(slot).mBuilder.get())
    {
        // The borrowed pieces return while the builder can still find their containers. Left in
        // the main GUI, they would outlive the part GUI they belong to.
        MoveNamedChild(FindDescendant(*mRootViewComponent, "Slot " + n + " Toolbar_Specific"),
                       builder->FindComponent("toolbarfile"), "Toolbar_Specific");
        MoveNamedChild(FindDescendant(*mRootViewComponent, "Slot " + n + " Toolbar_bottom_Specific"),
                       builder->FindComponent("bottomtoolbarfile"), "Toolbar_bottom_Specific");
        if (mEditorBuilder != nullptr)
            MoveNamedChild(mEditorBuilder->FindComponent("Settings Slot " + n + " Content"),
                           builder->FindComponent("Settings_Content_Fixed"), "settingsPanel");
        if (JuceCorvaneLib::MessageManager* manager = MessageManagerOf(builder))
            manager->SetDelegate(nullptr);
        DisconnectFromPartGui(*builder);
    }
    if (SmartComponent* slotView = FindDescendant(*mRootViewComponent, "Slot " + n + " View"))
    {
        // GLX makes a context current on one thread at a time: the notice runs on
        // the context's own thread, the message thread waiting for it. A
        // context still starting has created nothing to release, and one that
        // never answers would keep the message thread waiting for good.
        juce::OpenGLContext* context = mRootViewComponent->GetOpenGLContext();
        // The call below blocks until the context's thread has run it, so it is made when the view
        // is rendered by OpenGL, showing, attached and past its start.
        if (context != nullptr && mRootViewComponent->IsOpenGLRendered() && mRootViewComponent->isShowing() &&
            context->isAttached() && !mRootViewComponent->IsOpenGLStarting())
            context->executeOnGLThread([slotView](juce::OpenGLContext&) { slotView->OpenGLContextClosing(); }, true);
        // The builder goes before the children because it refers to the adapter, which the slot
        // view owns; the plain pointer is cleared once its target is gone.
        mEditor.Part(slot).mBuilder.reset();
        slotView->DeleteAllNamedChildren();
        mEditor.Part(slot).mAdapter = nullptr;
    }
    // Asking first avoids creating the image manager just to empty its caches.
    if (JuceCorvaneLib::CorvaneImageManager::IsCreated())
        JuceCorvaneLib::CorvaneImageManager::GetInstance().ClearImageCaches();
    mEditorOpen[slot].exchange(0);
    // The slot is marked closed above in either case, but "GUI Visible" keeps its value when the
    // caller asks for that or while the controller is closing.
    if (!resetVisibility || mClosing.load())
        return;
    SetReservedInternalValue("GUI Visible", 0.0f, ParamOrigin::kSystem, slot);
}

void BaseController::DestroyPartSlotGUIs()
{
    for (std::uint32_t slot = 1; slot < kSlotCount; ++slot)
    {
        if (mEditor.Part(slot).mBuilder != nullptr)
            UnloadSlotGUI(slot, true);
        // UnloadSlotGUI returns early when there is no root view and leaves the builder in place;
        // this reset covers that case.
        mEditor.Part(slot).mBuilder.reset();
    }
}

void BaseController::ApplyPresetSlots(std::uint32_t slot)
{
    // Slot 0 stands for the whole preset: takeover states start afresh, and the slots are marked
    // as applied unless a preset is still loading or the controller is not initialised.
    if (slot == 0)
    {
        GetMidiConfigManager().ResetAllTakeoverStates();
        if (IsInitialised() && !mPresetIsLoading)
            mSlotPresetsApplied = true;
    }
    if (mPresetManager == nullptr)
        return;
    const std::int32_t edited = mPresetManager->GetCurrentPart();
    // With part 0 selected there is no part to correct, and the code goes straight to the browser
    // check.
    if (edited != 0)
    {
        // A preset of parts always lists two; fewer throws std::out_of_range.
        const std::vector<JuceCorvaneLib::PresetDataId> parts = mPresetManager->GetCurrentPartIdentities();
        const bool first = parts.at(0).instrumentType != 0;
        const bool second = parts.at(1).instrumentType != 0;
        // Moves the selection off an empty part. With part 2 edited and just the first one filled,
        // 1 is shown; with both filled, or neither, the edited part stays.
        std::int32_t shown = edited;
        if (first)
            shown = second ? edited : 1;
        else if (second)
            shown = 2;
        mPresetManager->SelectPart(shown);
    }
    if (!mPresetManager->HasPresetBrowserController())
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
}

void BaseController::HideEditorTooltips()
{
    // Handles a missing builder and missing tooltip managers, so it can be run over the slots
    // without checking which of them have a GUI.
    auto hide = [](const JuceCorvaneLib::DeclarativeUI::UIBuilder* builder) {
        if (builder == nullptr)
            return;
        const JuceCorvaneLib::DeclarativeUI::SShared& context = builder->GetContext();
        if (context.paramTooltipManager != nullptr)
            context.paramTooltipManager->HideTooltip(0);
        if (context.textTooltipManager != nullptr)
            context.textTooltipManager->HideTooltip(0);
        if (JuceCorvaneLib::MessageManager* bar = MessageManagerOf(builder))
            bar->HideDescription();
    };
    // The main GUI and each part GUI have their own context with their own tooltip managers, so
    // hiding the main ones alone would leave a part's tooltip on screen.
    hide(mEditorBuilder.get());
    for (std::uint32_t slot = 1; slot < kSlotCount; ++slot)
        hide(mEditor.Part(slot).mBuilder.get());
}

} // namespace Corvane::WrapperLib
