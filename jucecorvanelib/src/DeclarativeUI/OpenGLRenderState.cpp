/*
 * Holds the GL state that a view's widgets share while they render. Shader programs are compiled
 * on first request and cached by name, with the bound one remembered. The message thread records
 * how large the off-screen image must be, and the render side allocates it when it reads back.
 * Each widget's viewport is pushed with a clip and popped afterwards, so the two stacks keep equal
 * depth.
 */
#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include "basictools/log/CLog.h"
#include "basictools/resources/Resources.h"

#include <fstream>
#include <sstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI
{

namespace
{

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/** Lines joined again with "\n", whatever line ends the file used. */
std::string NormaliseLines(const std::string& text)
{
    juce::StringArray lines;
    lines.addLines(juce::String(text));
    return lines.joinIntoString("\n").toStdString();
}

/** A shader that names its own GLSL version (the compatibility profile's
    #version 120 with the fixed-function inputs) is compiled as written:
    lifting it to version 3 would give it a second #version line and drop
    the inputs it reads. The others are lifted to the context's version. */
std::string ForContext(const std::string& source, juce::String (*translate)(const juce::String&))
{
    // Only leading whitespace is skipped, so a #version line has to come before any comment for
    // the source to pass unchanged.
    if (juce::String(source).trimStart().startsWith("#version"))
        return source;
    return translate(juce::String(source)).toStdString();
}

} // namespace

OpenGLRenderState::OpenGLRenderState() : mShaderReader(ReadWholeFile) {}

OpenGLRenderState::~OpenGLRenderState() = default;

// Defined here because the conversion to juce::Component needs the full SmartComponent type, which
// the header only declares.
juce::Component* OpenGLRenderState::GetRootView() const
{
    return mView;
}

// -- Shader programs --------------------------------------------------------------

std::string OpenGLRenderState::GetShaderPath(const std::string& name, const std::string& file)
{
    const std::string relative = "shaders/" + name + "/" + file;
    std::string folder;
    Resources::GetInstance().FindFile(relative, folder);
    return folder + relative;
}

void OpenGLRenderState::LoadShaderProgram(const std::string& name)
{
    // The remembered name stands for the program bound in GL, so asking for the same one again
    // costs no GL call.
    if (name.empty() || name == mCurrentProgramName)
        return;
    if (name == "common/Default")
    {
        juce::gl::glUseProgram(0);
    }
    else
    {
        // The lookup creates an empty entry for a new name, so null means "not built yet" and
        // compiling happens once per name.
        auto& program = mPrograms[name];
        if (program == nullptr)
        {
            program = std::make_unique<juce::OpenGLShaderProgram>(*mContext);
            ++mCompileCount;
            const std::string vertex = NormaliseLines(mShaderReader(GetShaderPath(name, "vertex.glsl")));
            const std::string fragment = NormaliseLines(mShaderReader(GetShaderPath(name, "fragment.glsl")));
            program->addVertexShader(ForContext(vertex, juce::OpenGLHelpers::translateVertexShaderToV3));
            program->addFragmentShader(ForContext(fragment, juce::OpenGLHelpers::translateFragmentShaderToV3));
            program->link();
            // A failed program stays cached so that it is not rebuilt each frame.
            // The host's terminal is not ours: the log has it, once per program.
            if (program->getLastError().isNotEmpty())
                CLOG("gui", CLog::kError, "The shader program ", name,
                     " does not build: ", program->getLastError().toStdString());
        }
        program->use();
    }
    mCurrentProgramName = name;
}

juce::OpenGLShaderProgram* OpenGLRenderState::GetShaderProgram(const std::string& name)
{
    // This check must precede the load, which dereferences the context to build a program. An
    // empty name and "common/Default" never get a map entry, so the search below returns null for
    // them.
    if (mContext == nullptr)
        return nullptr;
    LoadShaderProgram(name);
    const auto found = mPrograms.find(name);
    return found == mPrograms.end() ? nullptr : found->second.get();
}

void OpenGLRenderState::ReleasePrograms()
{
    mPrograms.clear();
    // The name has to go with the programs: if it stayed, the next request for it would return
    // early in LoadShaderProgram and find no program.
    mCurrentProgramName.clear();
}

// -- Off-screen image ---------------------------------------------------------------

bool OpenGLRenderState::WakeCachedImageWorker()
{
    if (mContext == nullptr)
        return false;
    mContext->triggerRepaint();
    return true;
}

void OpenGLRenderState::SetActive(bool active)
{
    // Only switching off acts at once, by releasing the image; after switching on, the size is
    // next updated by a call to UpdateOffscreenImage.
    mActive = active;
    if (!mActive)
        UpdateOffscreenImage();
}

void OpenGLRenderState::UpdateOffscreenImage()
{
    if (!mActive)
    {
        // The recorded width and height are kept, so a later read-back allocates at the largest
        // size seen so far.
        mOffscreenImage = juce::Image();
        mOffscreenPixels = nullptr;
        mOffscreenBytes = 0;
        return;
    }
    if (mView == nullptr || mView->getWidth() <= 0 || mView->getHeight() <= 0)
        return;
    // Only the size: the memory is made by a read-back, which most editors never ask for.
    const juce::Rectangle<int> needed = Scaled(mView->getBounds());
    // Width and height grow independently: a scaled view of 800 x 600 followed by 600 x 900 leaves
    // 800 x 900. They are atomic because the read-back loads them on the context's thread.
    if (needed.getWidth() > mOffscreenWidth.load())
        mOffscreenWidth = needed.getWidth();
    if (needed.getHeight() > mOffscreenHeight.load())
        mOffscreenHeight = needed.getHeight();
}

void OpenGLRenderState::ReadBackOffscreenImage()
{
    const int width = mOffscreenWidth.load();
    const int height = mOffscreenHeight.load();
    if (width <= 0 || height <= 0)
        return;
    if (!mOffscreenImage.isValid() || mOffscreenImage.getWidth() < width || mOffscreenImage.getHeight() < height)
    {
        // The software image type keeps the pixels in ordinary memory, where glReadPixels can
        // write.
        mOffscreenImage = juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
        const juce::Image::BitmapData pixels(mOffscreenImage, juce::Image::BitmapData::readWrite);
        // The pointer outlives this BitmapData because the image owns the memory; it must be
        // fetched again whenever the image is replaced. At 800 x 600 the stride is 3200 bytes, so
        // 1,920,000 bytes are counted.
        mOffscreenPixels = pixels.data;
        mOffscreenBytes = static_cast<std::size_t>(pixels.lineStride) * static_cast<std::size_t>(height);
    }
    mOffscreenImage.clear(mOffscreenImage.getBounds());
    juce::gl::glPixelStorei(juce::gl::GL_UNPACK_ALIGNMENT, 1);
    // BGRA bytes match the memory order of JUCE's ARGB pixels on little-endian machines. GL
    // delivers the bottom row first.
    juce::gl::glReadPixels(0, 0, mOffscreenImage.getWidth(), mOffscreenImage.getHeight(), juce::gl::GL_BGRA,
                           juce::gl::GL_UNSIGNED_BYTE, mOffscreenPixels);
}

// -- Viewport and clip stacks --------------------------------------------------------

juce::Rectangle<int> OpenGLRenderState::Scaled(juce::Rectangle<int> rect) const
{
    // Rounds outwards so that partly covered pixels are kept: (10, 10, 25, 25) at scale 1.5 ends
    // at 52.5 and becomes (15, 15, 38, 38).
    return rect.toFloat().transformedBy(juce::AffineTransform::scale(mScale)).getSmallestIntegerContainer();
}

void OpenGLRenderState::PushScaledViewport(juce::Rectangle<int>& rect)
{
    rect = Scaled(rect);
    mViewportStack.push_back(rect);
    // The first rectangle is its own clip. Every path pushes exactly one clip, which PopViewport
    // relies on.
    if (mClipStack.empty())
    {
        mClipStack.push_back(rect);
        return;
    }
    const juce::Rectangle<int>& top = mClipStack.back();
    // Example: clip (0, 0, 100, 100) and rect (80, 20, 50, 50) give left 80, upper 20, w = 100 −
    // 80 = 20 and h = 70 − 20 = 50.
    const int left = std::max(rect.getX(), top.getX());
    const int upper = std::max(rect.getY(), top.getY());
    const int w = std::min(rect.getRight(), top.getRight()) - left;
    const int h = std::min(rect.getBottom(), top.getBottom()) - upper;
    // Rectangles that merely touch give a zero side, not a negative one; that clip is empty too,
    // and IsClipUsable reports false for both.
    if (w < 0 || h < 0)
        mClipStack.emplace_back(0, 0, 0, 0);
    else
        mClipStack.emplace_back(left, upper, w, h);
}

void OpenGLRenderState::ApplyViewportAndClip()
{
    using namespace juce::gl;
    // Both stacks must hold an entry. The rectangles reach GL unflipped, and GL counts y upwards
    // from the bottom edge.
    const juce::Rectangle<int>& clip = mClipStack.back();
    const juce::Rectangle<int>& viewport = mViewportStack.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.getX(), clip.getY(), clip.getWidth(), clip.getHeight());
    glViewport(viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight());
}

void OpenGLRenderState::PushViewport(juce::Rectangle<int> rect)
{
    PushScaledViewport(rect);
    // The stacks change even when the context is not current on this thread; only the GL calls
    // depend on it.
    if (mContext != nullptr && juce::OpenGLContext::getCurrentContext() == mContext)
        ApplyViewportAndClip();
}

void OpenGLRenderState::PopViewport()
{
    if (mViewportStack.empty())
        return;
    mViewportStack.pop_back();
    mClipStack.pop_back();
    // Restores the enclosing widget's viewport and clip. After the last pop there is nothing to
    // restore, and GL keeps its latest values.
    if (!mViewportStack.empty() && mContext != nullptr && juce::OpenGLContext::getCurrentContext() == mContext)
        ApplyViewportAndClip();
}

bool OpenGLRenderState::IsClipUsable() const
{
    // An empty stack means nothing restricts drawing, so it counts as usable.
    return mClipStack.empty() || !mClipStack.back().isEmpty();
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI
