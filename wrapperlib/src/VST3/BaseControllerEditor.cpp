// The editor: the view the host embeds, the GUI it shows and its teardown.

#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/GuiRegistration.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/dialogs/SampleMissingPopup.h"
#include "wrapperlib/src/GUI/AAXJucedBaseView.h"
#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"
#include "wrapperlib/src/VST3/ParamOrigins.h"
#include "wrapperlib/src/VST3/BaseControllerMessageListener.h"
#include "wrapperlib/src/VST3/GuiVersionCheck.h"
#include "basictools/resources/Resources.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"
#include "basictools/version/Version.h"

#include "basictools/log/CLog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <string>

namespace Corvane::WrapperLib
{

namespace
{
constexpr std::uint32_t kStrictBindingFlags = 2;
// 6 is 4 plus 2, so a build with case checking keeps the bit of kStrictBindingFlags and adds one
// more.
constexpr std::uint32_t kDeveloperBuildFlags = 6;
constexpr int kKeyboardFocusIntervalMs = 50;

/** Sets the GUI-loading flag; on every way out, clears it when any slot's flag is still set. */
class GuiLoadingGuard
{
public:
    explicit GuiLoadingGuard(BaseController& controller) : mController(controller) { mController.SetGuiLoading(true); }
    // When createView succeeds, FinishCreateView has already cleared the flag and nothing is left
    // to do. This covers its early returns and caught exceptions, and the whole of ReloadGUI.
    // SetGuiLoading writes the flag of slot 0 only, though each slot's flag is looked at here.
    ~GuiLoadingGuard()
    {
        for (std::uint32_t slot = 0; slot < kSlotCount; ++slot)
            if (mController.IsGuiLoading(slot))
            {
                mController.SetGuiLoading(false);
                return;
            }
    }
    GuiLoadingGuard(const GuiLoadingGuard&) = delete;
    GuiLoadingGuard& operator=(const GuiLoadingGuard&) = delete;

private:
    BaseController& mController;
};
} // namespace

JuceCorvaneLib::DeclarativeUI::UIBuilder* BaseController::GetEditorUIBuilder() const { return mEditorBuilder.get(); }

// Replaces the root component and its builder and returns whether the GUI description could be
// built. After a false result the root still exists and shows the invalid state, so callers check
// the root for existence and the result for its content.
bool BaseController::LoadGUI(bool caseChecking)
{
    // The display is reached from the first editor on, never before.
    GuiRegistration::PrepareForEditor();
    // An open view showing the root about to be replaced lets go of it
    // first and shows the new one after the build.
    auto* openView = dynamic_cast<JucedBaseView*>(mPlugView);
    // Only a view that shows the current root takes part in the swap. RebuildEditorGui moves the
    // root away before calling, so on that path the view is left alone here.
    if (openView != nullptr && (mRootViewComponent == nullptr || openView->GetRoot() != mRootViewComponent.get()))
        openView = nullptr;
    if (openView != nullptr)
        openView->ForgetGui();
    // Acts when the function is left, so the view receives whatever root and builder the members
    // hold by then. That includes leaving by an exception, when either may be null.
    struct ShowNewGui
    {
        BaseController& controller;
        JucedBaseView* view;
        ~ShowNewGui()
        {
            if (view != nullptr)
                view->TakeGui(controller.mRootViewComponent.get(), controller.mEditorBuilder.get());
        }
    } showNewGui{*this, openView};

    mLiveSet.GetSlot(0).mPreferences.Load();
    // The watch points at the root that is about to be destroyed, so it is dropped first and set
    // again on the new root once that is loaded.
    mEditor.WatchGuiShowing(nullptr);
    // Part GUIs live inside the root about to be replaced.
    DestroyPartSlotGUIs();
    // The builder was given a raw pointer to the root and has to go before it; the assignment
    // below destroys the old root.
    mEditorBuilder.reset();
    mRootViewComponent = std::make_unique<JucedViewComp>();
    mRootViewComponent->SetPerformanceManager(mPerformanceManager.get());
    mRootViewComponent->SetNksHost(mNksHostNotifier.IsNKSHost());
    mEditorBuilder = std::make_unique<JucedUIBuilder>(*this, mRootViewComponent.get(), 0);
    // The facts about the host are set before BuildUI runs, so that the build can take them into
    // account.
    mEditorBuilder->SetHosted(!IsStandaloneHost());
    // The preset toolbar leaves out what the host cannot use.
    mEditorBuilder->GetContext().standalone = IsStandaloneHost();
    mEditorBuilder->GetContext().hostType = mHostCategory;
    // A developer's "debug" mode file asks for the checks as well.
    caseChecking = caseChecking || JuceCorvaneLib::DeclarativeUI::UIBuilder::IsModeFilePresent("debug");
    mEditorBuilder->SetBuildFlags(caseChecking ? kDeveloperBuildFlags : kStrictBindingFlags);
    // Case checking applies to the build only and is switched off right after it, whether BuildUI
    // reported success or not.
    SetGuiCaseChecking(caseChecking);
    bool built = false;
    if (mFiles.mGUIXML.empty())
    {
        // The editor still opens, showing that its GUI could not be built.
        CLOG("description", CLog::kError, "[XML] File not found ",
             Resources::GetInstance().GetModuleBaseName() + "_gui.xml");
    }
    else
    {
        built = mEditorBuilder->BuildUI(mFiles.mGUIXML);
        if (!built)
            CLOG("gui", CLog::kError, "GUI build failed: ", mEditorBuilder->GetLastError());
    }
    SetGuiCaseChecking(false);
    if (!built)
        mRootViewComponent->currentGuiBuildInvalid();
    else if (JuceCorvaneLib::SampleMissingPopup* popup = GetSampleMissingPopup())
        RegisterSamplesManagers(*popup);
    const std::string mismatch = GuiVersionCheck::MismatchText(GetPluginVersionText(), mResourcesVersion);
    // An empty text means there is nothing to report. A mismatch does not stop the editor from
    // opening: the text is logged and handed to the builder.
    if (!mismatch.empty())
    {
        CLOG("init", CLog::kError, mismatch);
        mEditorBuilder->SetErrorText(mismatch);
    }
    // The editor opens at the resolution "GUI Size" selects.
    const auto& resolutions = mEditorBuilder->GetContext().resolutions;
    if (!resolutions.empty())
    {
        // The last resolution of the list is the fallback when the GUI has no size controller.
        // Otherwise the controller's value text has to be the name of a resolution.
        std::string name = resolutions.back().name;
        if (JuceCorvaneLib::IParameterController* size = mEditorBuilder->GetSizeController())
            name = size->GetValueText();
        mEditorBuilder->SetResolution(name);
    }
    mRootViewComponent->guiLoaded();
    mEditor.WatchGuiShowing(mRootViewComponent.get());
    // The keyboard's screen tree is rebuilt once the GUI exists.
    if (built && mOutputHWManager != nullptr && mOutputHWManager->BuildSysexBrowser("", true))
        mOutputHWManager->OnFilterSelectionChanged(true);
    StartControllerTimer(BaseControllerMessageListener::kKeyboardFocusTimer, kKeyboardFocusIntervalMs);
    return built;
}

// Needs a view that is already recorded and returns false without one. The guard makes IsLoading
// report true for the time of the rebuild.
bool BaseController::ReloadGUI()
{
    auto* view = dynamic_cast<JucedBaseView*>(mPlugView);
    if (view == nullptr)
        return false;
    const GuiLoadingGuard guiLoading(*this);
    return view->RebuildGui();
}

bool BaseController::RebuildEditorGui()
{
    // The old Presets page lets go of the browser first: the new page binds
    // it only while no page shows it.
    if (JuceCorvaneLib::IPresetManager* presets = GetPresetManager())
        if (auto* browser = dynamic_cast<JuceCorvaneLib::PresetBrowserController*>(
                presets->FindPresetBrowserController()))
            browser->SetBrowserVisible(false);
    DestroyPartSlotGUIs();
    // The old root and builder are kept aside during the build, so that anything still pointing at
    // them remains valid until the new ones exist. The builder is declared second, so if LoadGUI
    // throws it is still destroyed before the root it points to.
    std::unique_ptr<JucedViewComp> oldRoot = std::move(mRootViewComponent);
    std::unique_ptr<JucedUIBuilder> oldBuilder = std::move(mEditorBuilder);
    const bool built = LoadGUI();
    oldBuilder.reset();
    oldRoot.reset();
    return built;
}

// Tears down from the dependents inwards: part GUIs live inside the root, the view and the watch
// point at it, and the builder holds a pointer to it. The view itself stays recorded and is not
// released here.
void BaseController::DestroyGuis()
{
    DestroyPartSlotGUIs();
    if (mRootViewComponent != nullptr)
        if (JucedBaseView* view = mRootViewComponent->GetJucedBaseView())
            view->ForgetGui();
    mEditor.WatchGuiShowing(nullptr);
    mEditorBuilder.reset();
    mRootViewComponent.reset();
}

void BaseController::SetGuiVisible(bool visible)
{
    SetReservedInternalValue("GUI Visible", visible ? 1.0f : 0.0f, ParamOrigin::kSystem, 0);
}

namespace
{
/** Host type code n gives n × 1/47 ("PluginHostType"). */
constexpr float kHostTypeStep = 0.021276595f;
constexpr int kNksColourDelayMs = 500;
/** Cleared by the first editor opened with a performance recorder. */
std::atomic<bool> sFirstCreateView{true};

/** The editor's creation time, reported and recorded at every exit. */
class CreateViewTiming
{
public:
    explicit CreateViewTiming(JuceCorvaneLib::Performance::IPerformanceManager* sink) : mSink(sink) {}
    ~CreateViewTiming()
    {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - mStart);
        // Without a performance manager the time is only logged. The pointer is not owned and has
        // to stay valid until the destructor has run.
        if (mSink != nullptr)
            mSink->SetNamedValue("BaseController::createView", "ms", static_cast<float>(elapsed.count()));
        CLOG("timing", CLog::kNotice, "BaseController::createView ", elapsed.count(), " ms");
    }
    CreateViewTiming(const CreateViewTiming&) = delete;
    CreateViewTiming& operator=(const CreateViewTiming&) = delete;

private:
    JuceCorvaneLib::Performance::IPerformanceManager* mSink;
    // The clock starts with construction. createView declares its timing object first, so it is
    // destroyed last and the time covers each way out, including the loading guard's work.
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};
} // namespace

