#pragma once

#include "jucecorvanelib/src/DeclarativeUI/RendererChoice.h"

#include <juce_opengl/juce_opengl.h>

#include <functional>
#include <memory>
#include <string>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

/** A context made only to learn the OpenGL renderer, on a one-pixel child
    of the editor's base view, so that the editor paints in software
    meanwhile: the first editor of the process shows its first frame without
    waiting for the driver to load (Mesa's rasteriser takes about 90 ms).
    The context's thread reads the renderer and the version; the answer is
    posted to the message thread and given at most once, never after the
    probe is destroyed. Destroying it detaches the context.
    Message thread. */
class RendererProbe : private juce::OpenGLRenderer
{
public:
    using Answer = std::function<void(const std::string& renderer, const std::string& version)>;

    RendererProbe(juce::Component& host, Answer answer);
    ~RendererProbe() override;

    RendererProbe(const RendererProbe&) = delete;
    RendererProbe& operator=(const RendererProbe&) = delete;

    /** The context's component is on a showing window, so it will start. */
    bool IsStarting() const;

    /** Loads the graphics driver a probe's context loads, on the calling
        thread, under the library's display lock (the message thread locked
        by the caller). A host call that ends with it loaded leaves no
        driver loading (the loader's lock, the driver's statics made) to the
        message thread when the host may unload the module or end its
        process. Nothing without a display. */
    static void LoadDriver();

    /** The renderer and version of the context current on the calling
        thread (empty texts where the driver gives none). */
    static RendererChoice::Learned ReadCurrentContext();

private:
    void newOpenGLContextCreated() override;
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

    juce::Component mPixel;
    juce::OpenGLContext mContext;
    Answer mAnswer;
    std::shared_ptr<RendererProbe*> mSelf = std::make_shared<RendererProbe*>(this);
    // What the context's thread copies: never written after construction.
    const std::weak_ptr<RendererProbe*> mToken = mSelf;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
