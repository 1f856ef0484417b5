// The panels' OpenGL side on a real context (Mesa under the test's own
// virtual X server): the cached texture's size, content and life with the
// context, the animated image's uploads and the blurable page's pass.

#include "jucecorvanelib/src/DeclarativeUI/OpenGLRenderState.h"
#include "jucecorvanelib/src/widgets/panels/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/panels/GLAnimatedImage.h"
#include "jucecorvanelib/src/widgets/panels/OpenGLRenderedSmartComponent.h"

#include "testsupport/XDisplayForJuce.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

namespace Corvane::JuceCorvaneLib::Test
{
namespace
{
using namespace juce::gl;

// Keeps what follows "shaders/" (8 characters) and reads it under the test's shader directory:
// "a/shaders/common/X" becomes "common/X". A path without that part is used whole. A file that
// cannot be opened yields an empty string, so the failure appears when the program is built.
std::string ReadShader(const std::string& path)
{
    const auto at = path.find("shaders/");
    std::ifstream file(std::string(TRELLION_SHADER_DIR) + "/" + (at == std::string::npos ? path : path.substr(at + 8)));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Fills itself with opaque red, so a pixel can be compared exactly with {255, 0, 0, 255}, and
// counts paint calls, so a test can tell a repaint from a reuse of the cached texture.
class RedPanel : public OpenGLRenderedSmartComponent
{
public:
    // JUCE components start out invisible, and a hidden panel would have nothing to show.
    explicit RedPanel(const std::string& name) : OpenGLRenderedSmartComponent(name) { setVisible(true); }
    void paint(juce::Graphics& g) override
    {
        ++paints;
        g.fillAll(juce::Colours::red);
    }
    int paints = 0;
};

class OpenGLPanelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be ready before JUCE is initialised, since JUCE connects to it.
        Corvane::Test::PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    // Shuts JUCE down at the end of the suite and does not leave it to the destruction of statics
    // at exit.
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        mWindow.setBounds(0, 0, 64, 64);
        // JUCE requires this choice before attachTo. With it off, the window's components are not
        // painted over what the tests draw.
        mContext.setComponentPaintingEnabled(false);
        mContext.attachTo(mWindow);
        // The context only comes up once the window is on the desktop and showing. That happens
        // asynchronously, so OnGLThread polls for it.
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        state.SetOpenGLContext(&mContext);
        state.SetShaderReader(ReadShader);
    }
    void TearDown() override
    {
        // Shader programs belong to the context, so they are released on its thread before detach
        // destroys it.
        OnGLThread([this] { state.ReleasePrograms(); });
        mContext.detach();
        mWindow.removeFromDesktop();
    }

