// ViewComp: the editor's OpenGL context on the base view and the renderer
// callbacks.

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"

#include "jucecorvanelib/src/DeclarativeUI/ContextDrawnViewCache.h"
#include "jucecorvanelib/src/DeclarativeUI/RendererChoice.h"
#include "jucecorvanelib/src/DeclarativeUI/SoftwareViewCache.h"

#include "jucecorvanelib/src/DeclarativeUI/IMessagePopup.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"

#include "basictools/log/CLog.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

// Set by the build (off in the sanitizer trees).
#ifndef TRELLION_EDITOR_OPENGL
#define TRELLION_EDITOR_OPENGL 1
#endif

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{
constexpr std::size_t kImageCacheBytes = 67108864; // 64 MiB
constexpr int kUnlimitedFrameRate = 100000;
constexpr int kVersionWaitMs = 5000;
constexpr int kStartPollMs = 50;
constexpr const char* kRenderingVariable = "TRELLION_EDITOR_RENDERING";

/** The renderer and version as the statistics show them. */
std::string RendererText(const std::string& renderer, const std::string& version)
{
    return renderer + " | " + version;
}
} // namespace

ViewComp::Rendering ViewComp::GetRendering() const
{
    if (mGLStarting)
        return Rendering::kStarting;
    if (mGLContext != nullptr)
        return Rendering::kOpenGL;
    if (mBaseView == nullptr || !mBaseView->isShowing())
        return Rendering::kNone;
    return mSoftwareChosen ? Rendering::kSoftwareChosen : Rendering::kSoftware;
}

ViewComp::RendererPolicy ViewComp::RendererPolicyFromEnvironment(RendererPolicy fallback)
{
    const char* named = std::getenv(kRenderingVariable);
    const std::string policy = named != nullptr ? named : "";
    if (policy == "opengl")
        return RendererPolicy::kOpenGL;
    if (policy == "software")
        return RendererPolicy::kSoftware;
    if (policy == "cheapest")
        return RendererPolicy::kCheapest;
    if (policy == "none")
        return RendererPolicy::kNoContext;
    if (!policy.empty())
        CLOG("gui", CLog::kWarning, kRenderingVariable, "=", policy,
             " is none of opengl, software, cheapest and none: it is not followed");
    return fallback;
}

bool ViewComp::PaintsInSoftware(const std::string& renderer, const std::string& version) const
{
    if (version.empty() || version[0] <= '1')
        return true;
    return mRendererPolicy == RendererPolicy::kSoftware ||
           (mRendererPolicy == RendererPolicy::kCheapest && IsSoftwareRasteriser(renderer));
}

void ViewComp::LogRenderingChoice(const std::string& renderer, const std::string& version, bool learned) const
{
    const bool software = PaintsInSoftware(renderer, version);
    const char* how = software ? "paints in software" : "draws through its OpenGL context";
    const char* when = learned ? " (learned by the process's first editor)" : "";
    if (version.empty() || version[0] <= '1')
        CLOG("gui", CLog::kNotice, "The OpenGL version ", version, " of ", renderer, when,
             " is below 2: the editor paints in software");
    else if (mRendererPolicy == RendererPolicy::kOpenGL)
        CLOG("gui", CLog::kNotice, kRenderingVariable, "=opengl: the editor ", how, " on ", renderer, when);
    else if (mRendererPolicy == RendererPolicy::kSoftware)
        CLOG("gui", CLog::kNotice, kRenderingVariable, "=software: the editor ", how, ", the OpenGL renderer being ",
             renderer, when);
    else
        CLOG("gui", CLog::kNotice, "The OpenGL renderer is ", renderer, when, ": the editor ", how);
}

bool ViewComp::IsSoftwareRasteriser(const std::string& renderer)
{
    // Mesa names its rasterisers on the processor so: "llvmpipe (LLVM 15.0.6,
    // 256 bits)", "softpipe", "Software Rasterizer" (swrast).
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (renderer.find(name) != std::string::npos)
            return true;
    return false;
}

void ViewComp::CountFrame()
{
    // Stamped before the count moves: whoever sees a frame counted finds its time.
    if (mFrameCount.load() == 0)
    {
        std::int64_t none = 0;
        mFirstFrameTime.compare_exchange_strong(none, mClock());
    }
    ++mFrameCount;
}

void ViewComp::SetMaxFrameRate(int rate)
{
    mMaxFrameRate = rate;
    mRedrawClock.SetPeriodMs(GetFramePeriodMs());
}

