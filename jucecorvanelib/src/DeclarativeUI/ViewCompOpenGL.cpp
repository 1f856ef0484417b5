// ViewComp: the editor's OpenGL context on the base view and the renderer
// callbacks.

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"

#include "jucecorvanelib/src/dialogs/IMessagePopup.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/panels/ZTopLevelComponent.h"

#include "basictools/log/CLog.h"

#include <atomic>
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
} // namespace

int ViewComp::GetFramePeriodMs() const
{
    return 1000 / (mMaxFrameRate == 0 ? kUnlimitedFrameRate : mMaxFrameRate);
}

void ViewComp::CreateOpenGLContext()
{
    DestroyOpenGLContext();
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
    mGLContext->setComponentPaintingEnabled(true);
    mRenderState->SetOpenGLContext(mGLContext.get());
    mRenderState->SetActive(true);
    if (mMessagePopup != nullptr)
        mMessagePopup->GetComponent().UpdateChildrenBounds();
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
    if (mGLContext == nullptr)
        return;
    mGLContext->detach();
    mGLContext.reset();
    mRenderState->SetOpenGLContext(nullptr);
    mRenderState->SetActive(false);
}

void ViewComp::FailOpenGL()
{
    // A machine without a usable context stays without one: said once.
    static std::atomic<bool> reported{false};
    if (!reported.exchange(true))
    {
        if (TRELLION_EDITOR_OPENGL)
            CLOG("gui", CLog::kWarning, "glGetString returned nullptr");
        CLOG("gui", CLog::kWarning, "No OpenGL context: the editor paints in software");
    }
    DestroyOpenGLContext();
}

void ViewComp::AttachOpenGLContext()
{
    if (mBaseView == nullptr)
        return;
    if (!TRELLION_EDITOR_OPENGL)
    {
        FailOpenGL();
        return;
    }
    CreateOpenGLContext();
    mRenderState->SetView(this);
    // JUCE creates the native context on its own thread and keeps it current
    // there: the version is read by a job on that thread. The wait is
    // bounded, as a context that fails to start never runs its jobs.
    struct VersionJob
    {
        juce::WaitableEvent done{true};
        std::string version;
    };
    auto job = std::make_shared<VersionJob>();
    if (mGLContext->isAttached() && mBaseView->isShowing())
    {
        mGLContext->executeOnGLThread(
            [job](juce::OpenGLContext&) {
                if (const auto* text = juce::gl::glGetString(juce::gl::GL_VERSION))
                    job->version = reinterpret_cast<const char*>(text);
                job->done.signal();
            },
            false);
        job->done.wait(kVersionWaitMs);
    }
    const std::string version = job->done.wait(0) ? job->version : std::string();
    if (version.empty())
    {
        FailOpenGL();
        return;
    }
    mBaseView->SetGLVersion(version);
    mGLContext->setContinuousRepainting(mFrameCallback != nullptr);
    mGLContext->triggerRepaint();
    if (version[0] > '1')
        mRenderState->UpdateOffscreenImage();
    else
        DestroyOpenGLContext();
    CLOG("gui", CLog::kNotice, "Found OpenGl version : ", version[0] - '0');
    CLOG("timing", CLog::kNotice, "[Images] Total Loading time : ",
         CorvaneImageManager::GetInstance().GetLoadTime() / 1000, " ms.");
}

// -- Renderer callbacks (the context's thread) ------------------------------------------

void ViewComp::newOpenGLContextCreated()
{
    OpenGLContextCreated();
    if (mPerformanceManager != nullptr)
        mFrameMeter.Open();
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
    RenderOpenGLHierarchy({0, 0});
    glDisable(GL_SCISSOR_TEST);
    mFrameRendered = true;
    ++mFrameCount;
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
