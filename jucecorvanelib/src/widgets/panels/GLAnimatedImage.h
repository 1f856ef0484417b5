#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib
{

/** Shows an image that other code replaces frame by frame, drawn as a
    texture over the component. Each image shown keeps its texture, so an
    animation cycling through a fixed set uploads each frame once; a reload
    (asked with an image, or by a resize) uploads again.

    Threads: the image and the reload request are set on the message thread
    and read by the render (the context's thread) under the component's
    lock; the textures belong to the render. */
class GLAnimatedImage : public DeclarativeUI::SmartComponent
{
public:
    explicit GLAnimatedImage(const std::string& name);
    ~GLAnimatedImage() override;

    void SetSnapshotImage(const juce::Image& image) override { SetSnapshotImage(image, false); }
    /** With reload, every texture is uploaded again at the next render. */
    void SetSnapshotImage(const juce::Image& image, bool reload);
    void UpdateChildrenBounds() override;
    void OpenGLContextClosing() override;
    void RenderOpenGL() override;

    /** Textures uploaded so far (the context's thread). */
    int GetUploadCount() const { return mUploads; }
    std::size_t GetTextureCount() const { return mTextures.size(); }

private:
    struct Entry
    {
        /** Keeps the pixel data alive, so that its address stays its own. */
        juce::Image image;
        std::unique_ptr<juce::OpenGLTexture> texture;
    };

    void DropTextures();

    std::mutex mLock;
    juce::Image mImage;
    bool mReload = false;

    // The context's thread only.
    std::unordered_map<const juce::ImagePixelData*, Entry> mTextures;
    std::atomic<int> mUploads{0};
};

} // namespace Corvane::JuceCorvaneLib
