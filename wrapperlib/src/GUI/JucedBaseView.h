#pragma once

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewTicker.h"
#include "wrapperlib/src/GUI/ComputerKeyboard.h"
#include "wrapperlib/src/VST3/StandaloneHostNotifier.h"

#include <public.sdk/source/vst/vsteditcontroller.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class MessageManager;
}

namespace Corvane::WrapperLib
{

class BaseController;
class JucedViewComp;
class HostRunLoopLink;

/** The plug-in's editor: the VST3 view the host embeds in its window (an
    X11 window here) and the root of the declarative GUI, whose built root
    component is its single child. It runs the GUI library's messages and
    timers through the host's run loop while attached, follows the host
    window's visibility and focus, runs the editor-wide key commands and
    feeds the computer keyboard. Created by the controller's createView;
    destroyed when the host releases it. Message thread only.
    Sources: JucedBaseView.cpp (host view, sizing, visibility, rebuild),
    JucedBaseViewKeys.cpp (key commands, logs). */
class JucedBaseView : public Steinberg::Vst::EditorView,
                      public JuceCorvaneLib::DeclarativeUI::BaseView,
                      public JuceCorvaneLib::StandaloneHostNotifier
{
public:
    static constexpr const char* kPlatformType = "X11EmbedWindowID";
    static constexpr int kUndoTextLimit = 150;
    static constexpr int kStatusMessageMs = 2000;
    /** How long the library's notice (its database set aside, saving off) stays. */
    static constexpr int kLibraryNoticeMs = 12000;

    JucedBaseView(BaseController& controller, const Steinberg::ViewRect& rect,
                  JuceCorvaneLib::DeclarativeUI::UIBuilder* builder, JucedViewComp* root, bool loaded);
    ~JucedBaseView() override;

    //--- IPlugView
    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void* parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame* frame) override;
    Steinberg::tresult PLUGIN_API canResize() override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect* rect) override;

    //--- Toolkit and GUI library
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    void focusLost(FocusChangeType cause) override;
    void focusOfChildComponentChanged(FocusChangeType cause) override;
    void UpdateChildrenBounds() override;
    void Rebuild() override;

    /** The editor key commands; true when the key was consumed. */
    bool HandleKey(const EditorKeyEvent& key);
    bool IsHostWindowVisible() const { return mHostWindowVisible.load(); }
    bool IsHostWindowFocused() const { return mHostWindowFocused.load(); }
    /** The GUI rebuild; throws std::runtime_error without a browser controller. */
    bool RebuildGui();
    void OpenAboutBox();
    /** Reloads the current slot's mappings with the automatic options. */
    void Automap();
    /** Turns logging on for this session. */
    void ActivateLogs();
    /** The host window follows the root component's size. */
    void ResizeHostWindow(bool force);
    /** The root component changed its size: the view follows (and the host
        is told); the view height. */
    int ResizeFromGui(int width, int height);

    void SetListener(JuceCorvaneLib::IStandaloneHostListener* listener) override;
    /** The controller drops its GUI: the view lets go of the root and the builder. */
    void ForgetGui();
    /** The controller built a new GUI: the view shows its root. */
    void TakeGui(JucedViewComp* root, JuceCorvaneLib::DeclarativeUI::UIBuilder* builder);

    JucedViewComp* GetRoot() const { return mRoot; }
    BaseController& GetController() const { return mController; }
    ComputerKeyboard& GetComputerKeyboard() { return *mComputerKeyboard; }
    void* GetParentWindow() const { return mParentWindow; }
    Steinberg::IPlugFrame* GetFrame() const { return plugFrame; }
    bool HasRunLoop() const { return mRunLoop != nullptr; }
    /** Views alive in the process. */
    static int GetInstanceCount();
    /** Timer ticks the host's run loop gave while attached. */
    int GetRunLoopTimerTicks() const;
    /** A line in the editor's message bar ("Message Manager") for a while
        (milliseconds); false, nothing shown, without one. */
    bool ShowStatusMessage(const std::string& text, int milliseconds = kStatusMessageMs);
    /** What the browser has to tell about the preset library, shown once in
        the message bar (kept for later while the editor has none). */
    void ShowLibraryNotice();
    /** The visibility and focus watch (also run by the view's timer). */
    void WatchHostWindow();
    /** The view's 100 ms tick: the watch, then its root's size poll, then
        the resting process-data drains. On the host's window it rides the
        window's vertical blank, without a timer of its own. */
    void WatchTick();
    const JuceCorvaneLib::DeclarativeUI::ViewTicker& GetTicker() const { return mTicker; }

    OBJ_METHODS(JucedBaseView, Steinberg::Vst::EditorView)
    Steinberg::uint32 PLUGIN_API addRef() override { return EditorView::addRef(); }
    /** The last release destroys the view and its components as the
        message thread: the plug-in's own thread may be dispatching to them. */
    Steinberg::uint32 PLUGIN_API release() override;

protected:
    /** The view is about to let go of its root (newRoot null) or to take a
        new one (oldRoot null). */
    virtual void RootChanging(JucedViewComp* /*oldRoot*/, JucedViewComp* /*newRoot*/) {}

private:
    /** The tick moved onto the window's blank or off it: the view carries
        the drains' rest ticks only while it is on the blank. */
    void TickerMoved();
    /** While attached: the host's run loop (from the frame) drives the GUI
        library, and the host's thread is its message thread. */
    void LinkRunLoop();
    void UnlinkRunLoop();
    /** The view left the host's window: the last one to leave releases
        the editors' caches. */
    void ForgetAttachment();
    bool RunUndoCommand(bool redo);
    /** The editor's message bar; nullptr without one. */
    JuceCorvaneLib::MessageManager* FindMessageBar() const;
    juce::ComponentPeer* FindPeer() const;
    /** The size getSize answers from now on. */
    void NoteHostSize(int width, int height);
    /** The view takes the size the host agreed to. */
    void TakeHostSize(int width, int height);
    /** Hosts that size the editor though they refused. */
    bool IsSizedDespiteRefusal() const;
    /** The host took the size: the builder's resolution is the one in force. */
    void NoteResolutionInForce();
    /** The host refused the size: the builder goes back to the resolution
        in force, so the zoom shows what the host's window holds. */
    void KeepResolutionInForce();

    BaseController& mController;
    JucedViewComp* mRoot;
    void* mParentWindow = nullptr;
    std::string mAttachedType;
    int mResizingFromGui = 0;
    int mHeightBeforeGuiResize = 0;
    /** The size the host's window was given (width << 32 | height), which
        getSize answers from any thread: a root that grew is not the host's
        size until the host was asked for it. 0 before the first. */
    std::atomic<std::uint64_t> mHostSize{0};
    /** The size the host was asked for and has not answered yet. */
    std::optional<Steinberg::ViewRect> mAskedSize;
    bool mSizeAnswered = false;
    std::string mResolutionInForce;
    std::atomic<bool> mHostWindowVisible{true};
    std::atomic<bool> mHostWindowFocused{true};
    std::unique_ptr<ComputerKeyboard> mComputerKeyboard;
    bool mStandaloneListenerAttached = false;
    std::unique_ptr<HostRunLoopLink> mRunLoop;
    bool mKeyConsumedByCommand = false;
    JuceCorvaneLib::DeclarativeUI::ViewTicker mTicker;
    bool mCarriesDrainRest = false;
    bool mCountedAttached = false;
};

} // namespace Corvane::WrapperLib
