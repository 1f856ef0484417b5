// The host state: the host's state calls hand on to the restore flow; here
// are the views it reaches and the application of a record as the plug-in
// state (a restore's, or the default preset's).

#include "basictools/log/CLog.h"
#include "basictools/mapping/ValueFormatting.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/HostStateKeys.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::PresetData;
using Steinberg::IBStream;
using Steinberg::kResultFalse;
using Steinberg::tresult;

namespace
{
using namespace HostStateKeys;
constexpr const char* kModifiedKey = kModified;
constexpr const char* kLikedKey = kLiked;
constexpr const char* kPlaylistKey = kPlaylist;
constexpr const char* kPlaylistEntryKey = kPlaylistEntry;
constexpr const char* kStageViewKey = kStageView;

std::size_t ReservedInternalIndex(std::string_view name)
{
    const auto found = std::find(kReservedInternalParamNames.begin(), kReservedInternalParamNames.end(), name);
    return static_cast<std::size_t>(found - kReservedInternalParamNames.begin());
}

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

/** Removes every blank, two digits 1-9 and blank (" 49 "), left to right. */
std::string RemoveModelNumbers(const std::string& name)
{
    const auto digit = [](char c) { return c >= '1' && c <= '9'; };
    std::string result;
    for (std::size_t i = 0; i < name.size();)
    {
        if (i + 3 < name.size() && name[i] == ' ' && digit(name[i + 1]) && digit(name[i + 2]) && name[i + 3] == ' ')
        {
            i += 4;
            continue;
        }
        result += name[i++];
    }
    return result;
}

/** Removes the key; true when it was there. */
bool Take(std::map<std::string, std::string>& texts, const char* key, std::string* value = nullptr)
{
    const auto found = texts.find(key);
    if (found == texts.end())
        return false;
    if (value != nullptr)
        *value = found->second;
    texts.erase(found);
    return true;
}

void LogFailure(const char* file, int line, const std::string& what)
{
    CLog::GetInstance().ConditionFailed("state", "false", file, line, what);
}
} // namespace

HostStateServices BaseController::GetHostStateServices()
{
    JuceCorvaneLib::IPresetManager* manager = GetPresetManagerForState();
    if (manager == nullptr)
        return {};
    JuceCorvaneLib::IPresetBrowserController* browser = manager->FindPresetBrowserController();
    auto* playlists =
        browser != nullptr ? dynamic_cast<JuceCorvaneLib::PlaylistController*>(browser->GetPlaylistController())
                           : nullptr;
    HostStateServices services = mState.ViewsOf(*manager, mOutputHWManager.get(), playlists);
    // The browser controller keeps the browser's side of the state; without
    // one (no database) the stand-in keeps it, so that a restore still works.
    if (auto* stateBrowser = dynamic_cast<IHostStateBrowser*>(browser))
        services.mBrowser = stateBrowser;
    else
        services.mBrowser = &mHostStateStandIns.mBrowser;
    services.mMidiConfig = &mMidiConfigManager;
    return services;
}

std::string BaseController::GetStateDumpFolder() const
{
    return Resources::GetInstance().GetUserLogFolder();
}

//--- Saving ---------------------------------------------------------------------

Steinberg::tresult PLUGIN_API BaseController::getState(IBStream* state)
{
    CLOG("state", CLog::kDebug, CLOG_HERE, "In : ");
    tresult result = kResultFalse;
    try
    {
        // A host's call acts for the message thread: no application runs
        // meanwhile. It only reads: the host values still waiting are put in
        // as they will be held, never applied here.
        const PluginMessageThread::ScopedLock lock;
        // Widgets shown a value late may still answer it (a rack slot gives
        // its module up): they do before the state is read.
        mEditor.DeliverCoalescedNow();
        // The host reads the values a state names before it reads the state.
        mHost.TellOwed();
        result = mRestore.GetState(state);
        // The two reads a host makes for one save (component, controller)
        // give the same bytes: no application lands between them.
        if (result == Steinberg::kResultOk)
            mHost.SaveReads().NoteRead();
    }
    catch (const std::exception& e)
    {
        LogFailure(__FILE__, __LINE__, e.what());
    }
    catch (...)
    {
        // Nothing may cross into the host: a host's stream can throw anything.
        LogFailure(__FILE__, __LINE__, "getState: unknown exception");
    }
    mHost.TellStateRead();
    return result;
}

void BaseController::AddReservedStateKeys(PresetData& record)
{
    StateOwner::AddReservedKeys(record, GetHostStateServices(), IsStandaloneHost());
}

//--- Reading and applying ---------------------------------------------------------

Steinberg::tresult BaseController::readState(IBStream* stream, PresetData& record)
{
    return mRestore.Read(stream, record, false);
}

Steinberg::tresult PLUGIN_API BaseController::setState(IBStream* state)
{
    CLOG("state", CLog::kDebug, CLOG_HERE, "In : ");
    try
    {
        // A host's call acts for the message thread while it reads the state.
        const PluginMessageThread::ScopedLock lock;
        mHost.SaveReads().End();
        return mRestore.SetState(state);
    }
    catch (const std::exception& e)
    {
        LogFailure(__FILE__, __LINE__, e.what());
    }
    catch (...)
    {
        LogFailure(__FILE__, __LINE__, "setState: unknown exception");
    }
    return kResultFalse;
}

