#pragma once

#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

class SmartComponent;

/** The rendering state one root view shares with every widget of its GUI:
    the view scale, the OpenGL context, shader programs loaded by folder
    name, an off-screen image as large as the view (it only grows) for
    read-backs, made by the first read-back (an editor no widget of which
    reads the framebuffer back holds none), and the paired viewport and clip
    stacks of the OpenGL walk. Everything runs on the context's thread with
    the context current, except UpdateOffscreenImage, GetOffscreenImageBytes
    and WakeCachedImageWorker (message thread); the context's own locking
    orders them.

    The rule every OpenGL widget follows: it draws only in this one context,
    from the toolkit's render callback (the root's renderOpenGL walk), never
    from paint or another thread; what a render reads is a snapshot the
    widget copies on the message thread under a small lock of its own; a
    render never takes the MessageManagerLock (the message thread may be
    waiting for the render thread); GL resources are made in the context's
    created callback and freed in its closing callback. */
class OpenGLRenderState : public IOpenGLRenderState
{
public:
    /** Reads a shader file's text; the default reads the file whole ("" when
        it cannot). */
    using ShaderReader = std::function<std::string(const std::string& path)>;

    OpenGLRenderState();
    ~OpenGLRenderState() override;

    OpenGLRenderState(const OpenGLRenderState&) = delete;
    OpenGLRenderState& operator=(const OpenGLRenderState&) = delete;

    // -- IOpenGLRenderState -----------------------------------------------------
    float GetViewScale() const override { return mScale; }
    /** Makes the program current and returns it; null for "common/Default"
        (program 0) and for an empty name. */
    juce::OpenGLShaderProgram* GetShaderProgram(const std::string& name) override;
    juce::OpenGLContext* GetOpenGLContext() override { return mContext; }
    juce::Component* GetRootView() const override;
    bool HasOpenGLContent() const override { return mHasOpenGLContent; }
    void SetHasOpenGLContent(bool on) override { mHasOpenGLContent = on; }
    juce::AffineTransform GetTransform() const override { return mTransform; }
    void SetTransform(const juce::AffineTransform& transform) override { mTransform = transform; }
    /** Scales the rectangle and pushes it with its clip, then applies both. */
    void PushViewport(juce::Rectangle<int> rect) override;
    void PopViewport() override;
    bool IsClipUsable() const override;
    /** Asks the context for a frame; false without a context. */
    bool WakeCachedImageWorker() override;

    // -- Shader programs ----------------------------------------------------------
    void LoadShaderProgram(const std::string& name);
    static std::string GetShaderPath(const std::string& name, const std::string& file);
    const std::string& GetCurrentProgramName() const { return mCurrentProgramName; }
    /** Programs compiled so far (one per name). */
    int GetCompileCount() const { return mCompileCount; }
    void SetShaderReader(ShaderReader reader) { mShaderReader = std::move(reader); }
    /** Deletes the programs; the context must be current. */
    void ReleasePrograms();

    // -- Off-screen image --------------------------------------------------------
    /** Releases the image when the state is not active; otherwise the size a
        read-back needs follows the scaled view (it only grows). */
    void UpdateOffscreenImage();
    /** The size the next read-back reads: the scaled view's largest so far. */
    juce::Rectangle<int> GetOffscreenSize() const { return {mOffscreenWidth.load(), mOffscreenHeight.load()}; }
    /** Copies the current framebuffer into the off-screen image, made or
        grown to GetOffscreenSize first; nothing without a size. */
    void ReadBackOffscreenImage();
    /** After a read-back, on the context's thread. */
    const juce::Image& GetOffscreenImage() const { return mOffscreenImage; }
    /** What the image holds, from any thread; 0 until a read-back. */
    std::size_t GetOffscreenImageBytes() const { return mOffscreenBytes.load(); }

    // -- Viewport and clip stacks -----------------------------------------------
    /** Scales rect to whole pixels (written back) and pushes it with its clip:
        the intersection with the clip below, (0, 0, 0, 0) when they do not
        meet. */
    void PushScaledViewport(juce::Rectangle<int>& rect);
    /** Scissor to the top clip, viewport to the top viewport. */
    void ApplyViewportAndClip();
    const std::deque<juce::Rectangle<int>>& GetViewportStack() const { return mViewportStack; }
    const std::deque<juce::Rectangle<int>>& GetClipStack() const { return mClipStack; }

    // -- Owner, context and frame values ------------------------------------------
    void SetView(SmartComponent* view) { mView = view; }
    SmartComponent* GetView() const { return mView; }
    void SetOpenGLContext(juce::OpenGLContext* context) { mContext = context; }
    void SetActive(bool active);
    bool IsActive() const { return mActive; }
    void SetScale(float scale) { mScale = scale; }
    void SetTime(float seconds) { mTime = seconds; }
    float GetTime() const { return mTime; }
    /** Textures cached for widgets by key; freed when the context closes. */
    std::unordered_map<std::string, std::unique_ptr<juce::OpenGLTexture>>& GetTextureCache() { return mTextures; }

private:
    juce::Rectangle<int> Scaled(juce::Rectangle<int> rect) const;

    SmartComponent* mView = nullptr;
    juce::OpenGLContext* mContext = nullptr;
    bool mActive = true;
    float mScale = 1.0f;
    float mTime = 0.0f;
    bool mHasOpenGLContent = false;
    juce::AffineTransform mTransform;
    juce::Image mOffscreenImage;
    std::uint8_t* mOffscreenPixels = nullptr;
    std::atomic<int> mOffscreenWidth{0};
    std::atomic<int> mOffscreenHeight{0};
    std::atomic<std::size_t> mOffscreenBytes{0};
    std::deque<juce::Rectangle<int>> mViewportStack;
    std::deque<juce::Rectangle<int>> mClipStack;
    std::string mCurrentProgramName;
    std::map<std::string, std::unique_ptr<juce::OpenGLShaderProgram>> mPrograms;
    int mCompileCount = 0;
    ShaderReader mShaderReader;
    std::unordered_map<std::string, std::unique_ptr<juce::OpenGLTexture>> mTextures;
};

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
