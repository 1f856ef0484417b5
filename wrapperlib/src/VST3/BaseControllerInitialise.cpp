// BaseController: initialisation and termination, the preset database and
// browser set-up, and the slot preferences applied at start-up.

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/NKSColorUpdaterTimer.h"

#include "basictools/exception/CException.h"
#include "basictools/log/CLog.h"
#include "basictools/loader/MultiThreadLoader.h"
#include "basictools/resources/Resources.h"
#include "basictools/stl/StlUtils.h"
#include "basictools/version/Version.h"
#include "basictools/xml/XmlAttributes.h"
#include "basictools/xml/XmlFiles.h"
#include "jucecorvanelib/src/Preset/InstrumentTables.h"
#include "jucecorvanelib/src/Preset/PresetFolders.h"
#include "jucecorvanelib/src/PresetBrowser/ActiveFiltersList.h"
#include "jucecorvanelib/src/PresetBrowser/LibraryNotice.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/UserPresets/PlaylistController.h"
#include "jucecorvanelib/src/UserPresets/TagsListModel.h"
#include "jucecorvanelib/src/UserPresets/PlaylistPopulationHooks.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/GuiRegistration.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "wrapperlib/src/VST3/HostDetection.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/PluginIdentity.h"
#include "wrapperlib/src/VST3/PresetManager.h"
#include "wrapperlib/src/VST3/SlotParameterBuilder.h"

#include <pluginterfaces/vst/ivsthostapplication.h>
#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <locale>
#include <stdexcept>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

// Stands in wherever the main slot holds instrument id zero, and names the browser's instrument
// when the GUI file lists none.
constexpr std::int32_t kDefaultInstrumentId = 2;
constexpr std::uint8_t kAnnounceAlways = 1;
// This index and the two below go to GetReservedInternalParamId. They are positions in the
// reserved table, not parameter ids, and the id found there may be missing.
constexpr std::size_t kReservedMidiChannel = 5;
constexpr std::size_t kReservedMidiController = 7;
constexpr std::size_t kReservedEnableAccessibility = 20;
constexpr const char* kGenericMidiController = "Generic MIDI Controller";
/** The largest GUI description file that is read. */
constexpr std::size_t kMaxGuiFileBytes = std::size_t{32} << 20;

/** The length of the run of ids each reserved entry stands for. */
std::size_t WellKnownRunLength(std::size_t index)
{
    // The first four entries cover several consecutive ids and the rest a single one: index 2
    // gives 2, index 4 gives 1. The bounds test keeps later indexes from reading past the array.
    constexpr std::size_t kRuns[] = {128, 128, 2, 3};
    return index < std::size(kRuns) ? kRuns[index] : 1;
}
std::size_t ReservedVstRunLength(std::size_t index)
{
    // Entries 0 to 3 each open a run of 16 consecutive ids. JoinReservedParams depends on these
    // lengths to listen to a whole run.
    return index < 4 ? 16 : 1;
}
std::size_t ReservedInternalRunLength(std::size_t index)
{
    // Entries 0 and 1 each open a run of 20 ids. The MIDI channel, controller and accessibility
    // entries lie beyond them and are single ids.
    return index < 2 ? 20 : 1;
}

/** Reports a failure of initialize as an assertion; never throws. */
void ReportInitialiseFailure(const std::string& text)
{
    try
    {
        CLog::GetInstance().AssertFailed(text, __FILE__, __LINE__, "internal");
    }
    catch (...)
    {
        // The logger throws when "except" is enabled: initialize still answers.
    }
}

/** Holds an engine slot's spin lock while it lives (no engine, no lock). */
class EngineSlotLock
{
public:
    // The raw pointer is not owned, so the engine host has to outlive the lock. Being a spin lock,
    // it keeps a waiting thread busy: hold it for short work.
    EngineSlotLock(IEngineHost* host, std::uint32_t slot) : mHost(host), mSlot(slot)
    {
        if (mHost != nullptr)
            mHost->LockSlot(mSlot);
    }
    ~EngineSlotLock()
    {
        if (mHost != nullptr)
            mHost->UnlockSlot(mSlot);
    }
    // A copy would unlock the slot a second time when it is destroyed.
    EngineSlotLock(const EngineSlotLock&) = delete;
    EngineSlotLock& operator=(const EngineSlotLock&) = delete;

private:
    IEngineHost* mHost;
    std::uint32_t mSlot;
};

std::string TrimLeadingSpace(const std::string& text)
{
    // The locale overload takes a plain char, so bytes above 127 are fine here, and the classic
    // locale keeps the result independent of the user's settings. Trailing spaces stay; a text of
    // spaces alone gives an empty string.
    const auto first = std::find_if(text.begin(), text.end(),
                                    [](char c) { return !std::isspace(c, std::locale::classic()); });
    return std::string(first, text.end());
}

/** The instrument type a name of the instrument-type table stands for (its
    full name, else its type name); 0 when none. */
std::uint32_t InstrumentIdFromName(const std::string& name)
{
    // Zero means "not found" in this table, so a zero result falls through to the type name.
    if (const std::uint32_t id = JuceCorvaneLib::GetInstrumentTypeFromFullName(name))
        return id;
    return JuceCorvaneLib::GetInstrumentTypeFromName(name);
}
} // namespace

//--- Host tests ------------------------------------------------------------------

bool BaseController::IsVST2WrapperHost() const
{
    // The host tests compare the whole name, case included, with the one initialize read from the
    // host context. They are meaningful once that name is known.
    return mHostName == "VST2 Wrapper";
}

bool BaseController::IsVST3AUWrapperHost() const
{
    return mHostName == "VST3-AU Wrapper";
}

bool BaseController::IsStandaloneHost() const
{
    return mHostName == "Standalone Corvane";
}

