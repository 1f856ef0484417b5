/*
 * Turns parameter changes and whole preset loads into entries of the undo history.
 * RecordParameterChange and RecordEdit both lead to RecordChange, which settles the old value,
 * lets ApplyNamingRules open or name a transaction, and adds the change if its source and flags
 * permit. BeginPresetLoad takes a snapshot and switches the history off; EndPresetLoad pairs the
 * snapshot with the state after the load and puts the earlier setting back. Those two share their
 * fields under mLoadRecordMutex, and the history work at a load's end goes through the peer's
 * RunUndoWork.
 */
#include "wrapperlib/src/VST3/UndoRecorder.h"

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/IPresetParamWrapper.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"
#include "wrapperlib/src/Params/ParamIds.h"
#include "wrapperlib/src/VST3/IUndoRecorderPeer.h"
#include "wrapperlib/src/VST3/PresetUndoableChange.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kSourceHost = 0;
constexpr std::uint32_t kSourceEngine = 3;
// Changes from this source are turned away first, before they touch the skip list or the caches.
constexpr std::uint32_t kSourceNeverRecorded = 6;
// From this number up, kHistoryIgnoreFromUI decides; lower sources are admitted one by one in
// IsRecordable.
constexpr std::uint32_t kFirstEditorSource = 11;

constexpr std::int32_t kMultiVoiceInstrument = 26;
constexpr std::int32_t kArpSequencerInstrument = 22;
constexpr std::int32_t kConvertibleVoices = 10;

constexpr const char* kNoBrowser = "The preset Browser Controller hasn't been created yet";

/** The voice number of "Voice<n>..." (0 when the name has none). */
std::int32_t VoiceNumber(std::string_view name)
{
    // Digits are read from index 5, just after the prefix, so "Voice12_X" gives 12. Reading stops
    // once the number reaches 100, which keeps a long run of digits from overflowing: "Voice12345"
    // gives 123.
    if (!boost::algorithm::starts_with(name, "Voice"))
        return 0;
    std::int32_t number = 0;
    for (std::size_t i = 5; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && number < 100;
         ++i)
        number = number * 10 + (name[i] - '0');
    return number;
}

// The string is only a byte container: its length comes from the size, so zero bytes inside
// survive. A null pointer must not reach the string constructor and becomes an empty string.
std::string BytesOf(const ParamValue& value)
{
    const void* bytes = nullptr;
    std::size_t size = 0;
    value.GetData(bytes, size);
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : std::string();
}

ParamValue DataValue(const std::string& bytes)
{
    ParamValue value;
    value.SetData(bytes.data(), bytes.size());
    return value;
}
} // namespace

UndoRecorder::UndoRecorder(IUndoRecorderPeer& peer) : mPeer(peer), mHistory(std::make_unique<UndoSystem>())
{
    // Failures are shown in the editor.
    mHistory->SetFailureReporter([this](const std::string& text) { mPeer.ShowUndoFailure(text); });
}

void UndoRecorder::ResumeAfterLoads()
{
    // Posted even when nothing waits yet: a step that finds a load under
    // way may be about to wait for this very end.
    mPeer.RunUndoWork([this] { mHistory->ResumeAfterLoads(); });
}

// This switch is separate from the history's own, which a recorded load turns off and on.
// Disabling without clearHistory leaves the recorded steps in place.
void UndoRecorder::SetEnabled(bool enabled, bool clearHistory)
{
    mEnabled.store(enabled);
    if (!enabled && clearHistory)
        mPeer.RunUndoWork([this] { mHistory->Clear(); });
}

