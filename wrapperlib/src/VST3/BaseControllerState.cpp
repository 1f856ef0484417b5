// The host state: getState writes the current preset with its live values
// and the reserved state keys; setState reads it (plain, after other bytes,
// or in a VST2 persistence block) and applies it on the message thread.

#include "basictools/log/CLog.h"
#include "basictools/mapping/ValueFormatting.h"
#include "basictools/resources/Resources.h"
#include "basictools/xml/XmlFiles.h"
#include "basictools/xml/XmlLimitExceeded.h"
#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "platform/vst2/Vst2PersistenceReader.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/AsyncPresetLoader.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/HostStateKeys.h"
#include "wrapperlib/src/VST3/HostStateStream.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PostMessageToMessageQueue.h"
#include "wrapperlib/src/VST3/PresetManager.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace Corvane::WrapperLib
{

using JuceCorvaneLib::PresetData;
using Steinberg::IBStream;
using Steinberg::kInvalidArgument;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::tresult;

namespace
{
using namespace HostStateKeys;
constexpr const char* kModifiedKey = kModified;
constexpr const char* kLikedKey = kLiked;
constexpr const char* kPlaylistKey = kPlaylist;
constexpr const char* kPlaylistEntryKey = kPlaylistEntry;
constexpr const char* kStageViewKey = kStageView;
constexpr const char* kMidiConfigKey = kMidiConfig;
constexpr const char* kAuWrapperHost = "VST3-AU Wrapper";
constexpr std::uint8_t kAuWrapperHostType = 15;
/** The largest MIDI configuration a host state may carry. */
constexpr std::size_t kMaxMidiConfigBytes = std::size_t{4} << 20;
constexpr const char* kMidiConfigSource = "the host state's MIDI configuration";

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

/** Controller model names older versions saved, as the names used now. */
std::string MapSavedControllerName(const std::string& saved)
{
    static const std::array<std::pair<const char*, const char*>, 9> kExact = {{
        {"Tastera 25", "Tastera"},
        {"Tastera 49", "Tastera"},
        {"Tastera 61", "Tastera"},
        {"Tastera 88", "Tastera"},
        {"Tastera 3", "Tastera mk3"},
        {"Tastera mk3", "Tastera mk3"},
        {"Tastera mkII 88", "Tastera mkII"},
        {"Pocketa mkII", "Pocketa mkII"},
        {"Pocketa", "Pocketa"},
    }};
    for (const auto& [from, to] : kExact)
        if (saved == from)
            return to;
    // Older spellings of the small controller differ in letter case only.
    static const std::array<const char*, 3> kAnyCase = {"Pocketa mkII", "Pocketa", "Pocketa 3"};
    for (const char* name : kAnyCase)
        if (Upper(saved) == Upper(name))
            return name;
    return saved;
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

void WriteDump(const std::string& folder, const std::string& fileName, const std::string& bytes)
{
    if (folder.empty())
        return;
    std::ofstream out(folder + fileName, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool DumpsEnabled()
{
    return CLog::GetInstance().IsEnabled("state", CLog::kDebug);
}

void LogFailure(const char* file, int line, const std::string& what)
{
    CLog::GetInstance().ConditionFailed("state", "false", file, line, what);
}

/** Parses the MIDI configuration a state carries, naming it in messages. */
void ParseMidiConfiguration(const std::string& text)
{
    XmlDocument document;
    ParseXmlText(document, text, XmlParseMode::kDefault, kMidiConfigSource, kMaxMidiConfigBytes);
}

/** The configuration is outside input: one larger or deeper than its reader
    allows refuses the whole state (XmlLimitExceeded leaves here), as parsing
    it could exhaust the host; a mere syntax error only drops the
    configuration when the state is applied. */
void CheckMidiConfiguration(const PresetData& record)
{
    const auto found = record.stringValues.find(kMidiConfigKey);
    if (found == record.stringValues.end())
        return;
    try
    {
        ParseMidiConfiguration(found->second);
    }
    catch (const XmlLimitExceeded&)
    {
        throw;
    }
    catch (const std::exception&)
    {
    }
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
    try
    {
        // A host's call acts for the message thread: no application runs
        // meanwhile. It only reads: the host values still waiting are put in
        // as they will be held, never applied here, so that the two reads a
        // host makes for one save (component, controller) give the same
        // bytes whatever the loader's worker did between them.
        const PluginMessageThread::ScopedLock lock;
        // Widgets shown a value late may still answer it (a rack slot gives
        // its module up): they do before the state is read.
        DeliverCoalescedGuiValues();
        // The host reads the values a state names before it reads the state.
        mHost.TellOwed();
        if (state == nullptr || GetHostStateServices().mPresets == nullptr)
            return kResultFalse;
        // What the instrument holds, or will hold once the work in flight
        // ends: a restore waiting for the audio thread's fade, and the host
        // values waiting for a load or restore, as the host reads them back.
        // As read, a waiting restore's values outside 0..1 are brought into
        // range already, as the instrument holds them once it is applied.
        PresetData record = mState.IsRestorePending()
                                ? mState.GetRecord()
                                : StateOwner::BuildRecord(GetHostStateServices(), IsStandaloneHost());
        OverlayWaitingHostValues(record);
        CLOG("state", CLog::kInfo, "[getState] Bank:", record.id.pack, " Preset:", record.id.name);
        WritePresetDataToStream(*state, record);
        if (DumpsEnabled())
            WriteDump(GetStateDumpFolder(), "debug_getStateController.bin",
                      JuceCorvaneLib::PresetArchive::Write(record));
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        LogFailure(__FILE__, __LINE__, e.what());
        return kResultFalse;
    }
}

void BaseController::OverlayWaitingHostValues(PresetData& record)
{
    if (mHost.Values().IsEmpty())
        return;
    // Hosts save from their own threads: the set is read under its lock.
    const auto lock = mLiveSet.ReadLock();
    bool marks = false;
    for (const std::uint32_t id : DeclaredHostParamIds())
    {
        const std::optional<double> waiting = mHost.Values().Find(id);
        if (!waiting)
            continue;
        const ParamDescriptor& descriptor = GetLiveDescriptor(id);
        const auto value = static_cast<float>(*waiting);
        const bool saved = (descriptor.mFlags & ParamFlags::kSavedInState) != 0 && descriptor.mDefaultValue.IsFloat();
        // Applied, a value that changes its parameter marks the preset
        // modified, as the host's edits do (a preset change starts afresh).
        if (!marks && !mHost.Values().IsUrgent(id) && EditMarksPresetModified(descriptor))
        {
            std::optional<float> held;
            if (const auto found = record.floatValues.find(descriptor.mName); saved && found != record.floatValues.end())
                held = found->second;
            else if (const BaseParameter* param = FindParam(id, GetLiveSlotData(id)))
                if (const ParamValue current = param->CopyValue(); current.IsFloat())
                    held = current.GetFloat();
            marks = held && *held != value;
        }
        if (saved)
            record.floatValues[descriptor.mName] = value;
    }
    if (marks)
        record.SetStringValue(kModifiedKey, "1");
}

std::optional<std::size_t> BaseController::CurrentStateFingerprint()
{
    try
    {
        const PresetData record = StateOwner::BuildRecord(GetHostStateServices(), IsStandaloneHost());
        return std::hash<std::string>()(JuceCorvaneLib::PresetArchive::Write(record));
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

bool BaseController::IsStateJustApplied(std::size_t hash, bool loadsInFlight)
{
    // Host values still waiting change the state before the one applied runs.
    if (!mHost.Values().IsEmpty())
        return false;
    return mState.IsJustApplied(hash, loadsInFlight, mHost.ValueSerial(),
                                [this] { return CurrentStateFingerprint(); });
}

void BaseController::AddReservedStateKeys(PresetData& record)
{
    StateOwner::AddReservedKeys(record, GetHostStateServices(), IsStandaloneHost());
}

//--- Reading --------------------------------------------------------------------

Steinberg::tresult BaseController::readState(IBStream* stream, PresetData& record)
{
    return ReadStateInto(stream, record, false);
}

Steinberg::tresult BaseController::ReadStateInto(IBStream* stream, PresetData& record, bool hostState,
                                                 std::size_t* bytesHash)
{
    CLOG("state", CLog::kDebug, CLOG_HERE, "In : ");
    try
    {
        if (stream == nullptr)
        {
            CLOG_LOCATED("state", CLog::kNotice, "Empty component state");
            return kInvalidArgument;
        }
        Steinberg::int64 position = 0;
        stream->tell(&position);
        char first = 0;
        Steinberg::int32 read = 0;
        stream->read(&first, 1, &read);
        if (read == 0)
        {
            CLOG_LOCATED("state", CLog::kNotice, "Size null");
            return kInvalidArgument;
        }
        stream->seek(position, IBStream::kIBSeekSet, nullptr);

        // Refused unread when larger than any real state could be.
        const std::int64_t size = RemainingBytes(*stream);
        if (size > kMaxStateBytes)
        {
            CLOG_LOCATED("state", CLog::kError, "Host state too large: ", size, " bytes, at most ", kMaxStateBytes);
            return kResultFalse;
        }

        // Parsed apart, so that a rejected archive leaves the record whole.
        PresetData parsed;
        if (const auto vst2 = Vst2::TryReadVst2PersistenceState(*stream))
        {
            if (vst2->mChunk.empty())
                return kResultFalse;
            JuceCorvaneLib::PresetArchive::Read(vst2->mChunk, parsed);
            if (bytesHash != nullptr)
                *bytesHash = std::hash<std::string>()(vst2->mChunk);
        }
        else
        {
            // The bytes are read once; the archive is parsed where it lies.
            stream->seek(position, IBStream::kIBSeekSet, nullptr);
            const std::string bytes = ReadRestOfStream(*stream);
            ParseStateBytes(bytes, parsed);
            if (bytesHash != nullptr)
                *bytesHash = std::hash<std::string>()(bytes);
        }
        CheckMidiConfiguration(parsed);

        parsed.id.restoredFromHostState = true;
        if (hostState)
        {
            parsed.id.runtimeVersion = parsed.id.version;
        }
        else
        {
            parsed.id.runtimeVersion = mState.GetRecordVersion();
        }
        parsed.id.convertedToMulti = false;
        parsed.id.multiPartsConfirmed = false;
        parsed.ApplyCompatibilityUpdates();
        record = std::move(parsed);
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        LogFailure(__FILE__, __LINE__, e.what());
        return kResultFalse;
    }
}

Steinberg::tresult PLUGIN_API BaseController::setState(IBStream* state)
{
    CLOG("state", CLog::kDebug, CLOG_HERE, "In : ");
    try
    {
        // A host's call acts for the message thread while it reads the state.
        const PluginMessageThread::ScopedLock lock;
        // The run's count is the message thread's: other threads leave it alone.
        const auto stateCall = mHost.EnterStateCall(PluginMessageThread::IsOnMessageThread());
        // The values set before the restore, and those that wait for a load
        // under way, go: the state supersedes them (and that load). Only the
        // message thread takes from the inbox; a host's own thread (its run
        // loop drives the editor, so the lock above is none) drops them there.
        if (!PluginMessageThread::IsOnMessageThread())
            mHost.Values().DropWaiting();
        else if (const auto dropped = mHost.Values().TakeAll(); !dropped.empty())
            CLOG("state", CLog::kInfo, "[setState] ", dropped.size(), " host values set before the state give way to it");
        if (state == nullptr)
        {
            CLOG_LOCATED("state", CLog::kNotice, "Empty state");
            return kResultOk;
        }
        const std::int32_t number = mState.CountState();
        if (DumpsEnabled())
            DumpStateStream(*state, number);

        PresetData incoming;
        std::size_t hash = 0;
        const tresult result = ReadStateInto(state, incoming, true, &hash);
        if (result != kResultOk)
        {
            CLOG("state", CLog::kWarning, "setState error", static_cast<std::int32_t>(result));
            return result == kInvalidArgument ? kResultOk : result;
        }
        // Every preset load asked for before the state gives way to it: those
        // waiting go, and one already taken lands nothing (its place in the
        // order is before the restore's); the state is applied after it.
        mState.AskRestore();
        const bool loadsInFlight = CancelLoadsBeforeRestore();
        // A host that sets the state through both of the instrument's
        // interfaces hands over the same bytes twice: applied once.
        if (IsStateJustApplied(hash, loadsInFlight))
        {
            CLOG("state", CLog::kInfo, "[setState] the state just applied again: nothing to do");
            return kResultOk;
        }
        CLOG("state", CLog::kInfo, "[setState] Bank:", incoming.id.pack, " Preset:", incoming.id.name);
        mHostStateReceived = true;
        mState.Receive(std::move(incoming), hash, mHost.ValueSerial());
        // Settled on the controller, the record is read back from what the
        // controller holds, whole; otherwise it says what the rest holds.
        const bool settled = SettleRestoreOnController();
        if (!settled)
        {
            // Completed outside the owner's lock: the live values take the
            // parameters' own (this call holds off every other restore).
            PresetData record = mState.GetRecord();
            // A parameter the state lacks keeps the value it has now: the
            // record says so, so that a load in flight before the restore
            // leaves none of its own, and the restore waiting for the fade
            // answers what it will hold.
            if (const HostStateServices services = GetHostStateServices(); services.mPresets != nullptr)
                services.mPresets->AddMissingLiveStateValues(record);
            mState.ReplaceRecord(std::move(record));
        }
        if (DumpsEnabled())
            WriteDump(GetStateDumpFolder(), "debug_setStateController" + std::to_string(number) + ".bin",
                      JuceCorvaneLib::PresetArchive::Write(mState.GetRecord()));
        NoteRestorePending(settled);
        if (!QueueHostStateApplication())
            PostControllerMessage(eApplyHostState, 0, 0.0f);
        return kResultOk;
    }
    catch (const std::exception& e)
    {
        LogFailure(__FILE__, __LINE__, e.what());
        return kResultFalse;
    }
}

bool BaseController::SettleRestoreOnController()
{
    // The mapping tables a restore gives follow from its values by the
    // mapping manager's own rules: they are the controller's data, so while
    // the audio's fade or a load under way keeps the restore waiting, its
    // controller side is applied now; the engines keep playing what they
    // have until the loader's application sends the values, once the slots
    // are silent. A load under way is not waited for: its values go in on
    // this thread only, and the restore's application follows them. A
    // host's own thread may not reach the widgets while a host's run loop
    // drives them: then the record waits as read.
    auto* manager = dynamic_cast<PresetManager*>(mPresetManager.get());
    if (manager == nullptr || !PluginMessageThread::IsOnMessageThread() ||
        manager->GetAsyncLoader().IsApplyingPrepared())
        return false;
    const bool besideLoad = manager->IsLoadUnderWay();
    if (!besideLoad && !IsProcessingActive())
        return false;
    // An engine the cache gives again, or one being swapped, is the loader's.
    if (IsEngineCacheOn() || GetEngineTransitionKind() != 0)
        return false;
    const HostStateServices services = GetHostStateServices();
    const PresetData state = mState.GetRecord();
    // Another instrument exchanges the slots' engines: only the loader may.
    if (services.mPresets == nullptr ||
        services.mPresets->GetCurrentPresetShape().GetInstrumentTypes() != state.GetInstrumentTypes())
        return false;
    bool applied = false;
    {
        // Held for this thread only: the loader's worker and the host's
        // threads go on as they do.
        const auto held = mState.HoldEngineSends();
        applied = besideLoad ? manager->ApplyBesideRunningLoad([&] { return ApplyHostStateRecord(state); })
                             : ApplyHostStateRecord(state);
    }
    if (!applied)
        return false;
    PresetData settled = StateOwner::BuildRecord(GetHostStateServices(), IsStandaloneHost());
    settled.id.restoredFromHostState = true;
    mState.ReplaceRecord(std::move(settled));
    return true;
}

void BaseController::DumpStateStream(IBStream& stream, std::int32_t number)
{
    Steinberg::int64 position = 0;
    Steinberg::int64 end = 0;
    stream.tell(&position);
    stream.seek(0, IBStream::kIBSeekEnd, &end);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    if (end == 0)
    {
        CLOG("state", CLog::kError, "Error when writing file to stream");
        return;
    }
    if (RemainingBytes(stream) > kMaxStateBytes)
        return; // refused by the reading that follows
    const std::string bytes = ReadRestOfStream(stream);
    stream.seek(position, IBStream::kIBSeekSet, nullptr);
    WriteDump(GetStateDumpFolder(), "debug_setStateControllerIBStream" + std::to_string(number) + ".bin", bytes);
}

Steinberg::tresult PLUGIN_API BaseController::setComponentState(IBStream* state)
{
    const PluginMessageThread::ScopedLock lock;
    // Right after a restore it is the same run of the host's state calls:
    // what it would have the host read back waits for the run's end. On its
    // own (a new instance) the host reads back at once.
    const auto stateCall = mHost.EnterStateCall(PluginMessageThread::IsOnMessageThread() && mHost.IsInStateRun());
    if (GetHostName() != kAuWrapperHost || DetectHostTypeCode() != kAuWrapperHostType)
    {
        // The controller is the component: nothing to read. A host that
        // listed the parameters before this call reads the values now.
        AnnounceValuesOffDefaults();
        return kResultOk;
    }
    PresetData pending;
    const tresult result = ReadStateInto(state, pending, false);
    if (result == kResultOk)
    {
        // Its values come with the next state: the loads asked for before it give way.
        mState.AskRestore();
        if (auto* manager = dynamic_cast<PresetManager*>(mPresetManager.get()))
            manager->GetAsyncLoader().CancelQueuedRequests();
        mState.KeepComponentState(std::move(pending));
    }
    return result;
}

void BaseController::NoteRestorePending(bool settled)
{
    // Settled, the parameters hold the restore's values already.
    std::unordered_map<std::uint32_t, double> values;
    const std::int32_t instrument = mLiveSet.GetSlot(0).mInstrumentId;
    if (!settled)
    {
        // The content's name table takes no lock.
        mState.ReadRecord([&](const PresetData& record) {
            for (const auto& [name, value] : record.floatValues)
                if (const auto id = GetParamIdFromName(instrument, name); id && !InternalParamIds::IsInternalParam(*id))
                    values[*id] = static_cast<double>(value);
        });
    }
    mState.SetPendingValues(std::move(values));
    mHost.NoteLoadBegan();
}

bool BaseController::CancelLoadsBeforeRestore()
{
    auto* manager = dynamic_cast<PresetManager*>(mPresetManager.get());
    if (manager == nullptr)
        return false;
    const std::size_t cancelled = manager->GetAsyncLoader().CancelQueuedRequests();
    return cancelled != 0 || manager->IsLoadUnderWay();
}

bool BaseController::QueueHostStateApplication()
{
    auto* manager = dynamic_cast<PresetManager*>(mPresetManager.get());
    if (manager == nullptr || manager->GetAsyncLoader().IsApplyingPrepared())
        return false;
    // Applied at once only where the message thread is free to: otherwise
    // in the loader's queue, so that it lands after the load being applied
    // and before anything asked for after it.
    if (PluginMessageThread::IsOnMessageThread() && !IsProcessingActive() && !manager->IsLoadUnderWay())
        return false;
    // The loader reads the instruments to fade from the identity; the
    // application takes the record itself when it runs.
    PresetData shape;
    mState.ReadRecord([&shape](const PresetData& record) { shape.id = record.id; });
    // The newest state wins over the loads and restores still waiting.
    manager->GetAsyncLoader().QueueApplication(0, std::move(shape), [this] { ApplyHostState(); }, true);
    return true;
}

//--- Applying (message thread) ----------------------------------------------------

bool BaseController::ApplyHostState()
{
    // The audio may have started since the state came (or a load): the
    // application then waits for the loader's worker to fade the slots,
    // whole, and the restore is answered until its values are in force.
    if (QueueHostStateApplication())
        return true;
    const auto [state, hash] = mState.TakeForApplication();
    const bool result = ApplyHostStateRecord(state);
    mState.MarkApplied(hash, hash ? CurrentStateFingerprint() : std::nullopt);
    // The state is in force: the plug-in answers for itself again, and the
    // values the host set meanwhile go in after it.
    mState.EndRestore();
    if (!mHost.Values().IsEmpty() || mHost.AreValuesStale())
        PostToMessageThread(eApplyHostValues, 0, 0, ParamValue(0.0f));
    return result;
}

bool BaseController::ApplyHostStateRecord(const PresetData& state)
{
    CancelHardwareLongPress();
    const HostStateServices services = GetHostStateServices();
    if (services.mMappings != nullptr)
        services.mMappings->SetReloadSuspended(true);
    bool result = false;
    try
    {
        // Decided above: applied now, even should the audio start meanwhile.
        result = ApplyStateRecord(state, true);

        if (!IsStandaloneHost())
        {
            std::string saved;
            if (const auto id = GetReservedInternalParamId(ReservedInternalIndex("MidiControllerName"), 0))
            {
                const auto [bytes, size] = GetParamDataView(*id);
                if (bytes != nullptr)
                    saved.assign(static_cast<const char*>(bytes), strnlen(static_cast<const char*>(bytes), size));
            }
            CLOG("state", CLog::kNotice, "Midi controller saved in state ", saved);
            // A state saved before any controller was chosen keeps this instance's
            // choice: selecting the first entry would write a name the saving
            // instance never had, so the restored state would not save the same.
            if (!saved.empty())
                SelectMidiControllerByName(MapSavedControllerName(saved));
        }

        const auto configuration = state.stringValues.find(kMidiConfigKey);
        if (services.mMidiConfig != nullptr && configuration != state.stringValues.end())
        {
            // Outside input: the manager only sees well-formed XML.
            try
            {
                ParseMidiConfiguration(configuration->second);
                services.mMidiConfig->SetCurrentMIDIConfigFromXML(configuration->second);
            }
            catch (const std::exception& e)
            {
                CLOG("state", CLog::kWarning, "Ignoring the MIDI configuration of the host state: ", e.what());
            }
        }
        else if (services.mMidiConfig != nullptr && !IsStandaloneHost())
        {
            const std::string remembered = services.mMidiConfig->GetRememberedConfigName();
            if (!remembered.empty())
                services.mMidiConfig->SelectConfigByName(remembered);
        }
    }
    catch (const std::exception& e)
    {
        LogFailure(__FILE__, __LINE__, e.what());
    }
    if (services.mMappings != nullptr)
    {
        services.mMappings->SetReloadSuspended(false);
        services.mMappings->ReloadMappings(0);
    }
    return result;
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
