// The OpenGL helpers on a real context (Mesa under the test's own virtual X
// server): a filled rectangle read back from a frame buffer, the glow of a
// square with the product's blur shaders, and a cable's cached look painted
// by the toolkit's OpenGL renderer.

#include "jucecorvanelib/src/graphics/CableSimulationSettings.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/cables/CableRope.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"
#include "jucecorvanelib/src/widgets/GlowRenderer.h"

#include "testsupport/XDisplayForJuce.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <chrono>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{

using namespace juce::gl;

// Renders into frame buffers or OpenGL images on the context's own thread and judges the pixels
// afterwards on the test thread. The fixture shows a small window with an attached context, and
// OnGLThread hands it a piece of work and dispatches messages until that work is done. The work
// creates its GL objects, draws, and copies pixels or software images into locals captured by
// reference. GL objects stay local to the work, so they are released on the thread that made them,
// and the expectations on the results follow once OnGLThread has returned.
std::string ReadText(const std::string& path)
{
    // A file that cannot be opened is not reported here; the result is then an empty string.
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/** Shader programs from the product's shader folder; GL thread only. */
class ShaderFolderState : public IOpenGLRenderState
{
public:
    explicit ShaderFolderState(juce::OpenGLContext& context) : mContext(context) {}

    float GetViewScale() const override { return 1.0f; }
    juce::OpenGLContext* GetOpenGLContext() override { return &mContext; }
    juce::OpenGLShaderProgram* GetShaderProgram(const std::string& name) override
    {
        // The first request for a name inserts an empty entry and builds it below; later requests
        // return the same program. A failed build is also kept, so it is reported once and the
        // caller still gets a non-null pointer.
        auto& program = mPrograms[name];
        if (program == nullptr)
        {
            const std::string folder = std::string(TRELLION_SHADER_DIR) + "/" + name + "/";
            program = std::make_unique<juce::OpenGLShaderProgram>(mContext);
            // The chain stops at the first step that fails, so linking is tried just when both
            // shaders compiled and getLastError belongs to the failed step.
            const bool built = program->addVertexShader(ReadText(folder + "vertex.glsl")) &&
                               program->addFragmentShader(ReadText(folder + "fragment.glsl")) && program->link();
            if (!built)
                ADD_FAILURE() << name << ": " << program->getLastError();
        }
        return program.get();
    }

private:
    juce::OpenGLContext& mContext;
    // The programs die with this object, so it must be destroyed on the GL thread while the
    // context is active.
    std::map<std::string, std::unique_ptr<juce::OpenGLShaderProgram>> mPrograms;
};

/** A window with an OpenGL context; work runs on the context's thread. */
class OpenGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before JUCE starts, because its initialiser connects to it.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        mWindow.setBounds(0, 0, 64, 64);
        // JUCE wants this set before the context is attached. With component painting off, the
        // window itself draws nothing into the context.
        mContext.setComponentPaintingEnabled(false);
        mContext.attachTo(mWindow);
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
    }
    void TearDown() override
    {
        // Detaching first stops the GL thread while its native window still exists.
        mContext.detach();
        mWindow.removeFromDesktop();
    }

    /** Runs work on the GL thread and waits, keeping messages flowing. */
    template <typename Work>
    void OnGLThread(Work work)
    {
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        bool queued = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // A wait of zero milliseconds just polls, so this thread is free to dispatch messages
        // between checks.
        while (finished.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        {
            // An assertion in this helper returns from the helper alone; the test body goes on,
            // and its result variables keep their initial values.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no OpenGL context";
            // Attaching may finish later than attachTo returns, so the work is queued once, on the
            // first pass that finds the context attached.
            if (!queued && mContext.isAttached())
            {
                mContext.executeOnGLThread(
                    [&](juce::OpenGLContext&) {
                        work();
                        // An ASSERT inside the work leaves just the work's lambda, so the promise
                        // is still fulfilled and the loop ends.
                        done.set_value();
                    },
                    false);
                // The false above makes the call return at once. A blocking call would stop the
                // message loop, which the GL thread may be waiting for.
                queued = true;
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
    }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
    juce::Component mWindow;
    // Declared after the window, so it is destroyed before it.
    juce::OpenGLContext mContext;
};

// Maps one unit to one pixel when given the target's size, with the origin at the bottom left. It
// leaves the modelview matrix selected and reset.
void Ortho(float width, float height)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// Must run on the GL thread. y counts from the bottom row, as in Ortho, and the default frame
// buffer is bound again afterwards.
std::array<GLubyte, 4> ReadPixel(juce::OpenGLFrameBuffer& frameBuffer, int x, int y)
{
    std::array<GLubyte, 4> rgba{};
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer.getFrameBufferID());
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return rgba;
}

TEST_F(OpenGLTest, AFilledRectangleReadsBackInItsColour)
{
    std::array<GLubyte, 4> inside{};
    std::array<GLubyte, 4> outside{};
    OnGLThread([&] {
        juce::OpenGLFrameBuffer frameBuffer;
        ASSERT_TRUE(frameBuffer.initialise(mContext, 64, 64));
        GLRenderIntoFrameBuffer(
            &frameBuffer,
            [] {
                Ortho(64.0f, 64.0f);
                GLFillRect({16.0f, 16.0f, 32.0f, 32.0f}, juce::Colours::red);
            },
            juce::Colours::transparentBlack);
        // The rectangle covers 16 to 48 in both directions, so 32 is its centre and 4 lies well
        // outside.
        inside = ReadPixel(frameBuffer, 32, 32);
        outside = ReadPixel(frameBuffer, 4, 4);
        CheckOpenGLErrors();
    });
    EXPECT_EQ(inside, (std::array<GLubyte, 4>{255, 0, 0, 255}));
    EXPECT_EQ(outside[3], 0);
}

TEST_F(OpenGLTest, TheGlowOfASquareReachesBeyondIt)
{
    std::array<GLubyte, 4> beyond{};
    std::array<GLubyte, 4> far{};
    OnGLThread([&] {
        // Local to the work, so the shader programs are released while the context is still
        // active.
        ShaderFolderState state(mContext);
        GlowRenderer glow;
        glow.sigma = 3.0f;
        glow.glowMultiplier = 2.0f;
        juce::OpenGLFrameBuffer screen;
        ASSERT_TRUE(screen.initialise(mContext, 64, 64));
        GLRenderIntoFrameBuffer(
            &screen,
            [&] {
                Ortho(64.0f, 64.0f);
                glow.Render(&state, {0.0f, 0.0f, 64.0f, 64.0f}, [] {
                    // The square sets its own projection, so its place does not depend on the
                    // matrices in force when the callback is called.
                    Ortho(64.0f, 64.0f);
                    GLFillRect({27.0f, 27.0f, 10.0f, 10.0f}, juce::Colours::white);
                });
            },
            juce::Colours::transparentBlack);
        beyond = ReadPixel(screen, 27 + 10 + 3, 32);
        // The square starts at 27, so this pixel is 25 away from it on both axes, more than eight
        // times the sigma of 3.
        far = ReadPixel(screen, 2, 2);
    });
    EXPECT_GT(beyond[3], 0) << "alpha 3 pixels right of the square";
    EXPECT_EQ(far[3], 0);
}

/** The largest difference of one channel between two images. */
int MaxDifference(const juce::Image& a, const juce::Image& b)
{
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const juce::Colour p = a.getPixelAt(x, y);
            const juce::Colour q = b.getPixelAt(x, y);
            // The channels are small unsigned values that widen to int before the subtraction, so
            // a negative difference is kept for abs.
            worst = std::max({worst, std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                              std::abs(p.getBlue() - q.getBlue()), std::abs(p.getAlpha() - q.getAlpha())});
        }
    return worst;
}

