// The editor's OpenGL context in a real window of the virtual X server
// (Mesa): attached with the view, reached by the anti-aliasing and frame
// limit settings, gone with the view, twenty times over without leaving a
// context or a window behind. (Without a usable context: BaseViewTests.)

#include "wrapperlib/src/GUI/JucedBaseView.h"
#include "wrapperlib/src/GUI/JucedViewComp.h"
#include "wrapperlib/src/VST3/tests/ControllerFakes.h"
#include "wrapperlib/src/VST3/tests/ProductTreeSupport.h"
#include "wrapperlib/src/VST3/tests/TestRunLoopFrame.h"

#include "testsupport/XDisplayForJuce.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <functional>

namespace Corvane::WrapperLib::Test
{
namespace
{

using Steinberg::kResultOk;

/** Every window of the X server, the root's descendants counted. */
int CountWindows(Display* display, Window window)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // XQueryTree returns zero on failure, and such a window adds nothing to the total.
    if (::XQueryTree(display, window, &root, &parent, &children, &count) == 0)
        return 0;
    // The window passed in is not counted itself. With two children, one of which has a child of
    // its own, the result is 2 + 1 + 0 = 3.
    int total = static_cast<int>(count);
    for (unsigned int i = 0; i < count; ++i)
        total += CountWindows(display, children[i]);
    // Xlib allocates the child list and the caller frees it; the pointer stays null for a window
    // without children.
    if (children != nullptr)
        ::XFree(children);
    return total;
}

/** The controller's own OpenGL settings, not the recording ones. */
class GlController : public TestController
{
public:
    void ApplyOwnAntiAliasing(bool on) { BaseController::ApplyAntiAliasing(on); }
    void ApplyOwnFrameLimit(std::int32_t limit) { BaseController::ApplyFrameLimit(limit); }
};

class EditorOpenGL : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, so the variable is set before any editor is opened.
    // It is process-wide, which is why TearDownTestSuite removes it again for suites that run
    // later.
    static void SetUpTestSuite()
    {
        Corvane::Test::PrepareXDisplayForJuce();
        // The context itself is under test: kept on Mesa's software
        // rasteriser too, where the editor would paint in software.
        ::setenv("TRELLION_EDITOR_RENDERING", "opengl", 1);
    }
    static void TearDownTestSuite() { ::unsetenv("TRELLION_EDITOR_RENDERING"); }

    // A failed ASSERT here skips the test body but not TearDown, which therefore checks the
    // controller and the display for null.
    void SetUp() override
    {
        const std::string base = Resources::GetInstance().GetModuleBaseName();
        // Of this version, so that the editor opens without an error box.
        std::string content = kMinimalContent;
        // 26 is the length of the tag being replaced. If kMinimalContent no longer held exactly
        // this tag, find would return npos and replace would throw std::out_of_range.
        content.replace(content.find("<rootnode version=\"1.0.0\">"), 26,
                        "<rootnode version=\"1.0.0\" instrument_version_generated=\"3.0.0.0\">");
        mTree.Folder().WriteFile("shared/Corvane/" + base + "/" + base + ".xml", content);
        mTree.Folder().WriteFile("shared/Corvane/" + base + "/" + base + "_gui.xml",
                                 "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"320\" h=\"200\">"
                                 "<label title=\"Back\" x=\"0\" y=\"0\" w=\"320\" h=\"200\" bg-color=\"#FF204060\"/>"
                                 "</components></gui>");
        mController = std::make_unique<GlController>();
        mController->mControllerNamesToParse = {"Generic MIDI Controller"};
        ASSERT_EQ(mController->initialize(&mHost), kResultOk);
        mWindow.setSize(320, 200);
        // Creates the native window whose handle Open passes to the view as its parent.
        mWindow.addToDesktop(0);
        mWindow.setVisible(true);
        // A connection of the test's own, used for counting windows and for the final XSync.
        mX = ::XOpenDisplay(nullptr);
        ASSERT_NE(mX, nullptr);
    }
    void TearDown() override
    {
        if (mController != nullptr)
            mController->terminate();
        if (mX != nullptr)
            ::XCloseDisplay(mX);
    }

