// The root views on desktop windows under Xvfb: the OpenGL context on the
// base view with its picture read back from the X server, frames, sizes,
// the loading-error message box, shaders and read-back of the render
// state, keyboard focus through accessibility layers, the debug window and
// the frame records for the performance recorder.

#include "jucecorvanelib/src/DeclarativeUI/BaseView.h"
#include "jucecorvanelib/src/DeclarativeUI/RendererChoice.h"
#include "jucecorvanelib/src/DeclarativeUI/ViewComp.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/RootViewTestSupport.h"
#include "jucecorvanelib/src/Performance/PerformanceManagerImpl.h"

#include "testsupport/XDisplayForJuce.h"
#include "testsupport/XScreenCapture.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

/** Pumps the message loop until the condition holds (bounded). */
template <typename Condition>
bool PumpUntil(Condition condition)
{
    // At most 250 rounds of 20 ms, about five seconds. The condition is tested before each round,
    // so one that already holds costs no waiting.
    for (int i = 0; i < 250 && !condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    // Asked once more, so a change made by the last round still counts. Conditions are therefore
    // called repeatedly and must tolerate that.
    return condition();
}

class CountingFrames : public ViewComp::IFrameCallback
{
public:
    void OnFrame() override { ++calls; }
    // Atomic, so that a frame can be counted on one thread while the test reads the number on
    // another.
    std::atomic<int> calls{0};
};

/** Says when its context's thread has made the context current and
    reported the version (that answer still waits in the message queue). */
class StartWatchingView : public ViewComp
{
public:
    using ViewComp::ViewComp;
    void newOpenGLContextCreated() override
    {
        // The base class runs first, so whoever waits on started knows that the version has
        // already been reported.
        ViewComp::newOpenGLContextCreated();
        started.signal();
    }
    /** Answers as the probe's thread does for the driver named. */
    void AnswerProbe(const std::string& renderer, const std::string& version) { OnProbeAnswer(renderer, version); }
    // Manual reset: once signalled it stays so, and a wait that begins late returns immediately.
    juce::WaitableEvent started{true};
};

class WindowTest : public BuilderTest
{
protected:
    static void SetUpTestSuite()
    {
        // The display has to be prepared before JUCE is initialised on the next line.
        Corvane::Test::PrepareXDisplayForJuce();
        // One initialisation serves the whole suite; it is released after the last test, when no
        // fixture components are left.
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    void SetUp() override
    {
        BuilderTest::SetUp();
        // Each test's first view learns the renderer again.
        RendererChoice::Forget();
        // Built over the fixture's view, and used as the builder of every base view made by
        // ShowView and SecondView.
        failed = std::make_unique<FailedBuilder>(&presetManager, &midi, &view, 0);
        // Collects addresses in opened instead of handing them to a browser.
        SmartComponent::SetUrlLauncher([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override
    {
        // The launcher captures this fixture, so it is removed before the fixture goes away.
        SmartComponent::SetUrlLauncher(nullptr);
        // The context goes before the window and the components it draws. Tests that have already
        // destroyed it get here too, so a second call must be harmless.
        view.DestroyOpenGLContext();
        // Both pointers are null in a test that never called ShowView.
        if (red != nullptr)
            view.DetachNamedChild(red.get());
        if (base != nullptr)
            base->removeFromDesktop();
        // The base view was given the builder and the view, so it is released ahead of the
        // builder.
        base.reset();
        failed.reset();
        BuilderTest::TearDown();
    }

    /** A 200 × 100 view on a desktop window at (0, 0), with a red child at
        (20, 20, 40, 40). */
    void ShowView(bool loaded = true)
    {
        view.setSize(200, 100);
        red = std::make_unique<SmartComponent>("red");
        red->SetBackgroundColour(juce::Colours::red);
        red->setBounds(20, 20, 40, 40);
        view.addAndMakeVisible(*red);
        view.AddNamedChild(red.get());
        // The builder goes in as it stands, so a test that wants a loading error must call Fail
        // before ShowView.
        base = std::make_unique<CountingBaseView>(failed.get(), &view, loaded);
        base->setBounds(0, 0, 200, 100);
        view.SetBaseView(base.get());
        // No style flags means no title bar or border, so view coordinates plus the window's
        // screen position give screen pixels.
        base->addToDesktop(0);
        base->setVisible(true);
        // The window appears asynchronously, so the message loop has to run before anything can be
        // captured from it.
        ASSERT_TRUE(PumpUntil([this] { return base->isShowing(); }));
    }

    StartWatchingView view{"View"};
    std::unique_ptr<SmartComponent> red;
    std::unique_ptr<FailedBuilder> failed;
    std::unique_ptr<CountingBaseView> base;
    std::vector<std::string> opened;

private:
    // Static because SetUpTestSuite creates it before any fixture object exists.
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

TEST_F(WindowTest, OpenGLContextIsKeptAndShowsTheGui)
{
    ShowView();
    Corvane::Test::CapturingLogSink sink;
    // The version line is only looked for at notice level, so the level is raised for the start
    // and put back afterwards.
    const int level = CLog::GetInstance().GetCategoryLevel("gui");
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kNotice);
    view.AttachOpenGLContext();
    // The version reported by the context's thread is taken on the message thread, so the start
    // ends only while messages are pumped.
    ASSERT_TRUE(PumpUntil([&] { return !view.IsOpenGLStarting(); }));
    CLog::GetInstance().SetCategoryLevel("gui", level);
    ASSERT_NE(view.GetOpenGLContext(), nullptr) << base->GetGLVersion();
    ASSERT_FALSE(base->GetGLVersion().empty());
    // Takes the leading digit, so a version beginning "4.5" gives '4' - '0' = 4.
    const int major = base->GetGLVersion()[0] - '0';
    EXPECT_GE(major, 2);
    EXPECT_TRUE(sink.Contains("Found OpenGl version : " + std::to_string(major)));
    // No widget reads the framebuffer back: no image as large as the view.
    EXPECT_EQ(view.GetRenderState().GetOffscreenImageBytes(), 0u);
    EXPECT_FALSE(view.GetRenderState().GetOffscreenSize().isEmpty());

    const juce::Point<int> origin = base->getScreenPosition();
    // Reads one pixel from the screen, in the view's coordinates. An empty capture counts as not
    // red, so PumpUntil just tries again.
    const auto redAt = [&](int x, int y) {
        const auto pixels = Corvane::Test::CaptureScreenArea(origin.x + x, origin.y + y, 1, 1);
        return !pixels.argb.empty() && pixels.At(0, 0) == 0xFFFF0000u;
    };
    base->repaint();
    // (40, 40) lies inside the child, which spans 20 to 60 both ways. The frame flag is asked as
    // well, so the colour alone does not pass the test.
    EXPECT_TRUE(PumpUntil([&] { return view.WasFrameRendered() && redAt(40, 40); }));
    // Outside the child, to show that the red is the child and not a wholly red window.
    EXPECT_FALSE(redAt(150, 80));
}

TEST_F(WindowTest, AContextSilentPastItsDeadlineIsGivenUpAndTheViewPaintsInSoftware)
{
    // Time is set by hand, starting at 0 and later jumping to 6000000000, past the deadline. The
    // clock captures the shared pointer by value, because the view belongs to the fixture and may
    // ask for the time after this local is gone.
    auto now = std::make_shared<std::atomic<std::int64_t>>(0);
    view.SetClock([now] { return now->load(); });
    ShowView();
    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);
    EXPECT_TRUE(view.IsOpenGLStarting());
    // The clock still reads 0, so no time has passed since the attach.
    view.CheckOpenGLStart();
    EXPECT_TRUE(view.IsOpenGLStarting()) << "before the deadline the context is waited for";

    // The context's thread has answered, but the message thread has not
    // taken the answer yet: to it the driver is still silent. The context's
    // thread then wants the message thread for its first frame.
    ASSERT_TRUE(view.started.wait(20000));
    *now = std::int64_t{6} * 1000000000;
    view.CheckOpenGLStart(); // comes back: the detach has no job to wait for
    EXPECT_FALSE(view.IsOpenGLStarting());
    EXPECT_EQ(view.GetOpenGLContext(), nullptr);
    // The render state must not keep a pointer to the context that was given up.
    EXPECT_EQ(view.GetRenderState().GetOpenGLContext(), nullptr);
    // An attached JUCE context installs itself as the component's cached image. With that gone,
    // the component paints through its window again.
    EXPECT_EQ(base->getCachedComponentImage(), nullptr);

    // The late answer changes nothing; the view paints in software.
    bool queued = false;
    // Posted behind the messages already waiting, so once queued is true the late answer has been
    // delivered as well.
    juce::MessageManager::callAsync([&queued] { queued = true; });
    ASSERT_TRUE(PumpUntil([&] { return queued; }));
    EXPECT_EQ(view.GetOpenGLContext(), nullptr);
    EXPECT_TRUE(base->GetGLVersion().empty());
    const juce::Point<int> origin = base->getScreenPosition();
    const auto redAt = [&](int x, int y) {
        const auto pixels = Corvane::Test::CaptureScreenArea(origin.x + x, origin.y + y, 1, 1);
        return !pixels.argb.empty() && pixels.At(0, 0) == 0xFFFF0000u;
    };
    base->repaint();
    // The same pixels as in the OpenGL test, now produced without a context.
    EXPECT_TRUE(PumpUntil([&] { return redAt(40, 40); }));
    EXPECT_FALSE(redAt(150, 80));
}

/** A second root view on a window of its own, as a second editor of the
    process is, with the policy given. */
struct SecondView
{
    SecondView(FailedBuilder& builder, ViewComp::RendererPolicy policy) : view("Second")
    {
        // Given before the caller attaches, since AttachOpenGLContext acts on the policy.
        view.SetRendererPolicy(policy);
        view.setSize(200, 100);
        base = std::make_unique<CountingBaseView>(&builder, &view, true);
        // Placed at x = 300, clear of the first window, which ends at 200, so neither covers the
        // other in a capture.
        base->setBounds(300, 0, 200, 100);
        view.SetBaseView(base.get());
        base->addToDesktop(0);
        base->setVisible(true);
    }
    ~SecondView()
    {
        // The context is destroyed while the window it draws on still exists.
        view.DestroyOpenGLContext();
        base->removeFromDesktop();
    }
    StartWatchingView view;
    // Declared after the view and so destroyed before it, as the base view was handed a pointer to
    // that view.
    std::unique_ptr<CountingBaseView> base;
};

// The first view of the process makes a context to learn the renderer (the
// virtual X server's is Mesa's llvmpipe) and paints in software meanwhile; a later one that would paint in
// software with it makes none, and one that keeps any context makes its own
// without counting as a probe.
TEST_F(WindowTest, LaterViewsChooseByTheRendererTheFirstOneLearned)
{
    view.SetRendererPolicy(ViewComp::RendererPolicy::kCheapest);
    ShowView();
    // Later checks compare with this starting count, as earlier tests in the process may have made
    // probes of their own.
    const std::int32_t probes = RendererChoice::GetProbeCount();
    view.AttachOpenGLContext();
    // The view paints its first frame in software before any context is
    // made: the probe that learns the renderer is made after that frame.
    EXPECT_EQ(view.GetOpenGLContext(), nullptr);
    // Starting although no context exists yet: waiting for the first frame is already part of the
    // start.
    ASSERT_TRUE(view.IsOpenGLStarting());
    // Paints at once without running the message loop. The frame is counted, while the probe still
    // waits in the queue and its count stays the same.
    base->getPeer()->performAnyPendingRepaintsNow();
    EXPECT_GT(view.GetFrameCount(), 0);
    EXPECT_EQ(RendererChoice::GetProbeCount(), probes);
    EXPECT_TRUE(view.IsOpenGLStarting());
    // Pumping lets the probe be made, answer and be dropped again, which leaves the view without a
    // context.
    ASSERT_TRUE(PumpUntil([&] { return !view.IsOpenGLStarting(); }));
    EXPECT_EQ(RendererChoice::GetProbeCount(), probes + 1);
    EXPECT_EQ(view.GetOpenGLContext(), nullptr);
    ASSERT_NE(RendererChoice::Get(), nullptr);
    // A copy, to compare with what the second view reports further down.
    const std::string renderer = RendererChoice::Get()->renderer;
    // The rest holds only for a software renderer; with a hardware one, kCheapest would choose a
    // context.
    ASSERT_TRUE(ViewComp::IsSoftwareRasteriser(renderer)) << renderer << ": the test needs a software rasteriser";
    EXPECT_EQ(view.GetRendering(), ViewComp::Rendering::kSoftwareChosen);

    Corvane::Test::CapturingLogSink sink;
    const int level = CLog::GetInstance().GetCategoryLevel("gui");
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kNotice);
    {
        // Scoped so that its window is gone before the next one takes the same place.
        SecondView second(*failed, ViewComp::RendererPolicy::kCheapest);
        ASSERT_TRUE(PumpUntil([&] { return second.base->isShowing(); }));
        second.view.AttachOpenGLContext();
        EXPECT_EQ(second.view.GetOpenGLContext(), nullptr) << "no context only to learn the renderer again";
        EXPECT_FALSE(second.view.IsOpenGLStarting());
        EXPECT_EQ(second.view.GetRendering(), ViewComp::Rendering::kSoftwareChosen);
        // A search limited to position 0 tests for a prefix: the text must begin with the
        // renderer's name and may go on after it.
        EXPECT_EQ(second.view.GetRendererText().rfind(renderer, 0), 0u) << second.view.GetRendererText();
        EXPECT_TRUE(sink.Contains("learned by the process's first editor"));
        // It paints its own picture.
        const juce::Point<int> origin = second.base->getScreenPosition();
        second.base->repaint();
        // Only a counted frame and a readable pixel are asked for; the colour is not compared,
        // since this view has no red child.
        EXPECT_TRUE(PumpUntil([&] {
            const auto pixels = Corvane::Test::CaptureScreenArea(origin.x + 40, origin.y + 40, 1, 1);
            return second.view.GetFrameCount() > 0 && !pixels.argb.empty();
        }));
    }
    {
        // The learned renderer is known by now and still does not keep this policy from making a
        // context.
        SecondView kept(*failed, ViewComp::RendererPolicy::kOpenGL);
        ASSERT_TRUE(PumpUntil([&] { return kept.base->isShowing(); }));
        kept.view.AttachOpenGLContext();
        ASSERT_NE(kept.view.GetOpenGLContext(), nullptr) << "a view that keeps any context makes its own";
        ASSERT_TRUE(PumpUntil([&] { return !kept.view.IsOpenGLStarting(); }));
        EXPECT_EQ(kept.view.GetRendering(), ViewComp::Rendering::kOpenGL);
    }
    CLog::GetInstance().SetCategoryLevel("gui", level);
    EXPECT_EQ(RendererChoice::GetProbeCount(), probes + 1) << "one probe for the process";
}

// A first view whose probe finds a renderer worth a context makes its own
// context at once, not counted as a probe.
TEST_F(WindowTest, AFirstViewWhoseProbeFindsAHardwareRendererMakesItsOwnContext)
{
    view.SetRendererPolicy(ViewComp::RendererPolicy::kCheapest);
    ShowView();
    const std::int32_t probes = RendererChoice::GetProbeCount();
    view.AttachOpenGLContext();
    ASSERT_TRUE(view.IsOpenGLStarting());
    ASSERT_EQ(view.GetOpenGLContext(), nullptr);
    // Answers by hand before any message is pumped, so the real probe has not been made yet and
    // this answer takes its place.
    view.AnswerProbe("A hardware renderer", "4.6.0");
    ASSERT_NE(view.GetOpenGLContext(), nullptr) << "the view's own context";
    EXPECT_TRUE(view.IsOpenGLStarting()) << "its version is waited for as any context's";
    ASSERT_NE(RendererChoice::Get(), nullptr);
    EXPECT_EQ(RendererChoice::Get()->renderer, "A hardware renderer");
    // Unchanged: the view's own context is not counted, and the waiting probe was not made.
    EXPECT_EQ(RendererChoice::GetProbeCount(), probes);
    // A late probe answer changes nothing.
    view.AnswerProbe("llvmpipe", "4.5");
    // An answer naming a software renderer would otherwise have cost the view its context.
    EXPECT_NE(view.GetOpenGLContext(), nullptr);
    // This time the version comes from the real context, not from the test.
    ASSERT_TRUE(PumpUntil([&] { return !view.IsOpenGLStarting(); }));
}

// A view closed while its probe waits for the first frame's turn, or while
// the probe's context starts, takes no answer afterwards.
TEST_F(WindowTest, AViewClosedWhileItsProbeStartsTakesNoAnswerLater)
{
    view.SetRendererPolicy(ViewComp::RendererPolicy::kCheapest);
    ShowView();
    const std::int32_t probes = RendererChoice::GetProbeCount();
    view.AttachOpenGLContext();
    // The probe's making is queued only after a first frame, so the frame is forced here to reach
    // that state.
    base->getPeer()->performAnyPendingRepaintsNow();
    view.DestroyOpenGLContext(); // the probe's making is queued
    bool queued = false;
    // A marker behind the queued making: when it has run, the probe would have been made if it
    // were still wanted.
    juce::MessageManager::callAsync([&queued] { queued = true; });
    ASSERT_TRUE(PumpUntil([&] { return queued; }));
    EXPECT_EQ(RendererChoice::GetProbeCount(), probes) << "no probe made for a closed view";
    EXPECT_FALSE(view.IsOpenGLStarting());
    EXPECT_EQ(RendererChoice::Get(), nullptr);

    // The same view can be attached again after a close; this round goes one step further and lets
    // the probe be made.
    view.AttachOpenGLContext();
    base->getPeer()->performAnyPendingRepaintsNow();
    // Stops pumping as soon as the probe is counted, so that the close below comes as early as
    // possible in its start.
    ASSERT_TRUE(PumpUntil([&] { return RendererChoice::GetProbeCount() == probes + 1; }));
    view.DestroyOpenGLContext(); // the probe's thread has stopped: its answer, if any, is queued
    // Taken after the close, so any later difference could only come from an answer that was still
    // queued.
    const std::string told = view.GetRendererText();
    bool after = false;
    juce::MessageManager::callAsync([&after] { after = true; });
    ASSERT_TRUE(PumpUntil([&] { return after; }));
    EXPECT_EQ(view.GetRendererText(), told) << "an answer after the close";
    EXPECT_FALSE(view.IsOpenGLStarting());
    EXPECT_EQ(view.GetOpenGLContext(), nullptr);
}

// Each value of TRELLION_EDITOR_RENDERING says what the editor does, in
// its own terms, and a value that is none of them is said to be ignored.
TEST_F(WindowTest, EveryRenderingChoiceIsLoggedAsWhatItDoes)
{
    // One row for each accepted value: the policy it parses to, a piece of the line it logs and
    // the rendering that results.
    struct Case
    {
        const char* value;
        ViewComp::RendererPolicy policy;
        // Matched as a substring. Where the line names a renderer the text stops before it, since
        // that name depends on the machine.
        const char* line;
        ViewComp::Rendering rendering;
    };
    const Case cases[] = {
        {"opengl", ViewComp::RendererPolicy::kOpenGL,
         "TRELLION_EDITOR_RENDERING=opengl: the editor draws through its OpenGL context on ",
         ViewComp::Rendering::kOpenGL},
        {"software", ViewComp::RendererPolicy::kSoftware,
         "TRELLION_EDITOR_RENDERING=software: the editor paints in software, the OpenGL renderer being ",
         ViewComp::Rendering::kSoftwareChosen},
        {"cheapest", ViewComp::RendererPolicy::kCheapest, ": the editor paints in software",
         ViewComp::Rendering::kSoftwareChosen},
        {"none", ViewComp::RendererPolicy::kNoContext,
         "TRELLION_EDITOR_RENDERING=none: no OpenGL context is made, the editor paints in software",
         ViewComp::Rendering::kSoftware},
    };
    // The window is shown once; each row attaches to it and closes again.
    ShowView();
    const int level = CLog::GetInstance().GetCategoryLevel("gui");
    CLog::GetInstance().SetCategoryLevel("gui", CLog::kNotice);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        ::setenv("TRELLION_EDITOR_RENDERING", c.value, 1);
        // The fallback is kCheapest, so the other three rows would fail if their value were
        // ignored.
        EXPECT_EQ(ViewComp::RendererPolicyFromEnvironment(ViewComp::RendererPolicy::kCheapest), c.policy);
        // Without this, the renderer learned in one row would decide the next row's course.
        RendererChoice::Forget();
        // A new sink for each row, so a line logged by an earlier row cannot satisfy the check.
        Corvane::Test::CapturingLogSink sink;
        view.SetRendererPolicy(c.policy);
        view.AttachOpenGLContext();
        // Holds for rows without a context too: they simply have no start to wait for.
        ASSERT_TRUE(PumpUntil([&] { return !view.IsOpenGLStarting(); }));
        EXPECT_TRUE(sink.Contains(c.line)) << ::testing::PrintToString(sink.Messages());
        EXPECT_FALSE(sink.Contains("glGetString returned nullptr"));
        EXPECT_EQ(view.GetRendering(), c.rendering);
        // Ends the row's context, so that the next policy begins with a fresh attach.
        view.DestroyOpenGLContext();
    }
    Corvane::Test::CapturingLogSink sink;
    ::setenv("TRELLION_EDITOR_RENDERING", "openGL", 1);
    // The comparison is case sensitive: "openGL" is not "opengl", so the caller's fallback is
    // returned.
    EXPECT_EQ(ViewComp::RendererPolicyFromEnvironment(ViewComp::RendererPolicy::kCheapest),
              ViewComp::RendererPolicy::kCheapest);
    EXPECT_TRUE(sink.Contains("TRELLION_EDITOR_RENDERING=openGL is none of opengl, software, cheapest and none"));
    ::unsetenv("TRELLION_EDITOR_RENDERING");
    CLog::GetInstance().SetCategoryLevel("gui", level);
}

// Tells two things apart: the view's frame count, which stops and resumes, and the frame callback,
// which keeps being called throughout.
TEST_F(WindowTest, RenderingSlotStopsAndResumesFrames)
{
    CountingFrames frames;
    // Set before the attach, so the callback is in place from the first frame.
    view.SetFrameCallback(&frames);
    ShowView();
    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);
    // Some frames must have been counted first, or an unchanged count later would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return view.GetFrameCount() > 2; }));

    view.SetOpenGLRendering(1);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100); // a frame under way ends
    const long stopped = view.GetFrameCount();
    const int callsWhenStopped = frames.calls;
    // The callback goes on, which shows that the count stands still because rendering is off and
    // not because the loop has stalled.
    ASSERT_TRUE(PumpUntil([&] { return frames.calls > callsWhenStopped + 3; }));
    EXPECT_EQ(view.GetFrameCount(), stopped);

    view.SetOpenGLRendering(0);
    EXPECT_TRUE(PumpUntil([&] { return view.GetFrameCount() > stopped; }));
    // The context ends before the callback is cleared, so no frame can still be calling the local
    // counter.
    view.DestroyOpenGLContext();
    view.SetFrameCallback(nullptr);
}

