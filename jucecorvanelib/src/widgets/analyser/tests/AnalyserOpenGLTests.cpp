// The spectrum's OpenGL frame on a real context (Mesa under the test's own
// virtual X server): a curve drawn from the published snapshot lands at its
// level and nowhere else.

#include "jucecorvanelib/src/DeclarativeUI/tests/RecordingParameterControllers.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/SmartComponentTestSupport.h"
#include "jucecorvanelib/src/graphics/IOpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/filterScreen/IFilterScreen.h"
#include "jucecorvanelib/src/widgets/analyser/EQAnalyser.h"
#include "jucecorvanelib/src/widgets/analyser/Analyser.h"

#include "testsupport/XDisplayForJuce.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <future>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using namespace juce::gl;

// The least a widget needs to draw: a view scale of 1, so widget units equal pixels, and the
// context. Any shader lookup by name gets null. The context is held by reference and has to
// outlive this object.
class PlainState : public IOpenGLRenderState
{
public:
    explicit PlainState(juce::OpenGLContext& context) : mContext(context) {}
    float GetViewScale() const override { return 1.0f; }
    juce::OpenGLContext* GetOpenGLContext() override { return &mContext; }
    juce::OpenGLShaderProgram* GetShaderProgram(const std::string&) override { return nullptr; }

private:
    juce::OpenGLContext& mContext;
};

// Turns off the vertical lines through the protected flag, so that a pixel found lit in the
// sampled column comes from the curve and not from the grid.
class GridlessSpectrum : public Spectrum
{
public:
    using Spectrum::Spectrum;
    void HideFrequencyLines() { mVerticalLines = false; }
};

// Gives each test a 64 x 64 window with its own context, while JUCE itself is started once for the
// suite. The message loop does not run by itself here; OnGLThread pumps it while it waits.
class SpectrumOpenGLTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be in place before JUCE starts, because JUCE opens its X connection
        // from the environment it finds then.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        mWindow.setBounds(0, 0, 64, 64);
        // Keeps JUCE from painting the component tree through this context, so the GL thread has
        // just the work the tests hand it.
        mContext.setComponentPaintingEnabled(false);
        mContext.attachTo(mWindow);
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
    }
    void TearDown() override
    {
        // The context lets go of the window while it still has its native peer; the peer goes
        // afterwards.
        mContext.detach();
        mWindow.removeFromDesktop();
    }

    // Runs the work on the GL thread and returns once it has finished, so the caller may read what
    // the work wrote without a lock. The work is queued once, when the context reports itself
    // attached, and the calling thread dispatches messages in 5 ms slices until the future is
    // ready.
    template <typename Work>
    void OnGLThread(Work work)
    {
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        bool queued = false;
        // A machine where no context can be made fails the test after 60 seconds instead of
        // hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (finished.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no OpenGL context";
            if (!queued && mContext.isAttached())
            {
                // The trailing false makes the call return at once. Blocking here would stop the
                // message dispatch below, which the context may still depend on.
                mContext.executeOnGLThread(
                    [&](juce::OpenGLContext&) {
                        work();
                        done.set_value();
                    },
                    false);
                queued = true;
            }
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
    }

    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
    juce::Component mWindow;
    juce::OpenGLContext mContext;
};

// Reads one pixel of the frame buffer with y counted from the bottom, as OpenGL does, so row 10
// lies under row 52. The default frame buffer is bound again afterwards. It needs a current
// context, so it is called from inside OnGLThread.
std::array<GLubyte, 4> ReadPixel(juce::OpenGLFrameBuffer& frameBuffer, int x, int y)
{
    std::array<GLubyte, 4> rgba{};
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer.getFrameBufferID());
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return rgba;
}