bool UndoRecorder::IsRecordable(std::uint32_t source, std::uint32_t id) const
{
    if (!mEnabled.load() || mHistory->IsBusy() || !mHistory->IsEnabled() || mPeer.IsApplyingPreset())
        return false;
    const ParamDescriptor& d = mPeer.LiveDescriptor(id);
    if (d.HasFlag(ParamFlags::kNoUndo) || !d.HasFlag(ParamFlags::kSavedInPreset | ParamFlags::kAudioSamplePath))
        return false;
    if (source == kSourceEngine)
        return !d.HasFlag(ParamFlags::kHistoryIgnoreFromProcessor);
    if (source >= kFirstEditorSource)
        return !d.HasFlag(ParamFlags::kHistoryIgnoreFromUI);
    // A host change, source 0, ends up false here, so it is recorded only when the caller forces
    // it.
    return source == 5 || source == 9 || source == 10;
}

// The change is treated as already applied, so the parameter may hold the new value by now and the
// cache is asked for the old one. Without a current value the new one stands in for it; if the
// cache has no entry either, old equals new and nothing is recorded.
void UndoRecorder::RecordParameterChange(std::uint32_t source, std::uint32_t id, const ParamValue& newValue,
                                         bool force)
{
    const std::optional<ParamValue> current = mPeer.CurrentValue(id);
    RecordChange(source, id, current ? *current : newValue, newValue, force, true);
}

// The caller knows the old value, so the cache must not replace it, but the cache still takes in
// the new value for later changes.
void UndoRecorder::RecordEdit(std::uint32_t source, std::uint32_t id, const ParamValue& oldValue,
                              const ParamValue& newValue)
{
    RecordChange(source, id, oldValue, newValue, false, false);
}

void UndoRecorder::RecordChange(std::uint32_t source, std::uint32_t id, const ParamValue& currentValue,
                                const ParamValue& newValue, bool force, bool applied)
{
    if (mPeer.IsClosing() || !mEnabled.load() || source == kSourceNeverRecorded)
        return;
    const ParamDescriptor& d = mPeer.LiveDescriptor(id);
    if (d.mName.empty())
        return;

    // A host change to a mapped parameter is expected to come back as a change of its single
    // destination. That id is remembered, and its next change is dropped once, so that one gesture
    // does not give two entries.
    if (source == kSourceHost && mPeer.CanEditMappedParam(id))
    {
        if (const auto destination = mPeer.GetSingleMappedParam(id))
            mSkipIds.insert(*destination);
    }
    else if (mSkipIds.erase(id) > 0)
    {
        return;
    }

    // Runs ahead of AddChange so that a transaction or name hint is in place when the change
    // arrives. It also runs for changes that are not recorded in the end.
    const bool allowed = ApplyNamingRules(source, id, newValue);

    // A change reported after it was applied finds its old value in the
    // cache; one reported before, in the parameter.
    ParamValue oldValue = currentValue;
    if (d.HasFlag(ParamFlags::kSavedInPreset))
    {
        if (newValue.IsData())
        {
            const auto [entry, added] = mDataCache.try_emplace(id, BytesOf(newValue));
            if (!added)
            {
                if (applied)
                    oldValue = DataValue(entry->second);
                entry->second = BytesOf(newValue);
            }
        }
        else
        {
            // try_emplace leaves an existing entry alone, so the previous value can still be read.
            // If 0.2 is cached and an applied change reports 0.5, the old value becomes 0.2 and
            // the cache then holds 0.5. A first report only fills the cache and keeps the caller's
            // old value.
            const auto [entry, added] = mFloatCache.try_emplace(id, newValue.GetFloat());
            if (!added)
            {
                if (applied)
                    oldValue = ParamValue(entry->second);
                entry->second = newValue.GetFloat();
            }
        }
    }

    // The caches are up to date by now, so even an unrecorded change gives the next one its old
    // value. Force overrides IsRecordable, but neither a refusal by the naming rules nor equal
    // values.
    if (!allowed || !(force || IsRecordable(source, id)) || oldValue == newValue)
        return;
    mHistory->AddChange(mPeer.MakeParameterChange(id, oldValue, newValue));
    mPeer.OnParameterRecorded(id);
}

