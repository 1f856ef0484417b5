#include "wrapperlib/src/GUI/JucedBaseView.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/IEditorBrowserCommands.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "wrapperlib/src/CorvaneProcessor/ProcessData/ProcessDataManager.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "jucecorvanelib/src/graphics/QueuedWindowEvents.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/HostDetection.h"
#include "wrapperlib/src/VST3/PluginMessageThread.h"

#include "basictools/log/CLog.h"

#include <juce_events/juce_events.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#include <pluginterfaces/gui/iplugview.h>

#include <poll.h>

#include <cstring>
#include <stdexcept>

namespace Corvane::WrapperLib
{

using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;

/** Runs the GUI library's event loop through the host's run loop: every
    file descriptor the library watches (the X connection, its message
    queue) is registered with the host, and a timer catches what a host
    loop may miss: fast until the host has shown it serves the descriptors,
    then slow, as a host that does needs no poll (an idle editor's wake-ups
    are most of its cost). Lives while the view is attached. */
class HostRunLoopLink : public Steinberg::Linux::IEventHandler,
                        public Steinberg::Linux::ITimerHandler,
                        private juce::LinuxEventLoopInternal::Listener
{
public:
    static constexpr Steinberg::Linux::TimerInterval kTimerMs = 10;
    static constexpr Steinberg::Linux::TimerInterval kServedTimerMs = 250;

    explicit HostRunLoopLink(Steinberg::Linux::IRunLoop* loop) : mLoop(loop)
    {
        mLoop->addRef();
        RegisterHandlers();
        mLoop->registerTimer(this, kTimerMs);
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener(*this);
    }
    ~HostRunLoopLink() override
    {
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener(*this);
        mLoop->unregisterTimer(this);
        mLoop->unregisterEventHandler(this);
        mLoop->release();
    }
    HostRunLoopLink(const HostRunLoopLink&) = delete;
    HostRunLoopLink& operator=(const HostRunLoopLink&) = delete;

    void PLUGIN_API onFDIsSet(Steinberg::Linux::FileDescriptor fd) override
    {
        if (!mHostServesDescriptors)
        {
            mHostServesDescriptors = true;
            mLoop->unregisterTimer(this);
            mLoop->registerTimer(this, kServedTimerMs);
        }
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
        // A timer or paint that queried the server may have read input off
        // the connection: the host would not call back for it.
        JuceCorvaneLib::DispatchQueuedWindowEvents();
    }
    void PLUGIN_API onTimer() override
    {
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        {
            pollfd entry{fd, POLLIN, 0};
            if (::poll(&entry, 1, 0) > 0 && (entry.revents & POLLIN) != 0)
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(fd);
        }
        JuceCorvaneLib::DispatchQueuedWindowEvents();
        ++mTimerTicks;
    }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::IEventHandler::iid) ||
            Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::FUnknown::iid))
        {
            *object = static_cast<Steinberg::Linux::IEventHandler*>(this);
            return kResultOk;
        }
        if (Steinberg::FUnknownPrivate::iidEqual(iid, Steinberg::Linux::ITimerHandler::iid))
        {
            *object = static_cast<Steinberg::Linux::ITimerHandler*>(this);
            return kResultOk;
        }
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    // Owned by the view, never by the host's references.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    int GetTimerTicks() const { return mTimerTicks; }

private:
    void fdCallbacksChanged() override
    {
        mLoop->unregisterEventHandler(this);
        RegisterHandlers();
    }
    void RegisterHandlers()
    {
        for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
            mLoop->registerEventHandler(this, fd);
    }

    Steinberg::Linux::IRunLoop* mLoop;
    int mTimerTicks = 0;
    bool mHostServesDescriptors = false;
};