int ViewComp::GetFramePeriodMs() const
{
    return 1000 / (mMaxFrameRate == 0 ? kUnlimitedFrameRate : mMaxFrameRate);
}

void ViewComp::UseSoftwareViewCache(bool on)
{
    const bool installed = dynamic_cast<SoftwareViewCache*>(getCachedComponentImage()) != nullptr;
    if (on && getCachedComponentImage() == nullptr)
        setCachedComponentImage(new SoftwareViewCache(*this, [this](std::int64_t painted) {
            CountFrame();
            mRepaintedPixels += painted;
            OnSoftwareFrame();
        }));
    else if (!on && installed)
        setCachedComponentImage(nullptr);
}

std::size_t ViewComp::GetSoftwareCacheBytes() const
{
    const auto* cache = dynamic_cast<SoftwareViewCache*>(getCachedComponentImage());
    return cache != nullptr ? cache->GetBytes() : 0;
}

void ViewComp::CreateOpenGLContext()
{
    DestroyOpenGLContext();
    UseSoftwareViewCache(false);
    ++mGLGeneration;
    // Made while the renderer is unknown, the context is also asked to tell it.
    if (RendererChoice::Get() == nullptr)
        RendererChoice::CountProbe();
    mGLContext = std::make_unique<juce::OpenGLContext>();
    if (mContextCallback)
        mContextCallback(*mGLContext);
    mGLContext->setContinuousRepainting(false);
    mGLContext->triggerRepaint();
    mGLContext->setImageCacheSize(kImageCacheBytes);
    mGLContext->setRenderer(this);
    ApplyPixelFormat();
    if (mBaseView != nullptr)
        mGLContext->attachTo(*mBaseView);
    setCachedComponentImage(
        new ContextDrawnViewCache(*this, mRedrawClock, [this](std::int64_t pixels) { mRepaintedPixels += pixels; }));
    mGLContext->setComponentPaintingEnabled(true);
    mRenderState->SetOpenGLContext(mGLContext.get());
    mRenderState->SetActive(true);
    mRedrawClock.SetRepaintsJoined(true);
    mRedrawClock.SetFramesDrawn([this] { return static_cast<std::int64_t>(mFrameCount.load()); });
    if (mMessagePopupComponent != nullptr)
        mMessagePopupComponent->UpdateChildrenBounds();
}

void ViewComp::ApplyPixelFormat()
{
    if (mGLContext == nullptr)
        return;
    const bool attached = mGLContext->isAttached();
    if (attached)
        mGLContext->detach();
    mGLContext->setMultisamplingEnabled(mMultisampling);
    juce::OpenGLPixelFormat format(8, 8, 16, 1);
    format.multisamplingLevel = mMultisampling ? 4 : 0;
    mGLContext->setPixelFormat(format);
    if (attached && mBaseView != nullptr)
        mGLContext->attachTo(*mBaseView);
}

void ViewComp::DestroyOpenGLContext()
{
    mGLStarting = false;
    mGLStartTimer.stopTimer();
    mProbePending = false;
    ++mGLGeneration;
    mProbe.reset();
    if (mGLContext == nullptr)
        return;
    if (dynamic_cast<ContextDrawnViewCache*>(getCachedComponentImage()) != nullptr)
        setCachedComponentImage(nullptr);
    mGLContext->detach();
    mGLContext.reset();
    mRenderState->SetOpenGLContext(nullptr);
    mRenderState->SetActive(false);
    mRedrawClock.SetRepaintsJoined(false);
    mRedrawClock.SetFramesDrawn(nullptr);
}

void ViewComp::FailOpenGL(const char* reason)
{
    // A machine without a usable context stays without one: said once.
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
    {
        if (TRELLION_EDITOR_OPENGL)
            CLOG("gui", CLog::kWarning, reason);
        CLOG("gui", CLog::kWarning, "No OpenGL context: the editor paints in software");
    }
    DestroyOpenGLContext();
    UseSoftwareViewCache(true);
}

