#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>
#include <mutex>

namespace Corvane::JuceCorvaneLib
{

/** A container that shows itself blurred while a page slides: it captures
    its content once, hides its children and draws the capture through
    OpenGL with a one-pass blur along the slide, whose strength follows the
    slide's progress; EndBlur brings the children back.

    Threads: SetBlur and EndBlur (message thread) capture and hand mode,
    radius and image to the render under the component's lock; RenderOpenGL
    (the context's thread) uploads the image once and draws it. */
class BlurableComponent : public DeclarativeUI::SmartComponent
{
public:
    enum BlurMode : int
    {
        kNone = 0,
        kHorizontal = 1,
        kVertical = 2
    };

    explicit BlurableComponent(const std::string& name);
    ~BlurableComponent() override;

    /** progress 0..1 of the slide: radius = progress × 4 % of the size along it. */
    void SetBlur(float progress, bool horizontal);
    void EndBlur();

    /** Captures the content when a blur started. Message thread. */
    void RefreshBufferedImages() override;
    void RenderOpenGL() override;
    void OpenGLContextClosing() override;
    bool HasOpenGLContent() const override;

    int GetBlurMode() const { return mBlurMode; }
    float GetBlurRadius() const { return mBlurRadius; }
    const juce::Image& GetCapturedImage() const { return mCapturedImage; }
    /** The last "blurSize" the render gave its shader (the context's thread). */
    float GetRenderedBlurSize() const { return mRenderedBlurSize; }

private:
    void HandOver();

    bool mSavedInterceptsClicks = true;
    bool mSavedChildrenTakeClicks = true;
    juce::Image mCapturedImage;
    float mBlurRadius = 0.0f;
    int mBlurMode = kNone;
    bool mCapturePending = false;

    // What the render reads, under mLock.
    std::mutex mLock;
    juce::Image mHandedImage;
    float mHandedRadius = 0.0f;
    int mHandedMode = kNone;
    bool mHandedNewImage = false;

    // The context's thread only.
    std::unique_ptr<juce::OpenGLTexture> mSource;
    float mRenderedBlurSize = 0.0f;
};

} // namespace Corvane::JuceCorvaneLib
