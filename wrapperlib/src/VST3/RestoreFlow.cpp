#include "wrapperlib/src/VST3/RestoreFlow.h"

#include "basictools/log/CLog.h"
#include "basictools/xml/XmlFiles.h"
#include "basictools/xml/XmlLimitExceeded.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "platform/vst2/Vst2PersistenceReader.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/VST3/HostConversation.h"
#include "wrapperlib/src/VST3/HostStateKeys.h"
#include "wrapperlib/src/VST3/HostStateStream.h"
#include "wrapperlib/src/VST3/IRestoreFlowPeer.h"
#include "wrapperlib/src/VST3/StateOwner.h"

#include <boost/algorithm/string/predicate.hpp>

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>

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
/** The largest MIDI configuration a host state may carry. */
constexpr std::size_t kMaxMidiConfigBytes = std::size_t{4} << 20;
constexpr const char* kMidiConfigSource = "the host state's MIDI configuration";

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
        if (boost::algorithm::iequals(saved, name))
            return name;
    return saved;
}

bool DumpsEnabled()
{
    return CLog::GetInstance().IsEnabled("state", CLog::kDebug);
}

void LogFailure(const char* file, int line, const std::string& what)
{
    CLog::GetInstance().ConditionFailed("state", "false", file, line, what);
}

/** Whether two records name one preset. */
bool NameTheSamePreset(const PresetData& a, const PresetData& b)
{
    return a.id.name == b.id.name && a.id.pack == b.id.pack && a.id.factory == b.id.factory &&
           a.id.instrumentType == b.id.instrumentType;
}

/** The halves of one save that name one preset, as one state: the
    component's values with the controller's identity. */
PresetData JoinHalves(PresetData component, const PresetData& controller)
{
    component.id = controller.id;
    return component;
}