void BaseController::SetGuiLoading(bool loading)
{
    mEditor.GuiLoadingFlag(0).store(loading);
}

bool BaseController::IsLoading() const
{
    return mEditor.IsAnyGuiLoading() || mState.IsLoading() || mPresetIsLoading;
}

// Returns whether the editor was open before. Until the controller is initialised only the flag is
// kept, and no parameter is written.
bool BaseController::SetEditorOpen(bool open)
{
    const bool previous = mEditorOpen[0].exchange(open ? 1 : 0) != 0;
    if (!IsInitialised())
        return previous;
    const float value = open ? 1.0f : 0.0f;
    SetReservedInternalValue("GUI Visible", value, ParamOrigin::kSystem, 0);
    const std::int32_t part = mPresetManager != nullptr ? mPresetManager->GetCurrentPart() : 0;
    // Part 0 has been dealt with above. The test for a positive part comes before the cast, since
    // a negative number would turn into a huge index, and a part without a GUI of its own is left
    // out.
    if (part > 0 && static_cast<std::uint32_t>(part) < kSlotCount && GetPartUIBuilder(static_cast<std::uint32_t>(part)))
    {
        mEditorOpen[static_cast<std::size_t>(part)].exchange(open ? 1 : 0);
        SetReservedInternalValue("GUI Visible", value, ParamOrigin::kSystem, static_cast<std::uint32_t>(part));
    }
    return previous;
}