bool BaseController::IsHostedByHostBridge() const
{
    return mHostName == "Corvane ZAD Ezuvoda";
}

bool BaseController::IsRegularVST3Host() const
{
    // Defined by exclusion: an empty or unknown host name counts as a regular host too.
    return !IsVST2WrapperHost() && !IsVST3AUWrapperHost() && !IsStandaloneHost() && !IsHostedByHostBridge();
}

std::uint8_t BaseController::DetectHostTypeCode() const
{
    return DetectHostType();
}

//--- Collaborators (stand-ins) -------------------------------------------------

std::unique_ptr<JuceCorvaneLib::IPresetManager> BaseController::CreatePresetManager()
{
    // The manager keeps pointers to this controller and its preset target, which is why terminate
    // destroys it while both still exist.
    return std::make_unique<PresetManager>(this, &mPresetTarget);
}

bool BaseController::GetSlotStringValue(const std::string& key, std::string& value, std::uint32_t slot) const
{
    // On a missing key the output is left untouched. SelectMidiController relies on this: its
    // string stays empty when nothing was stored.
    const auto& values = mLiveSet.GetSlot(slot).mStringValues;
    const auto found = values.find(key);
    if (found == values.end())
        return false;
    value = found->second;
    return true;
}

//--- initialize ------------------------------------------------------------------

Steinberg::tresult PLUGIN_API BaseController::initialize(Steinberg::FUnknown* context)
{
    // A regular host that calls twice gets success without a second build. For the wrapper hosts
    // the call goes on, and InitializeSteps decides.
    if (mInitialised && IsRegularVST3Host())
        return kResultOk;
    CLOG("init", CLog::kDebug, "In : ", CLOG_HERE);
    CLOG("description", CLog::kNotice, "VST3 64 bits");
    // The flag pairs one Acquire with the one Release in terminate. It stays set when the steps
    // below fail, so terminate still gives the message thread back after a failed initialize.
    if (!mMessageThreadAcquired)
    {
        PluginMessageThread::Acquire();
        mMessageThreadAcquired = true;
    }
    try
    {
        // No timer or posted message of any instance runs while this one is built.
        const PluginMessageThread::ScopedLock lock;
        // Exceptions end here, since none may cross the plug-in interface into the host. Both
        // handlers log and then fall through to kResultFalse.
        return InitializeSteps(context);
    }
    catch (const std::exception& e)
    {
        ReportInitialiseFailure(e.what());
    }
    catch (...)
    {
        ReportInitialiseFailure("false");
    }
    return kResultFalse;
}