    /** Opens the editor in the window through the frame's run loop. */
    Steinberg::IPlugView* Open()
    {
        // The caller receives one reference to the view and gives it back through Close. The frame
        // is set before attaching, so that its run loop is available to the view from the start.
        Steinberg::IPlugView* view = mController->createView("editor");
        if (view == nullptr)
            return nullptr;
        view->setFrame(&mFrame);
        if (view->attached(mWindow.getWindowHandle(), "X11EmbedWindowID") != kResultOk)
            return nullptr;
        return view;
    }
    // The order matters: the view leaves the window first, then forgets the frame, and is released
    // last because that may destroy it.
    void Close(Steinberg::IPlugView* view)
    {
        view->removed();
        view->setFrame(nullptr);
        view->release();
    }
    // Checks the predicate before each of up to 500 turns and once more after the last, so an
    // effect of the final turn still counts. The limit is in turns, not in time.
    bool TurnUntil(const std::function<bool()>& predicate)
    {
        for (int turn = 0; turn < 500; ++turn)
        {
            if (predicate())
                return true;
            mFrame.Turn();
        }
        return predicate();
    }
    int Windows() { return CountWindows(mX, DefaultRootWindow(mX)); }

    // Members are destroyed in reverse order, so the controller goes before the host it was
    // initialised with, and the product tree goes last.
    ScopedProductTree mTree;
    Steinberg::Vst::HostApplication mHost;
    std::unique_ptr<GlController> mController;
    juce::Component mWindow;
    TestFrame mFrame;
    Display* mX = nullptr;
};

TEST_F(EditorOpenGL, TheContextLivesWithTheViewAndTakesTheSettings)
{
    // Taken after SetUp has shown the fixture's own window, so that window is part of both counts.
    const int windowsBefore = Windows();
    for (int cycle = 0; cycle < 20; ++cycle)
    {
        Steinberg::IPlugView* view = Open();
        ASSERT_NE(view, nullptr) << cycle;
        // The pointer is used again after Close, so the root has to outlive the view; the
        // controller owns it.
        JucedViewComp* root = mController->GetRootViewComponent();
        ASSERT_NE(root, nullptr);
        juce::OpenGLContext* context = root->GetOpenGLContext();
        ASSERT_NE(context, nullptr) << "Mesa makes a context: cycle " << cycle;
        EXPECT_TRUE(context->isAttached());
        EXPECT_EQ(root->GetRenderState().GetOpenGLContext(), context);
        EXPECT_TRUE(TurnUntil([&] { return root->GetFrameCount() > 0; })) << "frames render: cycle " << cycle;

        // The settings are exercised in the first cycle only; the other 19 just open, render and
        // close.
        if (cycle == 0)
        {
            mController->ApplyOwnFrameLimit(25);
            EXPECT_EQ(root->GetMaxFrameRate(), 25);
            // 1000 ms divided by 25 frames gives 40 ms.
            EXPECT_EQ(root->GetFramePeriodMs(), 40);
            mController->ApplyOwnAntiAliasing(true);
            EXPECT_TRUE(root->IsMultisampling());
            // Fetched anew instead of reusing the earlier pointer, because the change of pixel
            // format may have replaced the context.
            ASSERT_NE(root->GetOpenGLContext(), nullptr);
            EXPECT_TRUE(root->GetOpenGLContext()->isAttached()) << "attached again with the new pixel format";
            // Read before the repaint is triggered, so that a frame rendered straight away still
            // raises the count above it.
            const long frames = root->GetFrameCount();
            root->TriggerOpenGLRepaint();
            EXPECT_TRUE(TurnUntil([&] { return root->GetFrameCount() > frames; })) << "a woken context renders";
            mController->ApplyOwnAntiAliasing(false);
            EXPECT_FALSE(root->IsMultisampling());
        }

        Close(view);
        EXPECT_EQ(root->GetOpenGLContext(), nullptr) << "no context after closing: cycle " << cycle;
        EXPECT_EQ(root->GetRenderState().GetOpenGLContext(), nullptr);
    }
    // Gives work still pending after the last close a chance to run before the windows are
    // counted. XSync then waits for the server to handle this connection's requests; False keeps
    // queued events.
    for (int turn = 0; turn < 20; ++turn)
        mFrame.Turn();
    ::XSync(mX, False);
    EXPECT_EQ(Windows(), windowsBefore) << "no window left behind";
}

} // namespace
} // namespace Corvane::WrapperLib::Test