namespace
{
std::atomic<int> gInstances{0};
/** Views on a host window (message thread). */
int gAttached = 0;

/** No editor of the process is open: the caches its drawing filled go (the
    decoded images no GUI holds, the toolkit's unused images and
    typefaces); an editor opened again fills what it draws. */
void ReleaseEditorCaches()
{
    if (JuceCorvaneLib::CorvaneImageManager::IsCreated())
        JuceCorvaneLib::CorvaneImageManager::GetInstance().ClearImageCaches();
    juce::Typeface::clearTypefaceCache();
}
} // namespace

int JucedBaseView::GetInstanceCount() { return gInstances.load(); }

int JucedBaseView::GetRunLoopTimerTicks() const { return mRunLoop != nullptr ? mRunLoop->GetTimerTicks() : 0; }

JucedBaseView::JucedBaseView(BaseController& controller, const Steinberg::ViewRect& rect,
                             JuceCorvaneLib::DeclarativeUI::UIBuilder* builder, JucedViewComp* root, bool loaded)
    : Steinberg::Vst::EditorView(&controller, const_cast<Steinberg::ViewRect*>(&rect)),
      BaseView(builder, root, loaded),
      mController(controller),
      mRoot(root),
      mTicker(*this, SizeUpdaterTimer::kPollMs, [this] { WatchTick(); })
{
    ++gInstances;
    setSize(rect.getWidth(), rect.getHeight());
    mComputerKeyboard = std::make_unique<ComputerKeyboard>(
        [&controller](std::uint32_t note, bool on, bool force) { controller.SetReservedParamWithEdit(note, on, force); },
        controller.IsStandaloneHost(), true);
    if (builder != nullptr)
        builder->SetBaseView(this);
    // One tick for the watch, the root's size poll and the resting drains,
    // at the poll's rate.
    mTicker.Start();
}

Steinberg::uint32 PLUGIN_API JucedBaseView::release()
{
    const PluginMessageThread::ScopedLock messageLock;
    return EditorView::release();
}

JucedBaseView::~JucedBaseView()
{
    UnlinkRunLoop();
    // The plug-in's own thread may run the GUI library meanwhile.
    const PluginMessageThread::ScopedLock messageLock;
    mTicker.Stop();
    TickerMoved();
    mComputerKeyboard.reset();
    if (isOnDesktop())
        removeFromDesktop();
    if (mRoot != nullptr && mRoot->GetBaseView() == this)
        ForgetGui();
    ForgetAttachment();
    --gInstances;
}

void JucedBaseView::ForgetAttachment()
{
    if (!mCountedAttached)
        return;
    mCountedAttached = false;
    if (--gAttached != 0)
        return;
    try
    {
        ReleaseEditorCaches();
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "Releasing the editor caches failed: ", error.what());
    }
}

//--- IPlugView ----------------------------------------------------------------------