// Builds the instance in dependency order: base class, preset manager and browser, descriptors,
// parameters of slot 0, engines, first values, then MIDI and the preset worker. Steps may throw,
// and initialize turns that into a failure. mInitialised stays false until near the end, which
// ApplySlotPresetValues uses to tell start-up from later loads.
Steinberg::tresult BaseController::InitializeSteps(Steinberg::FUnknown* context)
{
    GuiRegistration::RegisterInstance(this);
    {
        // Built before the mutex is taken and swapped in under it. Locals die in reverse order, so
        // a previous listener is destroyed after the unlock and its destructor cannot wait on this
        // mutex.
        auto listener = std::make_unique<BaseControllerMessageListener>(this);
        std::lock_guard<std::mutex> lock(mMessageListenerMutex);
        mMessageListener.swap(listener);
    }
    mParameterNotifier->Reset();
    mOutputMidiManager = CreateOutputMidiManager();
    mMainInstrumentId = kDefaultInstrumentId;

    // A context still held means that the base class was initialised earlier and has not been
    // terminated since.
    if (hostContext != nullptr)
        return kResultFalse;
    SingleComponentEffect::initialize(context);

    if (IsRegularVST3Host() && context != nullptr)
    {
        // A successful queryInterface hands over a reference. Steinberg::owned adopts it without
        // adding another, so the smart pointer's release is the matching one. The notifier
        // receives just the raw pointer and depends on mNksHostInterface to keep the object alive.
        nks::INKSHostExtension* extension = nullptr;
        if (context->queryInterface(nks::INKSHostExtension::iid, reinterpret_cast<void**>(&extension)) == kResultOk &&
            extension != nullptr)
            mNksHostInterface = Steinberg::owned(static_cast<Steinberg::FUnknown*>(extension));
        else
            mNksHostInterface = nullptr;
        mNksHostNotifier.SetVst3Interface(extension);
    }

    const std::string userData = Resources::GetInstance().GetUserDataFolder();
    std::error_code error;
    // create_directories returns false for a folder that already exists, hence the second test.
    // The name is appended without a separator, so the user data path has to end with one.
    if (userData.empty() || (!std::filesystem::create_directories(userData + "tmp", error) &&
                             !std::filesystem::is_directory(userData + "tmp", error)))
    {
        // Nothing of the user's can be kept (the presets folder says so, once):
        // the preferences live in memory only.
        CLOG("init", CLog::kInfo, "No writable user data folder: the preferences are not saved");
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
        {
            // Live and loading set both lose their path, otherwise a slot built in the background
            // would still carry a file to write to.
            mLiveSet.GetSlot(slot).mPreferences.SetFilePath("");
            mLoadingSet.GetSlot(slot).mPreferences.SetFilePath("");
        }
    }

    mPresetManager = CreatePresetManager();
    // The applications a worker hands to the message thread wait for the
    // end of a host's save, so that both of its reads give one state.
    if (auto* presets = dynamic_cast<PresetManager*>(mPresetManager.get()))
        presets->GetHandOff().SetHold([this] { return mHost.SaveReads().IsOpen(); }, HostSaveReads::kLongestSave);
    if (mPresetManager != nullptr)
    {
        mPresetManager->AddListener(this);
        const std::string presetsRoot = JuceCorvaneLib::GetPresetsFolder();
        // Factory content goes into the root before the manager is pointed at that folder.
        JuceCorvaneLib::InstallFactoryContent(presetsRoot, kProductName);
        mPresetManager->SetPresetFolder(presetsRoot);
    }
    // This reads the stored preferences. They reach the parameters much later, through
    // ApplySlotPresetValues, once the parameters have been built.
    mLiveSet.GetSlot(0).mPreferences.Load();
    std::vector<std::int32_t> browserInstruments;
    // The result is not tested: with an unreadable GUI file the instrument starts without its
    // browser. An unknown instrument name in that file is stricter, as it throws and makes
    // initialize fail.
    InitDatabaseAndBrowser(browserInstruments);
    InstallOutputHWManager();

    // Cleared first, so that without a MIDI configuration file the content loader below receives
    // an empty list instead of names from an earlier run.
    mControllerNames.clear();
    if (!mFiles.mMidiConfigXML.empty())
    {
        if (mOutputMidiManager != nullptr)
            mControllerNames = mOutputMidiManager->ParseControllerNames(mFiles.mMidiConfigXML);
        mMappingManager->SetControllerNames(mControllerNames);
    }

    InstrumentSlot& slot0 = mLiveSet.GetSlot(0);
    // Zero marks an empty slot, and slot 0 may not be empty from here on: the loader, the
    // parameters and the mappings below are built for this id.
    if (slot0.mInstrumentId == 0)
        slot0.mInstrumentId = kDefaultInstrumentId;
    const std::int32_t instrumentId = slot0.mInstrumentId;
    // The loading set has to agree with the live one on the instrument of slot 0.
    mLoadingSet.GetSlot(0).mInstrumentId = instrumentId;
    mContentLoader = CreateContentLoader(instrumentId, 1, mControllerNames);

    // The host tests read this name, so calls below this point judge by the new one. It stays
    // empty when the context is no host application or gives no name.
    mHostName.clear();
    if (Steinberg::FUnknownPtr<Steinberg::Vst::IHostApplication> application{context})
    {
        // The array is zeroed and the name is read up to its terminator, then converted from
        // UTF-16 to UTF-8 for the comparisons with plain literals.
        Steinberg::Vst::String128 name = {};
        if (application->getName(name) == kResultOk)
            mHostName = utf8::utf16to8(std::u16string(reinterpret_cast<const char16_t*>(name)));
    }

    // The loader times the read ("Read Parameter XML <file>").
    const int contentState = MultiThreadLoader::Load(*mContentLoader, mFiles.mParamXML, mHostName);
    // Looked up after the load. Without descriptors for the instrument the version keeps its
    // former value.
    if (const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(instrumentId))
        mResourcesVersion = descriptors->mInstrumentVersionGenerated;
    // Tested before any parameter is built, so a failed load leaves the live parameter lists as
    // they were.
    if (contentState == 2)
        return kResultFalse;

    InitDefaultPreset("");

    {
        // The write lock covers both the building and the reservation, so a reader of the live set
        // does not meet a half-filled parameter list. The early return releases it too.
        const auto lock = mLiveSet.WriteLock();
        const SlotBuildContext build{slot0, mLiveSet.GetVstParameters(), *mParameterNotifier, 0, false};
        if (!BuildSlotParameters(build, mLiveSet.GetReservedIds(), instrumentId))
            return kResultFalse;
        // Host threads store values only once the host knows the parameters,
        // and only of the parameters it was told of.
        mHost.Values().Reserve(mValueEntry.DeclaredHostParamIds(), mValueEntry.PresetNavigationParamIds());
    }

    if (mPresetManager != nullptr)
    {
        // Binding comes first and can fail; the mappings of slot 0 are set up once it has
        // succeeded.
        if (!mMappingManager->BindToPresetManager(*mPresetManager, instrumentId))
            return kResultFalse;
        mMappingManager->InitializeSlot(0, instrumentId);
        mMappingManager->SwapSlot(0);
    }
    InitUnitsAndProgramLists();
    ReadActionsFile(0, "");
    // Without its engines the instrument still loads and shows its editor,
    // silent; the reason is logged.
    if (!InitProcessing())
        CLOG("init", CLog::kError, "The audio engine could not be created: the instrument stays silent");

    // A default preset needs both a name and a pack to be loaded. If either is missing, the
    // engines of the slot are set up directly in the other branch.
    if (!mDefaultPreset.id.name.empty() && !mDefaultPreset.id.pack.empty())
    {
        mDefaultPresetResult = setStateFromPresetData(mDefaultPreset, true);
    }
    else
    {
        // The loading flag goes up before the slot lock is taken and comes down after it is
        // released, so it spans the whole engine set-up.
        mState.SetLoading(true);
        {
            const EngineSlotLock lock(mEngineHost.get(), 0);
            if (mEngineHost != nullptr)
                mEngineHost->SetUpSlotEngines();
        }
        mState.SetLoading(false);
    }
    {
        // The preferences are applied after the preset or the engine set-up, and before
        // mInitialised is set: that is what makes them go to the engine as initial values as well.
        const EngineSlotLock lock(mEngineHost.get(), 0);
        ApplySlotPresetValues(0);
    }

    // This has to follow BuildSlotParameters, which fills the reserved ids that are looked up
    // here.
    JoinReservedParams();
    // An instrument without a parameter of this name gets kNoParamId.
    mPanicParamId = GetParamIdFromName(instrumentId, 0, "Panic").value_or(kNoParamId);
    mHostType = DetectHostTypeCode();
    // The release store publishes the writes made before it to a thread that reads the flag with
    // acquire order.
    mListsInContentOrder.store(IsRegularVST3Host(), std::memory_order_release);
    mHostCategory = WrapperLib::GetHostCategory(mHostType);

    IMidiConfigManager& midiConfig = GetMidiConfigManager();
    midiConfig.SwitchOn(true);
    midiConfig.SetReady(true);
    // Cleared so that MakeSessionData reports no controller when there is no MIDI configuration
    // file. SelectMidiController fills it otherwise.
    mChosenControllerName.clear();
    if (!mFiles.mMidiConfigXML.empty())
        SetUpMidiConfiguration();
    if (mOutputHWManager != nullptr)
        mOutputHWManager->SendSoftConnect(true);

    if (mPresetManager != nullptr)
        mPresetManager->Start(0.0);
    mInitialised = true;
    // Takes back the closing mark that TerminateSteps sets, so an instance can be initialised
    // again after a terminate.
    mClosing.exchange(false);
    if (mPresetManager != nullptr)
        mPresetManager->NotifyCurrentPresetChanged();
    mMappingManager->SetReady(true);
    // Raised for just the length of the refresh, so code reached from it can tell this refresh
    // from others.
    mRefreshingMappingPage = true;
    mMappingManager->RefreshCurrentPage();
    mRefreshingMappingPage = false;
    if (mPresetManager != nullptr)
        for (std::uint32_t slotNumber = 1; slotNumber <= kSlotCount; ++slotNumber)
            SetSlotActive(slotNumber, mLiveSet.GetSlot(slotNumber - 1).mInstrumentId);
    if (mPresetManager != nullptr)
        mPresetManager->SetSessionData(MakeSessionData());

    if (mProcessDataManager != nullptr)
    {
        if (mHostType == kHostDigitalPerformer)
            mProcessDataManager->SetHostProcessFlag(HostProcessFlag::kClearedForHost14, false);
        // The range includes both ends, so host codes that lie between the two constants get the
        // flag as well. A wrapper host with such a code does not.
        if (mHostType >= kHostAbletonLive6 && mHostType <= kHostAbletonLive && IsRegularVST3Host())
            mProcessDataManager->SetHostProcessFlag(HostProcessFlag::kSetForLiveHosts, true);
    }
    // Needs the parameters of slot 0, since it either writes the accessibility parameter or reads
    // its current value.
    ApplyAccessibilityState();
    CLOG("init", CLog::kDebug, "Out : ", CLOG_HERE);
    return kResultOk;
}