    /** Runs work on the context's thread and waits, keeping messages flowing. */
    template <typename Work>
    void OnGLThread(Work work)
    {
        std::promise<void> done;
        std::future<void> finished = done.get_future();
        bool queued = false;
        // Bounds the wait, so a machine without a working context fails the test after a minute
        // and does not hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (finished.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no OpenGL context";
            // The job is queued once, and only after the context is attached. Later rounds just
            // wait for it to finish.
            if (!queued && mContext.isAttached())
            {
                mContext.executeOnGLThread(
                    [&](juce::OpenGLContext&) {
                        work();
                        done.set_value();
                    },
                    false);
                // Queued without blocking: the message thread has to go on dispatching, because
                // attaching the context and the panels' updates depend on it.
                queued = true;
            }
            // Short slices of 5 ms let the loop notice the finished job soon. Messages are
            // dispatched at least once per call, which some tests rely on.
            juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
        }
    }
    /** The texture's pixel at (x, y) counted from the image's top. */
    static std::array<GLubyte, 4> TexturePixel(int id, juce::Point<int> size, int x, int y)
    {
        // Reads back the whole top level at four bytes per pixel. This needs the context to be
        // current, so it is called from inside OnGLThread.
        std::vector<GLubyte> pixels(static_cast<std::size_t>(size.x * size.y * 4));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(id));
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // OpenGL stores the bottom row first, so y is flipped. In a 100 × 50 texture, (10, 5) is
        // in row 44 and starts at byte (44 × 100 + 10) × 4 = 17640.
        const std::size_t at = static_cast<std::size_t>(((size.y - 1 - y) * size.x + x) * 4);
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    DeclarativeUI::OpenGLRenderState state;

private:
    juce::Component mWindow;
    juce::OpenGLContext mContext;
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(OpenGLPanelTest, TheTextureFollowsTheScaleAndHoldsThePaintedPixels)
{
    RedPanel panel("P");
    panel.setSize(100, 50);
    static_cast<ZDrawable&>(panel).SetScaleSource(&state);
    // The order matters: this installs the cached texture, the next call paints into it on the
    // message thread, and Render later delivers it on the context's thread.
    panel.OpenGLContextCreated();
    panel.PaintPendingAreas();
    EXPECT_EQ(panel.paints, 1);
    int id = -1;
    juce::Point<int> size;
    std::array<GLubyte, 4> pixel{};
    // Rendering and reading back share one job, as both need the context. Results go to locals and
    // are checked after the wait.
    OnGLThread([&] {
        id = panel.Render();
        size = panel.GetTextureSize();
        pixel = TexturePixel(id, size, 10, 5);
    });
    EXPECT_GE(id, 0);
    EXPECT_EQ(size, juce::Point<int>(100, 50));
    EXPECT_EQ(pixel, (std::array<GLubyte, 4>{255, 0, 0, 255}));

    // Doubling the scale makes the texture 200 × 100. The pixel at (199, 99) is its last one, far
    // outside the old 100 × 50 area, so it is red only if the whole new texture was painted.
    state.SetScale(2.0f);
    panel.PaintPendingAreas();
    EXPECT_EQ(panel.paints, 2) << "repainted in full once";
    OnGLThread([&] {
        id = panel.Render();
        size = panel.GetTextureSize();
        pixel = TexturePixel(id, size, 199, 99);
    });
    EXPECT_EQ(size, juce::Point<int>(200, 100));
    EXPECT_EQ(pixel, (std::array<GLubyte, 4>{255, 0, 0, 255}));

    OnGLThread([&] { panel.OpenGLContextClosing(); });
    // The notice posts the uninstall: the wait for the context's job may end
    // before the message loop ran it.
    for (int round = 0; round < 400 && panel.GetCachedTexture() != nullptr; ++round)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    EXPECT_EQ(panel.GetCachedTexture(), nullptr) << "uninstalled on the message thread";
    // The texture's content went with the closed context, so the new one starts empty and needs a
    // full paint.
    panel.OpenGLContextCreated();
    ASSERT_NE(panel.GetCachedTexture(), nullptr);
    panel.PaintPendingAreas();
    EXPECT_EQ(panel.paints, 3) << "a new context repaints everything";
    OnGLThread([&] {
        id = panel.Render();
        pixel = TexturePixel(id, panel.GetTextureSize(), 0, 0);
    });
    EXPECT_EQ(pixel, (std::array<GLubyte, 4>{255, 0, 0, 255}));
    // Closes the panel's side while the context still exists, before the panel goes out of scope.
    OnGLThread([&] { panel.OpenGLContextClosing(); });
}

TEST_F(OpenGLPanelTest, APanelShowsInThePaintedComponentsInItsOwnPlaceAndADarkeningLayerDarkensThem)
{
    // A context that paints the components lays their picture over its
    // OpenGL pass: a panel drawn only by the pass would be covered by the
    // opaque ground painted under it.
    struct Ground : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::blue); }
    } ground;
    ground.setBounds(0, 0, 40, 40);
    RedPanel panel("P");
    // Covers x and y from 10 to 29, so (20, 20) lies in the panel and (5, 5) on bare ground.
    panel.setBounds(10, 10, 20, 20);
    static_cast<ZDrawable&>(panel).SetScaleSource(&state);
    ground.addAndMakeVisible(panel);
    panel.OpenGLContextCreated();
    ASSERT_NE(panel.GetCachedTexture(), nullptr) << "the panel renders through the pass";

    // A snapshot uses JUCE's ordinary component painting, not the OpenGL pass. At scale 1 its
    // pixels match component coordinates.
    juce::Image shown = ground.createComponentSnapshot(ground.getLocalBounds(), true, 1.0f);
    EXPECT_EQ(shown.getPixelAt(20, 20), juce::Colours::red) << "the panel in its place";
    EXPECT_EQ(shown.getPixelAt(5, 5), juce::Colours::blue);

    // A popup's darkening layer (drawn by the pass as an overlay) darkens the picture too.
    DeclarativeUI::SmartComponent layer("Darkening");
    layer.setBounds(ground.getLocalBounds());
    // Black at alpha 0x80 leaves about half of each channel: 255 becomes roughly 127. The limit of
    // 0x90 (144) allows for rounding yet stays far below an undarkened 255.
    layer.SetOpenGLOverlayColour(juce::Colour(0x80000000u));
    ground.addAndMakeVisible(layer);
    shown = ground.createComponentSnapshot(ground.getLocalBounds(), true, 1.0f);
    EXPECT_LT(shown.getPixelAt(5, 5).getBlue(), 0x90);
    EXPECT_LT(shown.getPixelAt(20, 20).getRed(), 0x90);
    // The ground does not own its children. They are detached here, while all three objects are
    // still alive.
    ground.removeChildComponent(&layer);
    ground.removeChildComponent(&panel);
}