// Returns false only for a sequencer step value that must not be recorded alone. Ids outside the
// slots and values that are not floats pass without a look at their names.
bool UndoRecorder::ApplyNamingRules(std::uint32_t source, std::uint32_t id, const ParamValue& value)
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (!mEnabled.load() || slot >= kSlotCount || !value.IsFloat())
        return true;
    const std::string& name = mPeer.LiveDescriptor(id).mName;
    const float v = value.GetFloat();
    UndoSystem& history = *mHistory;

    switch (mPeer.SlotInstrument(slot))
    {
    case kMultiVoiceInstrument:
    {
        const std::int32_t voice = VoiceNumber(name);
        // "Voice3_Voice_Analyse" set to 1 opens "Track 3 Convert To Synthesis". Voice 0, meaning
        // no number, and voices from 11 up open nothing.
        if (voice >= 1 && voice <= kConvertibleVoices && boost::algorithm::ends_with(name, "_Voice_Analyse") && v == 1.0f)
        {
            history.BeginTransaction("Track " + std::to_string(voice) + " Convert To Synthesis", false);
            mConversionInProgress = true;
            mConversionVoice = voice;
        }
        else if (mConversionInProgress && name == "Voice" + std::to_string(mConversionVoice) + "_WavetableVoicePath")
        {
            history.EndTransaction(true);
            mConversionInProgress = false;
        }
        return true;
    }
    case kArpSequencerInstrument:
    {
        if (!boost::algorithm::starts_with(name, "ArpSeq_"))
            return true;
        static const std::array<std::pair<std::string_view, const char*>, 7> kGenerators = {{
            {"ArpSeq_GeneratePitch", "Pitch Random Generation"},
            {"ArpSeq_GenerateOnOff", "OnOff Random Generation"},
            {"ArpSeq_GenerateOctave", "Octave Random Generation"},
            {"ArpSeq_GenerateVelocity", "Velocity Random Generation"},
            {"ArpSeq_GenerateGateLength", "Gate Length Random Generation"},
            {"ArpSeq_GenerateSlide", "Slide Random Generation"},
            {"ArpSeq_ClearPitch", "Sequencer Reset Pitch"},
        }};
        static const std::array<std::string_view, 7> kStepPrefixes = {
            "ArpSeq_Pitch",  "ArpSeq_Octave",     "ArpSeq_Velocity", "ArpSeq_TrigProba",
            "ArpSeq_OnOff", "ArpSeq_GateLength", "ArpSeq_Slide"};
        // These two act like buttons: the fall back to 0 must not set the hint a second time.
        if (name == "ArpSeq_Randomize" && v > 0.5f)
            history.SetNameHint("Sequencer Regen");
        else if (name == "ArpSeq_Apply" && v > 0.5f)
            history.SetNameHint("Sequencer Apply Random Values");
        for (const auto& [generator, hint] : kGenerators)
            if (name == generator)
                history.SetNameHint(hint);
        // Step values a generator writes join its transaction, never alone.
        const bool step = std::any_of(kStepPrefixes.begin(), kStepPrefixes.end(),
                                      [&](std::string_view prefix) { return boost::algorithm::starts_with(name, prefix); });
        // An engine write to a step is refused when no hint is recent and it would open a
        // transaction of its own. With a recent hint, or inside a running transaction, it passes,
        // as do steps from other sources.
        return !(step && source == kSourceEngine && !history.HasRecentNameHint() &&
                 history.WouldStartNewTransaction());
    }
    default:
        return true;
    }
}