// Makes the controller a listener of the reserved parameters of slot 0. The three tables give the
// first id of a run, and the run-length functions say how many consecutive ids follow it.
void BaseController::JoinReservedParams()
{
    // An entry without an id is skipped. The end is exclusive: a first id of 100 with length 3
    // joins 100, 101 and 102.
    const auto join = [this](std::optional<std::uint32_t> first, std::size_t length) {
        if (!first)
            return;
        for (std::uint32_t id = *first; id < *first + length; ++id)
            mParameterNotifier->AddListener(id, this, false);
    };
    for (std::size_t i = 0; i < ReservedParamIds::kWellKnownCount; ++i)
        join(GetWellKnownParamId(i, 0), WellKnownRunLength(i));
    for (std::size_t i = 0; i < ReservedParamIds::kVstCount; ++i)
        join(GetReservedVstParamId(i, 0), ReservedVstRunLength(i));
    for (std::size_t i = 0; i < ReservedParamIds::kInternalCount; ++i)
        join(GetReservedInternalParamId(i, 0), ReservedInternalRunLength(i));
}

// Gives the MIDI configuration manager its callbacks and its two ways to resolve parameters. It
// must run before configurations are loaded, because loading turns names and ids into assignments.
void BaseController::ConnectMidiConfiguration()
{
    std::int32_t instrumentId = 0;
    {
        // The lock lasts for this one read. The lookups below capture the copied id by value, so
        // they keep answering for this instrument until the method runs again.
        const auto lock = mLiveSet.ReadLock();
        instrumentId = mLiveSet.GetSlot(0).mInstrumentId;
    }
    mMidiConfigManager.GetManager().SetHooks(
        {[this] { OnMidiAssignmentsReloaded(); },
         [this](std::int32_t param, std::int32_t controller, std::int32_t channel) {
             // A negative parameter means "none" on the manager's side and is translated to
             // kNoParamId before the cast to an unsigned id.
             OnMidiAssignmentChanged(param < 0 ? kNoParamId : static_cast<std::uint32_t>(param), controller, channel,
                                     0, 0, 0);
         }});
    // A restore's assignments settled ahead of its fade reach the audio
    // thread with its values, in the loader's application after the fade.
    mMidiConfigManager.GetManager().SetLookupHold([this] { return AreEngineSendsHeld(); });
    // Controller files name parameters; user files and host states give ids,
    // which must be parameters of the main instrument.
    mMidiConfigManager.SetParamLookups(
        [instrumentId](const std::string& name) -> std::int32_t {
            // An unknown name gives -1, the same "none" that the hook above understands.
            const auto id = GetParamIdFromName(instrumentId, 0, name);
            return id ? static_cast<std::int32_t>(*id) : -1;
        },
        [instrumentId](std::int32_t id) {
            const InstrumentParamDesc* instrument = FindInstrumentParamDesc(instrumentId);
            // The sign is tested first, so the cast that follows sees a valid id. Parameters of
            // slots other than 0 are refused.
            if (instrument == nullptr || id < 0 || GetSlotFromParamId(static_cast<std::uint32_t>(id)) != 0)
                return false;
            // The id is reduced to its place within the instrument, and its kind selects the list
            // to index. An index beyond that list is refused, as is an entry without a name, so a
            // gap in the table cannot be assigned.
            const std::uint32_t inInstrument = GetIdInInstrument(static_cast<std::uint32_t>(id));
            const std::uint32_t index = InternalParamIds::GetParamIndex(inInstrument);
            const auto& list = InternalParamIds::IsInternalParam(inInstrument) ? instrument->mInternalParamDescriptors
                                                                               : instrument->mVstParamDescriptors;
            return index < list.size() && !list[index].mName.empty();
        });
}