Steinberg::tresult PLUGIN_API JucedBaseView::isPlatformTypeSupported(Steinberg::FIDString type)
{
    return type != nullptr && std::strcmp(type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

Steinberg::tresult PLUGIN_API JucedBaseView::attached(void* parent, Steinberg::FIDString type)
{
    try
    {
        if (parent == nullptr)
        {
            CLOG("gui", CLog::kError, "JucedBaseView::attached called with a null parent.");
            return kResultFalse;
        }
        if (isPlatformTypeSupported(type) != kResultTrue)
        {
            CLOG("gui", CLog::kError, "JucedBaseView::attached called with unsupported type ",
                 type != nullptr ? type : "");
            return kResultFalse;
        }
        CLOG("gui", CLog::kNotice, "In : ", "JucedBaseView::attached");
        LinkRunLoop();
        const PluginMessageThread::ScopedLock messageLock;
        if (isOnDesktop())
            removeFromDesktop();
        mAttachedType = type;
        setOpaque(true);
        setVisible(false);
        mParentWindow = parent;
        addToDesktop(0, parent);
        if (!mCountedAttached)
        {
            mCountedAttached = true;
            ++gAttached;
        }
        mTicker.WindowChanged();
        TickerMoved();
        systemWindow = parent;
        attachedToParent();
        setVisible(true);
        if (mRoot != nullptr)
        {
            mRoot->OnShownAgain();
            PropagateUpdate();
            mRoot->setVisible(true);
            rect = Steinberg::ViewRect(0, 0, getWidth(), getHeight());
            mRoot->SetAttached(true);
            // On the view, once it is on the host's window; without a usable
            // context the GUI paints in software.
            mRoot->AttachOpenGLContext();
        }
        ShowLibraryNotice();
        CLOG("gui", CLog::kNotice, "Out : ", "JucedBaseView::attached");
        return kResultOk;
    }
    catch (const std::exception& error)
    {
        CLOG("gui", CLog::kError, "JucedBaseView::attached failed: ", error.what());
        return kResultFalse;
    }
}

Steinberg::tresult PLUGIN_API JucedBaseView::removed()
{
    const PluginMessageThread::ScopedLock messageLock;
    if (mRoot != nullptr)
    {
        // Before the window goes: the render thread stops and frees its resources.
        mRoot->DestroyOpenGLContext();
        mRoot->SetAttached(false);
        mRoot->setVisible(false);
    }
    setVisible(false);
    if (isOnDesktop())
        removeFromDesktop();
    mTicker.WindowChanged();
    TickerMoved();
    mParentWindow = nullptr;
    systemWindow = nullptr;
    removedFromParent();
    ForgetAttachment();
    UnlinkRunLoop();
    // Last: the host's reference alone keeps the view from here on.
    mController.ReleaseEditorReference(this);
    return kResultOk;
}

void JucedBaseView::LinkRunLoop()
{
    if (mRunLoop != nullptr || plugFrame == nullptr)
        return;
    Steinberg::Linux::IRunLoop* loop = nullptr;
    if (plugFrame->queryInterface(Steinberg::Linux::IRunLoop::iid, reinterpret_cast<void**>(&loop)) != kResultOk ||
        loop == nullptr)
        return;
    PluginMessageThread::BeginHostRunLoop();
    mRunLoop = std::make_unique<HostRunLoopLink>(loop);
    loop->release();
}

void JucedBaseView::UnlinkRunLoop()
{
    if (mRunLoop == nullptr)
        return;
    mRunLoop.reset();
    PluginMessageThread::EndHostRunLoop();
}

Steinberg::tresult PLUGIN_API JucedBaseView::onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                                       Steinberg::int16 modifiers)
{
    // Virtual key codes of the SDK: 6 escape, 11-14 the arrows.
    EditorKeyEvent event;
    event.character = static_cast<juce::juce_wchar>(key);
    event.keyCode = key != 0 ? static_cast<int>(key) : keyCode == 6 ? 27 : 0;
    event.scanCode = EditorKeyEvent::ScanCodeOf(event.keyCode);
    // The SDK's modifiers: 1 Shift, 2 Alt, 4 Command (Ctrl here), 8 Control.
    event.modifiers = ((modifiers & 1) != 0 ? EditorKeyEvent::kShift : 0) |
                      ((modifiers & (4 | 8)) != 0 ? EditorKeyEvent::kCtrl : 0) |
                      ((modifiers & 2) != 0 ? EditorKeyEvent::kAlt : 0);
    if (event.keyCode == 0)
        return kResultFalse;
    return HandleKey(event) ? kResultTrue : kResultFalse;
}

Steinberg::tresult PLUGIN_API JucedBaseView::onKeyUp(Steinberg::char16, Steinberg::int16, Steinberg::int16)
{
    mComputerKeyboard->ReleaseKeysNotDown();
    return kResultFalse;
}

Steinberg::tresult PLUGIN_API JucedBaseView::getSize(Steinberg::ViewRect* size)
{
    if (size == nullptr || mRoot == nullptr)
        return kResultFalse;
    if (const std::uint64_t given = mHostSize.load(std::memory_order_acquire); given != 0)
        *size = Steinberg::ViewRect(0, 0, static_cast<int>(given >> 32), static_cast<int>(given & 0xffffffffu));
    else
        *size = Steinberg::ViewRect(0, 0, mRoot->getWidth(), mRoot->getHeight());
    return kResultOk;
}

Steinberg::tresult PLUGIN_API JucedBaseView::onSize(Steinberg::ViewRect* newSize)
{
    if (newSize == nullptr)
        return kResultOk;
    // A VST2 host's answer comes on the host's thread.
    const PluginMessageThread::ScopedLock messageLock;
    if (mAskedSize)
    {
        const Steinberg::ViewRect asked = *mAskedSize;
        mAskedSize.reset();
        mSizeAnswered = true;
        // Only the VST2 frame answers later; another size is its host's refusal.
        const bool refused = mController.IsVST2WrapperHost() &&
                             (newSize->getWidth() != asked.getWidth() || newSize->getHeight() != asked.getHeight());
        if (refused && IsSizedDespiteRefusal())
            *newSize = asked;
        else if (refused && !mResolutionInForce.empty())
        {
            // The builder goes back to the size the host kept and the view
            // follows it; meanwhile the host's size is what getSize answers.
            NoteHostSize(newSize->getWidth(), newSize->getHeight());
            KeepResolutionInForce();
            return kResultOk;
        }
        NoteResolutionInForce();
    }
    rect = *newSize;
    NoteHostSize(newSize->getWidth(), newSize->getHeight());
    TakeHostSize(newSize->getWidth(), newSize->getHeight());
    if (juce::ComponentPeer* peer = FindPeer())
        peer->handleMovedOrResized();
    return kResultOk;
}

void JucedBaseView::TakeHostSize(int width, int height)
{
    // The host's size: the root follows the view, nothing is asked again.
    const juce::ScopedValueSetter<int> fromHost(mResizingFromGui, 0);
    setBounds(getX(), getY(), width, height);
}

Steinberg::tresult PLUGIN_API JucedBaseView::setFrame(Steinberg::IPlugFrame* frame)
{
    EditorView::setFrame(frame);
    // Hosts that give the frame after attaching.
    if (systemWindow != nullptr)
        LinkRunLoop();
    if (mRoot != nullptr)
    {
        // The host's thread lays the widgets out for the plug-in's own
        // (a frame given, or taken as the editor closes).
        const PluginMessageThread::ScopedLock messageLock;
        setSize(mRoot->getWidth(), mRoot->getHeight());
        mRoot->UpdateChildrenBounds();
    }
    return kResultOk;
}

Steinberg::tresult PLUGIN_API JucedBaseView::checkSizeConstraint(Steinberg::ViewRect* constraint)
{
    if (constraint == nullptr || mRoot == nullptr)
        return kResultFalse;
    constraint->right = constraint->left + mRoot->getWidth();
    constraint->bottom = constraint->top + mRoot->getHeight();
    return kResultOk;
}

//--- Toolkit ----------------------------------------------------------------------

juce::ComponentPeer* JucedBaseView::FindPeer() const
{
    if (juce::ComponentPeer* peer = getPeer())
        return peer;
    return getParentComponent() != nullptr ? getParentComponent()->getPeer() : nullptr;
}

bool JucedBaseView::keyStateChanged(bool isKeyDown)
{
    if (!isKeyDown)
        mComputerKeyboard->ReleaseKeysNotDown();
    return false;
}

void JucedBaseView::focusLost(FocusChangeType cause)
{
    mComputerKeyboard->ReleaseAll();
    BaseView::focusLost(cause);
}

void JucedBaseView::focusOfChildComponentChanged(FocusChangeType cause)
{
    mComputerKeyboard->ReleaseAll();
    BaseView::focusOfChildComponentChanged(cause);
}

void JucedBaseView::UpdateChildrenBounds()
{
    BaseView::UpdateChildrenBounds();
    if (mResizingFromGui != 0)
        ResizeHostWindow(false);
    else if (mRoot != nullptr && mRoot->getParentComponent() == this)
        mRoot->setBounds(0, 0, getWidth(), getHeight());
}

void JucedBaseView::WatchHostWindow()
{
    juce::ComponentPeer* peer = FindPeer();
    const bool visible = mParentWindow != nullptr && isShowing() && (peer == nullptr || !peer->isMinimised());
    const bool focused = peer != nullptr && peer->isFocused();
    if (mHostWindowVisible.exchange(visible) != visible)
        mController.SetGuiVisible(visible);
    if (mHostWindowFocused.exchange(focused) != focused && !focused)
        mComputerKeyboard->ReleaseAll();
}

void JucedBaseView::WatchTick()
{
    WatchHostWindow();
    // A notice may come while the editor is open (damage met by the
    // population): a flag read per tick.
    ShowLibraryNotice();
    if (mRoot != nullptr && mRoot->GetBaseView() == this)
        if (SizeUpdaterTimer* sizes = mRoot->GetSizeUpdater())
            sizes->PollTick();
    if (mCarriesDrainRest)
        ProcessDataManager::CarryRestTick(juce::Time::getMillisecondCounterHiRes());
}

void JucedBaseView::TickerMoved()
{
    const bool carries = mTicker.IsOnVerticalBlank();
    if (carries == mCarriesDrainRest)
        return;
    mCarriesDrainRest = carries;
    if (carries)
        ProcessDataManager::AddRestCarrier();
    else
        ProcessDataManager::RemoveRestCarrier();
}

//--- Sizing ------------------------------------------------------------------------

int JucedBaseView::ResizeFromGui(int width, int height)
{
    // The host is asked for the root's size; the view takes it once the
    // host agreed (ResizeHostWindow, or onSize when it answers later).
    juce::ignoreUnused(width, height);
    mHeightBeforeGuiResize = getHeight();
    mResizingFromGui = 1;
    ResizeHostWindow(false);
    mHeightBeforeGuiResize = getHeight();
    mResizingFromGui = 0;
    return getHeight();
}

void JucedBaseView::ResizeHostWindow(bool force)
{
    if ((mResizingFromGui == 0 && !force) || mRoot == nullptr)
        return;
    const auto bounds = getLocalArea(mRoot->getParentComponent(), mRoot->getBounds());
    const int w = bounds.getWidth();
    const int h = bounds.getHeight();
    // The host is asked first: it sizes the view as it agrees (onSize), and
    // until then the view and its answered size stay what the host has.
    if (plugFrame != nullptr)
    {
        Steinberg::ViewRect wanted(0, 0, w, h);
        mAskedSize = wanted;
        mSizeAnswered = false;
        const Steinberg::tresult answer = plugFrame->resizeView(this, &wanted);
        if (answer == kResultFalse && IsSizedDespiteRefusal())
            onSize(&wanted);
        else if (answer == kResultFalse)
        {
            // Refused: the view keeps the host's size, the zoom its own.
            mAskedSize.reset();
            KeepResolutionInForce();
            return;
        }
        else if (!mSizeAnswered && mController.IsVST2WrapperHost())
            return; // the host is asked on its own thread and answers through onSize
        mAskedSize.reset();
    }
    // A host that answered without sizing the view, or none yet.
    if (getWidth() != w || getHeight() != h)
        TakeHostSize(w, h);
    NoteHostSize(w, h);
    NoteResolutionInForce();
    const std::uint8_t hostType = mController.GetHostTypeCode();
    if (hostType >= 32 && hostType <= 36)
        setBounds(0, 0, w, h);
}

bool JucedBaseView::IsSizedDespiteRefusal() const
{
    const std::uint8_t hostType = mController.GetHostTypeCode();
    return hostType >= 22 && hostType <= 27 && mController.IsVST2WrapperHost();
}

void JucedBaseView::NoteResolutionInForce()
{
    if (GetBuilder() != nullptr)
        mResolutionInForce = GetBuilder()->GetContext().currentResolution;
}

void JucedBaseView::KeepResolutionInForce()
{
    // Later: a refusal comes while the builder is selecting the new one.
    juce::MessageManager::callAsync([view = juce::Component::SafePointer<JucedBaseView>(this)] {
        if (view == nullptr || view->GetBuilder() == nullptr || view->mResolutionInForce.empty())
            return;
        if (view->GetBuilder()->GetContext().currentResolution != view->mResolutionInForce)
            view->GetBuilder()->SetResolution(view->mResolutionInForce);
    });
}

void JucedBaseView::NoteHostSize(int width, int height)
{
    if (width > 0 && height > 0)
        mHostSize.store(static_cast<std::uint64_t>(width) << 32 | static_cast<std::uint32_t>(height),
                        std::memory_order_release);
}

//--- Notifier, rebuild, services ----------------------------------------------------

void JucedBaseView::SetListener(JuceCorvaneLib::IStandaloneHostListener* listener)
{
    StandaloneHostNotifier::SetListener(listener);
    mStandaloneListenerAttached = true;
    if (mRoot != nullptr)
        mRoot->setAudioSettingsEnabled(1);
}

void JucedBaseView::ForgetGui()
{
    if (mRoot != nullptr)
    {
        RootChanging(mRoot, nullptr);
        mRoot->DestroyOpenGLContext();
        if (mRoot->getParentComponent() == this)
            removeChildComponent(mRoot);
        mRoot->SetBaseView(nullptr);
    }
    mRoot = nullptr;
    SetViewComp(nullptr);
    if (GetBuilder() != nullptr && GetBuilder()->GetBaseView() == this)
        GetBuilder()->SetBaseView(nullptr);
    SetBuilder(nullptr);
}

void JucedBaseView::OpenAboutBox()
{
    if (GetBuilder() != nullptr)
        GetBuilder()->OpenAboutBox();
}

void JucedBaseView::Automap()
{
    mController.ReloadMacroSlot(mController.GetParamMappingManager().GetCurrentMappingSlot(), std::nullopt);
}

void JucedBaseView::Rebuild() { RebuildGui(); }

bool JucedBaseView::RebuildGui()
{
    JuceCorvaneLib::IPresetManager* presets = mController.GetPresetManager();
    if (presets == nullptr)
        return false;
    const bool markedHere = !mController.IsPresetLoading();
    if (markedHere)
        mController.SetPresetLoading(true);
    // The loading mark is cleared on every way out, a failure included.
    struct ClearMark
    {
        BaseController& controller;
        bool clear;
        ~ClearMark()
        {
            if (clear)
                controller.SetPresetLoading(false);
        }
    } clearMark{mController, markedHere};

    JuceCorvaneLib::IPresetBrowserController& browser = presets->GetPresetBrowserController();
    if (auto* commands = dynamic_cast<JuceCorvaneLib::IEditorBrowserCommands*>(&browser))
        commands->SetBrowserVisible(false);

    if (mRoot != nullptr)
    {
        RootChanging(mRoot, nullptr);
        mRoot->DestroyOpenGLContext();
    }
    if (mRoot != nullptr && mRoot->getParentComponent() == this)
        removeChildComponent(mRoot);
    mRoot = nullptr;
    SetViewComp(nullptr);
    const bool result = mController.RebuildEditorGui();

    TakeGui(mController.GetRootViewComponent(), mController.GetEditorUIBuilder());
    return result;
}

void JucedBaseView::TakeGui(JucedViewComp* root, JuceCorvaneLib::DeclarativeUI::UIBuilder* builder)
{
    SetBuilder(builder);
    if (builder != nullptr)
        builder->SetBaseView(this);
    if (root == nullptr)
        return;
    RootChanging(nullptr, root);
    mRoot = root;
    SetViewComp(root);
    root->SetBaseView(this);
    ResizeHostWindow(true);
    root->OnShownAgain();
    if (mParentWindow != nullptr)
    {
        root->setVisible(true);
        root->SetAttached(true);
        root->AttachOpenGLContext();
    }
    root->setAudioSettingsEnabled(mStandaloneListenerAttached ? 1 : 0);
}

} // namespace Corvane::WrapperLib
