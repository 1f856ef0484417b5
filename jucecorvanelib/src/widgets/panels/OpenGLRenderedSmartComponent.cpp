/*
 * Paints a component into an image on the message thread and shows that image as a texture in the
 * OpenGL pass. Invalidations collect areas and trigger one asynchronous update, which paints them
 * and copies the pixels into mHandedImage under mLock; Render uploads the copied areas and
 * RenderOpenGL blends the quad. The context callbacks install and remove the cached texture,
 * posting to the message thread when they run elsewhere. Once the toolkit paints the component
 * itself, mPaintedWithComponents stops both the separate painting and the texture.
 */
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"

#include <juce_opengl/juce_opengl.h>

#include <cstring>
#include <vector>

namespace Corvane::JuceCorvaneLib
{

namespace
{
/** Copies one area between two images of the same size and format. */
void CopyArea(const juce::Image& from, juce::Image& to, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData source(from, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    juce::Image::BitmapData target(to, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                   juce::Image::BitmapData::writeOnly);
    // Copied row by row because an area narrower than the image is not contiguous in memory.
    for (int row = 0; row < area.getHeight(); ++row)
        std::memcpy(target.getLinePointer(row), source.getLinePointer(row),
                    static_cast<std::size_t>(area.getWidth() * source.pixelStride));
}

/** Uploads one area of the image; texture rows count from the bottom. */
void UploadArea(const juce::Image& image, juce::Rectangle<int> area, std::vector<juce::uint8>& rows)
{
    using namespace juce::gl;
    const juce::Image::BitmapData pixels(image, area.getX(), area.getY(), area.getWidth(), area.getHeight());
    const std::size_t rowBytes = static_cast<std::size_t>(area.getWidth()) * 4;
    rows.resize(rowBytes * static_cast<std::size_t>(area.getHeight()));
    // Rows go into the buffer in reverse order to match the flipped offset below: in an image 100
    // high, an area from y 10 to 30 is written at texture row 70, and its top row lands last. Four
    // bytes per pixel are assumed, as in the ARGB image that PaintInvalidAreas makes.
    for (int row = 0; row < area.getHeight(); ++row)
        std::memcpy(rows.data() + rowBytes * static_cast<std::size_t>(area.getHeight() - 1 - row),
                    pixels.getLinePointer(row), rowBytes);
    glTexSubImage2D(GL_TEXTURE_2D, 0, area.getX(), image.getHeight() - area.getBottom(), area.getWidth(),
                    area.getHeight(), GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
}
} // namespace

// -- Cached texture (message thread) ---------------------------------------------------

bool OpenGLRenderedSmartComponent::CachedTexture::invalidateAll()
{
    mInvalid.clear();
    if (mOwner.getWidth() > 0 && mOwner.getHeight() > 0)
        mInvalid.add(mOwner.getLocalBounds());
    // Repeated triggers before the message loop runs merge into one update. Returning true lets
    // the toolkit carry the repaint on to the parent as well.
    mOwner.triggerAsyncUpdate();
    return true;
}

bool OpenGLRenderedSmartComponent::CachedTexture::invalidate(const juce::Rectangle<int>& area)
{
    mInvalid.add(area);
    mInvalid.clipTo(mOwner.getLocalBounds());
    mOwner.triggerAsyncUpdate();
    return true;
}

void OpenGLRenderedSmartComponent::CachedTexture::paint(juce::Graphics& g)
{
    // The toolkit calls this while it paints the components (under the
    // message manager's lock): the picture it composes over the OpenGL pass
    // holds this component too, so the pass leaves its texture out.
    mOwner.mPaintedWithComponents = true;
    mInvalid.clear();
    // Paints directly, without going through the cached image again, so this does not recurse.
    mOwner.paintEntireComponent(g, false);
}

bool OpenGLRenderedSmartComponent::CachedTexture::PaintInvalidAreas(float scale)
{
    const int width = static_cast<int>(static_cast<float>(mOwner.getWidth()) * scale);
    const int height = static_cast<int>(static_cast<float>(mOwner.getHeight()) * scale);
    if (width <= 0 || height <= 0)
    {
        mInvalid.clear();
        return false;
    }
    if (!mImage.isValid() || mImage.getWidth() != width || mImage.getHeight() != height)
    {
        // A new size or scale invalidates every pixel, so a cleared image replaces the old one and
        // the whole component is queued. The software type keeps the pixels in ordinary memory.
        mImage = juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        mInvalid.clear();
        mInvalid.add(mOwner.getLocalBounds());
    }
    if (mInvalid.isEmpty())
        return false;

    // Areas grow outwards to whole pixels so that no partly covered edge keeps stale content: at
    // scale 1.5, x 1 with width 3 spans 1.5 to 6 and becomes pixels 1 to 6. The clip is needed
    // because the image size rounds down: width 101 gives 151 pixels, while its area reaches 152.
    juce::RectangleList<int> pixelAreas;
    for (const juce::Rectangle<int>& area : mInvalid)
        pixelAreas.add(area.toFloat().transformedBy(juce::AffineTransform::scale(scale)).getSmallestIntegerContainer());
    pixelAreas.clipTo(mImage.getBounds());
    // Emptied before painting, so that an area invalidated during the paint stays queued for the
    // next update.
    mInvalid.clear();
    {
        // The inner scope ends the drawing context before HandOver reads the image.
        juce::Graphics g(mImage);
        g.reduceClipRegion(pixelAreas);
        // Cleared to transparent: the texture holds premultiplied colours.
        for (const juce::Rectangle<int>& area : pixelAreas)
            mImage.clear(area);
        g.addTransform(juce::AffineTransform::scale(scale));
        mOwner.paintEntireComponent(g, false);
    }
    mOwner.HandOver(mImage, pixelAreas);
    return true;
}

// -- Component -----------------------------------------------------------------------

OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& name) : SmartComponent(name)
{
    SetOpenGLRendered(true);
}

OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent()
{
    // The cached texture refers back to this object, so it is destroyed here rather than later by
    // the base class, after a pending update has been cancelled and the raw pointer cleared.
    cancelPendingUpdate();
    mCachedTexture = nullptr;
    setCachedComponentImage(nullptr);
}

float OpenGLRenderedSmartComponent::PixelScale() const
{
    const IOpenGLRenderState* state = GetRenderState();
    return state != nullptr ? state->GetViewScale() : 1.0f;
}

void OpenGLRenderedSmartComponent::PaintPendingAreas()
{
    // A direct call does the work of a queued update, so that one is cancelled.
    cancelPendingUpdate();
    if (mCachedTexture == nullptr)
        return;
    PrepareFrame();
    if (mPaintedWithComponents)
    {
        // The toolkit repaints the invalid areas with the other components.
        mCachedTexture->ClearInvalidAreas();
        return;
    }
    // No frame is requested when nothing was painted.
    if (!mCachedTexture->PaintInvalidAreas(PixelScale()))
        return;
    if (IOpenGLRenderState* state = GetRenderState())
        state->WakeCachedImageWorker();
}

void OpenGLRenderedSmartComponent::HandOver(const juce::Image& image, const juce::RectangleList<int>& pixelAreas)
{
    // The render gets its own copy, because the message thread goes on painting into the original.
    // The first image, or one of another size, is copied whole; after that only the painted areas
    // are, and they add up until the render uploads them.
    const std::lock_guard<std::mutex> lock(mLock);
    if (!mHandedImage.isValid() || mHandedImage.getBounds() != image.getBounds())
    {
        mHandedImage = image.createCopy();
        mHandedAreas.clear();
        mHandedAreas.add(image.getBounds());
        mHandedResized = true;
        return;
    }
    for (const juce::Rectangle<int>& area : pixelAreas)
        CopyArea(image, mHandedImage, area);
    mHandedAreas.add(pixelAreas);
}

void OpenGLRenderedSmartComponent::InstallCachedTexture(bool install)
{
    // Makes repeated calls harmless, such as a posted removal that follows one already done.
    if (install == (mCachedTexture != nullptr))
        return;
    cancelPendingUpdate();
    if (install)
    {
        auto texture = std::make_unique<CachedTexture>(*this);
        // setCachedComponentImage takes ownership; mCachedTexture is only an observer and has to
        // be cleared whenever the cached image is replaced.
        mCachedTexture = texture.get();
        setCachedComponentImage(texture.release());
        mInstalled = true;
        mCachedTexture->invalidateAll();
    }
    else
    {
        mInstalled = false;
        mCachedTexture = nullptr;
        setCachedComponentImage(nullptr);
        repaint();
    }
}

void OpenGLRenderedSmartComponent::OpenGLContextCreated()
{
    SmartComponent::OpenGLContextCreated();
    {
        // A new context gets every pixel again.
        const std::lock_guard<std::mutex> lock(mLock);
        mHandedImage = juce::Image();
        mHandedAreas.clear();
    }
    // A new context may not paint the components: the texture serves again
    // until the toolkit paints this one.
    mPaintedWithComponents = false;
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        // Removing first forces a fresh cached texture, since installing over an existing one
        // returns early. The new one has no image yet, so its first paint covers everything.
        InstallCachedTexture(false);
        InstallCachedTexture(true);
        return;
    }
    // A context closed before this runs installs nothing.
    juce::Component::SafePointer<juce::Component> self(this);
    // The count is captured when posting: if it was 2 and the context closes before the call runs,
    // it is 3 and nothing is installed. The SafePointer covers a component deleted in the
    // meantime.
    juce::MessageManager::callAsync([self, context = mContextCount.load()] {
        if (auto* component = dynamic_cast<OpenGLRenderedSmartComponent*>(self.getComponent());
            component != nullptr && component->mContextCount.load() == context)
        {
            component->InstallCachedTexture(false);
            component->InstallCachedTexture(true);
        }
    });
}

void OpenGLRenderedSmartComponent::OpenGLContextClosing()
{
    ++mContextCount;
    if (mTexture != 0 && juce::OpenGLContext::getCurrentContext() != nullptr)
        juce::gl::glDeleteTextures(1, &mTexture);
    mTexture = 0;
    mTextureWidth = mTextureHeight = 0;
    // Stops RenderOpenGL at once, even when the removal below is only posted.
    mInstalled = false;
    {
        // The pixels waiting for this context's upload: a next context gets
        // every pixel again, and a closed editor keeps no copy.
        const std::lock_guard<std::mutex> lock(mLock);
        mHandedImage = juce::Image();
        mHandedAreas.clear();
    }
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        InstallCachedTexture(false);
    }
    else
    {
        juce::Component::SafePointer<juce::Component> self(this);
        juce::MessageManager::callAsync([self] {
            if (auto* component = dynamic_cast<OpenGLRenderedSmartComponent*>(self.getComponent()))
                component->InstallCachedTexture(false);
        });
    }
    SmartComponent::OpenGLContextClosing();
}