// Order matters here: the lookups are connected first, the supplied configuration is loaded before
// the user's own, and the controller is selected last because that needs the loaded controllers.
void BaseController::SetUpMidiConfiguration()
{
    ConnectMidiConfiguration();
    IMidiConfigManager& midiConfig = GetMidiConfigManager();
    midiConfig.LoadConfigurations(mFiles.mMidiConfigXML, false);
    const std::string userConfig = midiConfig.GetUserConfigPath();
    // With an error code the file test reports trouble as false instead of throwing, so an
    // unreachable user file is simply passed over.
    std::error_code error;
    if (!userConfig.empty() && std::filesystem::is_regular_file(userConfig, error))
        midiConfig.LoadConfigurations(userConfig, true);

    if (mOutputMidiManager != nullptr)
    {
        mOutputMidiManager->LoadControllers(mFiles.mMidiConfigXML);
        if (mOutputMidiManager->HasController())
        {
            // Listeners from an earlier set-up are removed by the remembered ids before these are
            // replaced. Otherwise ids that the new controller does not use would stay connected.
            for (const std::uint32_t id : mControllerParamIds)
                mParameterNotifier->RemoveListener(id, mOutputMidiManager->GetParamListener());
            const auto ids = mOutputMidiManager->CollectControllerParamIds();
            mControllerParamIds.assign(ids.begin(), ids.end());
            for (const std::uint32_t id : mControllerParamIds)
                mParameterNotifier->AddListener(id, mOutputMidiManager->GetParamListener(), false);
        }
    }
    SelectMidiController();
    if (mOutputHWManager != nullptr)
        mOutputHWManager->Refresh(true);
}

// Picks the controller name, then shows it in the reserved parameter and selects its default
// configuration. Nothing is chosen when the instrument has no such parameter.
void BaseController::SelectMidiController()
{
    const auto id = GetReservedInternalParamId(kReservedMidiController, 0);
    if (!id)
        return;
    std::string stored;
    GetSlotStringValue("MidiController", stored, 0);
    const std::vector<std::string> connected =
        mOutputMidiManager != nullptr ? mOutputMidiManager->GetConnectedControllers() : std::vector<std::string>();
    std::string chosen;
    // With nothing connected, one of the three generic names is kept if stored, and another stored
    // name falls back to the plain generic one. A single connected controller wins over the stored
    // name. With two or more, a stored name lets the output manager decide; with none stored, the
    // first connected one is taken.
    if (connected.empty())
        chosen = stored == kGenericMidiController || stored == "Generic 9 Knobs" ||
                         stored == "Generic 9 Knobs + 9 Faders"
                     ? stored
                     : kGenericMidiController;
    else if (connected.size() >= 2 && !stored.empty())
        chosen = mOutputMidiManager->GetCurrentControllerName();
    else
        chosen = connected.front();
    // Recorded before the item lookup, so the session data names the controller even when the
    // parameter has no item for it.
    mChosenControllerName = chosen;

    const BaseParameter* param = FindParam(*id, GetLiveSlotData(*id));
    if (param == nullptr)
        return;
    const auto& items = param->GetItems();
    const auto item = std::find(items.begin(), items.end(), chosen);
    if (item == items.end())
        return;
    // The item index becomes a value from 0 to 1: item 2 of 5 gives 2 / 4 = 0.5. A list with one
    // item gives 0, which avoids dividing by zero.
    const auto index = static_cast<float>(item - items.begin());
    SetParamValue(ParamOrigin::kSystem, *id, items.size() > 1 ? index / static_cast<float>(items.size() - 1) : 0.0f);
    GetMidiConfigManager().SelectDefaultConfigForController(chosen);
}

// Reads members that the last steps of initialize fill in. Called earlier, it would report an
// empty host name or controller.
nlohmann::json BaseController::MakeSessionData() const
{
    const std::uint8_t hostType = mHostType;
    return nlohmann::json{{"AppName", kProductName},
                          {"Version_Id", Version::kFullText},
                          {"wrapper", mHostName},
                          {"host", GetHostTypeName(hostType)},
                          {"controller", mChosenControllerName},
                          {"rev", 2}};
}

void BaseController::ApplyAccessibilityState()
{
    const auto id = GetReservedInternalParamId(kReservedEnableAccessibility, 0);
    if (!id)
        return;
    // A stored state wins and is written to the parameter. Without one, the parameter's current
    // value is saved, so the next start finds a state.
    if (const std::optional<bool> stored = ReadAccessibilityState())
    {
        SetParamValue(ParamOrigin::kSystem, *id, *stored ? 1.0f : 0.0f);
        return;
    }
    const BaseParameter* param = FindParam(*id, GetLiveSlotData(*id));
    // A missing or non-float parameter is saved as off, and so is a value of exactly 0.5.
    SaveAccessibilityState(param != nullptr && param->GetValue().IsFloat() && param->GetValue().GetFloat() > 0.5f);
}

//--- Database and browser --------------------------------------------------------