void ViewComp::AttachOpenGLContext()
{
    if (mBaseView == nullptr)
        return;
    mSoftwareChosen = false;
    if (!TRELLION_EDITOR_OPENGL)
    {
        FailOpenGL("This build makes no OpenGL context");
        return;
    }
    if (mRendererPolicy == RendererPolicy::kNoContext)
    {
        CLOG("gui", CLog::kNotice, kRenderingVariable, "=none: no OpenGL context is made, the editor paints in software");
        DestroyOpenGLContext();
        UseSoftwareViewCache(true);
        return;
    }
    if (const RendererChoice::Learned* known = RendererChoice::Get();
        known != nullptr && PaintsInSoftware(known->renderer, known->version))
    {
        // The first editor learned it: no context made to be told again.
        LogRenderingChoice(known->renderer, known->version, true);
        DestroyOpenGLContext();
        mRendererText = RendererText(known->renderer, known->version);
        mSoftwareChosen = known->version[0] > '1';
        UseSoftwareViewCache(true);
        repaint();
        return;
    }
    if (RendererChoice::Get() == nullptr && mRendererPolicy != RendererPolicy::kOpenGL)
    {
        StartRendererProbe();
        return;
    }
    CreateOpenGLContext();
    mRenderState->SetView(this);
    if (!mGLContext->isAttached() || !mBaseView->isShowing())
    {
        FailOpenGL("glGetString returned nullptr");
        return;
    }
    AwaitOpenGLStart();
}

void ViewComp::AwaitOpenGLStart()
{
    // JUCE creates the native context on its own thread, which reports the
    // version once it is current there. The message thread never waits for
    // that thread: the toolkit's detach loops on the message thread until
    // the context's queued jobs have run, and the context's thread may itself
    // be waiting for the message thread. No job is queued here, so a context
    // that never starts can be detached at the deadline.
    mGLStarting = true;
    mGLStartDeadline = mClock() + static_cast<std::int64_t>(kVersionWaitMs) * 1000000;
    mGLStartTimer.onTimer = [this] { CheckOpenGLStart(); };
    mGLStartTimer.startTimer(kStartPollMs);
}

void ViewComp::StartRendererProbe()
{
    DestroyOpenGLContext();
    UseSoftwareViewCache(true);
    if (!mBaseView->isShowing())
    {
        FailOpenGL("glGetString returned nullptr");
        return;
    }
    // The probe waits for the first frame: choosing the context's visual
    // loads the driver on this thread (some 20 ms with Mesa).
    mProbePending = true;
    repaint();
    AwaitOpenGLStart();
}

void ViewComp::OnSoftwareFrame()
{
    if (!mProbePending)
        return;
    mProbePending = false;
    // Not within the paint: attaching a context changes the window's children.
    std::weak_ptr<ViewComp*> self = mSelf;
    juce::MessageManager::callAsync([self, generation = mGLGeneration.load()] {
        if (const auto view = self.lock())
            (*view)->MakeRendererProbe(generation);
    });
}

void ViewComp::MakeRendererProbe(unsigned generation)
{
    if (!mGLStarting || generation != mGLGeneration.load() || mProbe != nullptr || mBaseView == nullptr)
        return;
    RendererChoice::CountProbe();
    mProbe = std::make_unique<RendererProbe>(
        *mBaseView, [this](const std::string& renderer, const std::string& version) { OnProbeAnswer(renderer, version); });
    if (!mProbe->IsStarting())
        FailOpenGL("glGetString returned nullptr");
}

void ViewComp::OnProbeAnswer(const std::string& renderer, const std::string& version)
{
    if (!mGLStarting || (mProbe == nullptr && !mProbePending))
        return; // the view's own context is starting, or nothing is
    mGLStarting = false;
    mGLStartTimer.stopTimer();
    mProbePending = false;
    mProbe.reset();
    if (version.empty())
    {
        FailOpenGL("glGetString returned nullptr");
        return;
    }
    RendererChoice::Record(renderer, version);
    if (!PaintsInSoftware(renderer, version))
    {
        // A renderer worth its context: the view's own, told the version again.
        AttachOpenGLContext();
        return;
    }
    TakeRenderer(renderer, version);
    mSoftwareChosen = version[0] > '1';
}

void ViewComp::TakeRenderer(const std::string& renderer, const std::string& version)
{
    mRendererText = RendererText(renderer, version);
    mBaseView->SetGLVersion(version);
    LogRenderingChoice(renderer, version, false);
    CLOG("gui", CLog::kNotice, "Found OpenGl version : ", version[0] - '0');
}

void ViewComp::CheckOpenGLStart()
{
    if (!mGLStarting)
    {
        mGLStartTimer.stopTimer();
        return;
    }
    if (mClock() < mGLStartDeadline)
        return;
    mGLStarting = false;
    mGLStartTimer.stopTimer();
    FailOpenGL("The OpenGL context did not start in time");
}