void OpenGLRenderedSmartComponent::UpdateChildrenBounds()
{
    SmartComponent::UpdateChildrenBounds();
    // After a resize the old areas no longer describe the component, so all of it is queued.
    if (mCachedTexture != nullptr)
        mCachedTexture->invalidateAll();
}

int OpenGLRenderedSmartComponent::Render()
{
    using namespace juce::gl;
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return -1;
    const std::lock_guard<std::mutex> lock(mLock);
    // With nothing handed over, a texture made earlier is still returned.
    if (!mHandedImage.isValid())
        return mTexture != 0 ? static_cast<int>(mTexture) : -1;
    if (mTexture == 0 || mHandedResized || mTextureWidth != mHandedImage.getWidth() ||
        mTextureHeight != mHandedImage.getHeight())
    {
        if (mTexture == 0)
            glGenTextures(1, &mTexture);
        if (mTexture == 0)
            return -1;
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        mTextureWidth = mHandedImage.getWidth();
        mTextureHeight = mHandedImage.getHeight();
        // Allocates storage without content, so the whole image is queued in place of the separate
        // areas.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mTextureWidth, mTextureHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                     nullptr);
        mHandedAreas.clear();
        mHandedAreas.add(mHandedImage.getBounds());
        mHandedResized = false;
    }
    if (!mHandedAreas.isEmpty())
    {
        glBindTexture(GL_TEXTURE_2D, mTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        std::vector<juce::uint8> rows;
        for (const juce::Rectangle<int>& area : mHandedAreas)
            UploadArea(mHandedImage, area, rows);
        mHandedAreas.clear();
    }
    return static_cast<int>(mTexture);
}

void OpenGLRenderedSmartComponent::RenderOpenGL()
{
    using namespace juce::gl;
    if (!mInstalled)
        return;
    const bool current = juce::OpenGLContext::getCurrentContext() != nullptr;
    // Runs a hook with an identity projection and restores the previous one; without a current
    // context the hook is still called, but no matrix is touched.
    auto hook = [current](auto&& call) {
        if (current)
        {
            glMatrixMode(GL_PROJECTION);
            glPushMatrix();
            glLoadIdentity();
        }
        call();
        if (current)
        {
            glMatrixMode(GL_PROJECTION);
            glPopMatrix();
        }
    };
    hook([this] { RenderOpenGLUnderlay(); });
    // Saves the blend state changed below; it is restored before the overlay runs.
    if (current)
        glPushAttrib(GL_COLOR_BUFFER_BIT);
    // When the toolkit paints the component, no upload happens either, while the underlay and
    // overlay are still drawn.
    const int id = mPaintedWithComponents ? -1 : Render();
    if (id >= 0)
    {
        // The colours are already multiplied by alpha, so the source factor is one:
        // half-transparent white is stored as 0.5 and adds 0.5 over black, where a source alpha
        // factor would give 0.25.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_BLEND);
        IOpenGLRenderState* state = GetRenderState();
        if (state != nullptr)
        {
            if (auto* full = dynamic_cast<DeclarativeUI::OpenGLRenderState*>(state);
                full != nullptr && !full->GetViewportStack().empty())
                full->ApplyViewportAndClip();
            if (juce::OpenGLShaderProgram* program = state->GetShaderProgram("common/Texture"))
                program->setUniform("texture0", 0);
        }
        glColor4f(1.0f, 1.0f, 1.0f, 0.0f);
        GLDrawTexturedQuad(static_cast<unsigned>(id),
                           {static_cast<float>(getWidth()), static_cast<float>(getHeight())}, false, false);
        // Switches back from the texture program for whatever is drawn next.
        if (state != nullptr)
            state->GetShaderProgram("common/Default");
    }
    if (current)
        glPopAttrib();
    hook([this] { RenderOpenGLOverlay(); });
}

} // namespace Corvane::JuceCorvaneLib