TEST_F(WindowTest, EveryRenderedFrameReachesThePerformanceRecorder)
{
    using Performance::RenderFrameStatistics;
    Performance::PerformanceManagerImpl recorder(nullptr);
    view.SetPerformanceManager(&recorder);
    CountingFrames callback; // keeps the context rendering
    view.SetFrameCallback(&callback);
    ShowView();
    view.AttachOpenGLContext();
    ASSERT_NE(view.GetOpenGLContext(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return view.GetFrameCount() > 3; }));
    // With the context gone no further frame can arrive, so the count read next and the records
    // copied below belong together.
    view.DestroyOpenGLContext();
    const long frameCount = view.GetFrameCount();
    recorder.Tick();

    // Room for 200 records, twice what is expected at most, so that a cap of 100 is the recorder's
    // and not the buffer's.
    std::vector<RenderFrameStatistics> frames(200);
    const std::size_t count = recorder.CopyRenderHistory(frames.data(), frames.size());
    // A run of 40 frames gives 40 records, one of 250 gives 100.
    EXPECT_EQ(static_cast<long>(count), std::min(frameCount, 100L));
    for (std::size_t i = 0; i < count; ++i)
    {
        const RenderFrameStatistics& frame = frames[i];
        EXPECT_GT(frame.values[RenderFrameStatistics::kRenderOpenGL], 0.0f) << i;
        // These fields are not measured for this view and must stay exactly zero.
        for (const int unmeasured : {RenderFrameStatistics::kFrame, RenderFrameStatistics::kMessageManagerLock,
                                     RenderFrameStatistics::kRepaint, RenderFrameStatistics::kSwapBuffers})
            EXPECT_EQ(frame.values[unmeasured], 0.0f) << i << " field " << unmeasured;
        // An interval needs an earlier frame to measure from, so the first record is left out.
        if (i > 0)
        {
            EXPECT_GT(frame.values[RenderFrameStatistics::kFrameInterval], 0.0f) << i;
        }
    }
    // Both objects are locals, while the view lives on into TearDown.
    view.SetFrameCallback(nullptr);
    view.SetPerformanceManager(nullptr);
}

