/*
 * Answers the hardware side's questions about the plug-in and carries out its commands, all
 * through the controller. Parameter calls first turn a name into an id, then use that id for
 * values, descriptors, listeners and steps. Writes carry the system origin. The browser, its view,
 * the preset manager and the output manager can each be absent, and the calls then do nothing or
 * give a neutral answer. No state is kept here, so each call sees the controller as it is at that
 * moment.
 */
#include "wrapperlib/src/VST3/ControllerOutputHWOwner.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IPresetBrowserView.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserModel.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/UndoSystem.h"

#include "basictools/mapping/ValueFormatting.h"

#include <juce_events/juce_events.h>

namespace Corvane::WrapperLib
{

bool ControllerOutputHWOwner::FindReservedDataParam(const std::string& name, std::uint32_t& id,
                                                    std::size_t& dataSize)
{
    // The name becomes an index into the reserved names, and the index becomes an id in slot 0.
    // The two outputs are written only on success, so the caller must not read them after false.
    const auto found = mController.GetReservedInternalParamId(FindNameIndex(kReservedInternalParamNames, name), 0);
    if (!found)
        return false;
    id = *found;
    // The size is that of the parameter's default value, not of the value it holds now.
    dataSize = mController.GetLiveDescriptor(id).mDefaultValue.GetSize();
    return true;
}

void ControllerOutputHWOwner::WriteDataParam(std::uint32_t id, const std::vector<std::uint8_t>& bytes)
{
    ParamValue value;
    value.SetData(bytes.data(), bytes.size());
    // On the message thread the value is set directly; any other caller takes the any-thread road.
    // The test is also false when no message manager exists, so that case takes the second road
    // too.
    if (juce::MessageManager::existsAndIsCurrentThread())
        mController.SetParamValue(ParamOrigin::kSystem, id, value);
    else
        mController.SetParamValueFromAnyThread(ParamOrigin::kSystem, id, value);
}

JuceCorvaneLib::IPresetManager* ControllerOutputHWOwner::GetPresetManager()
{
    return mController.GetPresetManager();
}

void ControllerOutputHWOwner::LikeHighlightedPreset()
{
    if (IPresetBrowserController* browser = mController.Browser())
        browser->ToggleLiked();
}

bool ControllerOutputHWOwner::HasPresetBrowser() const
{
    return mController.Browser() != nullptr;
}

void ControllerOutputHWOwner::SetLoadedPresetLiked(bool liked)
{
    // Through the browser's like, as the editor's: the library keeps it and
    // the views and the keyboard show it.
    if (IPresetBrowserController* browser = mController.Browser())
        browser->SetCurrentPresetFavorite(liked);
    // The browser and the preset manager are told separately, so either one is still updated when
    // the other is absent.
    if (JuceCorvaneLib::IPresetManager* presets = mController.GetPresetManager())
        presets->SetCurrentPresetLiked(liked);
}

std::optional<std::uint32_t> ControllerOutputHWOwner::FindReservedParam(const std::string& name) const
{
    // The lights and the part settings are well-known parameters of slot 0.
    if (const auto id = mController.GetReservedInternalParamIdByName(name))
        return id;
    // Tried only when no reserved internal parameter has the name, so an internal one wins if both
    // exist.
    return mController.GetWellKnownParamIdByName(name, 0);
}

const ParamDescriptor* ControllerOutputHWOwner::FindDescriptor(std::uint32_t id) const
{
    // GetLiveDescriptor returns a reference and so cannot say "none"; the id is therefore tested
    // first. The pointer given back refers to the controller's own descriptor, so ask again
    // instead of keeping it.
    if (mController.FindCurrent(id) == nullptr)
        return nullptr;
    return &mController.GetLiveDescriptor(id);
}

float ControllerOutputHWOwner::GetNormalizedValue(std::uint32_t id) const
{
    const BaseParameter* param = mController.FindCurrent(id);
    // An unknown id and a value that is not a float both give 0, which looks the same as a true 0.
    // Use FindDescriptor where the difference matters.
    return param != nullptr && param->GetValue().IsFloat() ? param->GetValue().GetFloat() : 0.0f;
}

std::vector<std::uint8_t> ControllerOutputHWOwner::GetDataValue(std::uint32_t id) const
{
    const BaseParameter* param = mController.FindCurrent(id);
    if (param == nullptr || !param->GetValue().IsData())
        return {};
    const void* bytes = nullptr;
    std::size_t length = 0;
    param->GetValue().GetData(bytes, length);
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    // The bytes are copied out, so the result stays valid when the parameter changes. A null
    // pointer gives an empty vector, as an unknown id does.
    return first == nullptr ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(first, first + length);
}

void ControllerOutputHWOwner::WriteFloatParam(std::uint32_t id, float value)
{
    // Posted to the message thread when called from elsewhere.
    mController.SetParamValue(ParamOrigin::kSystem, id, ParamValue(value));
}

std::optional<std::uint32_t> ControllerOutputHWOwner::FindSlotParam(std::uint32_t slot, const std::string& name) const
{
    // Tested before the slot's instrument is fetched. Slots run from 0 to kSlotCount - 1, so
    // kSlotCount itself is already refused.
    if (slot >= kSlotCount)
        return std::nullopt;
    return GetParamIdFromName(mController.GetSlotInstrument(slot), static_cast<int>(slot), name);
}

bool ControllerOutputHWOwner::IsMappingSource(std::uint32_t id) const
{
    const ParamDescriptor* descriptor = FindDescriptor(id);
    // The roles are bit flags, so other roles may be set as well without changing the answer.
    return descriptor != nullptr && (descriptor->mMappingRoles & MappingRoles::kIsMappingParam) != 0;
}

std::string ControllerOutputHWOwner::GetMappingDisplayName(std::uint32_t id) const
{
    const ParamDescriptor* descriptor = FindDescriptor(id);
    if (descriptor == nullptr)
        return {};
    // The display name is optional; the plain name stands in when it is empty. An empty result
    // therefore usually means that the id is unknown.
    return descriptor->mDisplayName.empty() ? descriptor->mName : descriptor->mDisplayName;
}

std::optional<std::uint32_t> ControllerOutputHWOwner::GetSingleMappedParam(std::uint32_t id) const
{
    return mController.GetParamMappingManager().GetSingleMappedParam(id);
}

bool ControllerOutputHWOwner::CanUndo() const
{
    return mController.GetUndoHistory().CanUndo();
}

bool ControllerOutputHWOwner::CanRedo() const
{
    return mController.GetUndoHistory().CanRedo();
}

bool ControllerOutputHWOwner::IsStandaloneHost() const
{
    return mController.IsStandaloneHost();
}

void ControllerOutputHWOwner::Announce(const std::string& text)
{
    mController.PostAnnouncement(text);
}

JuceCorvaneLib::IPresetBrowserController* ControllerOutputHWOwner::GetBrowserController() const
{
    return mController.Browser();
}

std::uint64_t ControllerOutputHWOwner::AskStatePlace()
{
    // The number returned is the one to hand to IsOvertakenByRestore later, to learn whether a
    // restore came after it.
    return mController.AskStatePlace();
}

bool ControllerOutputHWOwner::IsOvertakenByRestore(std::uint64_t place) const
{
    return mController.IsOvertakenByRestore(place);
}

std::string ControllerOutputHWOwner::GetCurrentControllerName() const
{
    return mController.mOutputMidiManager != nullptr ? mController.mOutputMidiManager->GetCurrentControllerName()
                                                     : std::string();
}

std::uint32_t ControllerOutputHWOwner::GetCurrentControllerFlags() const
{
    IOutputMidiManager* output = mController.mOutputMidiManager.get();
    // Flags are looked up by the current controller's name. Without an output manager the answer
    // is 0, the same as for a controller with no flags set.
    return output != nullptr ? output->GetControllerFlags(output->GetCurrentControllerName()) : 0;
}

bool ControllerOutputHWOwner::HasOpenOutputPort() const
{
    return mController.mOutputMidiManager != nullptr && mController.mOutputMidiManager->HasOpenOutputPort();
}

bool ControllerOutputHWOwner::OutputPortCanSpeak() const
{
    // Without an output manager this is true while HasOpenOutputPort is false, so true here does
    // not mean that a port is open.
    return mController.mOutputMidiManager == nullptr || mController.mOutputMidiManager->OutputPortCanSpeak();
}

void ControllerOutputHWOwner::SendOutputPortSoftDisconnect()
{
    if (mController.mOutputMidiManager != nullptr)
        mController.mOutputMidiManager->SendOutputPortSoftDisconnect();
}

std::optional<std::uint32_t> ControllerOutputHWOwner::ResolveParamName(const std::string& name) const
{
    const auto id = ResolveParamIdFromString(mController.GetSlotInstrument(0), name);
    // The text may resolve to an id that has no parameter at present, so the id is given back only
    // if the controller knows it.
    if (!id || mController.FindCurrent(*id) == nullptr)
        return std::nullopt;
    return id;
}

bool ControllerOutputHWOwner::AddParamListener(std::uint32_t id, IParamListener* listener)
{
    // False means the listener was not registered and will get no calls for this id.
    if (mController.FindCurrent(id) == nullptr)
        return false;
    mController.RegisterController(id, listener);
    return true;
}

void ControllerOutputHWOwner::RemoveParamListener(std::uint32_t id, IParamListener* listener)
{
    // Has no test for the id, unlike adding: a listener can still be taken off when its parameter
    // is gone.
    mController.UnregisterController(id, listener);
}

void ControllerOutputHWOwner::StepParam(std::uint32_t id, std::int32_t steps)
{
    // Steps for an unknown id are dropped without notice.
    if (mController.FindCurrent(id) != nullptr)
        mController.mHardwareSteps.ApplyRelativeStep(id, {steps, 0.0f});
}

std::string ControllerOutputHWOwner::GetParamValueText(std::uint32_t id, float value, bool withUnit) const
{
    const ParamDescriptor* descriptor = FindDescriptor(id);
    if (descriptor == nullptr)
        return {};
    const auto& items = descriptor->GetItemList().mItems;
    // A parameter with a list shows the name of the item the normalized value falls on. Others are
    // mapped to their plain value and printed with the mapping's own precision.
    std::string text = !items.empty() ? items[ItemIndexFromNormalized(value, items.size())]
                                      : FormatFloatWithPrecision(descriptor->mMapping.NormalizedToPlain(value),
                                                                 descriptor->mMapping.GetDisplayPrecision());
    // The unit follows after a space, for list items as well: "440" with unit "Hz" becomes "440
    // Hz". Without a unit no trailing space is left.
    if (withUnit && !descriptor->mUnit.empty())
        text += " " + descriptor->mUnit;
    return text;
}

float ControllerOutputHWOwner::GetParamDefault(std::uint32_t id) const
{
    const ParamDescriptor* descriptor = FindDescriptor(id);
    // 0 also stands for an unknown id and for a default that is not a float, such as a data
    // parameter's.
    return descriptor != nullptr && descriptor->mDefaultValue.IsFloat() ? descriptor->mDefaultValue.GetFloat() : 0.0f;
}

//--- Browsing from the keyboards ---------------------------------------------------

void ControllerOutputHWOwner::ValidatePreset(bool pressed)
{
    // Only marks preset browsing as active while the button is held; no preset is loaded by this
    // call itself.
    mController.GetHardwareCommands().SetPresetBrowsingActive(pressed);
}

void ControllerOutputHWOwner::BrowseFilter(const JuceCorvaneLib::BrowseMovement& movement, bool flag)
{
    mController.GetHardwareCommands().BrowseFilter(movement, flag);
}

void ControllerOutputHWOwner::SetFilterBrowsingActive(bool active)
{
    mController.GetHardwareCommands().SetFilterBrowsingActive(active);
}

JuceCorvaneLib::BrowseDisplayRecord ControllerOutputHWOwner::GetCurrentFilterItem() const
{
    auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(mController.Browser());
    // Null both when there is no browser and when it is of another class. The caller then gets an
    // empty record.
    if (browser == nullptr)
        return {};
    const JuceCorvaneLib::NavigationEntry entry = browser->GetCurrentNavigationEntry();
    // The record is filled by position, so the order must follow its members; the flag for the
    // current preset goes in as 1 or 0.
    return {entry.categoryName, entry.text, entry.extraText, entry.isCurrentPreset ? 1 : 0};
}

JuceCorvaneLib::PresetBrowserController* ControllerOutputHWOwner::FullBrowser() const
{
    // The category calls below need the full class and not just the interface. Casting a null
    // pointer gives null, so one test at the caller covers both "no browser" and "another kind of
    // browser".
    return dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(mController.Browser());
}

void ControllerOutputHWOwner::SelectFilterCategory(std::int32_t category)
{
    if (auto* browser = FullBrowser())
        browser->SetCurrentFilterCategory(category);
}

void ControllerOutputHWOwner::SetGenresCategoryOpened(bool opened)
{
    if (auto* browser = FullBrowser())
        browser->SetGenresCategoryOpened(opened);
}

void ControllerOutputHWOwner::SetGenreCategoryLabel(const std::string& label)
{
    if (auto* browser = FullBrowser())
        browser->SetGenreCategoryLabel(label);
}

void ControllerOutputHWOwner::SelectBankCategory()
{
    if (auto* browser = FullBrowser())
        browser->BrowseSoundBanksCategory();
}

void ControllerOutputHWOwner::LeaveFilterBrowsing()
{
    // The interface is enough here, so this works with any browser, unlike the category calls
    // above.
    if (IPresetBrowserController* browser = mController.Browser())
        browser->ShowCurrent(true);
}

void ControllerOutputHWOwner::EnsureListPresetCurrent()
{
    IPresetBrowserController* browser = mController.Browser();
    JuceCorvaneLib::PresetBrowserModel* model = browser != nullptr ? browser->GetModel() : nullptr;
    // Picks the first result only when nothing is selected: index -1 with five results becomes 0,
    // and index 3 stays 3. An empty list is left alone, since 0 would point past its end. Only the
    // model changes; no preset is loaded here.
    if (model != nullptr && model->selectedIndex < 0 && !model->results.empty())
        model->selectedIndex = 0;
}

bool ControllerOutputHWOwner::HasControllerDeviceName() const
{
    const IOutputMidiManager* output = mController.mOutputMidiManager.get();
    // One named port is enough, primary or secondary.
    return output != nullptr &&
           (!output->GetCurrentPrimaryPortName().empty() || !output->GetCurrentSecondaryPortName().empty());
}

namespace
{
JuceCorvaneLib::IPresetBrowserView* ViewOf(const IPresetBrowserController* browser)
{
    // Folds "no browser" and "browser without a view" into one null, so the callers below need a
    // single test.
    return browser != nullptr ? browser->GetBrowserView() : nullptr;
}
} // namespace

bool ControllerOutputHWOwner::HasPresetBrowserView() const
{
    return ViewOf(mController.Browser()) != nullptr;
}

bool ControllerOutputHWOwner::IsAllSoundsSelected() const
{
    JuceCorvaneLib::IPresetBrowserView* view = ViewOf(mController.Browser());
    // The view finds the button by this text, so it must match the name the view uses. A hidden
    // button counts as off.
    return view != nullptr && view->IsButtonShownAndOn("All Sounds Button");
}

bool ControllerOutputHWOwner::IsBrowserViewThirdToggleOn() const
{
    JuceCorvaneLib::IPresetBrowserView* view = ViewOf(mController.Browser());
    return view != nullptr && view->IsButtonShownAndOn("Liked Sounds Button");
}

void ControllerOutputHWOwner::ShowPresetBrowserView()
{
    if (JuceCorvaneLib::IPresetBrowserView* view = ViewOf(mController.Browser()))
        view->EmitSignal("OpenGuiPageLibrary");
}

void ControllerOutputHWOwner::SignalBrowserHomePage()
{
    if (JuceCorvaneLib::IPresetBrowserView* view = ViewOf(mController.Browser()))
    {
        // The flag takes the state of the home page before the signal goes out; after it, the
        // answer could already reflect the page the signal opens.
        view->SetHomePageFlag(view->IsHomePageShown());
        view->EmitSignal("OpenGuiPageExplore");
    }
}

bool ControllerOutputHWOwner::IsReadyForHardwareEdits() const
{
    return mController.IsInitialised();
}

void ControllerOutputHWOwner::SendHardwareSlotSelection(std::int32_t current, std::int32_t next)
{
    mController.GetParamMappingManager().ProcessHwSelectSlotEvent(current, next);
}

void ControllerOutputHWOwner::SetSplitShortcut(bool on)
{
    mController.GetParamMappingManager().SetSplitPointMode(on);
}

void ControllerOutputHWOwner::StepPartOctave(std::int32_t part, std::int32_t steps)
{
    // The part must not be negative: the cast would turn -1 into 4294967295. The same holds for
    // StepPartMidiChannel.
    mController.ShiftPartTransposition(static_cast<std::uint32_t>(part), steps, false);
}

void ControllerOutputHWOwner::StepPartMidiChannel(std::int32_t part, std::int32_t steps)
{
    mController.StepPartMidiChannel(static_cast<std::uint32_t>(part), steps);
}

void ControllerOutputHWOwner::StepPartKeyRange(std::int32_t steps)
{
    mController.StepPartKeyRange(steps);
}

std::vector<std::string> ControllerOutputHWOwner::GetFilterListNames(std::int32_t mode, const std::string& type) const
{
    auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(mController.Browser());
    if (browser == nullptr)
        return {};
    // The mode picks the list, and the type matters only for mode 1, which lists the subtypes of
    // that type. An unknown mode gives an empty list, the same answer as having no full browser.
    switch (mode)
    {
        case 0: return browser->GetTypesController().GetItems();
        case 1: return browser->GetSubtypesController().GetSubtypesOfType(type);
        case 2: return browser->GetVariationsController().GetItems();
        case 3: return browser->GetCharacteristicsController().GetItems();
        case 4: return browser->GetBrowserBanksController().GetItems();
        default: return {};
    }
}

} // namespace Corvane::WrapperLib