void BaseController::editorAttached(Steinberg::Vst::EditorView* editor)
{
    CLOG("init", CLog::kDebug, "editorAttached");
    // A view attached again after its removal is held again.
    if (editor != nullptr && static_cast<Steinberg::IPlugView*>(editor) == mPlugView && !mPlugViewReferenced)
    {
        mPlugView->addRef();
        // This flag is true while the controller holds its own reference on mPlugView and has to
        // change with each addRef and release of it. Otherwise the view would be released twice or
        // never end.
        mPlugViewReferenced = true;
    }
    SetEditorOpen(true);
}

void BaseController::ReleaseEditorReference(Steinberg::IPlugView* view)
{
    // Null, another view or a reference already given back are ignored, so calling this twice
    // releases once.
    if (view == nullptr || view != mPlugView || !mPlugViewReferenced)
        return;
    // Cleared before the release, because the release may end the view and lead back into
    // editorDestroyed, which reads this flag.
    mPlugViewReferenced = false;
    view->release();
}

void BaseController::editorRemoved(Steinberg::Vst::EditorView*)
{
    CLOG("exit", CLog::kDebug, "editorRemoved");
    // The view stays recorded after its removal, so that editorAttached can recognise it if the
    // host attaches it again.
    SetEditorOpen(false);
}

