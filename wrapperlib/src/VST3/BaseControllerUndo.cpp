// BaseController: what enters the undo history. Parameter changes pass the
// descriptor's flags, the change source, the macro echo test and the naming
// rules of some instruments; a preset load becomes one entry holding the
// records before and after it.

#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/log/CLog.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/ParameterUndoableChange.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/PresetUndoableChange.h"

#include <boost/algorithm/string/predicate.hpp>
#include <juce_events/juce_events.h>

#include <array>
#include <cctype>
#include <stdexcept>
#include <string_view>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kSourceHost = 0;
constexpr std::uint32_t kSourceEngine = 3;
constexpr std::uint32_t kSourceNeverRecorded = 6;
constexpr std::uint32_t kFirstEditorSource = 11;

constexpr std::int32_t kMultiVoiceInstrument = 26;
constexpr std::int32_t kArpSequencerInstrument = 22;
constexpr std::int32_t kConvertibleVoices = 10;

constexpr const char* kNoBrowser = "The preset Browser Controller hasn't been created yet";

/** The voice number of "Voice<n>..." (0 when the name has none). */
std::int32_t VoiceNumber(std::string_view name)
{
    if (!boost::algorithm::starts_with(name, "Voice"))
        return 0;
    std::int32_t number = 0;
    for (std::size_t i = 5; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])) != 0 && number < 100;
         ++i)
        number = number * 10 + (name[i] - '0');
    return number;
}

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

std::unique_ptr<UndoSystem> BaseController::MakeUndoSystem()
{
    auto history = std::make_unique<UndoSystem>();
    history->SetFailureReporter([this](const std::string& text) { ShowUndoFailure(text); });
    return history;
}

void BaseController::ShowUndoFailure(const std::string& text)
{
    // Without an open editor the log has it.
    if (auto* view = dynamic_cast<JucedBaseView*>(mPlugView))
        view->ShowStatusMessage(text);
}

void BaseController::ResumeUndoAfterLoads()
{
    // Posted even when nothing waits yet: a step that finds a load under
    // way may be about to wait for this very end.
    RunUndoWork([this] { mUndoSystem->ResumeAfterLoads(); });
}

void BaseController::AddListener(JuceCorvaneLib::IUndoSystem::Listener* listener)
{
    mUndoSystem->AddListener(listener);
}

void BaseController::RemoveListener(JuceCorvaneLib::IUndoSystem::Listener* listener)
{
    mUndoSystem->RemoveListener(listener);
}

void BaseController::RunUndoWork(std::function<void()> work)
{
    if (PluginMessageThread::IsOnMessageThread())
    {
        work();
        return;
    }
    juce::MessageManager::callAsync([alive = std::weak_ptr<BaseController*>(mUndoAlive), work = std::move(work)] {
        if (alive.lock() == nullptr)
            return;
        try
        {
            work();
        }
        catch (const std::exception& e)
        {
            CLOG("message", CLog::kError, "Undo recording failed: ", e.what());
        }
    });
}

bool BaseController::IsApplyingPreset() const
{
    return mState.IsLoading() || mState.IsSettingState();
}

void BaseController::SetUndoRecordingEnabled(bool enabled, bool clearHistory)
{
    mUndoRecordingEnabled.store(enabled);
    if (!enabled && clearHistory)
        RunUndoWork([this] { mUndoSystem->Clear(); });
}

bool BaseController::IsUndoRecordable(std::uint32_t source, std::uint32_t id) const
{
    if (!mUndoRecordingEnabled.load() || mUndoSystem->IsBusy() || !mUndoSystem->IsEnabled() || IsApplyingPreset())
        return false;
    const ParamDescriptor& d = GetLiveDescriptor(id);
    if (d.HasFlag(ParamFlags::kNoUndo) || !d.HasFlag(ParamFlags::kSavedInPreset | ParamFlags::kAudioSamplePath))
        return false;
    if (source == kSourceEngine)
        return !d.HasFlag(ParamFlags::kHistoryIgnoreFromProcessor);
    if (source >= kFirstEditorSource)
        return !d.HasFlag(ParamFlags::kHistoryIgnoreFromUI);
    return source == 5 || source == 9 || source == 10;
}

void BaseController::RecordParameterChange(std::uint32_t source, std::uint32_t id, const ParamValue& newValue,
                                           bool force)
{
    const BaseParameter* param = GetParam(id);
    RecordChange(source, id, param != nullptr ? param->GetValue() : newValue, newValue, force, true);
}

void BaseController::RecordEditForUndo(std::uint32_t source, std::uint32_t id, const ParamValue& oldValue,
                                       const ParamValue& newValue)
{
    RecordChange(source, id, oldValue, newValue, false, false);
}

