/*
 * Draws the latest image it was given as a textured quad. The setter and the resize only store an
 * image or a reload request under mLock; RenderOpenGL takes both out, drops the textures when
 * asked, then finds or uploads the one keyed by the image's pixel data. Without a current OpenGL
 * context the render does nothing.
 */
#include "jucecorvanelib/src/widgets/panels/GLAnimatedImage.h"

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

namespace Corvane::JuceCorvaneLib
{

GLAnimatedImage::GLAnimatedImage(const std::string& name) : SmartComponent(name)
{
    SetOpenGLRendered(true);
}

GLAnimatedImage::~GLAnimatedImage()
{
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
        DropTextures();
}

void GLAnimatedImage::SetSnapshotImage(const juce::Image& image, bool reload)
{
    {
        const std::lock_guard<std::mutex> lock(mLock);
        // Joined with || so that a later call without reload cannot cancel a request the render
        // has not taken yet, and done before the early return so that an unchanged image can still
        // ask for it.
        mReload = mReload || reload;
        if (image == mImage)
            return;
        mImage = image;
    }
    if (IOpenGLRenderState* state = GetRenderState())
        state->WakeCachedImageWorker();
}

void GLAnimatedImage::UpdateChildrenBounds()
{
    const std::lock_guard<std::mutex> lock(mLock);
    mReload = true;
}

void GLAnimatedImage::DropTextures()
{
    for (auto& [pixels, entry] : mTextures)
        entry.texture->release();
    mTextures.clear();
}

void GLAnimatedImage::OpenGLContextClosing()
{
    if (juce::OpenGLContext::getCurrentContext() != nullptr)
        DropTextures();
    mTextures.clear();
}

void GLAnimatedImage::RenderOpenGL()
{
    using namespace juce::gl;
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    juce::Image image;
    bool reload = false;
    {
        const std::lock_guard<std::mutex> lock(mLock);
        // Copying a juce::Image only shares its pixels, so the lock is held briefly and the upload
        // runs outside it.
        image = mImage;
        reload = std::exchange(mReload, false);
    }
    if (!image.isValid())
        return;
    if (reload)
        DropTextures();
    const juce::ImagePixelData* pixels = image.getPixelData();
    auto found = mTextures.find(pixels);
    if (found == mTextures.end())
    {
        Entry entry{image, std::make_unique<juce::OpenGLTexture>()};
        entry.texture->loadImage(image);
        ++mUploads;
        found = mTextures.emplace(pixels, std::move(entry)).first;
    }
    if (found->second.texture->getTextureID() == 0)
        return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GLDrawTexturedQuad(found->second.texture->getTextureID(),
                       {static_cast<float>(getWidth()), static_cast<float>(getHeight())}, false, false);
}

} // namespace Corvane::JuceCorvaneLib