TEST_F(WindowTest, HeightIsLimitedToTheScreenAndTheRequestKept)
{
    ShowView();
    view.SetSize(800, 5000);
    // The request is kept as asked, while the view's own height is cut to what is available.
    EXPECT_EQ(view.GetRequestedHeight(), 5000);
    EXPECT_EQ(view.getWidth(), 800);
    EXPECT_EQ(view.getHeight(), view.GetAvailableHeight());
    EXPECT_LE(view.getHeight(), 800);
    EXPECT_GT(view.getHeight(), 0);
    // The base view takes the size the view ended up with, not the 5000 requested.
    EXPECT_EQ(base->getBounds(), juce::Rectangle<int>(0, 0, 800, view.getHeight()));
}

TEST_F(WindowTest, LoadErrorWithoutPopupShowsAMessageBox)
{
    // Set before ShowView creates the base view; IsLoaded is then false even though ShowView
    // passes true.
    failed->Fail("boom");
    failed->SetProductInfoProvider(
        [] { return std::map<std::string, std::string>{{"ResourcesUrl", "https://example.org/r"}}; });
    ShowView(true);
    EXPECT_FALSE(base->IsLoaded());

    // The box is not handed out by the base view, so it is searched for among the desktop's
    // top-level components.
    juce::AlertWindow* box = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(juce::Desktop::getInstance().getComponent(i)))
                box = alert;
        return box != nullptr;
    }));
    EXPECT_EQ(box->getName(), "Error while loading the plugin interface");
    std::vector<juce::Button*> buttons;
    // Keeps child order, which the checks on the button texts below rely on.
    for (juce::Component* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->getButtonText(), "Reinstall");
    EXPECT_EQ(buttons[1]->getButtonText(), "Cancel");

    // JUCE delivers a triggered click through the message queue, so its effect has to be waited
    // for.
    buttons[0]->triggerClick();
    EXPECT_TRUE(PumpUntil([&] { return !opened.empty(); }));
    // The address from the product information reaches the launcher set in SetUp, exactly once.
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/r"});
}