void BaseController::RecordChange(std::uint32_t source, std::uint32_t id, const ParamValue& currentValue,
                                  const ParamValue& newValue, bool force, bool applied)
{
    if (mClosing.load() || !mUndoRecordingEnabled.load() || source == kSourceNeverRecorded)
        return;
    const ParamDescriptor& d = GetLiveDescriptor(id);
    if (d.mName.empty())
        return;

    if (source == kSourceHost && mMappingManager != nullptr && mMappingManager->CanEditMappedParam(id))
    {
        if (const auto destination = mMappingManager->GetSingleMappedParam(id))
            mUndoSkipIds.insert(*destination);
    }
    else if (mUndoSkipIds.erase(id) > 0)
    {
        return;
    }

    const bool allowed = ApplyUndoNamingRules(source, id, newValue);

    // A change reported after it was applied finds its old value in the
    // cache; one reported before, in the parameter.
    ParamValue oldValue = currentValue;
    if (d.HasFlag(ParamFlags::kSavedInPreset))
    {
        if (newValue.IsData())
        {
            const auto [entry, added] = mUndoDataCache.try_emplace(id, BytesOf(newValue));
            if (!added)
            {
                if (applied)
                    oldValue = DataValue(entry->second);
                entry->second = BytesOf(newValue);
            }
        }
        else
        {
            const auto [entry, added] = mUndoFloatCache.try_emplace(id, newValue.GetFloat());
            if (!added)
            {
                if (applied)
                    oldValue = ParamValue(entry->second);
                entry->second = newValue.GetFloat();
            }
        }
    }

    if (!allowed || !(force || IsUndoRecordable(source, id)) || oldValue == newValue)
        return;
    mUndoSystem->AddChange(std::make_unique<ParameterUndoableChange>(id, oldValue, newValue, *this));
    OnParameterRecorded(id);
}

bool BaseController::ApplyUndoNamingRules(std::uint32_t source, std::uint32_t id, const ParamValue& value)
{
    const std::uint32_t slot = GetSlotFromParamId(id);
    if (!mUndoRecordingEnabled.load() || slot >= kSlotCount || !value.IsFloat())
        return true;
    const std::string& name = GetLiveDescriptor(id).mName;
    const float v = value.GetFloat();
    UndoSystem& history = *mUndoSystem;

    switch (mLiveSet.GetSlot(slot).mInstrumentId)
    {
    case kMultiVoiceInstrument:
    {
        const std::int32_t voice = VoiceNumber(name);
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
        return !(step && source == kSourceEngine && !history.HasRecentNameHint() &&
                 history.WouldStartNewTransaction());
    }
    default:
        return true;
    }
}

void BaseController::BeginPresetLoadRecord(std::uint32_t part)
{
    std::lock_guard<std::mutex> lock(mLoadRecordMutex);
    if (mLoadRecordInProgress || mUndoSystem->IsBusy() || IsApplyingPreset() || !mInitialised ||
        !mUndoRecordingEnabled.load() || mPresetManager == nullptr)
        return;
    // Asked first, so that a missing browser leaves everything as it was.
    const JuceCorvaneLib::IPresetBrowserController* browser = mPresetManager->FindPresetBrowserController();
    if (browser == nullptr)
        throw std::runtime_error(kNoBrowser);
    mSelectionBefore = browser->GetCurrentEntryText();

    // The load's own parameter changes are not recorded one by one.
    mSavedUndoEnabled = mUndoSystem->IsEnabled();
    mUndoSystem->SetEnabled(false);
    mLoadRecordPart = part;
    mPresetManager->PrepareRecordedLoad();
    JuceCorvaneLib::IPresetParamWrapper* wrapper = mPresetManager->GetParamWrapper();
    mLoadRecordBefore = wrapper != nullptr ? wrapper->GetCurrentRecord() : mPresetManager->GetCurrentPreset();
    mSavedModified = mPresetManager->IsModified();
    mLoadRecordInProgress = true;
}

void BaseController::AbandonLoadRecord()
{
    if (!mLoadRecordInProgress)
        return;
    const bool enabled = mSavedUndoEnabled;
    RunUndoWork([this, enabled] { mUndoSystem->SetEnabled(enabled); });
    mLoadRecordInProgress = false;
    mLoadRecordPart = 0;
}

void BaseController::EndPresetLoadRecord()
{
    std::lock_guard<std::mutex> lock(mLoadRecordMutex);
    // Cached old values are older than what the load left in the parameters.
    RunUndoWork([this] {
        mUndoFloatCache.clear();
        mUndoDataCache.clear();
    });
    if (!mUndoRecordingEnabled.load())
        return;
    if (IsApplyingPreset() || !mInitialised)
    {
        // A load outside the recorded path invalidates the history.
        AbandonLoadRecord();
        RunUndoWork([this] { mUndoSystem->Clear(); });
        return;
    }
    if (!mLoadRecordInProgress)
        return;
    const JuceCorvaneLib::IPresetBrowserController* browser =
        mPresetManager != nullptr ? mPresetManager->FindPresetBrowserController() : nullptr;
    if (mUndoSystem->IsBusy() || browser == nullptr)
    {
        // Never leave the history switched off behind a load that is not kept.
        AbandonLoadRecord();
        if (browser == nullptr)
            throw std::runtime_error(kNoBrowser);
        return;
    }
    JuceCorvaneLib::IPresetParamWrapper* wrapper = mPresetManager->GetParamWrapper();
    JuceCorvaneLib::PresetData after = wrapper != nullptr ? wrapper->GetCurrentRecord() : mPresetManager->GetCurrentPreset();
    auto change = std::make_shared<std::unique_ptr<UndoableChange>>(std::make_unique<PresetUndoableChange>(
        *mPresetManager, mSavedModified, std::move(mLoadRecordBefore), std::move(after),
        static_cast<std::int32_t>(mLoadRecordPart), mSelectionBefore, browser->GetCurrentEntryText(), std::string(),
        false));
    mLoadRecordBefore = JuceCorvaneLib::PresetData();
    const bool enabled = mSavedUndoEnabled;
    RunUndoWork([this, enabled, change, manager = mPresetManager.get()] {
        mUndoSystem->SetEnabled(enabled);
        // Not once the manager it refers to is gone (terminated meanwhile).
        if (mPresetManager.get() == manager)
            mUndoSystem->AddChange(std::move(*change));
    });
    mLoadRecordPart = 0;
    mLoadRecordInProgress = false;
}

} // namespace Corvane::WrapperLib
