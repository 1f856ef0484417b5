#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <mutex>

namespace Corvane::JuceCorvaneLib
{

/** A component shown through the view's OpenGL pass: while a context
    exists, its ordinary painting goes into an image, one invalidated region
    at a time, and the OpenGL pass draws that image as one texture over the
    component's bounds (premultiplied blending). A context that also paints
    the components draws their picture over the pass, which would hide the
    texture: once the toolkit paints this component there, it is painted
    with the others, in its own z-order, and the texture is left out.

    Threads: the invalid areas are painted on the message thread, coalesced
    until the next frame is requested, and handed to the render with the
    areas they cover under the component's lock; RenderOpenGL (the context's
    thread) only uploads those areas and draws. Nothing here paints a
    component or takes the message manager's lock on the context's thread. */
class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent, private juce::AsyncUpdater
{
public:
    /** The toolkit's cached image while a context exists: its paint draws
        nothing, its invalidations collect the areas to repaint. Message
        thread only. */
    class CachedTexture : public juce::CachedComponentImage
    {
    public:
        explicit CachedTexture(OpenGLRenderedSmartComponent& owner) : mOwner(owner) {}

        /** The toolkit composes the components it paints over the OpenGL
            pass: when it paints this one, the component is painted here,
            in its place among them, and the pass no longer draws it. */
        void paint(juce::Graphics& g) override;
        bool invalidateAll() override;
        bool invalidate(const juce::Rectangle<int>& area) override;
        /** The texture lives with the render side; nothing to free here. */
        void releaseResources() override {}

        /** Repaints the invalid areas at the pixel scale into the image and
            hands the painted pixels to the render; false when nothing was
            invalid. */
        bool PaintInvalidAreas(float scale);
        const juce::RectangleList<int>& GetInvalidAreas() const { return mInvalid; }
        void ClearInvalidAreas() { mInvalid.clear(); }
        /** The pixel image the component is painted into. */
        const juce::Image& GetImage() const { return mImage; }

    private:
        OpenGLRenderedSmartComponent& mOwner;
        juce::RectangleList<int> mInvalid;
        juce::Image mImage;
    };

    explicit OpenGLRenderedSmartComponent(const std::string& name);
    ~OpenGLRenderedSmartComponent() override;

    // -- The OpenGL pass (the context's thread) ----------------------------------
    void RenderOpenGL() override;
    /** Context created: children first, then the cached texture is
        installed (at once on the message thread, else posted there). */
    void OpenGLContextCreated() override;
    /** Context closing: the texture is freed while the context is current,
        the cached texture uninstalled, then the children. */
    void OpenGLContextClosing() override;
    /** Uploads what was handed over and returns the texture id; -1 without
        a current context or when no texture could be made. */
    int Render();
    /** Drawn under and over the texture with the projection reset. */
    virtual void RenderOpenGLUnderlay() {}
    virtual void RenderOpenGLOverlay() {}
    /** The texture's size in pixels (the context's thread). */
    juce::Point<int> GetTextureSize() const { return {mTextureWidth, mTextureHeight}; }

    // -- SmartComponent ----------------------------------------------------------
    /** Never marks the render state: this component needs no OpenGL paint
        of the software path. */
    void UpdateRenderStateFlags() override {}
    bool HasOpenGLContent() const override { return false; }
    void UpdateChildrenBounds() override;

    /** Null while no context exists. */
    CachedTexture* GetCachedTexture() const { return mCachedTexture; }
    /** Paints the pending invalid areas now and asks for a frame; what the
        coalesced update does. Message thread. */
    void PaintPendingAreas();

protected:
    /** Message thread, before the pending areas are painted: subclasses
        copy what their render reads. */
    virtual void PrepareFrame() {}

private:
    friend class CachedTexture;

    void handleAsyncUpdate() override { PaintPendingAreas(); }
    void InstallCachedTexture(bool install);
    /** Message thread: copies the painted pixel areas for the render. */
    void HandOver(const juce::Image& image, const juce::RectangleList<int>& pixelAreas);
    float PixelScale() const;

    CachedTexture* mCachedTexture = nullptr;
    /** Read by the render: whether a cached texture is installed. */
    std::atomic<bool> mInstalled{false};
    /** Set once the toolkit's component painting has painted this one. */
    std::atomic<bool> mPaintedWithComponents{false};
    /** Contexts closed so far: an install posted for an earlier one is stale. */
    std::atomic<unsigned> mContextCount{0};

    // What the message thread hands to the render, under mLock.
    std::mutex mLock;
    juce::Image mHandedImage;
    juce::RectangleList<int> mHandedAreas;
    bool mHandedResized = false;

    // The context's thread only.
    unsigned mTexture = 0;
    int mTextureWidth = 0;
    int mTextureHeight = 0;
};

} // namespace Corvane::JuceCorvaneLib
