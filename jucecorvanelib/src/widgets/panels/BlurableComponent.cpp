/*
 * Replaces a subtree on screen by a still image of itself, drawn through a blur shader. The first
 * SetBlur takes the capture and later calls change the radius; both end in HandOver, which copies
 * the state under the lock for RenderOpenGL to pick up on its own thread. EndBlur hands over
 * kNone, which stops the drawing and lets the next SetBlur capture afresh.
 */
#include "jucecorvanelib/src/widgets/panels/BlurableComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

BlurableComponent::BlurableComponent(const std::string& name) : SmartComponent(name)
{
    SetOpenGLRendered(true);
}

BlurableComponent::~BlurableComponent()
{
    // Freeing a texture is an OpenGL call and needs a context current on this thread.
    if (mSource != nullptr && juce::OpenGLContext::getCurrentContext() != nullptr)
        mSource->release();
}

void BlurableComponent::SetBlur(float progress, bool horizontal)
{
    // Must be read before the mode is overwritten: it tells the first call of a slide from the
    // following ones, which must not capture again or save the switched-off click settings.
    const bool starting = mBlurMode == kNone;
    mBlurMode = horizontal ? kHorizontal : kVertical;
    // Half way through a horizontal slide of an 800 pixel wide component, this gives 0.5 * 0.04 *
    // 800 = 16.
    mBlurRadius = progress * 0.04f * static_cast<float>(horizontal ? getWidth() : getHeight());
    if (starting)
    {
        mCapturePending = true;
        bool children = true;
        bool self = true;
        getInterceptsMouseClicks(self, children);
        mSavedInterceptsClicks = self;
        mSavedChildrenTakeClicks = children;
        setInterceptsMouseClicks(false, false);
        // Captured here, on the message thread, before the frame that shows it.
        RefreshBufferedImages();
    }
    HandOver();
    if (IOpenGLRenderState* state = GetRenderState())
        state->WakeCachedImageWorker();
}

void BlurableComponent::EndBlur()
{
    setInterceptsMouseClicks(mSavedInterceptsClicks, mSavedChildrenTakeClicks);
    for (juce::Component* child : getChildren())
        child->setVisible(true);
    mBlurMode = kNone;
    mCapturePending = false;
    HandOver();
}

void BlurableComponent::HandOver()
{
    const std::lock_guard<std::mutex> lock(mLock);
    mHandedMode = mBlurMode;
    mHandedRadius = mBlurRadius;
    // Image comparison looks at the shared pixel data, not at the pixels, so repeated calls during
    // one slide do not ask for another upload.
    if (!mHandedImage.isValid() || mHandedImage != mCapturedImage)
    {
        mHandedImage = mCapturedImage;
        mHandedNewImage = true;
    }
}

void BlurableComponent::RefreshBufferedImages()
{
    if (mCapturePending)
    {
        // The capture has to come before the children are hidden, or they would be absent from it.
        mCapturedImage = CreateBufferedImage();
        mCapturePending = false;
        for (juce::Component* child : getChildren())
            child->setVisible(false);
    }
    SmartComponent::RefreshBufferedImages();
}

bool BlurableComponent::HasOpenGLContent() const
{
    // Once there are children, the component's own flag no longer counts and the answer comes from
    // them.
    if (getNumChildComponents() == 0)
        return IsOpenGLRendered();
    for (juce::Component* child : getChildren())
        if (const auto* smart = dynamic_cast<const SmartComponent*>(child); smart != nullptr && smart->HasOpenGLContent())
            return true;
    return false;
}

void BlurableComponent::RenderOpenGL()
{
    using namespace juce::gl;
    auto* state = dynamic_cast<DeclarativeUI::OpenGLRenderState*>(GetRenderState());
    if (state == nullptr || juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    juce::Image image;
    float radius = 0.0f;
    int mode = kNone;
    bool newImage = false;
    {
        // State is copied out under the lock and used after it, so the message thread does not
        // wait for an upload. Clearing the flag in the same step means an image handed over later
        // raises it again.
        const std::lock_guard<std::mutex> lock(mLock);
        mode = mHandedMode;
        radius = mHandedRadius;
        newImage = mHandedNewImage;
        mHandedNewImage = false;
        if (newImage)
            image = mHandedImage;
    }
    if (mode == kNone)
        return;
    if (newImage && image.isValid())
    {
        if (mSource == nullptr)
            mSource = std::make_unique<juce::OpenGLTexture>();
        mSource->loadImage(image);
    }
    if (mSource == nullptr || mSource->getTextureID() == 0)
        return;
    const std::string program = mode == kHorizontal ? "common/BlurX" : "common/BlurY";
    if (juce::OpenGLShaderProgram* shader = state->GetShaderProgram(program))
    {
        if (mode == kHorizontal)
            shader->setUniform("width", static_cast<GLfloat>(getWidth()));
        else
            shader->setUniform("height", static_cast<GLfloat>(getHeight()));
        shader->setUniform("texture0", 0);
        // The added one keeps the size at 1 when progress is 0; a radius of 16 gives 17.
        shader->setUniform("blurSize", radius + 1.0f);
        shader->setUniform("bloom", 1.0f);
    }
    mRenderedBlurSize = radius + 1.0f;
    GLDrawTexturedQuad(mSource->getTextureID(), {static_cast<float>(getWidth()), static_cast<float>(getHeight())},
                       false, false);
    state->GetShaderProgram("common/Default");
}

void BlurableComponent::OpenGLContextClosing()
{
    if (mSource != nullptr && juce::OpenGLContext::getCurrentContext() != nullptr)
        mSource->release();
    // The texture belongs to the closing context, so the next render has to create a new one.
    mSource.reset();
    {
        // The next context gets the capture again.
        const std::lock_guard<std::mutex> lock(mLock);
        mHandedNewImage = mHandedImage.isValid();
    }
    SmartComponent::OpenGLContextClosing();
}

} // namespace Corvane::JuceCorvaneLib
