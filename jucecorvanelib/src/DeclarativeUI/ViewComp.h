#pragma once

#include "jucecorvanelib/src/DeclarativeUI/FrameClock.h"
#include "jucecorvanelib/src/DeclarativeUI/FrameStatisticsMeter.h"
#include "jucecorvanelib/src/DeclarativeUI/IResolutionView.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"
#include "jucecorvanelib/src/DeclarativeUI/RendererProbe.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/Timer.h"

#include <juce_opengl/juce_opengl.h>

#include <boost/signals2/signal.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib
{
class IMessagePopup;
}

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class BaseView;

/** The root of the built GUI: a drag-and-drop container and the renderer of
    the editor's OpenGL context, which it creates on the base view. Owns the
    render state every widget shares and reports GUI-loading errors. The
    plug-in's root view derives from it. Message thread, except the
    renderer callbacks (the context's thread).
    Sources: ViewComp.cpp (construction, linking, layout, errors),
    ViewCompOpenGL.cpp (the context and the renderer callbacks). */
class ViewComp : public SmartComponent,
                 public juce::DragAndDropContainer,
                 public juce::OpenGLRenderer,
                 public IResolutionView
{
public:
    /** Called before each frame; while one is set the context repaints
        continuously. */
    class IFrameCallback
    {
    public:
        virtual ~IFrameCallback() = default;
        virtual void OnFrame() = 0;
    };
    /** Installed into each new context (the plug-in's). */
    using ContextCallback = std::function<void(juce::OpenGLContext&)>;
    /** How the view draws. */
    enum class Rendering
    {
        kNone,
        /** A context is being made. */
        kStarting,
        kOpenGL,
        /** No usable context: the toolkit's software painting. */
        kSoftware,
        /** A context was made, but its renderer is a software rasteriser,
            on which the toolkit's software painting costs less: see
            RendererPolicy. */
        kSoftwareChosen,
    };
    /** What the view does with a context once it knows its renderer. */
    enum class RendererPolicy
    {
        /** Keep the context on any renderer. */
        kOpenGL,
        /** Keep it unless the renderer is a software rasteriser: a frame
            through one redraws the whole window on the processor, a frame
            of the toolkit's software painting only what changed. */
        kCheapest,
        /** Paint in software whatever the renderer (for measurements). */
        kSoftware,
        /** Make no context at all, as a build without OpenGL. */
        kNoContext,
    };
    using Clock = std::function<std::int64_t()>;

    /** The frames a second the view's own redraws are held to unless the
        product sets its frame limit. */
    static constexpr int kAnimationFrameRate = 30;

    explicit ViewComp(const std::string& name);
    ~ViewComp() override;

    virtual void FitBaseViewToRoot();

    /** Adds the view to the base view and reports the builder's error. */
    void SetBaseView(BaseView* baseView);
    BaseView* GetBaseView() const { return mBaseView; }
    void CreateOpenGLContext();
    void ApplyPixelFormat();
    void DestroyOpenGLContext();
    /** Opens the product's "ResourcesUrl" (through the URL launcher). */
    void OnReinstall();

    // -- SmartComponent ------------------------------------------------------------
    /** Creates the context; it is kept once its thread reports a usable
        version, and given up (software painting) when it reports none or
        nothing by the deadline. Returns without waiting for that thread.
        Once an editor of the process learned the renderer (RendererChoice),
        a view that would paint in software with it makes no context. */
    void AttachOpenGLContext() override;
    void DrawBorder(juce::Graphics& g) override;
    void UpdateChildrenBounds() override;
    void PropagateUpdate() override;
    void SetSize(int w, int h) override;
    int GetAvailableHeight() const override;

    // -- juce::OpenGLRenderer ---------------------------------------------------------
    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;
    /** Before a frame. */
    void BeforeFrame();
    /** Whether a frame may be rendered. */
    bool CanRender() const;

    // -- IResolutionView ---------------------------------------------------------------
    void SetViewScale(float scale) override { mRenderState->SetScale(scale); }
    void SetResolutionChanging(bool changing) override { mResolutionChanging = changing; }
    bool IsResolutionChanging() const { return mResolutionChanging; }

    /** The slot "SetOpenGLRendering": a non-zero value stops the frames. */
    void SetOpenGLRendering(int value) { mRenderFrames = value == 0; }
    bool IsRenderingFrames() const { return mRenderFrames; }
    juce::OpenGLContext* GetOpenGLContext() const { return mGLContext.get(); }
    OpenGLRenderState& GetRenderState() { return *mRenderState; }
    void SetContextCallbackTarget(ContextCallback callback) { mContextCallback = std::move(callback); }
    void SetMultisampling(bool on) { mMultisampling = on; }
    bool IsMultisampling() const { return mMultisampling; }
    /** The context's limit, and the frame clock's from then on. */
    void SetMaxFrameRate(int rate);
    int GetMaxFrameRate() const { return mMaxFrameRate; }
    /** Milliseconds between frames: 1000 / rate, no limit for 0. */
    int GetFramePeriodMs() const;
    /** What paces the view's own redraws: kAnimationFrameRate a second, or
        the rate SetMaxFrameRate gave. */
    FrameClock& GetFrameClock() { return mRedrawClock; }
    void SetNoRootPaint(bool on) { mNoRootPaint = on; }
    bool IsNoRootPaint() const { return mNoRootPaint; }
    void SetFrameCallback(IFrameCallback* callback) { mFrameCallback = callback; }
    void SetShowRepaints(bool on) { mShowRepaints = on; }
    bool IsShowingRepaints() const { return mShowRepaints; }
    /** The recorder that receives one record per rendered frame (not owned);
        set before the context is created. */
    void SetPerformanceManager(Performance::IPerformanceManager* manager) { mPerformanceManager = manager; }
    int GetRequestedHeight() const { return mRequestedHeight; }
    float GetInitialWidth() const { return mInitialWidth; }
    IMessagePopup* GetMessagePopup() const { return mMessagePopup; }
    /** Frames drawn so far: the context's rendered frames, and the view's
        paints on its window while it paints in software. */
    long GetFrameCount() const { return mFrameCount.load(); }
    /** The view's clock (the steady clock's ns unless replaced) at the first frame; 0 before it. */
    std::int64_t GetFirstFrameTime() const { return mFirstFrameTime.load(); }
    /** Pixels the view repainted so far: painting in software the areas
        its kept picture painted anew, through a context the areas it sent
        the context to repaint. */
    std::int64_t GetRepaintedPixels() const { return mRepaintedPixels.load(); }
    Rendering GetRendering() const;
    /** The last context's renderer and version texts, "<renderer> | <version>";
        empty until a context reported them. */
    const std::string& GetRendererText() const { return mRendererText; }
    void SetRendererPolicy(RendererPolicy policy) { mRendererPolicy = policy; }
    RendererPolicy GetRendererPolicy() const { return mRendererPolicy; }
    /** The policy "TRELLION_EDITOR_RENDERING" names ("opengl", "software",
        "cheapest", "none"), or the given default when it names none (a
        value it does not know is logged). */
    static RendererPolicy RendererPolicyFromEnvironment(RendererPolicy fallback);
    /** Whether the view paints in software with that renderer and version
        by its policy (and below OpenGL 2, by any policy). */
    bool PaintsInSoftware(const std::string& renderer, const std::string& version) const;
    /** Whether a GL_RENDERER text names one of Mesa's software rasterisers. */
    static bool IsSoftwareRasteriser(const std::string& renderer);
    /** Bytes of the picture the view keeps while it paints in software. */
    std::size_t GetSoftwareCacheBytes() const;
    bool WasFrameRendered() const { return mFrameRendered.load(); }
    boost::signals2::signal<void()>& GuiWillRebuild() { return mGuiWillRebuild; }
    /** Replaces the steady clock (nanoseconds); set before the context is
        created, as its thread reads it. */
    void SetClock(Clock clock) { mClock = std::move(clock); }
    /** Whether an attached context, or the probe learning the renderer,
        has not yet reported its version. */
    bool IsOpenGLStarting() const { return mGLStarting; }
    /** The start timer's tick: gives the context up once the deadline has
        passed without its version. */
    void CheckOpenGLStart();

protected:
    /** What the probe's thread read of the driver (message thread). */
    void OnProbeAnswer(const std::string& renderer, const std::string& version);

private:
    void ReportLoadError(const std::string& error);
    void FailOpenGL(const char* reason);
    /** Painting in software, the view keeps its whole picture
        (SoftwareViewCache); a context keeps its own. */
    void UseSoftwareViewCache(bool on);
    /** The first view of the process paints in software while a probe
        learns the renderer; it then keeps painting so or makes its context. */
    void StartRendererProbe();
    void CountFrame();
    void OnSoftwareFrame();
    void MakeRendererProbe(unsigned generation);
    /** Waits for a context's answer until the deadline (the start timer). */
    void AwaitOpenGLStart();
    /** The version the context's thread read (message thread). */
    void OnOpenGLVersion(unsigned generation, const std::string& renderer, const std::string& version);
    /** Shows and logs the renderer a context or the probe reported. */
    void TakeRenderer(const std::string& renderer, const std::string& version);
    /** Says what the view does with the renderer, in the terms of its policy. */
    void LogRenderingChoice(const std::string& renderer, const std::string& version, bool learned) const;

    std::unique_ptr<juce::OpenGLContext> mGLContext;
    // While the process's renderer is unknown: the context that learns it.
    std::unique_ptr<RendererProbe> mProbe;
    bool mProbePending = false; // made after the first frame painted in software
    ContextCallback mContextCallback;
    std::atomic<bool> mRenderFrames{true};
    bool mMultisampling = false;
    int mMaxFrameRate = 50;
    bool mNoRootPaint = false;
    IFrameCallback* mFrameCallback = nullptr;
    BaseView* mBaseView = nullptr;
    bool mInSetSize = false;
    float mInitialWidth = 0.0f;
    int mRequestedHeight = 0;
    bool mShowRepaints = false;
    bool mResolutionChanging = false;
    IMessagePopup* mMessagePopup = nullptr;
    /** The popup as the component it is, shown and laid out through the base. */
    SmartComponent* mMessagePopupComponent = nullptr;
    boost::signals2::signal<void()> mGuiWillRebuild;
    std::unique_ptr<OpenGLRenderState> mRenderState;
    FrameClock mRedrawClock;
    Clock mClock;
    std::int64_t mFrameClock = 0;
    float mAnimationTime = 0.0f;
    std::atomic<bool> mFrameRendered{false};
    std::atomic<long> mFrameCount{0};
    std::atomic<std::int64_t> mFirstFrameTime{0};
    std::atomic<std::int64_t> mRepaintedPixels{0};
    Performance::IPerformanceManager* mPerformanceManager = nullptr;
    FrameStatisticsMeter mFrameMeter;
    // The start of the context: the answers of its thread come back through
    // the message queue, tagged with the context they belong to.
    bool mGLStarting = false;
    RendererPolicy mRendererPolicy = RendererPolicy::kOpenGL;
    bool mSoftwareChosen = false;
    std::string mRendererText;
    std::int64_t mGLStartDeadline = 0;
    std::atomic<unsigned> mGLGeneration{0};
    JuceCorvaneLib::Timer mGLStartTimer;
    std::shared_ptr<ViewComp*> mSelf = std::make_shared<ViewComp*>(this);
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