/** One hash for the bytes of two halves, in their order. */
std::size_t CombineHashes(std::size_t first, std::size_t second)
{
    return first ^ (second + 0x9e3779b97f4a7c15ull + (first << 6) + (first >> 2));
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
    const auto found = record.stringValues.find(HostStateKeys::kMidiConfig);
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

RestoreFlow::RestoreFlow(StateOwner& state, HostConversation& host, IRestoreFlowPeer& peer)
    : mState(state), mHost(host), mPeer(peer)
{
}

//--- Saving ---------------------------------------------------------------------

tresult RestoreFlow::GetState(IBStream* stream)
{
    // A save ends the restore before it: its component half joins no later state.
    mState.TakeComponentHalf();
    if (stream == nullptr || mPeer.Services().mPresets == nullptr)
        return kResultFalse;
    // What the instrument holds, or will hold once the work in flight
    // ends: a restore waiting for the audio thread's fade, and the host
    // values waiting for a load or restore, as the host reads them back.
    // As read, a waiting restore's values outside 0..1 are brought into
    // range already, as the instrument holds them once it is applied.
    PresetData record = mState.IsRestorePending() ? mState.GetRecord()
                                                  : StateOwner::BuildRecord(mPeer.Services(), mPeer.IsStandaloneHost());
    OverlayWaitingHostValues(record);
    CLOG("state", CLog::kInfo, "[getState] Bank:", record.id.pack, " Preset:", record.id.name);
    WritePresetDataToStream(*stream, record);
    if (DumpsEnabled())
        mPeer.Dump("debug_getStateController.bin", JuceCorvaneLib::PresetArchive::Write(record));
    return kResultOk;
}

void RestoreFlow::OverlayWaitingHostValues(PresetData& record)
{
    if (mHost.Values().IsEmpty())
        return;
    bool marks = false;
    mPeer.VisitHostParams([&](std::uint32_t id, const ParamDescriptor& descriptor) {
        const std::optional<double> waiting = mHost.Values().Find(id);
        if (!waiting)
            return;
        const auto value = static_cast<float>(*waiting);
        const bool saved = (descriptor.mFlags & ParamFlags::kSavedInState) != 0 && descriptor.mDefaultValue.IsFloat();
        // Applied, a value that changes its parameter marks the preset
        // modified, as the host's edits do (a preset change starts afresh).
        if (!marks && !mHost.Values().IsUrgent(id) && mPeer.EditMarksPresetModified(descriptor))
        {
            std::optional<float> held;
            const auto found = record.floatValues.find(descriptor.mName);
            if (saved && found != record.floatValues.end())
                held = found->second;
            else
                held = mPeer.LiveFloatValue(id);
            marks = held && *held != value;
        }
        if (saved)
            record.floatValues[descriptor.mName] = value;
    });
    if (marks)
        record.SetStringValue(HostStateKeys::kModified, "1");
}

std::optional<std::size_t> RestoreFlow::CurrentStateFingerprint()
{
    try
    {
        const PresetData record = StateOwner::BuildRecord(mPeer.Services(), mPeer.IsStandaloneHost());
        return std::hash<std::string>()(JuceCorvaneLib::PresetArchive::Write(record));
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

bool RestoreFlow::IsStateJustApplied(std::size_t hash, bool loadsInFlight)
{
    // Host values still waiting change the state before the one applied runs.
    if (!mHost.Values().IsEmpty())
        return false;
    return mState.IsJustApplied(hash, loadsInFlight, mHost.ValueSerial(),
                                [this] { return CurrentStateFingerprint(); });
}

//--- Reading --------------------------------------------------------------------

tresult RestoreFlow::Read(IBStream* stream, PresetData& record, bool hostState, std::size_t* bytesHash)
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
        parsed.id.runtimeVersion = hostState ? parsed.id.version : mState.GetRecordVersion();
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

tresult RestoreFlow::SetState(IBStream* stream)
{
    // The run's count is the message thread's: other threads leave it alone.
    const auto stateCall = mHost.EnterStateCall(mPeer.IsOnMessageThread());
    // The values set before the restore, and those that wait for a load
    // under way, go: the state supersedes them (and that load). Only the
    // message thread takes from the inbox; a host's own thread (its run
    // loop drives the editor, so the caller's lock is none) drops them there.
    if (!mPeer.IsOnMessageThread())
        mHost.Values().DropWaiting();
    else if (const auto dropped = mHost.Values().TakeAll(); !dropped.empty())
        CLOG("state", CLog::kInfo, "[setState] ", dropped.size(), " host values set before the state give way to it");
    if (stream == nullptr)
    {
        CLOG_LOCATED("state", CLog::kNotice, "Empty state");
        return kResultOk;
    }
    const std::int32_t number = mState.CountState();
    if (DumpsEnabled())
        DumpStream(*stream, number);

    // The component's half of this save, when the host handed it over just before.
    const auto componentHalf = mState.TakeComponentHalf();
    mState.TakeSetAside();
    PresetData incoming;
    std::size_t hash = 0;
    const tresult result = Read(stream, incoming, true, &hash);
    if (result != kResultOk)
    {
        CLOG("state", CLog::kWarning, "setState error", static_cast<std::int32_t>(result));
        return result == kInvalidArgument ? kResultOk : result;
    }
    mState.NoteStateBytes(hash);
    if (componentHalf && componentHalf->second != hash)
    {
        // Another restore's own component half comes the same way: it is
        // handed to setComponentState next, and then applied whole.
        mState.SetAside(incoming, hash);
        if (!NameTheSamePreset(componentHalf->first, incoming))
        {
            CLOG("state", CLog::kNotice, "[setState] the save's halves name two presets: the component's half whole");
            return kResultOk;
        }
        CLOG("state", CLog::kNotice, "[setState] the save's halves differ: its values with the controller's identity");
        incoming = JoinHalves(componentHalf->first, incoming);
        hash = CombineHashes(componentHalf->second, hash);
    }
    return Restore(std::move(incoming), hash, number);
}

tresult RestoreFlow::Restore(PresetData incoming, std::size_t hash, std::int32_t number)
{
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
    mPeer.NoteHostStateReceived();
    mState.Receive(std::move(incoming), hash, mHost.ValueSerial());
    // Settled on the controller, the record is read back from what the
    // controller holds, whole; otherwise it says what the rest holds.
    const bool settled = Settle();
    if (!settled)
    {
        // Completed outside the owner's lock: the live values take the
        // parameters' own (this call holds off every other restore).
        PresetData record = mState.GetRecord();
        // A parameter the state lacks keeps the value it has now: the
        // record says so, so that a load in flight before the restore
        // leaves none of its own, and the restore waiting for the fade
        // answers what it will hold.
        if (const HostStateServices services = mPeer.Services(); services.mPresets != nullptr)
            services.mPresets->AddMissingLiveStateValues(record);
        mState.ReplaceRecord(std::move(record));
    }
    if (DumpsEnabled())
        mPeer.Dump("debug_setStateController" + std::to_string(number) + ".bin",
                   JuceCorvaneLib::PresetArchive::Write(mState.GetRecord()));
    NoteRestorePending(settled);
    if (!QueueApplication())
        mPeer.PostApplication();
    return kResultOk;
}

bool RestoreFlow::Settle()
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
    if (!mPeer.HasLoader() || !mPeer.IsOnMessageThread() || mPeer.IsApplyingPrepared())
        return false;
    const bool besideLoad = mPeer.IsLoadUnderWay();
    if (!besideLoad && !mPeer.IsProcessingActive())
        return false;
    if (mPeer.LoaderOwnsEngines())
        return false;
    const HostStateServices services = mPeer.Services();
    const PresetData state = mState.GetRecord();
    // Another instrument exchanges the slots' engines: only the loader may.
    if (services.mPresets == nullptr ||
        services.mPresets->GetCurrentPresetShape().GetInstrumentTypes() != state.GetInstrumentTypes())
        return false;
    bool applied = false;
    {
        // Held for this thread only: the loader's worker and the host's
        // threads go on as they do. A worker's application that started
        // since the look above keeps its turn: the restore then waits in the
        // queue, as this thread cannot run that work with the sends held.
        const auto held = mState.HoldEngineSends();
        const auto apply = [&] { return ApplyRecord(state); };
        applied = besideLoad ? mPeer.ApplyBesideRunningLoad(apply) : mPeer.ApplyHoldingApplications(apply);
    }
    if (!applied)
        return false;
    PresetData settled = StateOwner::BuildRecord(mPeer.Services(), mPeer.IsStandaloneHost());
    settled.id.restoredFromHostState = true;
    mState.ReplaceRecord(std::move(settled));
    return true;
}

void RestoreFlow::DumpStream(IBStream& stream, std::int32_t number)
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
    mPeer.Dump("debug_setStateControllerIBStream" + std::to_string(number) + ".bin", bytes);
}

tresult RestoreFlow::SetComponentState(IBStream* stream)
{
    // Right after a restore it is the same run of the host's state calls:
    // what it would have the host read back waits for the run's end. On its
    // own (a new instance) the host reads back at once.
    const auto stateCall = mHost.EnterStateCall(mPeer.IsOnMessageThread() && mHost.IsInStateRun());
    if (!mPeer.IsAuWrapperHost())
    {
        // The controller is the component: its values are the state's. A
        // host that listed the parameters before this call reads them now.
        // The half the host hands to both sides goes with the controller's
        // half that follows.
        PresetData half;
        std::size_t hash = 0;
        const auto aside = mState.TakeSetAside();
        if (Read(stream, half, true, &hash) == kResultOk)
        {
            // The state set aside was a restore's own component half.
            if (aside && aside->second == hash)
            {
                CLOG("state", CLog::kInfo, "[setComponentState] a restore of its own: applied whole");
                Restore(aside->first, hash, mState.CountState());
            }
            mState.KeepComponentHalf(std::move(half), hash);
        }
        mPeer.AnnounceValuesOffDefaults();
        return kResultOk;
    }
    PresetData pending;
    const tresult result = Read(stream, pending, false);
    if (result == kResultOk)
    {
        // Its values come with the next state: the loads asked for before it give way.
        mState.AskRestore();
        if (mPeer.HasLoader())
            mPeer.CancelQueuedLoads();
        mState.KeepComponentState(std::move(pending));
    }
    return result;
}

void RestoreFlow::NoteRestorePending(bool settled)
{
    // Settled, the parameters hold the restore's values already.
    std::unordered_map<std::uint32_t, double> values;
    if (!settled)
    {
        // The content's name table takes no lock.
        mState.ReadRecord([&](const PresetData& record) {
            for (const auto& [name, value] : record.floatValues)
                if (const auto id = mPeer.FindHostParamId(name))
                    values[*id] = static_cast<double>(value);
        });
    }
    mState.SetPendingValues(std::move(values));
    mHost.NoteLoadBegan();
}

bool RestoreFlow::CancelLoadsBeforeRestore()
{
    if (!mPeer.HasLoader())
        return false;
    const std::size_t cancelled = mPeer.CancelQueuedLoads();
    return cancelled != 0 || mPeer.IsLoadUnderWay();
}

bool RestoreFlow::QueueApplication()
{
    if (!mPeer.HasLoader() || mPeer.IsApplyingPrepared())
        return false;
    // Applied at once only where the message thread is free to: otherwise
    // in the loader's queue, so that it lands after the load being applied
    // and before anything asked for after it.
    if (mPeer.IsOnMessageThread() && !mPeer.IsProcessingActive() && !mPeer.IsLoadUnderWay())
        return false;
    // The loader reads the instruments to fade from the identity; the
    // application takes the record itself when it runs.
    PresetData shape;
    mState.ReadRecord([&shape](const PresetData& record) { shape.id = record.id; });
    mPeer.QueueApplication(std::move(shape));
    return true;
}

//--- Applying (message thread) ----------------------------------------------------

bool RestoreFlow::Apply()
{
    // The audio may have started since the state came (or a load): the
    // application then waits for the loader's worker to fade the slots,
    // whole, and the restore is answered until its values are in force.
    if (QueueApplication())
        return true;
    const auto [state, hash] = mState.TakeForApplication();
    const bool result = ApplyRecord(state);
    mState.MarkApplied(hash, hash ? CurrentStateFingerprint() : std::nullopt);
    // The state is in force: the plug-in answers for itself again, and the
    // values the host set meanwhile go in after it.
    mState.EndRestore();
    if (!mHost.Values().IsEmpty() || mHost.AreValuesStale())
        mPeer.PostHostValuesPass();
    return result;
}

bool RestoreFlow::ApplyRecord(const PresetData& state)
{
    mPeer.CancelHardwareLongPress();
    const HostStateServices services = mPeer.Services();
    if (services.mMappings != nullptr)
        services.mMappings->SetReloadSuspended(true);
    bool result = false;
    try
    {
        // Decided above: applied now, even should the audio start meanwhile.
        result = mPeer.ApplyStateRecord(state);

        if (!mPeer.IsStandaloneHost())
        {
            const std::string saved = mPeer.SavedMidiControllerName();
            CLOG("state", CLog::kNotice, "Midi controller saved in state ", saved);
            // A state saved before any controller was chosen keeps this instance's
            // choice: selecting the first entry would write a name the saving
            // instance never had, so the restored state would not save the same.
            if (!saved.empty())
                mPeer.SelectMidiControllerByName(MapSavedControllerName(saved));
        }

        const auto configuration = state.stringValues.find(HostStateKeys::kMidiConfig);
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
        else if (services.mMidiConfig != nullptr && !mPeer.IsStandaloneHost())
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
    // The MIDI assignments a settle ahead of the fade held back from the
    // audio thread go with the values, in the application after it.
    if (services.mMidiConfig != nullptr)
        services.mMidiConfig->PublishWithheldAssignments();
    return result;
}

} // namespace Corvane::WrapperLib