bool BaseController::InitDatabaseAndBrowser(std::vector<std::int32_t>& instrumentIds)
{
    // The outcome is a database path, the instrument names and their ids. The names come from the
    // GUI file's list, from the default instrument's full name when the database element has no
    // list, or from its type name when there is no database element.
    instrumentIds.clear();
    // Without a GUI file (an instrument without editor) the browser serves
    // the instrument's own presets; a GUI file that does not read is an error.
    XmlDocument document;
    // The nodes belong to the document, so it is declared first and has to live as long as root is
    // used.
    const XmlNode* root = nullptr;
    if (mFiles.mGUIXML.empty())
        CLOG("init", CLog::kNotice, "No GUI XML file: the preset browser serves the instrument's own presets");
    else if ((root = GetXmlRootNode(mFiles.mGUIXML, document, kMaxGuiFileBytes)) == nullptr)
    {
        CLOG("init", CLog::kError, "GUI XML file not found for database initialization ", mFiles.mGUIXML);
        return false;
    }

    // Never relative to the working directory: no presets root, no database.
    const std::string presetsRoot = JuceCorvaneLib::GetPresetsFolder();
    // Left empty when there is no presets folder. The browser is still created with the empty
    // path, and the reason is kept in the preset manager for the user.
    std::string databasePath;
    if (!presetsRoot.empty())
        databasePath = (std::filesystem::path(presetsRoot) / "db.db3").generic_string();
    else if (mPresetManager != nullptr)
        mPresetManager->SetLibraryUnavailable(JuceCorvaneLib::DescribeMissingPresetsFolder());
    std::replace(databasePath.begin(), databasePath.end(), '\\', '/');

    const std::string defaultName = JuceCorvaneLib::GetInstrumentFullName(kDefaultInstrumentId, true);
    std::vector<std::string> names;
    if (const XmlNode* database = root != nullptr ? FindXmlChild(root, "database") : nullptr)
    {
        if (const XmlAttribute* instruments = database->first_attribute("instruments"))
        {
            // A list such as "A, B" splits into "A" and " B", and trimming makes the second one
            // match the table.
            for (const std::string& part : stlutils::Split(instruments->value(), ",", true))
            {
                const std::string name = TrimLeadingSpace(part);
                // One unknown name rejects the whole list. The exception leaves this method and
                // ends in the handlers of initialize.
                if (InstrumentIdFromName(name) == 0)
                    CORVANE_THROW("Error: Unknown instrument name '" + name + "' in gui xml. ");
                names.push_back(name);
            }
        }
        else if (!defaultName.empty())
        {
            if (JuceCorvaneLib::GetInstrumentTypeFromFullName(defaultName) == 0)
                CORVANE_THROW("Error: Unknown default instrument name '" + defaultName + "' for browser config. ");
            names.push_back(defaultName);
        }
        // Names were checked above, so this pass gives one id for each name, in the same order.
        for (const std::string& name : names)
            if (const std::uint32_t id = InstrumentIdFromName(name))
                instrumentIds.push_back(static_cast<std::int32_t>(id));
    }
    else
    {
        // No database element, or no GUI file at all: the default instrument is served alone. If
        // it has no type name, the path is cleared so that no database file is used.
        const std::string typeName = JuceCorvaneLib::GetInstrumentTypeName(kDefaultInstrumentId);
        if (!typeName.empty())
            names.push_back(typeName);
        else
            databasePath.clear();
        instrumentIds.push_back(kDefaultInstrumentId);
    }

    // Tested before the browser opens the file, which creates it.
    std::error_code error;
    const bool exists = !databasePath.empty() && std::filesystem::is_regular_file(databasePath, error);
    CreatePresetBrowserController(databasePath, names, exists);
    return true;
}

// Builds the browser and hands it to the preset manager, which owns it afterwards. A standard
// exception during the building is handled here: the instrument goes on without browser and
// initialize does not fail.
void BaseController::CreatePresetBrowserController(const std::string& databasePath,
                                                   const std::vector<std::string>& instrumentNames,
                                                   bool databaseFileExists)
{
    if (mPresetManager == nullptr)
        return;
    std::unique_ptr<JuceCorvaneLib::PresetBrowserController> browser;
    try
    {
        JuceCorvaneLib::PresetBrowserServices services;
        // The browser's playlists keep private copies of their presets.
        services.makePlaylistController = [](JuceCorvaneLib::PresetBrowserController& owner) {
            return std::make_unique<JuceCorvaneLib::PlaylistController>(owner.Model(), owner.GetPresetManager(),
                                                                        owner, true);
        };
        services.population = std::make_unique<JuceCorvaneLib::PlaylistPopulationHooks>();
        auto tagList = std::make_unique<JuceCorvaneLib::TagsListModel>();
        // The list and the browser need each other. The reference is taken before ownership moves
        // into the services, remains valid because the object itself does not move, and is bound
        // once the browser exists.
        JuceCorvaneLib::TagsListModel& tags = *tagList;
        services.tagList = std::move(tagList);
        services.activeFilters = std::make_unique<JuceCorvaneLib::ActiveFiltersList>();
        browser = std::make_unique<JuceCorvaneLib::PresetBrowserController>(databasePath, mPresetManager.get(),
                                                                            instrumentNames, std::move(services));
        tags.Bind(*browser);
    }
    catch (const std::exception& e)
    {
        CLOG("database", CLog::kError, "The preset database cannot be opened, the instrument runs without preset "
                                       "browser: ",
             e.what());
        // The failed browser never reached the manager; the null pointer also drops one that was
        // set before.
        mPresetManager->SetPresetBrowserController(nullptr);
        // What the browser's places and the console tell the user.
        mPresetManager->SetLibraryUnavailable(std::string("The preset database cannot be opened: ") + e.what());
        return;
    }
    // Moving the unique_ptr transfers ownership but leaves the object in place, so this reference
    // stays usable after the next line.
    JuceCorvaneLib::PresetBrowserController& controller = *browser;
    mPresetManager->SetPresetBrowserController(std::move(browser));
    // Without a presets folder the browser lists and saves nothing: the
    // editor says why once it opens.
    if (databasePath.empty() && !mPresetManager->GetLibraryUnavailable().empty())
    {
        JuceCorvaneLib::LibraryNotice notice;
        notice.kind = JuceCorvaneLib::LibraryNotice::Kind::kNoPresetsFolder;
        notice.reason = mPresetManager->GetLibraryUnavailable();
        controller.Model().AddNotice(std::move(notice));
    }
    // Read by the population task that Start launches.
    controller.SetDatabaseFileExists(databaseFileExists);
    // Comes last, once the manager owns the browser and the notice and the file state are set.
    controller.Start(true, true);
}