void BaseController::editorDestroyed(Steinberg::Vst::EditorView* editor)
{
    CLOG("exit", CLog::kDebug, "editorDestroyed");
    if (editor == nullptr)
        CLOG("gui", CLog::kError, "inView is null ", __FILE__, ":", __LINE__, " ", __func__);
    // With no view recorded there is no reference to give back, so this is logged and nothing else
    // changes.
    if (mPlugView == nullptr)
    {
        CLOG("gui", CLog::kError, "mPlugView already destroyed and null ", __FILE__, ":", __LINE__, " ", __func__);
        return;
    }
    // The controller holds a reference on the recorded view: another view
    // going away is one the controller already replaced.
    if (editor != nullptr && static_cast<Steinberg::IPlugView*>(editor) != mPlugView)
    {
        CLOG("exit", CLog::kDebug, "editorDestroyed: a replaced view");
        return;
    }
    if (editor == nullptr)
        CLOG("gui", CLog::kWarning, "mPlugView != null but inView == null -> we delete mPlugView anyway ", __FILE__,
             ":", __LINE__, " ", __func__);
    // View and flag are copied and the members cleared first, so that the release at the end finds
    // the controller already without a view.
    Steinberg::IPlugView* recorded = mPlugView;
    const bool referenced = mPlugViewReferenced;
    mPlugView = nullptr;
    mPlugViewReferenced = false;
    // The root outlives the view and must not keep a pointer to it. A later createView can reuse
    // the same root for a new view.
    if (mRootViewComponent != nullptr)
        mRootViewComponent->SetBaseView(nullptr);
    // A null report leaves the recorded view with the host: the controller's
    // own reference goes with the record, or the view would never end.
    if (editor == nullptr && referenced)
        recorded->release();
    CLOG("exit", CLog::kDebug, "editorDestroyed done");
}

std::string BaseController::GetPluginVersionText()
{
    return std::to_string(Version::kMajor) + "." + std::to_string(Version::kMinor) + "." +
           std::to_string(Version::kRevision) + "." + std::to_string(Version::kBuild);
}

