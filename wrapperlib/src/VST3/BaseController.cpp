/*
 * Builds and destroys the instrument's controller, finds its product files, and answers parameter
 * lookups and the host's parameter queries. Lookups by id go through CurrentSet, which picks the
 * live or the loading set for the calling thread, then through a slot view to the parameter. The
 * host's calls skip that choice and read the live set under its read lock. Construction enters the
 * object in a mutex-guarded list of living controllers and destruction takes it out, so that work
 * posted to the message thread can check the list before touching the object. Setup must be undone
 * both in the destructor and in the constructor's catch block, as C++ runs no destructor for an
 * object whose constructor threw.
 */
#include "wrapperlib/src/VST3/BaseController.h"

#include "basictools/loader/InstanceCountLock.h"
#include "basictools/log/CLog.h"
#include "basictools/path/PathTools.h"
#include "basictools/resources/ModulePaths.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"
#include "wrapperlib/src/CorvaneProcessor/ContentReader/ContentLoader.h"
#include "wrapperlib/src/CorvaneProcessor/Preview/PresetPreviewPlayer.h"
#include "wrapperlib/src/GUI/GuiShowingWatch.h"
#include "wrapperlib/src/GUI/GuiValueCoalescer.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Macros/ParamMappingMgr.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ParamIdLookups.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/Remote/RemoteController.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/NKSColorUpdaterTimer.h"
#include "wrapperlib/src/VST3/PerformanceRecorderAdapter.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Corvane::WrapperLib
{

namespace
{
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;

// Set while the module's static objects are initialised. The steady clock keeps the differences
// right when the system time is changed.
const auto kModuleLoadTime = std::chrono::steady_clock::now();

// The living controllers, for work posted to the message thread that must
// not reach an object destroyed in the meantime.
std::mutex gLiveControllersMutex;
// Holds plain addresses and owns nothing. Read or change it only with gLiveControllersMutex held.
std::vector<const BaseController*> gLiveControllers;

// Compares the address and never follows it, so a pointer to a destroyed controller may be asked
// about. The lock ends on return: the answer lasts only where no destruction can come in between,
// as on the message thread, where controllers are destroyed.
bool IsLive(const BaseController* controller)
{
    std::lock_guard<std::mutex> lock(gLiveControllersMutex);
    return std::find(gLiveControllers.begin(), gLiveControllers.end(), controller) != gLiveControllers.end();
}

std::int32_t LoggingCount()
{
    std::lock_guard<std::mutex> lock(InstanceCountLock::Mutex());
    return InstanceCountLock::Count();
}

bool FileExists(const std::string& path)
{
    // With an error code argument a file system error makes the answer false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

/** The path of a product file the instrument cannot run without; "" after
    a failed-condition report naming the file and the (empty) path. */
std::string FindRequiredFile(const std::string& name, std::string_view nameLabel, std::string_view pathLabel)
{
    // The folder is joined to the name with nothing in between, so FindFile has to deliver it with
    // its closing separator.
    std::string folder;
    if (Resources::GetInstance().FindFile(name, folder, true))
        return folder + name;
    const std::string path;
    CLog::GetInstance().ConditionFailed("description", "fileStatus", __FILE__, __LINE__,
                                        "[XML] File not found, unlock and exit.", CLog::Var(nameLabel, name),
                                        CLog::Var(pathLabel, path));
    return path;
}

/** The path of a product file the instrument can run without; "" after a
    notice saying what is then missing. */
std::string FindOptionalFile(const std::string& name, const char* missing)
{
    std::string folder;
    if (Resources::GetInstance().FindFile(name, folder, false))
        return folder + name;
    CLOG("description", CLog::kNotice, missing);
    return {};
}

// Gives an error text something to print for an index beyond the table too: index 3 in a table of
// 3 names becomes "index 3".
std::string NameAt(const NameTableView& names, std::size_t index)
{
    return index < names.size() ? std::string(names[index]) : "index " + std::to_string(index);
}
} // namespace

Steinberg::FUnknown* BaseController::createInstance(void*)
{
    return CreateInstanceOf([] { return new BaseController(); });
}

Steinberg::FUnknown* BaseController::CreateInstanceOf(const std::function<BaseController*()>& make)
{
    try
    {
        // Whatever the maker throws is caught below and turned into null, so no exception crosses
        // into the host's factory call.
        BaseController* controller = make();
        // The class inherits FUnknown through several interfaces, so a direct conversion would be
        // ambiguous. The cast names the branch to take.
        return static_cast<Steinberg::Vst::IEditController*>(controller);
    }
    catch (...)
    {
        CLOG("internal", CLog::kError, "could not create instance of controller\n");
        return nullptr;
    }
}

// Members are initialised in the order the class declares them, not in the order of this list. The
// performance manager must stay declared before its recorder adapter, each container before its
// set, and the MIDI configuration manager before the mapping manager.
BaseController::BaseController()
    : mPerformanceManager(std::make_unique<JuceCorvaneLib::Performance::PerformanceManagerImpl>()),
      mPerformanceRecorder(std::make_unique<PerformanceRecorderAdapter>(*mPerformanceManager)),
      mParameterNotifier(std::make_unique<ParameterNotifier>()),
      mLiveSet(mLiveParameters),
      mLoadingSet(mLoadingParameters),
      mMappingManager(std::make_unique<ParamMappingMgr>(*this, mMidiConfigManager, mDescProxy))
{
    // Stands before the try block: if this call throws, the catch block must not release a
    // configuration that was never loaded.
    CLog::LoadConfiguration();
    try
    {
        CLOG("init", CLog::kDebug, "In : ", CLOG_HERE, this);
        {
            // Registered before the boot measurement is posted, since the posted work does nothing
            // for a controller missing from the list.
            std::lock_guard<std::mutex> lock(gLiveControllersMutex);
            gLiveControllers.push_back(this);
        }
        // An instance that finds a count of 2 or more posts no measurement.
        if (LoggingCount() == 1)
            PostBootMeasure();
        PrepareAudioMappingManager();
        // LocateProductFiles is virtual, but a call from a constructor runs this class's version
        // even while a derived object is being built.
        LocateProductFiles(GetModuleBaseName());
        const std::string userData = Resources::GetInstance().GetUserDataFolder();
        // An empty data folder must give an empty path. Joined all the same, it would name a file
        // in the process's working folder.
        mFiles.mAccessibilityPath = userData.empty() ? std::string() : userData + "AccessibilityState.txt";
    }
    catch (...)
    {
        {
            // Does the destructor's work for the list and the logger configuration. Erasing is
            // harmless when the failure came before the registration: remove then finds nothing.
            std::lock_guard<std::mutex> lock(gLiveControllersMutex);
            gLiveControllers.erase(std::remove(gLiveControllers.begin(), gLiveControllers.end(), this),
                                   gLiveControllers.end());
        }
        CLog::ReleaseConfiguration();
        // Passed on so that CreateInstanceOf answers null instead of handing out a half-built
        // object.
        throw;
    }
}

BaseController::~BaseController()
{
    CLOG("exit", CLog::kDebug, "In : ", CLOG_HERE, this, " FirstCtorLastDtor::Id ", LoggingCount());
    // First: its commands use everything below, and a command waiting for
    // this thread is given up.
    mRemoteController.reset();
    // The editor's widgets leave the parameter notifier while it exists.
    mEditor.WatchGuiShowing(nullptr);
    // The builder refers to the root view component, so it has to go first.
    mEditorBuilder.reset();
    mRootViewComponent.reset();
    if (mPlugView != nullptr)
        CLog::GetInstance().ConditionFailed("internal", "mPlugView == 0", __FILE__, __LINE__,
                                            "PlugView should have been reset in terminate");
    {
        // Stops the timers (none runs meanwhile); messages still queued for
        // it are dropped.
        const PluginMessageThread::ScopedLock messageLock;
        // The listener is taken out under its mutex but destroyed after that mutex is free.
        // Posters on other threads find a null pointer from then on, and the listener's destructor
        // never runs with the mutex held.
        std::unique_ptr<BaseControllerMessageListener> listener;
        {
            std::lock_guard<std::mutex> lock(mMessageListenerMutex);
            listener.swap(mMessageListener);
        }
        listener.reset();
        // Actions go first, while the objects they may reach still exist.
        DestroySlotActions();
    }
    if (mMessageThreadAcquired)
        PluginMessageThread::Release(); // a host that never called terminate
    {
        // Until here posted work still finds this controller alive. That holds for the boot
        // measurement, because mPerformanceManager is a member and outlives the destructor's body.
        std::lock_guard<std::mutex> lock(gLiveControllersMutex);
        gLiveControllers.erase(std::remove(gLiveControllers.begin(), gLiveControllers.end(), this),
                               gLiveControllers.end());
    }
    // Matches LoadConfiguration in the constructor and follows the last log call of this body.
    CLog::ReleaseConfiguration();
}

double BaseController::SecondsSinceModuleLoad()
{
    // Fractions are kept: 1500 ms after loading gives 1.5.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kModuleLoadTime).count();
}

// The recorder stays owned by the controller, so the pointer must not be deleted or kept beyond
// the controller's life.
IPerformanceRecorder* BaseController::GetPerformanceRecorder()
{
    return mPerformanceRecorder.get();
}

// Posts work that records how long after module loading the message thread served it. Only the
// address is captured, which does not keep the controller alive.
void BaseController::PostBootMeasure()
{
    const BaseController* self = this;
    juce::MessageManager::callAsync([self] {
        // Must come before any use of self, as the host may have destroyed the controller while
        // the message waited.
        if (!IsLive(self))
            return;
        // Taken when the message runs, not when it is posted, so the wait in the queue is part of
        // the result.
        const std::chrono::duration<double> sinceLoad = std::chrono::steady_clock::now() - kModuleLoadTime;
        const_cast<BaseController*>(self)->mPerformanceManager->SetNamedValue("Boot first message", "s",
                                                                               static_cast<float>(sinceLoad.count()));
    });
}

// For the base name "Foo" it looks for "Foo.xml", "Foo_actions.xml" and "Foo_gui.xml". A missing
// file leaves its path empty and the search goes on, so callers have to test the paths.
void BaseController::LocateProductFiles(const std::string& moduleBaseName)
{
    Resources& resources = Resources::GetInstance();

    mFiles.mParamXML = FindRequiredFile(moduleBaseName + ".xml", "filename", "mParamXML");
    mFiles.mActionsXML = FindOptionalFile(moduleBaseName + "_actions.xml", "There's no parameter actions XML.");

    // Beside the content description only: without one there is no folder
    // to look in.
    const std::string& content = mFiles.mParamXML;
    const std::string contentFolder = content.empty() ? std::string() : GetDirectoryOfPath(content) + "/";
    // Emptied first, so that a repeated call which finds no file does not keep the path of the
    // earlier one.
    mFiles.mMidiConfigXML.clear();
    if (!contentFolder.empty())
    {
        // The order is the precedence: controllers.prefmidi.xml wins when both files exist, and
        // the common file is only the fallback.
        for (const char* name : {"controllers/controllers.prefmidi.xml", "controllers/controllers-common.prefmidi.xml"})
            if (FileExists(contentFolder + name))
            {
                mFiles.mMidiConfigXML = contentFolder + name;
                break;
            }
    }

    // The editor's layout is optional: without it the instrument runs, with
    // no editor, in every host.
    mFiles.mGUIXML =
        FindOptionalFile(moduleBaseName + "_gui.xml", "There's no GUI XML: the instrument opens no editor.");

    CLOG("description", CLog::kNotice, "Set Resources Folder to : ", contentFolder);
    resources.SetResourcesFolder(contentFolder);

    // User data, never the product's folder: the preferences belong to the user.
    const std::string userData = resources.GetUserDataFolder();
    // Slot 0 exists once in each set, and a preset load works in the loading one, so both records
    // need the same location.
    mLiveSet.GetSlot(0).mPreferences.SetFilePath(userData);
    mLoadingSet.GetSlot(0).mPreferences.SetFilePath(userData);
}

//--- Lookups -------------------------------------------------------------------

const ParameterSet& BaseController::CurrentSet() const
{
    // The selector answers for the calling thread: one id can lead to the loading set on the
    // preset loader's thread and to the live set elsewhere. Without a selector the live set is
    // used.
    const bool loading = mLoadingSetSelector != nullptr && mLoadingSetSelector->IsLoadingSetCurrent();
    return loading ? mLoadingSet : mLiveSet;
}

ParameterSet& BaseController::CurrentSet()
{
    // as_const picks the const overload; without it this function would call itself without end.
    // Casting const away is sound because the object is not const here.
    return const_cast<ParameterSet&>(std::as_const(*this).CurrentSet());
}

SlotData BaseController::GetSlotData(std::uint32_t id)
{
    ParameterSet& set = CurrentSet();
    // The set is chosen once and the loading flag derived from its address, so the two agree even
    // if the selector's answer changes in the meantime.
    return SlotData::For(id, set, mParameterNotifier.get(), &set == &mLoadingSet);
}

// Ignores the selector, so the preset loader's thread gets the live slot here too.
SlotData BaseController::GetLiveSlotData(std::uint32_t id)
{
    return SlotData::For(id, mLiveSet, mParameterNotifier.get(), false);
}

const BaseParameter* BaseController::FindCurrent(std::uint32_t id) const
{
    // GetSlotData has no const form. The cast serves a lookup whose result is handed out as const
    // again.
    auto& self = const_cast<BaseController&>(*this);
    return FindParam(id, self.GetSlotData(id));
}

BaseParameter* BaseController::GetParam(std::uint32_t id)
{
    return FindParam(id, GetSlotData(id));
}

InternalParam* BaseController::GetInternalParam(std::uint32_t id)
{
    const SlotData view = GetSlotData(id);
    if (view.mSlot == nullptr)
        return nullptr;
    // The low bits of the id within its instrument are the position in the list. An ordinary
    // parameter's id would be masked the same way and could hit an unrelated entry, which is why
    // callers must pass internal ids.
    const std::uint32_t index = GetIdInInstrument(id) & kParamIndexMask;
    auto& list = view.mSlot->mInternalParameters;
    return index < list.size() ? &list[index] : nullptr;
}

void BaseController::ThrowMissingParamInterface(std::uint32_t id)
{
    const std::uint32_t inParamId = id;
    CLOG("internal", CLog::kError, "paraminterface is null ", CLOG_VAR(inParamId),
         CLog::Var("InternalParamIds::IsInternalParam(inParamId)", InternalParamIds::IsInternalParam(id) ? 1 : 0));
    throw std::out_of_range("ParamInterface " + std::to_string(id) + " not found");
}

ParamInterface& BaseController::GetParamInterface(std::uint32_t id)
{
    if (BaseParameter* param = GetParam(id))
        return *param;
    // Declared noreturn, so no return statement is needed after it.
    ThrowMissingParamInterface(id);
}

const ParamInterface& BaseController::GetParamInterface(std::uint32_t id) const
{
    if (const BaseParameter* param = FindCurrent(id))
        return *param;
    ThrowMissingParamInterface(id);
}

float BaseController::GetParamFloatValue(std::uint32_t id)
{
    const BaseParameter* param = GetParam(id);
    // A stored value of −1 looks the same as an absent parameter here. GetFloatValue, which
    // returns an optional, keeps the two apart.
    if (param == nullptr || !param->GetValue().IsFloat())
        return -1.0f;
    return param->GetValue().GetFloat();
}

std::optional<std::pair<const void*, std::size_t>> BaseController::GetParamData(std::uint32_t id)
{
    const BaseParameter* param = GetParam(id);
    if (param == nullptr || !param->GetValue().IsData())
        return std::nullopt;
    const void* bytes = nullptr;
    std::size_t size = 0;
    param->GetValue().GetData(bytes, size);
    return std::make_pair(bytes, size);
}

std::pair<const void*, std::size_t> BaseController::GetParamDataView(std::uint32_t id)
{
    const InternalParam* param = GetInternalParam(id);
    // The kind of value is not tested, unlike in GetParamData, so a float is delivered as bytes
    // too.
    if (param == nullptr)
        return {nullptr, 0};
    const void* bytes = nullptr;
    std::size_t size = 0;
    param->GetValue().GetData(bytes, size);
    return {bytes, size};
}

std::optional<float> BaseController::GetFloatValue(std::uint32_t id, const SlotData& slotData)
{
    // The caller's view decides which set is read, whatever thread this runs on.
    const BaseParameter* param = FindParam(id, slotData);
    if (param == nullptr || !param->GetValue().IsFloat())
        return std::nullopt;
    return param->GetValue().GetFloat();
}

bool BaseController::GetParamInfo(std::uint32_t id, bool& isList, std::size_t& itemCount, std::string& name)
{
    // Turned away before GetParam, which would log an id it cannot find. On false the output
    // arguments keep what they held.
    if (id == kNoParamId || InternalParamIds::IsInternalParam(id))
        return false;
    const BaseParameter* param = GetParam(id);
    if (param == nullptr)
        return false;
    isList = param->IsList();
    itemCount = param->GetItemCount();
    name = param->GetName();
    return true;
}

void BaseController::ResolveReservedIds(ParameterSet& set, std::size_t part)
{
    const std::int32_t instrument = set.GetSlot(static_cast<std::uint32_t>(part)).mInstrumentId;
    // Part 2 playing instrument 7, with instrument 2 in slot 0, leads to Resolve(2, 7) and then
    // ResolveMidiHelpers(2, 7, 2). Part 0 and an empty part (instrument 0) stop after the first
    // call. The main instrument is read from the same set, so slot 0 has to be filled before its
    // parts are resolved.
    set.GetReservedIds().Resolve(part, instrument);
    // A part's MIDI helpers come from the main instrument when it has them.
    if (part != 0 && instrument != 0)
        set.GetReservedIds().ResolveMidiHelpers(part, instrument, set.GetSlot(0).mInstrumentId);
}

std::optional<std::uint32_t> BaseController::GetWellKnownParamId(std::size_t index, std::size_t part) const
{
    return CurrentSet().GetReservedIds().GetWellKnownParamId(index, part);
}

std::optional<std::uint32_t> BaseController::GetReservedInternalParamId(std::size_t index, std::size_t part) const
{
    return CurrentSet().GetReservedIds().GetReservedInternalParamId(index, part);
}

std::optional<std::uint32_t> BaseController::GetReservedVstParamId(std::size_t index, std::size_t part) const
{
    return CurrentSet().GetReservedIds().GetReservedVstParamId(index, part);
}

std::optional<std::uint32_t> BaseController::GetReservedMidiHelperParamId(std::size_t entry) const
{
    // Entry 37 stands for group 2, channel 3, as 2 * 17 + 3 = 37.
    return CurrentSet().GetReservedIds().GetMidiHelperParamId(entry);
}

bool BaseController::HasReservedVstParam(std::size_t index, std::size_t part) const
{
    return GetReservedVstParamId(index, part).has_value();
}

bool BaseController::HasReservedInternalParam(std::size_t index, std::size_t part) const
{
    return GetReservedInternalParamId(index, part).has_value();
}

ParamInterface* BaseController::GetWellKnownParamInterface(std::size_t index, std::size_t part)
{
    const auto id = GetWellKnownParamId(index, part);
    // Absence has two outcomes: an instrument without this id gives null, while an id that leads
    // to no parameter makes GetParamInterface throw.
    return id ? &GetParamInterface(*id) : nullptr;
}

const ParamInterface* BaseController::GetWellKnownParamInterface(std::size_t index, std::size_t part) const
{
    const auto id = GetWellKnownParamId(index, part);
    return id ? &GetParamInterface(*id) : nullptr;
}

void BaseController::ThrowMissingReserved(const char* kind, std::size_t index, bool vst)
{
    // The flag chooses the name table and has to match the kind given in words. NameAt accepts any
    // index, so building the message cannot read past the table.
    const std::string name = NameAt(vst ? kReservedVstParamNames : kReservedInternalParamNames, index);
    throw std::out_of_range(std::string("ParamInterface for reserved ") + kind + " " + name + " not found");
}

ParamInterface& BaseController::GetReservedVstParamInterface(std::size_t index, std::size_t part)
{
    const auto id = GetReservedVstParamId(index, part);
    // Unlike the well-known lookup above, a missing id is an error here. Callers that can do
    // without the parameter ask HasReservedVstParam first.
    if (!id)
        ThrowMissingReserved("vst", index, true);
    return GetParamInterface(*id);
}

ParamInterface& BaseController::GetReservedInternalParamInterface(std::size_t index, std::size_t part)
{
    const auto id = GetReservedInternalParamId(index, part);
    if (!id)
        ThrowMissingReserved("internal", index, false);
    return GetParamInterface(*id);
}

const ParamInterface& BaseController::GetReservedVstParamInterface(std::size_t index, std::size_t part) const
{
    const auto id = GetReservedVstParamId(index, part);
    if (!id)
        ThrowMissingReserved("vst", index, true);
    return GetParamInterface(*id);
}

const ParamInterface& BaseController::GetReservedInternalParamInterface(std::size_t index, std::size_t part) const
{
    const auto id = GetReservedInternalParamId(index, part);
    if (!id)
        ThrowMissingReserved("internal", index, false);
    return GetParamInterface(*id);
}

std::optional<std::uint32_t> BaseController::GetMidiCCHelperParamId(std::uint32_t channel,
                                                                    std::uint32_t controller) const
{
    const std::uint32_t first = GetFirstMIDICCHelperVstIndex(CurrentSet().GetSlot(0).mInstrumentId);
    // The arguments are unsigned, so a negative number converted by a caller arrives as a huge one
    // and is refused as well.
    if (first == kNoParamId || channel >= kMidiCcHelperChannels || controller >= kMidiCcHelperControllersPerChannel)
        return std::nullopt;
    // Helpers lie channel after channel. With 130 controllers (0 to 129) to a channel, channel 2
    // and controller 7 give first + 2 * 130 + 7 = first + 267.
    return first + channel * kMidiCcHelperControllersPerChannel + controller;
}

bool BaseController::IsMidiCCHelperParam(std::uint32_t id) const
{
    const std::uint32_t first = GetFirstMIDICCHelperVstIndex(CurrentSet().GetSlot(0).mInstrumentId);
    // The first test keeps kNoParamId from being used as the start of a range when the instrument
    // has no helpers.
    return first != kNoParamId && InstrumentParamDesc::IsMidiCCHelperParam(first, id);
}

//--- Host-facing parameter calls ---------------------------------------------

// Answered from the live set's parameters, whose texts and flags are the
// process's shared descriptors', as the SDK's controller answers from its
// container.

Steinberg::int32 PLUGIN_API BaseController::getParameterCount()
{
    // The lock needs a name: an unnamed temporary would be released at the end of this line,
    // before the count is read.
    const auto lock = mLiveSet.ReadLock();
    return mLiveSet.GetVstParameters().Count();
}

Steinberg::tresult PLUGIN_API BaseController::getParameterInfo(Steinberg::int32 paramIndex,
                                                               Steinberg::Vst::ParameterInfo& info)
{
    // One lock covers the count and the lookups, so an index found valid stays valid until the
    // information is written.
    const auto lock = mLiveSet.ReadLock();
    const VstParamContainer& container = mLiveSet.GetVstParameters();
    const Steinberg::int32 count = container.Count();
    if (paramIndex < 0 || paramIndex >= count)
        return Steinberg::kInvalidArgument;
    // VST3 hosts get the content's order, which puts what a user plays first
    // (hosts that automate only the first parameters reach those); the
    // wrappers and the bridge number parameters by index and keep id order.
    if (mListsInContentOrder.load(std::memory_order_acquire))
        if (const InstrumentParamDesc* descriptors = FindInstrumentParamDesc(mLiveSet.GetSlot(0).mInstrumentId))
        {
            const std::vector<std::uint32_t>& listing = descriptors->GetHostListing();
            // The listing is used only when it is as long as the container. With 299 entries for
            // 300 parameters the last index would have no entry, so every index then falls through
            // to id order, and the two orders are not mixed.
            if (listing.size() == static_cast<std::size_t>(count))
                if (const VstParam* parameter = container.Find(listing[static_cast<std::size_t>(paramIndex)]))
                {
                    parameter->GetInfo(info);
                    return kResultOk;
                }
        }
    // Reached in id order mode, and also when there is no descriptor, the lengths differ or the
    // listed id is not in the container.
    if (const VstParam* parameter = container.GetByIndex(paramIndex))
    {
        parameter->GetInfo(info);
        // The SDK defines kResultTrue and kResultOk as the same value, so hosts see no difference
        // between the two paths.
        return kResultTrue;
    }
    return kResultFalse;
}

Steinberg::tresult PLUGIN_API BaseController::getParamStringByValue(Steinberg::Vst::ParamID tag,
                                                                    Steinberg::Vst::ParamValue valueNormalized,
                                                                    Steinberg::Vst::String128 string)
{
    const auto lock = mLiveSet.ReadLock();
    // The tag is a parameter id, not the index getParameterInfo takes.
    const VstParam* parameter = mLiveSet.GetVstParameters().Find(tag);
    if (parameter == nullptr)
        return kResultFalse;
    parameter->toString(valueNormalized, string);
    return kResultTrue;
}

Steinberg::tresult PLUGIN_API BaseController::getParamValueByString(Steinberg::Vst::ParamID tag,
                                                                    Steinberg::Vst::TChar* string,
                                                                    Steinberg::Vst::ParamValue& valueNormalized)
{
    const auto lock = mLiveSet.ReadLock();
    const VstParam* parameter = mLiveSet.GetVstParameters().Find(tag);
    // The text is parsed only when the parameter exists. On kResultFalse the host must not rely on
    // valueNormalized.
    return parameter != nullptr && parameter->fromString(string, valueNormalized) ? kResultTrue : kResultFalse;
}

Steinberg::Vst::ParamValue PLUGIN_API BaseController::normalizedParamToPlain(Steinberg::Vst::ParamID tag,
                                                                            Steinberg::Vst::ParamValue value)
{
    const auto lock = mLiveSet.ReadLock();
    const VstParam* parameter = mLiveSet.GetVstParameters().Find(tag);
    // These two conversions have no way to report an error, so an unknown id gets its number back
    // unchanged: 0.25 stays 0.25.
    return parameter != nullptr ? parameter->toPlain(value) : value;
}

Steinberg::Vst::ParamValue PLUGIN_API BaseController::plainParamToNormalized(Steinberg::Vst::ParamID tag,
                                                                            Steinberg::Vst::ParamValue plainValue)
{
    const auto lock = mLiveSet.ReadLock();
    const VstParam* parameter = mLiveSet.GetVstParameters().Find(tag);
    return parameter != nullptr ? parameter->toNormalized(plainValue) : plainValue;
}

} // namespace Corvane::WrapperLib