//--- Slot values -------------------------------------------------------------------

bool BaseController::ApplySlotPresetValues(std::uint32_t slot)
{
    // The set the calling thread works on: the loading set's slot gets its
    // values while a background load builds it.
    InstrumentSlot& record = CurrentSet().GetSlot(slot);
    // Copies the stored preferences of a slot into its parameters. An empty slot or an instrument
    // without descriptors has nothing to apply, which counts as success.
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(record.mInstrumentId);
    if ((slot != 0 && record.mInstrumentId == 0) || descriptors == nullptr)
        return true;
    // Just at start-up, and for slot 0, are values also given to the engine as initial ones.
    // Afterwards mInitialised is true and this path is closed.
    const bool toEngine = slot == 0 && !mInitialised && mEngineHost != nullptr;
    const auto midiChannelId = GetReservedInternalParamId(kReservedMidiChannel, 0);

    // Finds the stored value's parameter when the preferences keep it.
    const auto lookUp = [&](const std::string& name) -> std::pair<BaseParameter*, const ParamDescriptor*> {
        // Preferences are keyed by name. The name gives an id within the instrument, and the slot
        // is added to reach the actual parameter. A stale name, or a parameter no longer flagged
        // for the preference file, gives null and is skipped by both loops.
        const auto idInInstrument = descriptors->GetParamIdFromName(name);
        if (!idInInstrument)
            return {nullptr, nullptr};
        const ParamDescriptor& d = descriptors->GetDescriptor(*idInInstrument);
        const auto id = AddSlotToParamId(*idInInstrument, slot);
        if (!id || !d.HasFlag(ParamFlags::kSavedInPrefFile))
            return {nullptr, nullptr};
        return {FindParam(*id, GetSlotData(*id)), &d};
    };

    for (const auto& [name, value] : record.mPreferences.GetFloatPreferences())
    {
        const auto [param, d] = lookUp(name);
        // A preference whose parameter now holds another type of value is ignored instead of being
        // converted.
        if (param == nullptr || !d->mDefaultValue.IsFloat())
            continue;
        const std::uint32_t id = param->GetId();
        param->SetValue(ParamValue(value), ParamOrigin::kRefresh, kAnnounceAlways);
        // Parameters without an engine counterpart exist in the controller alone and are not sent.
        if (toEngine && d->mEngineParamId != kNoParamId)
            mEngineHost->SetInitialEngineValue(id, &value, sizeof(value));
        OnPartsParamChanged(id);
        // The id was looked up for slot 0, so preferences of other slots leave the filter alone.
        // An absent id compares unequal to a real one.
        if (midiChannelId == id)
        {
            const auto count = static_cast<std::int32_t>(d->GetItemCount());
            // The value from 0 to 1 is scaled to an item index. With 17 items, 0.5 gives 8.5 and
            // so 8, while 1.0 gives 17 and is clamped to 16. With no items the upper bound becomes
            // 0.
            const auto index = static_cast<std::int32_t>(value * static_cast<float>(count));
            mMidiChannelFilter = std::clamp(index, 0, std::max(count - 1, 0));
        }
    }
    for (const auto& [name, bytes] : record.mPreferences.GetDataPreferences())
    {
        const auto [param, d] = lookUp(name);
        // Data larger than the default value is refused unless the parameter has variable size:
        // with a default of 8 bytes, 12 stored bytes are skipped and 4 are accepted.
        if (param == nullptr || !d->mDefaultValue.IsData() ||
            (!d->HasFlag(ParamFlags::kVariableSize) && d->mDefaultValue.GetSize() < bytes.size()))
            continue;
        ParamValue value;
        value.SetData(bytes.data(), bytes.size());
        param->SetValue(value, ParamOrigin::kRefresh, kAnnounceAlways);
        if (toEngine && d->mEngineParamId != kNoParamId)
            mEngineHost->SetInitialEngineValue(param->GetId(), bytes.data(), bytes.size());
    }
    return true;
}

// Overwrites the audio sample parameters of a slot with eight zero bytes. TerminateSteps does this
// while the engine host still exists. An instrument without descriptors is left alone.
void BaseController::ResetSlotDataParams(std::int32_t instrumentId, std::uint32_t slot)
{
    const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(instrumentId);
    if (descriptors == nullptr)
        return;
    ParamValue empty;
    const std::uint64_t none = 0;
    empty.SetData(&none, sizeof(none));
    // Internal ids are the internal bit, plus the slot's stride, plus the index in the list: index
    // 5 of slot 2 lies at two strides plus 5 above the bit.
    const std::uint32_t base = kInternalParamBit + slot * kSlotParamIdStride;
    for (std::uint32_t i = 0; i < descriptors->mInternalParamDescriptors.size(); ++i)
        if (descriptors->mInternalParamDescriptors[i].HasFlag(ParamFlags::kAudioSampleObject))
            SetParamValue(ParamOrigin::kProgramChange, base + i, empty);
}

//--- terminate -------------------------------------------------------------------

void BaseController::TearDownSdk(Steinberg::tresult& result, bool& done)
{
    // Marked as done before the call, so if the base class throws, the fallback in TerminateSteps
    // does not call it again. The write lock keeps readers of the live set out meanwhile.
    if (done)
        return;
    done = true;
    const auto lock = mLiveSet.WriteLock();
    result = SingleComponentEffect::terminate();
}

Steinberg::tresult PLUGIN_API BaseController::terminate()
{
    Steinberg::tresult result = kResultFalse;
    {
        // Timers and posted messages wait while the instance is taken down.
        const PluginMessageThread::ScopedLock lock;
        // The steps catch their own exceptions, so the release below is reached after a failed
        // teardown as well.
        result = TerminateSteps();
    }
    // Done after the scoped lock has ended, since the lock needs the message thread that is given
    // back here. The flag makes a second terminate release nothing.
    if (mMessageThreadAcquired)
    {
        mMessageThreadAcquired = false;
        PluginMessageThread::Release();
    }
    return result;
}

// Takes the instance apart roughly in reverse: background work first, then engines, listeners,
// view and parameters, and the base class last. If a step throws, the remaining ones are skipped,
// but the base class is still torn down at the end.
Steinberg::tresult BaseController::TerminateSteps()
{
    CLOG("exit", CLog::kDebug, "In : ", CLOG_HERE);
    // Set before anything is destroyed, so code that tests the flag can hold back during the
    // teardown.
    mClosing.exchange(true);
    Steinberg::tresult result = kResultOk;
    bool tornDown = false;
    try
    {
        NotifyHardwareOnShutdown();
        if (mPresetManager != nullptr)
        {
            // The worker is stopped before the objects that its loads use are destroyed.
            mPresetManager->SetClosing(true);
            mPresetManager->StopWorker();
            mPresetManager->RecordUsageTime();
        }
        // The mixer reaches the data manager: neither outlives terminate.
        mMixer.reset();
        mMixerDataManager = nullptr;
        mProcessDataManager.reset();
        // The sample parameters are emptied before the engine host goes. Slots above 0 are treated
        // when there is an engine host and the slot holds an instrument.
        ResetSlotDataParams(mLiveSet.GetSlot(0).mInstrumentId, 0);
        if (mEngineHost != nullptr)
            for (std::uint32_t slot = 1; slot < kSlotCount; ++slot)
                if (mLiveSet.GetSlot(slot).mInstrumentId != 0)
                    ResetSlotDataParams(mLiveSet.GetSlot(slot).mInstrumentId, slot);
        mEngineHost.reset();

        if (mOutputMidiManager != nullptr && mOutputMidiManager->HasController())
        {
            mOutputMidiManager->ReleaseControllers();
            // The ids remembered by SetUpMidiConfiguration are what makes this removal match the
            // earlier additions.
            for (const std::uint32_t id : mControllerParamIds)
                mParameterNotifier->RemoveListener(id, mOutputMidiManager->GetParamListener());
        }
        mControllerParamIds.clear();
        mMappingManager->ReleaseSlots();
        if (mPresetManager != nullptr)
            mPresetManager->Stop();

        // The host may still hold the view: drop our reference once, never more.
        if (mPlugView != nullptr)
        {
            // Released while recorded: when ours is the last reference, the
            // view's end clears the record itself.
            Steinberg::IPlugView* view = mPlugView;
            const bool referenced = mPlugViewReferenced;
            // Lowered before the release, so code that runs during the release does not find a
            // reference left to drop. The local pointer is used because the view's end may clear
            // the member.
            mPlugViewReferenced = false;
            if (referenced)
                view->release();
            mPlugView = nullptr;
        }
        mEditor.StopNksColourTimer();
        mParameterNotifier->Clear();
        DestroyGuis();
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
            RefreshSlotParam(slot, std::nullopt);
        // Preset loads in the history refer to the preset manager.
        mUndo.History().Clear();
        mPresetManager.reset();
        {
            // Both sets are emptied under one write lock, so a reader finds either the full
            // parameter lists or none.
            const auto lock = mLiveSet.WriteLock();
            for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
            {
                // A later initialize reads the actions files again.
                mLoadingSet.GetSlot(slot).ClearReloadedActions();
                InstrumentSlot& record = mLiveSet.GetSlot(slot);
                record.ClearReloadedActions();
                record.mInternalParameters.clear();
                record.mVstParameters.clear();
                BindSlotPolyLimiter(slot, 0, false);
                // Back to zero, the mark of an empty slot. A later initialize then gives slot 0
                // the default instrument again.
                record.mInstrumentId = 0;
                record.mInstrumentUI.clear();
            }
            mLiveSet.GetReservedIds() = ReservedParamIds();
            // The host lists no parameter any more.
            mLiveSet.GetVstParameters().Clear();
        }
        CLOG("exit", CLog::kDebug, "Out : ", CLOG_HERE);
        // The notifier lets go of its raw pointer before the owning reference is dropped in the
        // next line.
        mNksHostNotifier.SetVst3Interface(nullptr);
        mNksHostInterface = nullptr;
        {
            // The listener object stays and just its timers stop; the next initialize swaps in a
            // new one under the same mutex.
            std::lock_guard<std::mutex> lock(mMessageListenerMutex);
            if (mMessageListener != nullptr)
                mMessageListener->StopAllTimers();
        }

        TearDownSdk(result, tornDown);
        mDefaultPreset = JuceCorvaneLib::PresetData();
        // Without this, a regular host's next initialize would return at once and leave the
        // instance empty.
        mInitialised = false;
        if (result != kResultOk)
            result = SingleComponentEffect::terminate();
        GuiRegistration::UnregisterInstance(this);
        return result;
    }
    catch (const std::exception& e)
    {
        CLOG("internal", CLog::kError, "could not terminate with exception : ", e.what());
    }
    catch (...)
    {
        CLOG("internal", CLog::kError, "could not terminate");
    }
    try
    {
        // Reached after an exception. It does nothing if the base class was already torn down, and
        // kResultFalse is returned whatever its result.
        TearDownSdk(result, tornDown);
    }
    catch (...)
    {
        CLOG("internal", CLog::kError, "could not terminate");
    }
    return kResultFalse;
}

} // namespace Corvane::WrapperLib