std::string BaseController::GetGUIErrorText(std::uint32_t slot) const
{
    const JuceCorvaneLib::DeclarativeUI::UIBuilder* builder =
        slot == 0 ? static_cast<const JuceCorvaneLib::DeclarativeUI::UIBuilder*>(mEditorBuilder.get())
                  : GetPartUIBuilder(slot);
    // A slot without a builder throws rather than returning an empty text, so callers have to
    // check for a GUI or catch the exception.
    if (builder == nullptr)
        throw std::runtime_error("No UI builder available for this slot idx: " + std::to_string(slot));
    return builder->GetLastError();
}

void BaseController::ApplyGuiSize(const std::string& resolution)
{
    if (mEditorBuilder == nullptr)
        return;
    // The content takes its new size first, and the view is then fitted to it. Without an open
    // view only the builder changes, and the next view starts from that size.
    mEditorBuilder->SetResolution(resolution);
    if (mPlugView != nullptr && mRootViewComponent != nullptr)
        mRootViewComponent->ResizeBaseViewToContent();
}

void BaseController::FitEditorToScreen()
{
    float stored = 0.0f;
    // A stored size wins over fitting to the screen. It is applied through the parameter, and the
    // function returns even when that parameter does not exist.
    if (GetPreferenceValue("GUI Size", stored, 0))
    {
        if (const auto size = GetWellKnownParamIdByName("GUI Size", 0))
            SetParamValue(ParamOrigin::kSystem, *size, stored);
        return;
    }
    if (mEditorBuilder == nullptr || mEditorBuilder->GetRootComponent() == nullptr)
        return;
    juce::Component& root = *mEditorBuilder->GetRootComponent();
    // The display is the one containing the root's top left corner. If none is found, the
    // resolution chosen by LoadGUI stays.
    const juce::Displays::Display* display =
        juce::Desktop::getInstance().getDisplays().getDisplayForPoint(root.getScreenPosition());
    if (display == nullptr)
        return;
    // X11 has no caption metrics: the frame the window manager reports stands for them.
    int frame = 0;
    if (juce::ComponentPeer* peer = root.getPeer())
        if (const auto border = peer->getFrameSizeIfPresent())
            frame = border->getTopAndBottom();
    // Only the height is reduced by the window frame: a usable height of 1080 with 30 for top and
    // bottom together leaves 1050.
    mEditorBuilder->FitResolution(display->userArea.getWidth(), display->userArea.getHeight() - frame,
                                  static_cast<float>(display->scale));
}

void BaseController::FinishCreateView()
{
    CLOG("init", CLog::kDebug, "createView done");
    // Cleared before the message and the parameter write below, so that this GUI load no longer
    // counts in IsLoading when they run.
    SetGuiLoading(false);
    if (!mSampleRateSupported)
    {
        // Caught here because an exception that escaped would reach the outer handler of
        // createView, which returns null although the view already exists.
        try
        {
            ShowUnsupportedSampleRate();
        }
        catch (const std::exception& error)
        {
            CLOG("gui", CLog::kError, error.what());
        }
    }
    // Host type code 3 is written as 3 × 0.021276595, about 0.0638.
    if (const auto hostType = GetReservedInternalParamIdByName("PluginHostType"))
        SetParamValue(ParamOrigin::kSystem, *hostType, static_cast<float>(DetectHostTypeCode()) * kHostTypeStep);
    if (mPerformanceManager != nullptr && sFirstCreateView.exchange(false))
        mPerformanceManager->SetNamedValue("First CreateView finished", "s", static_cast<float>(SecondsSinceModuleLoad()));
}