TEST_F(WindowTest, ShadersAreCompiledOnceAndTheFramebufferIsReadBack)
{
    // Two names with the same source: the programs differ only by name, which is enough to test
    // switching between them.
    for (const char* name : {"x", "a"})
    {
        Write(std::string("shaders/") + name + "/vertex.glsl",
              "attribute vec4 position;\nvoid main()\n{\n    gl_Position = position;\n}\n");
        Write(std::string("shaders/") + name + "/fragment.glsl",
              "void main()\n{\n    gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0);\n}\n");
    }
    ShowView();
    view.AttachOpenGLContext();
    juce::OpenGLContext* context = view.GetOpenGLContext();
    ASSERT_NE(context, nullptr);

    // A render state apart from the view's own, so the compile count covers only the loads made
    // here.
    OpenGLRenderState state;
    SmartComponent snapshot("snapshot");
    snapshot.setSize(16, 16);
    state.SetView(&snapshot);
    state.SetOpenGLContext(context);
    // Called ahead of the read-back, which is what makes the 16 × 16 image itself.
    state.UpdateOffscreenImage();

    int compilesAfterTwice = 0;
    int compilesAfterSwitch = 0;
    // The starting values can't satisfy the checks: -1 is not 0, and -2 differs from the -1 of
    // programOfA, so a block that never ran would fail.
    GLint programAfterDefault = -1;
    GLint programOfA = -1;
    GLint programAfterSwitch = -2;
    // OpenGL calls need the thread on which the context is current. The last argument makes the
    // call wait, so the locals captured by reference stay valid and can be read right after.
    context->executeOnGLThread(
        [&](juce::OpenGLContext&) {
            using namespace juce::gl;
            state.LoadShaderProgram("x");
            // The second load of the same name must reuse the program, which keeps the count at 1.
            state.LoadShaderProgram("x");
            compilesAfterTwice = state.GetCompileCount();
            state.LoadShaderProgram("a");
            glGetIntegerv(GL_CURRENT_PROGRAM, &programOfA);
            // Leaves no program bound, which OpenGL reports as 0, and compiles nothing.
            state.LoadShaderProgram("common/Default");
            glGetIntegerv(GL_CURRENT_PROGRAM, &programAfterDefault);
            // Coming back to "a" binds the program it had before, so the total stays at two
            // compiles, one each for "x" and "a".
            state.LoadShaderProgram("a");
            glGetIntegerv(GL_CURRENT_PROGRAM, &programAfterSwitch);
            compilesAfterSwitch = state.GetCompileCount();

            // A known colour in the framebuffer, to be found again in the image after the
            // read-back.
            glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            state.ReadBackOffscreenImage();
            // Programs have to be released while the context is current, so this happens here and
            // not when state goes out of scope.
            state.ReleasePrograms();
        },
        true);
    EXPECT_EQ(compilesAfterTwice, 1);
    EXPECT_EQ(compilesAfterSwitch, 2);
    EXPECT_EQ(programAfterDefault, 0);
    EXPECT_NE(programOfA, 0);
    EXPECT_EQ(programAfterSwitch, programOfA);
    EXPECT_EQ(state.GetOffscreenImage().getBounds(), juce::Rectangle<int>(16, 16)) << "made by the read-back";
    // Four bytes for each pixel, 1024 in all.
    EXPECT_EQ(state.GetOffscreenImageBytes(), 16u * 16u * 4u);
    EXPECT_EQ(state.GetOffscreenImage().getPixelAt(8, 8), juce::Colour(juce::Colours::red));
}