TEST_F(OpenGLTest, ACachedCablePaintsLikeItsStrokesThroughTheOpenGLRenderer)
{
    CableSimulationSettings settings;
    settings.mFingerPosition = {-10000.0, -10000.0};
    CableRope rope("Cable Input 1", 13, 11, 117, 43, settings);
    // The range gives 41 steps, and the path is updated once after the last of them, so every
    // paint below sees the same shape.
    for (std::uint32_t t = 1000; t <= 2000; t += 25)
        rope.Step(t);
    rope.UpdatePathIfMoved();
    rope.GetStyle().SetColour(juce::Colour(0xFF30A0F0u));
    rope.GetStyle().SetWidth(15);
    juce::Component parent;
    parent.setBounds(0, 0, 128, 96);
    parent.addAndMakeVisible(rope.GetStyle());

    // Scale 1.5 turns the 128 by 96 scene into 192 by 144 pixels.
    for (const float scale : {1.0f, 1.5f})
    {
        juce::Image cached;
        juce::Image direct;
        juce::Image background;
        OnGLThread([&] {
            const auto paint = [&](const std::function<void(juce::Graphics&)>& draw) {
                juce::Image image(juce::OpenGLImageType().create(juce::Image::ARGB, static_cast<int>(128 * scale),
                                                                 static_cast<int>(96 * scale), true));
                {
                    juce::Graphics g(image);
                    // An opaque ground, the same in every image, lets soft edges blend alike and
                    // makes the images comparable.
                    g.fillAll(juce::Colour(0xFF203040u));
                    g.addTransform(juce::AffineTransform::scale(scale));
                    draw(g);
                }
                // A software copy, read while the context is current.
                juce::Image copy(juce::Image::ARGB, image.getWidth(), image.getHeight(), false,
                                 juce::SoftwareImageType());
                // The temporary Graphics ends with this statement, so the copy is complete before
                // it is returned.
                juce::Graphics(copy).drawImageAt(image, 0, 0);
                return copy;
            };
            cached = paint([&](juce::Graphics& g) { parent.paintEntireComponent(g, false); });
            direct = paint([&](juce::Graphics& g) {
                // Does by hand what the parent does for a child. The clip comes before the origin
                // because the bounds are in the parent's coordinates.
                g.reduceClipRegion(rope.GetStyle().getBounds());
                g.setOrigin(rope.GetStyle().getPosition());
                rope.GetStyle().DrawStrokes(g);
            });
            background = paint([](juce::Graphics&) {});
        });
        ASSERT_TRUE(cached.isValid() && direct.isValid() && background.isValid());
        // Without this, two images that both lack the cable would pass the comparison below.
        EXPECT_GT(MaxDifference(direct, background), 100) << "the cable shows";
        EXPECT_LE(MaxDifference(cached, direct), 6) << scale;
        EXPECT_GT(rope.GetStyle().GetCachedBytes(), 0u);
    }
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