Steinberg::tresult PLUGIN_API BaseController::setComponentState(IBStream* state)
{
    try
    {
        const PluginMessageThread::ScopedLock lock;
        mHost.SaveReads().End();
        return mRestore.SetComponentState(state);
    }
    catch (const std::exception& e)
    {
        LogFailure(__FILE__, __LINE__, e.what());
    }
    catch (...)
    {
        LogFailure(__FILE__, __LINE__, "setComponentState: unknown exception");
    }
    return kResultFalse;
}

bool BaseController::ApplyHostState()
{
    return mRestore.Apply();
}

bool BaseController::setStateFromPresetData(const PresetData& record, bool applyModified)
{
    const HostStateServices services = GetHostStateServices();
    if (services.mPresets == nullptr)
        return false;
    // Applied whole, after the slots fell silent: the worker serves it in
    // turn when the audio runs or a load is under way.
    if (auto* manager = dynamic_cast<PresetManager*>(mPresetManager.get());
        manager != nullptr && !manager->GetAsyncLoader().IsApplyingPrepared() &&
        (IsProcessingActive() || manager->IsLoadUnderWay()))
    {
        manager->GetAsyncLoader().QueueApplication(
            0, record, [this, record, applyModified] { setStateFromPresetData(record, applyModified); }, true);
        return true;
    }
    return ApplyStateRecord(record, applyModified);
}

bool BaseController::ApplyStateRecord(const PresetData& record, bool applyModified)
{
    CLOG_LOCATED("state", CLog::kInfo, "In : ");
    const HostStateServices services = GetHostStateServices();
    if (services.mPresets == nullptr)
        return false;
    const auto settingState = mState.MarkSettingState();

    if (services.mBrowser == nullptr)
        throw std::runtime_error(kNoBrowser);
    IHostStateBrowser& browser = *services.mBrowser;

    PresetData applied = record;
    auto& texts = applied.stringValues;
    bool restoredContext = false;
    if (Take(texts, kLikedKey))
    {
        browser.SetBrowserMode(kLikedBrowserMode, true);
        restoredContext = true;
    }
    std::string playlist;
    if (Take(texts, kPlaylistKey, &playlist))
    {
        restoredContext = true;
        std::string entry;
        const bool hasEntry = Take(texts, kPlaylistEntryKey, &entry);
        // Looked up by name only: the text never becomes part of a path.
        if (services.mPlaylists != nullptr && services.mPlaylists->HasPlaylist(playlist))
        {
            services.mPlaylists->OpenPlaylist(playlist);
            if (!hasEntry || !services.mPlaylists->SelectEntry(entry))
                services.mPlaylists->SelectSongEntry(0, 0, false);
        }
    }
    std::string stageView;
    if (Take(texts, kStageViewKey, &stageView))
    {
        browser.SetStageView(stageView == "1");
        restoredContext = true;
    }
    browser.SetRestoredFromState(restoredContext);

    // The mark comes back as it was saved, either way: a restored state
    // saves the same again.
    bool markModified = false;
    bool clearModified = false;
    const auto modified = texts.find(kModifiedKey);
    if (applyModified && modified != texts.end() && (modified->second == "0" || mInitialised))
    {
        markModified = modified->second == "1";
        clearModified = modified->second == "0";
        if (markModified || clearModified)
            texts.erase(modified);
    }

    // A load the user started just before ends first, and those still
    // waiting are dropped: the host state is the newer and is applied after
    // them, never dropped, and none of them finishes after it. A restore
    // settling beside a load leaves it to its worker: the restore's own
    // application, queued behind it, does this.
    if (!services.mPresets->IsApplyingBesideRunningLoad())
    {
        services.mPresets->CancelQueuedLoads();
        services.mPresets->FinishRunningLoad();
        services.mPresets->ResetPendingLoads();
    }
    const bool result = services.mPresets->LoadPresetData(applied);
    services.mPresets->SetCurrentChildLists(applied.children, applied.childLists);
    if (services.mHardware != nullptr)
        services.mHardware->OnPresetChanged(applied);
    if (markModified)
    {
        services.mPresets->MarkModifiedFromHostState();
        if (services.mHardware != nullptr)
            services.mHardware->RefreshHardwareBrowser();
    }
    else if (clearModified)
    {
        services.mPresets->ClearModifiedFromHostState();
    }
    CLOG_LOCATED("state", CLog::kInfo, "Out : ");
    return result;
}

void BaseController::SelectMidiControllerByName(const std::string& name)
{
    const auto id = GetReservedInternalParamId(ReservedInternalIndex("MIDI Controller"), 0);
    if (!id)
        return;
    const BaseParameter* param = GetParam(*id);
    if (param == nullptr)
    {
        SetParamValue(ParamOrigin::kSystem, *id, ParamValue(0.0f));
        return;
    }
    // An unknown name selects the first entry. The choice is made once, and only
    // when it changes the selected entry: restoring a state saved by an instance
    // that kept its choice must save the same bytes again.
    const std::string wanted = Upper(RemoveModelNumbers(name));
    const auto& items = param->GetItems();
    std::size_t chosen = 0;
    for (std::size_t index = 0; index < items.size(); ++index)
        if (Upper(items[index]) == wanted)
        {
            chosen = index;
            break;
        }
    const ParamValue& current = param->GetValue();
    if (!items.empty() && current.IsFloat() && ItemIndexFromNormalized(current.GetFloat(), items.size()) == chosen)
        return;
    const float value = items.size() > 1 ? static_cast<float>(chosen) / static_cast<float>(items.size() - 1) : 0.0f;
    SetParamValue(ParamOrigin::kSystem, *id, ParamValue(value));
}

} // namespace Corvane::WrapperLib