void UndoRecorder::BeginPresetLoad(std::uint32_t part)
{
    std::lock_guard<std::mutex> lock(mLoadRecordMutex);
    JuceCorvaneLib::IPresetManager* manager = mPeer.PresetManager();
    // A second call during a recorded load must stop here. It would replace the snapshot and save
    // the history's setting as off, and the end of the load would then leave it off.
    if (mLoadRecordInProgress || mHistory->IsBusy() || mPeer.IsApplyingPreset() || !mPeer.IsInitialised() ||
        !mEnabled.load() || manager == nullptr)
        return;
    // Asked first, so that a missing browser leaves everything as it was.
    const JuceCorvaneLib::IPresetBrowserController* browser = manager->FindPresetBrowserController();
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowser);
    mSelectionBefore = browser->GetCurrentEntryText();

    // The load's own parameter changes are not recorded one by one.
    mSavedEnabled = mHistory->IsEnabled();
    mHistory->SetEnabled(false);
    mLoadRecordPart = part;
    manager->PrepareRecordedLoad();
    JuceCorvaneLib::IPresetParamWrapper* wrapper = manager->GetParamWrapper();
    // EndPresetLoad chooses its source in the same way, so the records before and after the load
    // can be compared.
    mLoadRecordBefore = wrapper != nullptr ? wrapper->GetCurrentRecord() : manager->GetCurrentPreset();
    mSavedModified = manager->IsModified();
    mLoadRecordInProgress = true;
}

// Called with mLoadRecordMutex held. The saved setting is copied into the work, since another load
// may have changed the member by the time it runs.
void UndoRecorder::AbandonLoadRecord()
{
    if (!mLoadRecordInProgress)
        return;
    const bool enabled = mSavedEnabled;
    mPeer.RunUndoWork([this, enabled] { mHistory->SetEnabled(enabled); });
    mLoadRecordInProgress = false;
    mLoadRecordPart = 0;
}

void UndoRecorder::EndPresetLoad()
{
    std::lock_guard<std::mutex> lock(mLoadRecordMutex);
    // Cached old values are older than what the load left in the parameters.
    mPeer.RunUndoWork([this] {
        // With its entry gone, a parameter's next change takes the old value from its caller and
        // fills the cache anew.
        mFloatCache.clear();
        mDataCache.clear();
    });
    if (!mEnabled.load())
        return;
    if (mPeer.IsApplyingPreset() || !mPeer.IsInitialised())
    {
        // A load outside the recorded path invalidates the history.
        AbandonLoadRecord();
        mPeer.RunUndoWork([this] { mHistory->Clear(); });
        return;
    }
    // Reached when BeginPresetLoad declined to record, in which case there is no snapshot to pair.
    if (!mLoadRecordInProgress)
        return;
    JuceCorvaneLib::IPresetManager* manager = mPeer.PresetManager();
    const JuceCorvaneLib::IPresetBrowserController* browser =
        manager != nullptr ? manager->FindPresetBrowserController() : nullptr;
    if (mHistory->IsBusy() || browser == nullptr)
    {
        // Never leave the history switched off behind a load that is not kept.
        AbandonLoadRecord();
        if (browser == nullptr)
            throw std::runtime_error(kNoBrowser);
        return;
    }
    JuceCorvaneLib::IPresetParamWrapper* wrapper = manager->GetParamWrapper();
    JuceCorvaneLib::PresetData after = wrapper != nullptr ? wrapper->GetCurrentRecord() : manager->GetCurrentPreset();
    // A lambda holding the unique_ptr directly could not be copied. The shared_ptr around it keeps
    // the work copyable, and the change is moved out when the work runs.
    auto change = std::make_shared<std::unique_ptr<UndoableChange>>(std::make_unique<PresetUndoableChange>(
        *manager, mSavedModified, std::move(mLoadRecordBefore), std::move(after),
        static_cast<std::int32_t>(mLoadRecordPart), mSelectionBefore, browser->GetCurrentEntryText(), std::string(),
        false));
    mLoadRecordBefore = JuceCorvaneLib::PresetData();
    const bool enabled = mSavedEnabled;
    mPeer.RunUndoWork([this, enabled, change, manager] {
        // The setting comes back before the change is added, as the history was off during the
        // load. It comes back even if the manager has changed and the change is discarded.
        mHistory->SetEnabled(enabled);
        // Not once the manager it refers to is gone (terminated meanwhile).
        if (mPeer.PresetManager() == manager)
            mHistory->AddChange(std::move(*change));
    });
    mLoadRecordPart = 0;
    mLoadRecordInProgress = false;
}

} // namespace Corvane::WrapperLib