TEST_F(WindowTest, TabAndShortcutsMoveTheFocusThroughTheLayers)
{
    // Keyboard focus needs a component that is on a window, so the root itself goes onto the
    // desktop.
    root.addToDesktop(0);
    root.setVisible(true);
    // The main layer lists Bee before Ant, while Ant is defined first. The walk follows the main
    // layer's list, so B comes ahead of A.
    ASSERT_TRUE(Build("<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"300\" h=\"200\">"
                      "<label title=\"A\" x=\"0\" y=\"0\" w=\"20\" h=\"20\"/>"
                      "<label title=\"B\" x=\"30\" y=\"0\" w=\"20\" h=\"20\"/>"
                      "<label title=\"C\" x=\"60\" y=\"0\" w=\"20\" h=\"20\"/>"
                      "</components><actions>"
                      "<accessibilitylayer title=\"Main Layer\"><accessibilitylayer title=\"Bee\"/>"
                      "<accessibilitylayer title=\"Ant\"/><accessibilitylayer title=\"Side\"/></accessibilitylayer>"
                      "<accessibilitylayer title=\"Ant\"><smartcomponent title=\"A\"/></accessibilitylayer>"
                      "<accessibilitylayer title=\"Bee\"><smartcomponent title=\"B\" shortcut=\"Ctrl+B\"/>"
                      "</accessibilitylayer><accessibilitylayer title=\"Side\" keep-focus=\"1\">"
                      "<smartcomponent title=\"C\"/></accessibilitylayer>"
                      "</actions></gui>"))
        << Error();
    ASSERT_TRUE(PumpUntil([this] { return Find("A")->isShowing(); }));

    // Shift+Tab from C, alone and hidden in its layer: the search finds
    // nothing and the first component of the layers takes the focus.
    Find("C")->setVisible(false);
    // The key is passed straight to the component, without depending on the X server's focus; true
    // means it was used.
    EXPECT_TRUE(Find("C")->keyPressed(juce::KeyPress(juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0)));
    // B and not A, as Bee is the first layer listed.
    EXPECT_TRUE(Find("B")->hasKeyboardFocus(false));
    Find("C")->setVisible(true);

    Find("B")->grabKeyboardFocus();
    ASSERT_TRUE(Find("B")->hasKeyboardFocus(false));
    EXPECT_TRUE(Find("B")->keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    EXPECT_TRUE(Find("A")->hasKeyboardFocus(false)) << "B's layer is walked before A's";

    // C's layer keeps the focus: Tab from C comes back to C.
    Find("C")->grabKeyboardFocus();
    // C is the only component of a layer with keep-focus, so the walk starts over inside that
    // layer and never leaves it.
    EXPECT_TRUE(Find("C")->keyPressed(juce::KeyPress(juce::KeyPress::tabKey)));
    EXPECT_TRUE(Find("C")->hasKeyboardFocus(false));

    Find("A")->grabKeyboardFocus();
    // The shortcut belongs to B but is pressed on A, so it has to be found across layers.
    EXPECT_TRUE(Find("A")->keyPressed(juce::KeyPress('b', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_TRUE(Find("B")->hasKeyboardFocus(false));

    // The builder goes first, while the root it was built over is still in place.
    builder.reset();
    root.removeFromDesktop();
}

TEST_F(WindowTest, DebugWindowOpensOnceAndComesBackAfterARebuild)
{
    ASSERT_TRUE(Build(Gui("<label title=\"A\" x=\"0\" y=\"0\" w=\"5\" h=\"5\"/>"))) << Error();
    builder->OpenDebugWindow(true);
    juce::DocumentWindow* window = builder->GetDebugWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getName(), "Debug Tool Window");
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(100, 100, 500, 680));
    // Opening the window also installs a listener that watches the components; closing it below
    // removes both.
    ISmartComponentListener* listener = builder->GetGlobalComponentListener();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->GetWatchedComponents().count(Find("A")), 1u);

    // A second call, even with false, returns to the same window and leaves the flag set.
    builder->OpenDebugWindow(false);
    EXPECT_EQ(builder->GetDebugWindow(), window);
    EXPECT_TRUE(builder->GetDebugWindowFlag());

    // Moved off its default (100, 100), so that restored bounds can be told from those of a newly
    // opened window.
    window->setBounds(200, 150, 500, 680);
    // Made without a view, as only its scheduled rebuild is of interest here.
    CountingBaseView rebuilt(builder.get(), nullptr, true);
    // Even with a delay of 0 the rebuild comes through the message loop, so it has to be pumped
    // for.
    rebuilt.ScheduleRebuild(0);
    ASSERT_TRUE(PumpUntil([&] { return rebuilt.rebuilds == 1; }));
    // The window is asked for anew, because the pointer taken before the rebuild may no longer be
    // the current one.
    ASSERT_NE(builder->GetDebugWindow(), nullptr);
    EXPECT_EQ(builder->GetDebugWindow()->getBounds(), juce::Rectangle<int>(200, 150, 500, 680));
    EXPECT_NE(builder->GetGlobalComponentListener(), nullptr);

    builder->CloseDebugWindow();
    EXPECT_EQ(builder->GetDebugWindow(), nullptr);
    EXPECT_EQ(builder->GetGlobalComponentListener(), nullptr);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