TEST_F(SpectrumOpenGLTest, ACurveIsDrawnAtItsLevelFromTheSnapshot)
{
    DeclarativeUI::Test::RecordingGenerator generator;
    generator.params[1].data = true;
    GridlessSpectrum spectrum("S", &generator, {1}, 4.0f);
    spectrum.HideFrequencyLines();
    spectrum.setSize(64, 64);
    spectrum.UpdateChildrenBounds();
    // One point per pixel of width; the 64 dB values assigned below have to match this count.
    ASSERT_EQ(spectrum.GetAnalysis().GetPointCount(), 64u);
    PlainState state(mContext);
    spectrum.SetScaleSource(&state);

    // -80 dB in -160..0: the middle row.
    auto& channel = spectrum.GetAnalysis().GetChannel(0);
    // (-80 + 160) / 160 = 0.5 of the height, which is row 32 of 64.
    channel.mDb.assign(64, -80.0f);
    channel.mHasData = true;
    DeclarativeUI::Test::SlotFunctionCall<void(int, int)>(spectrum, "DisplaySpectrum", 1, 1);
    // At -10 dB the curve would lie at 150 / 160 * 64 = 60, so reading the live values instead of
    // the snapshot would leave row 32 empty.
    channel.mDb.assign(64, -10.0f); // not published: the frame draws the snapshot

    std::array<GLubyte, 4> onCurve{};
    std::array<GLubyte, 4> below{};
    std::array<GLubyte, 4> above{};
    // The frame buffer is created, drawn into and read within one piece of GL work, so it is also
    // destroyed while the context is current. Just the pixel copies leave the lambda.
    OnGLThread([&] {
        juce::OpenGLFrameBuffer frameBuffer;
        ASSERT_TRUE(frameBuffer.initialise(mContext, 64, 64));
        GLRenderIntoFrameBuffer(&frameBuffer, [&] { spectrum.RenderOpenGL(); }, juce::Colours::transparentBlack);
        onCurve = ReadPixel(frameBuffer, 32, 32);
        below = ReadPixel(frameBuffer, 32, 10);
        above = ReadPixel(frameBuffer, 32, 52);
    });
    EXPECT_EQ(onCurve, (std::array<GLubyte, 4>{0xFF, 0xE4, 0xC4, 0xFF})) << "the default spectrum colour";
    // The buffer is cleared to transparent, so an alpha of 0 means that nothing was drawn at this
    // place.
    EXPECT_EQ(below[3], 0);
    EXPECT_EQ(above[3], 0);
}

TEST_F(SpectrumOpenGLTest, EQControlPointsAreRingsUntilHovered)
{
    DeclarativeUI::Test::RecordingGenerator generator;
    generator.params[1].data = true;
    std::vector<int> ids;
    // Nine parameters, three for each of the three bands, all at the middle of their range so that
    // the control points coincide.
    for (int id = 10; id < 19; ++id)
    {
        generator.params[id].value = 0.5f;
        generator.mappings[id].SetRange(20.0f, 20000.0f);
        ids.push_back(id);
    }
    EQSpectrum eq("S", &generator, {1}, EQSpectrum::kForceEQ, ids, -1);
    eq.setSize(64, 64);
    eq.UpdateChildrenBounds();
    PlainState state(mContext);
    eq.SetScaleSource(&state);
    // The sample rate has to be known before the curves are computed from it.
    eq.GetAnalysis().SetupAnalysis(48000.0f);
    eq.RecomputeCurves();
    // The three bands share one place: gain 0.5 at 10 kHz.
    const juce::Point<float> p = eq.GetControlPointPosition(0);
    const int x = static_cast<int>(p.x);
    // The ring is sampled 14 pixels to the left of the centre, and this keeps that pixel inside
    // the frame.
    ASSERT_GT(x, 16);
    ASSERT_EQ(p.y, 32.0f);

    // Draws one frame and samples it twice: at the centre of the point and 14 pixels to its left
    // on the same row. Used before and after the hover, so the two frames differ in the mouse
    // state alone.
    const auto draw = [&](std::array<GLubyte, 4>& centre, std::array<GLubyte, 4>& ring) {
        OnGLThread([&] {
            juce::OpenGLFrameBuffer frameBuffer;
            ASSERT_TRUE(frameBuffer.initialise(mContext, 64, 64));
            GLRenderIntoFrameBuffer(&frameBuffer, [&] { eq.RenderOpenGL(); }, juce::Colours::transparentBlack);
            centre = ReadPixel(frameBuffer, x, 32);
            ring = ReadPixel(frameBuffer, x - 14, 32);
        });
    };
    std::array<GLubyte, 4> centre{};
    std::array<GLubyte, 4> ring{};
    draw(centre, ring);
    EXPECT_EQ(ring, (std::array<GLubyte, 4>{0xFF, 0xFF, 0xFF, 0xFF})) << "the outer ring in the point colour";
    EXPECT_EQ(centre[3], 0) << "a ring leaves the centre open";

    // Mouse events count y from the top and control points from the bottom, hence 64 - p.y. With
    // p.y at 32 both give the same row.
    eq.mouseMove(DeclarativeUI::Test::EventOn(eq, p.x, 64.0f - p.y));
    draw(centre, ring);
    EXPECT_EQ(centre, (std::array<GLubyte, 4>{0xFF, 0xFF, 0xFF, 0xFF})) << "hovered: a filled disc";
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