TEST_F(OpenGLPanelTest, ThePassDrawsTheTextureWithTheProjectsShaders)
{
    RedPanel panel("P");
    panel.setSize(64, 64);
    static_cast<ZDrawable&>(panel).SetScaleSource(&state);
    panel.OpenGLContextCreated();
    panel.PaintPendingAreas();
    std::array<GLubyte, 4> pixel{};
    std::string errors;
    OnGLThread([&] {
        // Missing programs and compile messages are gathered into one string, so a single check
        // after the job reports every failure by name.
        for (const char* name : {"common/Texture", "common/BlurX", "common/BlurY"})
            if (juce::OpenGLShaderProgram* program = state.GetShaderProgram(name))
                errors += program->getLastError().toStdString();
            else
                errors += std::string("no program ") + name;
        state.GetShaderProgram("common/Default");
        // Draws into the default framebuffer with the scissor test off, since a rectangle left by
        // earlier rendering would limit the clear.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        // The blue ground tells a panel that was drawn from one that was not.
        glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // The pass needs a viewport of the panel's size, and the pop below keeps the stack
        // balanced.
        state.PushViewport({0, 0, 64, 64});
        panel.RenderOpenGL();
        state.PopViewport();
        // glReadPixels counts rows from the bottom, but the red panel fills all 64 × 64 pixels, so
        // the point is inside it either way.
        glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    });
    EXPECT_EQ(errors, "");
    EXPECT_EQ(pixel, (std::array<GLubyte, 4>{255, 0, 0, 255})) << "the opaque panel covers the blue";
    OnGLThread([&] { panel.OpenGLContextClosing(); });
}

TEST_F(OpenGLPanelTest, ABlockingJobOfTheMessageThreadReturnsWhileAPanelIsInvalid)
{
    RedPanel panel("P");
    panel.setSize(40, 40);
    static_cast<ZDrawable&>(panel).SetScaleSource(&state);
    panel.OpenGLContextCreated();
    // An empty job, run for its side effect: the wait dispatches messages, and the pending update
    // paints the panel.
    OnGLThread([] {});
    EXPECT_EQ(panel.paints, 1) << "the coalesced update painted the new texture";
    panel.repaint();
    // Starts negative, so the check below also fails if the job never ran.
    int id = -2;
    juce::OpenGLContext* context = state.GetOpenGLContext();
    // Blocking, unlike OnGLThread: the message thread stands still until the job returns. A Render
    // that waited for that thread would deadlock here.
    context->executeOnGLThread([&](juce::OpenGLContext&) { id = panel.Render(); }, true);
    EXPECT_GE(id, 0) << "the render needs nothing of the waiting message thread";
    EXPECT_EQ(panel.paints, 1) << "the invalid area waits for the message thread";
    // This wait dispatches messages again, so the invalid area is painted now.
    OnGLThread([&] { id = panel.Render(); });
    EXPECT_EQ(panel.paints, 2) << "painted for a later frame";
    EXPECT_GE(id, 0);
    OnGLThread([&] { panel.OpenGLContextClosing(); });
}