// Returns a view carrying one reference for the host and a second one held by the controller, or
// null when there is no GUI to show. An existing root and builder are reused, so the GUI is built
// only when one of them is absent.
Steinberg::IPlugView* PLUGIN_API BaseController::createView(Steinberg::FIDString /*name*/)
{
    const CreateViewTiming timing(mPerformanceManager.get());
    const GuiLoadingGuard guiLoading(*this);
    CLOG("init", CLog::kDebug, "createView");
    try
    {
        // The host's thread drives the GUI library from the GUI's creation on.
        PluginMessageThread::BeginHostRunLoop();
        // Balances BeginHostRunLoop on each way out, exceptions included. It is declared after
        // that call, so nothing is ended if the beginning itself throws.
        struct EndRunLoop
        {
            ~EndRunLoop() { PluginMessageThread::EndHostRunLoop(); }
        } endRunLoop;

        bool built = true;
        if (mRootViewComponent == nullptr || mEditorBuilder == nullptr)
            built = LoadGUI();
        if (mRootViewComponent == nullptr)
        {
            CLOG("gui", CLog::kError, "gui not loaded");
            return nullptr;
        }
        JucedBaseView* view = nullptr;
        try
        {
            const Steinberg::ViewRect rect(0, 0, mRootViewComponent->getWidth(), mRootViewComponent->getHeight());
            // Inside the AAX bridge the view also reports parameter gestures.
            if (IsHostedByHostBridge())
                view = new AAXJucedBaseView(*this, rect, mEditorBuilder.get(), mRootViewComponent.get(), built);
            else
                view = new JucedBaseView(*this, rect, mEditorBuilder.get(), mRootViewComponent.get(), built);
            // The controller keeps one reference of its own; the host's is the
            // one the view was born with. The new view is recorded before the
            // replaced one is let go, so that its end only traces.
            view->addRef();
            Steinberg::IPlugView* replaced = mPlugView;
            const bool replacedReferenced = mPlugViewReferenced;
            mPlugView = view;
            mPlugViewReferenced = true;
            // Released only while the controller still holds its own reference. After
            // ReleaseEditorReference the flag is false, and another release would take away the
            // host's. The old view's end then finds a different view recorded, and editorDestroyed
            // leaves the new one alone.
            if (replaced != nullptr && replacedReferenced)
                replaced->release();
            mRootViewComponent->SetBaseView(view);
            FitEditorToScreen();
            // The flags of the other slots are cleared as well as slot 0's being set, so leftovers
            // from earlier do not join the refresh below.
            for (std::uint32_t s = 0; s < kSlotCount; ++s)
                mLiveSet.GetSlot(s).mRefreshNeeded = s == 0;
            RefreshFlaggedSlots(0, ParamOrigin::kSystem, nullptr);
            // Comes after FitEditorToScreen, which may have changed the resolution since the
            // view's rectangle was taken from the root.
            mRootViewComponent->ResizeBaseViewToContent();
            mEditor.RunDeferredCalls(*this);
            OnEditorCreated();
            if (mNksHostNotifier.IsNKSHost())
                mEditor.StartNksColourTimer(*this, kNksColourDelayMs);
        }
        catch (const std::exception& error)
        {
            CLOG("internal", CLog::kError, "exception caught when creating view :", error.what());
        }
        catch (...)
        {
            CLOG("internal", CLog::kError, "non std exception caught when creating view");
        }
        // An exception thrown after the view was recorded is only logged above, and the view is
        // still returned with the remaining steps left out. Null is returned when the constructor
        // failed or another view has taken over the record in the meantime.
        if (view == nullptr || mPlugView != view)
        {
            CLOG("gui", CLog::kError, "gui not loaded");
            return nullptr;
        }
        FinishCreateView();
        return view;
    }
    catch (const std::exception& error)
    {
        CLOG("internal", CLog::kError, "exception caught when creating view :", error.what());
        return nullptr;
    }
}

// Only slot 0 has a builder here; callers have to expect null for each other slot.
JuceCorvaneLib::DeclarativeUI::UIBuilder* BaseController::GetSlotUIBuilder(std::uint32_t slot)
{
    return slot == 0 ? GetEditorUIBuilder() : nullptr;
}

} // namespace Corvane::WrapperLib
