// OutputHWManager: the object, its timers, the display writes, the lights,
// the soft connect, the filter categories and the screen tree.

#include "wrapperlib/src/Midi/OutputHWManager.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "wrapperlib/src/Midi/Controllers/MidiControllerBrowser.h"
#include "wrapperlib/src/Midi/Controllers/SysexComponent.h"
#include "wrapperlib/src/Midi/Controllers/SysexShared.h"
#include "wrapperlib/src/Midi/Controllers/SysexUIBuilder.h"
#include "wrapperlib/src/Midi/ControllerDefinition.h"
#include "wrapperlib/src/Midi/IOutputHWOwner.h"
#include "wrapperlib/src/Params/ParamDescriptor.h"

#include <chrono>
#include <exception>

namespace Corvane::WrapperLib
{

namespace
{
constexpr const char* kEssentialName = "Tastera Essential mk3";
constexpr const char* kSmallName = "Pocketa 3";
constexpr const char* kThirdName = "Tastera mk3";
constexpr const char* kDisplayParam = "Hardware Display";
} // namespace

OutputHWManager::OutputHWManager(IOutputHWOwner& owner, OutputHWEnvironment environment)
    : mOwner(owner), mEnvironment(std::move(environment))
{
    mLastAnnouncement = Now();
    if (JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager())
        mShownPreset = presets->GetCurrentPreset();
    // Its buttons read the shown preset.
    mTSE3Browser = std::make_unique<TSE3Browser>(*this);
}

OutputHWManager::OutputHWManager(std::unique_ptr<IOutputHWOwner> owner, OutputHWEnvironment environment)
    : OutputHWManager(*owner, std::move(environment))
{
    mOwnedOwner = std::move(owner);
}

OutputHWManager::~OutputHWManager()
{
    stopTimer(kRestoreTimer);
    for (int id = kRefreshTimer; id <= kHoldTimer; ++id)
        stopTimer(id);
    // The tree's browser unregisters itself while it is destroyed.
    mSysexComponent.reset();
    mSysexShared.reset();
}

std::int64_t OutputHWManager::Now() const
{
    if (mEnvironment.mSteadyNanos)
        return mEnvironment.mSteadyNanos();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

//--- Timers ----------------------------------------------------------------------

void OutputHWManager::StartTimerFor(int timerId, int milliseconds)
{
    if (mEnvironment.mManualTimers)
        mManualRunning.insert(timerId);
    else
        startTimer(timerId, milliseconds);
}

void OutputHWManager::StopTimerFor(int timerId)
{
    if (mEnvironment.mManualTimers)
        mManualRunning.erase(timerId);
    else
        stopTimer(timerId);
}

bool OutputHWManager::IsTimerActive(int timerId) const
{
    if (mEnvironment.mManualTimers)
        return mManualRunning.count(timerId) != 0;
    return isTimerRunning(timerId);
}

void OutputHWManager::timerCallback(int timerId)
{
    // Each timer fires once per start.
    StopTimerFor(timerId);
    try
    {
        RunTimer(timerId);
    }
    catch (const std::exception& error)
    {
        CLOG("controllers", CLog::kError, "OutputHWManager timer ", timerId, ": ", error.what());
    }
    catch (...)
    {
        CLOG("controllers", CLog::kError, "OutputHWManager timer ", timerId, ": unknown error");
    }
}

void OutputHWManager::RunTimer(int timerId)
{
    switch (timerId)
    {
    case kRestoreTimer:
        if (mSysexComponent != nullptr && mSysexBrowser != nullptr)
            mSysexComponent->Display(true);
        else if (IsTSE3Controller())
            ResendTSE3Screens();
        else
            SetHardwareDisplay(mPersistentText, true);
        mOwner.SetHardwareMessageText("");
        break;
    case kRefreshTimer:
    case kRepeatTimer:
    case kTooltipTimer:
        RefreshParameter(timerId);
        break;
    case kLikedTimer:
        if (JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager())
            mPresetModified = presets->IsModified();
        ShowPreset(mShownPreset, true, false);
        break;
    case kScreensTimer:
        if (mScreensPending)
            ResendTSE3Screens();
        mScreensPending = false;
        break;
    case kLedsTimer:
        if (mLedsPending)
            RefreshTSE3LEDs();
        mLedsPending = false;
        break;
    case kLoadTimer:
        // A restore asked after the browse step took its place: the step
        // went with the session it was made in.
        if (mOwner.IsOvertakenByRestore(mBrowseLoadPlace.load()))
            break;
        if (JuceCorvaneLib::IPresetBrowserController* browser = mOwner.GetBrowserController())
            browser->LoadBrowsed();
        else
            throw std::runtime_error("The preset Browser Controller hasn't been created yet");
        break;
    default:
        break;
    }
}

//--- Display writing -------------------------------------------------------------

void OutputHWManager::SetHardwareDisplay(const std::string& payload, bool remember)
{
    std::uint32_t id = 0;
    std::size_t size = 0;
    if (!mOwner.FindReservedDataParam(kDisplayParam, id, size))
        return;
    if (remember && &payload != &mPersistentText)
        mPersistentText = payload;
    const std::string& source = remember ? mPersistentText : payload;
    const std::size_t length = size == 0 ? source.size() : std::min(size, source.size());
    mOwner.WriteDataParam(id, std::vector<std::uint8_t>(source.begin(), source.begin() + static_cast<long>(length)));
}

void OutputHWManager::SetTSE3Screens(const std::string& screen, const std::string& title, const std::string& buttons)
{
    if (mSkipUnchangedScreens && screen == mTseScreen && title == mTseTitle && buttons == mTseButtons)
        return;
    mTseScreen = screen;
    mTseTitle = title;
    mTseButtons = buttons;
    if (IsTimerActive(kScreensTimer))
    {
        mScreensPending = true;
        return;
    }
    ResendTSE3Screens();
    StartTimerFor(kScreensTimer, kShortPeriod);
}

void OutputHWManager::ResendTSE3Buttons()
{
    mTseButtons = EssentialButtonsPayload();
    if (IsTimerActive(kScreensTimer))
    {
        mScreensPending = true;
        return;
    }
    SetHardwareDisplay(mTseButtons, false);
    StartTimerFor(kScreensTimer, kShortPeriod);
}

void OutputHWManager::ResendTSE3Screens()
{
    for (const std::string* payload : {&mTseScreen, &mTseTitle, &mTseButtons})
        if (!payload->empty())
            SetHardwareDisplay(*payload, false);
}

//--- The keyboard ----------------------------------------------------------------

bool OutputHWManager::IsTSE3Controller() const
{
    return mOwner.GetCurrentControllerName() == kEssentialName;
}

bool OutputHWManager::IsTS3Controller() const
{
    return mOwner.GetCurrentControllerName() == kThirdName;
}

bool OutputHWManager::IsPocketa3Controller() const
{
    return mOwner.GetCurrentControllerName() == kSmallName;
}

bool OutputHWManager::CanSelectFilteringMode() const
{
    return (mOwner.GetCurrentControllerFlags() & kCanSelectFilteringMode) != 0;
}

bool OutputHWManager::IsConnectedTo(const std::string& controllerName) const
{
    return mOwner.GetCurrentControllerName() == controllerName && mOwner.HasOpenOutputPort();
}

//--- Lights ----------------------------------------------------------------------

void OutputHWManager::WriteLed(const std::string& name, float value)
{
    if (const auto id = mOwner.FindReservedParam(name))
        mOwner.WriteFloatParam(*id, value);
}

void OutputHWManager::SetHardwareScreenButtonLEDState(std::int32_t index, std::int32_t state)
{
    if (index < 0 || index > 3)
        return;
    const std::string name = "HardwareDisplayLEDControl" + std::to_string(index + 1);
    const auto id = mOwner.FindReservedParam(name);
    if (!id)
        return;
    const ParamDescriptor* descriptor = mOwner.FindDescriptor(*id);
    if (descriptor == nullptr || descriptor->GetItemCount() != 4)
    {
        CLOG_LOCATED("midi", CLog::kError,
                     "OutputHWManager hardware screen button LED States don't match with parameter values items nb for ",
                     name);
        return;
    }
    mOwner.WriteFloatParam(*id, static_cast<float>(state) * 0.25f);
}

void OutputHWManager::UpdateSaveLED(bool pressed)
{
    if (!IsTS3Controller())
        return;
    const auto id = mOwner.FindReservedParam("HardwareSaveLEDControl");
    if (!id)
        return;
    int level = 0;
    if (JuceCorvaneLib::IPresetManager* presets = mOwner.GetPresetManager())
    {
        const JuceCorvaneLib::PresetDataId loaded = presets->GetCurrentPresetId();
        const bool designer = presets->IsSoundDesignModeOn();
        const bool saveable = !(loaded.factory && !designer);
        if (saveable && (presets->IsModified() || designer))
            level = mPresetModified ? (pressed ? 2 : 1) : 0;
    }
    mOwner.WriteFloatParam(*id, static_cast<float>(level) * 0.5f);
}

void OutputHWManager::UpdateUndoRedoLED(bool undo, bool pressed)
{
    const auto id = mOwner.FindReservedParam(undo ? "HardwareUndoLEDControl" : "HardwareRedoLEDControl");
    if (!id)
        return;
    const bool can = undo ? mOwner.CanUndo() : mOwner.CanRedo();
    const std::int32_t level = !can ? 0 : (pressed ? 2 : 1);
    std::int32_t& stored = undo ? mUndoLevel : mRedoLevel;
    if (level == stored)
        return;
    const ParamDescriptor* descriptor = mOwner.FindDescriptor(*id);
    const std::size_t items = descriptor != nullptr ? descriptor->GetItemCount() : 0;
    // A light without value items has no level to show.
    if (items == 0)
        return;
    stored = level;
    const float value = items > 1 ? static_cast<float>(level) / static_cast<float>(items - 1) : 0.0f;
    mOwner.WriteFloatParam(*id, value);
}

void OutputHWManager::OnUndoHistoryChanged()
{
    UpdateUndoRedoLED(false, false);
    UpdateUndoRedoLED(true, false);
}

//--- Soft connect and the screen buttons -----------------------------------------

void OutputHWManager::SendSoftConnect(bool active)
{
    CLOG_LOCATED("controllers", CLog::kDebug, "active=", active ? 1 : 0);
    WriteLed("HardwareSendSoftConnect", active ? 1.0f : 0.0f);
    if (!active && !mOwner.IsStandaloneHost() && mOwner.HasOpenOutputPort() && !mOwner.OutputPortCanSpeak())
        mOwner.SendOutputPortSoftDisconnect();
}

void OutputHWManager::OnSoftConnect()
{
    CLOG_LOCATED("controllers", CLog::kDebug, "Received soft connect event");
    SendSoftConnect(true);
    DispatchToBrowser(SoftConnectEvent{});
}

void OutputHWManager::OnBackButton(bool pressed)
{
    DispatchToBrowser(BackButtonEvent{pressed});
}

bool OutputHWManager::DispatchToBrowser(const ControllerEvent& event)
{
    if (mSysexBrowser == nullptr)
        return false;
    // A screen's state change may need the preset browser, which the
    // plug-in creates later than the keyboard's tree.
    try
    {
        return mSysexBrowser->DispatchEvent(event);
    }
    catch (const std::exception& error)
    {
        CLOG("controllers", CLog::kError, "[OutputHWManager] Controller event ", event.index(), " failed: ",
             error.what());
    }
    return false;
}

bool OutputHWManager::OfferBrowserScreenEvent(const HardwareBrowserEvent& event)
{
    if (mSysexBrowser == nullptr)
        return false;
    switch (event.mKind)
    {
    case 1:
        return DispatchToBrowser(ScreenButtonEvent{event.mIndex, event.mPressed});
    case 2:
        return DispatchToBrowser(EncoderTurnEvent{event.mMovement.mSteps, event.mMovement.mFraction});
    case 3:
        return DispatchToBrowser(EncoderClickEvent{event.mPressed});
    case 4:
        return DispatchToBrowser(BackButtonEvent{event.mPressed});
    default:
        return false;
    }
}

void OutputHWManager::NotifySysExBrowser()
{
    if (mSysexBrowser != nullptr)
        mSysexBrowser->mPresetUpdated();
    UpdateSaveLED(false);
}

//--- Filter categories -----------------------------------------------------------

void OutputHWManager::SetFilterCategory(std::int32_t category)
{
    mOwner.SetGenresCategoryOpened(category == 1);
    mFilterCategory = category;
    switch (category)
    {
    case 0:
        mOwner.SelectFilterCategory(1);
        break;
    case 1:
        mOwner.SetGenreCategoryLabel("Genres");
        mOwner.SelectFilterCategory(4);
        break;
    case 2:
        mOwner.SelectBankCategory();
        break;
    case 3:
        mOwner.SelectFilterCategory(0);
        break;
    default:
        CLOG("controllers", CLog::kWarning, "OutputHWManager - Filter category not implemented : ", category);
        break;
    }
}

void OutputHWManager::SetBrowseCategory(std::uint32_t category)
{
    SetFilterCategory(category <= 3 ? static_cast<std::int32_t>(category) : -1);
}

void OutputHWManager::OnFilterSelectionChanged(bool /*flag*/)
{
    const JuceCorvaneLib::IPresetBrowserController* browser = mOwner.GetBrowserController();
    // Inside a filter category the filter item is shown instead.
    if (browser != nullptr && browser->IsFilterBrowsing())
        return;
    if (mOwner.GetPresetManager() != nullptr)
        ShowCurrentPreset(mOwner.GetBrowsedPart() == 0);
}

//--- The screen tree -------------------------------------------------------------

bool OutputHWManager::BuildSysexBrowser(const std::string& controllerName, bool rebuild)
{
    std::string name = controllerName;
    if (rebuild && mSysexComponent != nullptr)
        name = mSysexComponent->GetTitle();
    // A failed build leaves no tree to name the controller for a rebuild.
    if (rebuild && name.empty())
        name = mSysexControllerName;
    mSysexControllerName = name;
    if (mSysexComponent != nullptr && mSysexComponent->GetTitle() == name && !rebuild)
        return true;
    mSysexBrowser = nullptr;

    // Most controllers have no UI file: its absence is no warning.
    const std::string file = "controllers/browser/" + name + "-generated.xml";
    std::string folder;
    if (!Resources::GetInstance().FindFile(file, folder, false))
    {
        mSysexComponent.reset();
        mSysexShared.reset();
        return true;
    }
    // The old tree goes before the new one registers its browser.
    mSysexComponent.reset();
    mSysexShared.reset();
    mSysexBrowser = nullptr;
    mSysexComponent = std::make_unique<SysexComponent>(name);
    mSysexShared = std::make_unique<SysexShared>();
    mSysexShared->mHardwareManager = this;
    mSysexShared->mOwner = &mOwner;
    mSysexShared->mRoot = mSysexComponent.get();
    const bool built = SysexUIBuilder::BuildSysexBrowserFromFile(*mSysexShared, folder + file);
    if (built && mSysexBrowser != nullptr)
        return true;
    if (built)
        CLOG_LOCATED("controllers", CLog::kError, ": Midi Controller Browser not created");
    mSysexComponent.reset();
    mSysexShared.reset();
    mSysexBrowser = nullptr;
    return false;
}

} // namespace Corvane::WrapperLib