TEST_F(OpenGLPanelTest, TheAnimatedImageUploadsEachImageOnceUntilAReload)
{
    GLAnimatedImage animated("A");
    animated.setSize(32, 32);
    static_cast<ZDrawable&>(animated).SetScaleSource(&state);
    OnGLThread([&] { animated.RenderOpenGL(); });
    EXPECT_EQ(animated.GetUploadCount(), 0) << "no image draws nothing";

    // Two images of equal size and content, so only their identity can tell them apart.
    juce::Image first(juce::Image::ARGB, 8, 8, true);
    juce::Image second(juce::Image::ARGB, 8, 8, true);
    animated.SetSnapshotImage(first);
    OnGLThread([&] { animated.RenderOpenGL(); });
    // Setting the same image again must find its texture, which leaves the count at 1.
    animated.SetSnapshotImage(first);
    OnGLThread([&] { animated.RenderOpenGL(); });
    EXPECT_EQ(animated.GetUploadCount(), 1);

    animated.SetSnapshotImage(second);
    OnGLThread([&] { animated.RenderOpenGL(); });
    // Going back to the first image adds no upload: both textures are kept, so a looping animation
    // uploads each frame once.
    animated.SetSnapshotImage(first);
    OnGLThread([&] { animated.RenderOpenGL(); });
    EXPECT_EQ(animated.GetUploadCount(), 2) << "a cycled frame keeps its texture";
    EXPECT_EQ(animated.GetTextureCount(), 2u);

    // The flag forces an upload even though the image is already known, as is needed when its
    // pixels have changed.
    animated.SetSnapshotImage(first, true);
    OnGLThread([&] { animated.RenderOpenGL(); });
    EXPECT_EQ(animated.GetUploadCount(), 3) << "the reload flag";
    animated.setSize(40, 40);
    OnGLThread([&] { animated.RenderOpenGL(); });
    EXPECT_EQ(animated.GetUploadCount(), 4) << "a resize reloads";

    OnGLThread([&] { animated.OpenGLContextClosing(); });
    EXPECT_EQ(animated.GetTextureCount(), 0u);
}

TEST_F(OpenGLPanelTest, ABlurredPageDrawsItsCaptureAlongTheSlideAndComesBackWhole)
{
    juce::Component window;
    window.setBounds(0, 0, 400, 100);
    BlurableComponent page("Page");
    page.setBounds(0, 0, 400, 100);
    window.addAndMakeVisible(page);
    window.addToDesktop(0);
    window.setVisible(true);
    static_cast<ZDrawable&>(page).SetScaleSource(&state);
    auto* child = new DeclarativeUI::SmartComponent("child");
    child->setBounds(0, 0, 50, 50);
    page.addAndMakeVisible(child);
    // addAndMakeVisible only places the child in the hierarchy. AddNamedChild hands it to the
    // page, which then deletes it.
    page.AddNamedChild(child);

    // Kept so that the state after EndBlur can be compared with the page's own setting and not
    // with an assumed default.
    bool selfBefore = false;
    bool childrenBefore = false;
    page.getInterceptsMouseClicks(selfBefore, childrenBefore);
    // The flag picks the direction of the slide, true for horizontal. The page is captured now,
    // and the live child is hidden behind its picture.
    page.SetBlur(0.5f, true);
    EXPECT_EQ(page.GetBlurMode(), BlurableComponent::kHorizontal);
    EXPECT_FLOAT_EQ(page.GetBlurRadius(), 8.0f);
    ASSERT_TRUE(page.GetCapturedImage().isValid());
    EXPECT_FALSE(child->isVisible());
    // Preset to true, so the false values below must have come from the page.
    bool self = true;
    bool children = true;
    page.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_FALSE(children);
    OnGLThread([&] { page.RenderOpenGL(); });
    // The pass draws with one more than the radius: 9 for 8 here, and 2 for 1 below.
    EXPECT_FLOAT_EQ(page.GetRenderedBlurSize(), 9.0f);

    // Comparing juce::Image objects compares the shared pixel data, so equality later proves that
    // no second capture was taken.
    const juce::Image captured = page.GetCapturedImage();
    // Halving the amount takes the radius from 8 to 1, so the two are not proportional. The
    // direction may change during a blur without an EndBlur between.
    page.SetBlur(0.25f, false);
    EXPECT_EQ(page.GetBlurMode(), BlurableComponent::kVertical);
    EXPECT_FLOAT_EQ(page.GetBlurRadius(), 1.0f);
    EXPECT_EQ(page.GetCapturedImage(), captured) << "captured once per blur";
    OnGLThread([&] { page.RenderOpenGL(); });
    EXPECT_FLOAT_EQ(page.GetRenderedBlurSize(), 2.0f);

    // Ends the blur and undoes what its start changed: the mode, the child's visibility and the
    // mouse interception.
    page.EndBlur();
    EXPECT_EQ(page.GetBlurMode(), BlurableComponent::kNone);
    EXPECT_TRUE(child->isVisible());
    page.getInterceptsMouseClicks(self, children);
    EXPECT_EQ(self, selfBefore);
    EXPECT_EQ(children, childrenBefore);
    OnGLThread([&] { page.OpenGLContextClosing(); });
    window.removeFromDesktop();
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::Test