void ViewComp::OnOpenGLVersion(unsigned generation, const std::string& renderer, const std::string& version)
{
    if (!mGLStarting || generation != mGLGeneration.load())
        return; // a late answer, or one of a context already given up
    mGLStarting = false;
    mGLStartTimer.stopTimer();
    if (version.empty())
    {
        FailOpenGL("glGetString returned nullptr");
        return;
    }
    const bool learned = RendererChoice::Get() == nullptr;
    if (learned)
        RendererChoice::Record(renderer, version);
    TakeRenderer(renderer, version);
    if (PaintsInSoftware(renderer, version))
    {
        DestroyOpenGLContext();
        mSoftwareChosen = version[0] > '1';
        UseSoftwareViewCache(true);
        repaint();
        return;
    }
    mGLContext->setContinuousRepainting(mFrameCallback != nullptr);
    mGLContext->triggerRepaint();
    mRenderState->UpdateOffscreenImage();
    CLOG("timing", CLog::kNotice, "[Images] Total Loading time : ",
         CorvaneImageManager::GetInstance().GetLoadTime() / 1000, " ms.");
}

// -- Renderer callbacks (the context's thread) ------------------------------------------

void ViewComp::newOpenGLContextCreated()
{
    {
        const unsigned generation = mGLGeneration.load();
        std::weak_ptr<ViewComp*> self = mSelf;
        juce::MessageManager::callAsync([self, generation, driver = RendererProbe::ReadCurrentContext()] {
            if (const auto view = self.lock())
                (*view)->OnOpenGLVersion(generation, driver.renderer, driver.version);
        });
    }
    OpenGLContextCreated();
    if (mPerformanceManager != nullptr)
        mFrameMeter.Open();
    // The toolkit leaves a new context current on its thread until the end
    // of a frame, and a close during that first frame ends the frame early.
    // GLX then neither lets the message thread make the context current to
    // free what was made in it, nor destroys a context current on another
    // thread: all of it would stay. Each frame makes the context current
    // again.
    juce::OpenGLContext::deactivateCurrentContext();
}

void ViewComp::BeforeFrame()
{
    if (mFrameCallback != nullptr && !IsDrawnFromBuffer())
        mFrameCallback->OnFrame();
}

bool ViewComp::CanRender() const
{
    return mBaseView == nullptr || mBaseView->CanRender();
}

void ViewComp::renderOpenGL()
{
    BeforeFrame();
    if (!CanRender() || !mRenderFrames || !isVisible() || IsDrawnFromBuffer())
        return;
    // The context has no rate limit of its own: a frame waits out the rest
    // of the period since the last one.
    const std::int64_t periodNs = static_cast<std::int64_t>(GetFramePeriodMs()) * 1000000;
    const std::int64_t wait = mFrameClock + periodNs - mClock();
    if (mFrameCallback != nullptr && wait > 0 && wait <= periodNs)
        std::this_thread::sleep_for(std::chrono::nanoseconds(wait));

    const std::int64_t now = mClock();
    if (mPerformanceManager != nullptr)
        mFrameMeter.BeginFrame(now);
    mAnimationTime += static_cast<float>(static_cast<double>(now - mFrameClock) / 1e9);
    mFrameClock = now;
    mRenderState->SetTime(mAnimationTime);
    mRenderState->SetTransform({});
    // The render state's scale is the GUI's size ("GUI Size", set by the
    // builder's resolution): the drawables size their texts and strokes by
    // it. A display's pixel density is the context's rendering scale below;
    // putting it here drew every text of a 75 % editor at full size.

    using namespace juce::gl;
    const double renderScale = mGLContext != nullptr ? mGLContext->getRenderingScale() : 1.0;
    glViewport(0, 0, juce::roundToInt(renderScale * getWidth()), juce::roundToInt(renderScale * getHeight()));
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // The back buffer keeps an earlier frame: translucent layers drawn over
    // it again would build up to solid.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    RenderOpenGLHierarchy({0, 0});
    glDisable(GL_SCISSOR_TEST);
    mFrameRendered = true;
    CountFrame();
    if (mPerformanceManager != nullptr)
        mFrameMeter.EndFrame(mClock(), *mPerformanceManager);
}

void ViewComp::openGLContextClosing()
{
    OpenGLContextClosing();
    mFrameMeter.Close();
    mRenderState->GetTextureCache().clear();
    mRenderState->ReleasePrograms();
    mFrameRendered = false;
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
