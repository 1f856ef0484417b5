// The plug-in editor inside the AAX view container: attaching by container
// kind, the frame and its run loop, sizes, parameter mouse gestures, and
// closing and opening again.

#include "wrapperlib/src/GUI/AAXHostNotifier.h"
#include "hostbridge/src/vst3/tests/TestModuleFixture.h"

#include "testsupport/CapturingLogSink.h"

#include <pluginterfaces/gui/iplugview.h>

#include <unistd.h>

#include <chrono>

namespace Corvane::HostBridge::Test
{
namespace
{

using namespace Steinberg;
using Corvane::Test::CapturingLogSink;

// Opens and closes the editor twice on one host, so that anything left over from the first round
// would upset the second.
TEST_F(FakeHostTest, TheEditorOpensInTheContainerAndClosesForGood)
{
    CFakeHostVST3& host = Open();
    FakeViewContainer container;
    for (int opening = 1; opening <= 2; ++opening)
    {
        host.CreateGUI(&container);
        // The record's counts add up over both rounds, which is why they are compared with opening
        // rather than with 1.
        const TestModuleRecord& r = Record();
        EXPECT_EQ(r.viewsMade, opening) << "a new editor each time";
        EXPECT_STREQ(r.attachedType, "X11EmbedWindowID");
        ASSERT_NE(r.notifier, nullptr);
        // The cast picks the IAAXHost part of the host, whose address can differ from that of the
        // whole object.
        EXPECT_EQ(r.notifier->mAAXHost, static_cast<Corvane::IAAXHost*>(&host));
        ASSERT_NE(r.frame, nullptr);
        EXPECT_TRUE(r.frameIsRunLoop);

        float width = 0.0f;
        float height = 0.0f;
        host.GetViewSize(width, height);
        EXPECT_EQ(width, 640.0f);
        EXPECT_EQ(height, 480.0f);

        // The size request starts at the view and passes through the frame to the container, which
        // must end up at 800 by 600.
        ViewRect larger(0, 0, 800, 600);
        EXPECT_EQ(r.frame->resizeView(r.view, &larger), kResultOk);
        EXPECT_EQ(container.mSize.horz, 800.0f);
        EXPECT_EQ(container.mSize.vert, 600.0f);

        // The view reports a gesture on the control of parameter 5.
        container.mModifiers = 3;
        // Drops the events of the previous round, as the comparison below expects exactly one
        // gesture.
        container.mMouse.clear();
        r.notifier->mAAXHost->OnParameterMouseEvent(5, Corvane::IAAXHost::eMouseDown);
        r.notifier->mAAXHost->OnParameterMouseEvent(5, Corvane::IAAXHost::eMouseDrag);
        r.notifier->mAAXHost->OnParameterMouseEvent(5, Corvane::IAAXHost::eMouseUp);
        // 7 is none of the three mouse events, so it must not reach the container.
        r.notifier->mAAXHost->OnParameterMouseEvent(5, 7);
        // Each entry holds the event, the parameter and the modifiers: "down 5 3" is a press on
        // parameter 5 with the 3 set in the container above.
        EXPECT_EQ(container.mMouse, (std::vector<std::string>{"down 5 3", "drag 5 3", "up 5 3"}));

        host.CloseEditor();
        EXPECT_EQ(r.removedCount, opening);
        EXPECT_EQ(r.viewsFreed, opening) << "the view's last reference went with the editor";
        // Both pointers must be cleared, or a later call could reach a view or frame that no
        // longer exists.
        EXPECT_EQ(host.GetView(), nullptr);
        EXPECT_EQ(host.GetPlugFrame(), nullptr);
    }
}

// The frame answers for its own interfaces and refuses those that belong to the view or to a timer
// handler.
TEST_F(FakeHostTest, TheFrameIsAFrameAndARunLoopOnly)
{
    CFakeHostVST3& host = Open();
    FakeViewContainer container;
    host.CreateGUI(&container);
    CPlugFrame* frame = host.GetPlugFrame();
    ASSERT_NE(frame, nullptr);
    const auto answers = [frame](const FUID& iid) {
        // Starts from a pointer that is not null, so a refusal that forgets to clear it is caught.
        void* object = reinterpret_cast<void*>(1);
        const tresult result = frame->queryInterface(iid.toTUID(), &object);
        // A successful query adds a reference, which is given back here to keep the frame's count
        // balanced.
        if (result == kResultOk)
            static_cast<FUnknown*>(object)->release();
        else
            EXPECT_EQ(object, nullptr);
        return result == kResultOk;
    };
    EXPECT_TRUE(answers(FUnknown::iid));
    EXPECT_TRUE(answers(IPlugFrame::iid));
    EXPECT_TRUE(answers(Linux::IRunLoop::iid));
    EXPECT_FALSE(answers(IPlugView::iid));
    EXPECT_FALSE(answers(Linux::ITimerHandler::iid));
}

// Replaces the run loop's clock with a variable, so the timer can be tested to the millisecond
// without waiting.
TEST_F(FakeHostTest, TheTimerServicesTheEditorsRunLoop)
{
    using namespace std::chrono;
    steady_clock::time_point now{};
    CFakeHostVST3& host = Open();
    // Set before the editor opens, so that the timer the view registers is measured on this clock
    // from the start. The lambda captures by reference: advancing now moves the clock.
    host.SetRunLoopClock([&now] { return now; });
    FakeViewContainer container;
    host.CreateGUI(&container);
    TestModuleRecord& r = Record();
    ASSERT_EQ(host.GetPlugFrame()->GetTimerCount(), 1u);
    ASSERT_EQ(host.GetPlugFrame()->GetEventHandlerCount(), 1u);

    host.TimerWakeup();
    EXPECT_EQ(r.timerCalls, 0) << "the 10 ms timer is not due yet";
    EXPECT_EQ(r.fdCalls, 0) << "nothing to read";
    // Exactly 10 ms after the start the timer counts as due. The second wakeup at the same time
    // must not call it again.
    now += milliseconds(10);
    host.TimerWakeup();
    EXPECT_EQ(r.timerCalls, 1);
    host.TimerWakeup();
    EXPECT_EQ(r.timerCalls, 1);

    const char byte = 1;
    // A byte in the pipe makes its other end readable, so the event handler runs although the
    // clock has not moved.
    ASSERT_EQ(::write(r.pipe[1], &byte, 1), 1);
    host.TimerWakeup();
    EXPECT_EQ(r.fdCalls, 1);

    host.CloseEditor();
    EXPECT_EQ(r.viewsFreed, 1) << "the view unregistered from the run loop";
}

// Links a container kind to the platform type the view is attached with, and says whether opening
// must log something. The two are separate: UIView logs and is still given a type.
struct ContainerCase
{
    const char* name;
    std::int32_t kind;
    const char* platformType;
    bool errorLogged;
};

class FakeHostContainers : public FakeHostTest, public ::testing::WithParamInterface<ContainerCase>
{
};

TEST_P(FakeHostContainers, MapToThePlatformTypeOfTheView)
{
    CFakeHostVST3& host = Open();
    FakeViewContainer container(GetParam().kind);
    // Created after Open, so that lines logged while opening the plug-in do not count.
    CapturingLogSink log;
    host.CreateGUI(&container);
    EXPECT_STREQ(Record().attachedType, GetParam().platformType);
    EXPECT_EQ(log.Count() > 0, GetParam().errorLogged);
    host.CloseEditor();
}

// 99 is none of the kinds named above it. The names become part of the test names, so googletest
// needs them unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, FakeHostContainers,
                         ::testing::Values(ContainerCase{"X11", AAX_eViewContainer_Type_X11Window, "X11EmbedWindowID", false},
                                           ContainerCase{"HWND", AAX_eViewContainer_Type_HWND, "HWND", false},
                                           ContainerCase{"NSView", AAX_eViewContainer_Type_NSView, "NSView", false},
                                           ContainerCase{"UIView", AAX_eViewContainer_Type_UIView, "HIView", true},
                                           ContainerCase{"None", AAX_eViewContainer_Type_NULL, "", true},
                                           ContainerCase{"Unknown", 99, "", true}),
                         [](const ::testing::TestParamInfo<ContainerCase>& info) { return std::string(info.param.name); });

TEST_F(FakeHostTest, AnEditorWithoutViewLeavesTheSizeAlone)
{
    // The module reads its configuration as it runs, so this has to be set before the editor is
    // asked for.
    Config().hasView = false;
    CFakeHostVST3& host = Open();
    FakeViewContainer container;
    CapturingLogSink log;
    host.CreateGUI(&container);
    EXPECT_TRUE(log.Contains("Standard View not created by Controller"));
    // Values no real editor would have: without a view GetViewSize must leave both arguments as
    // they were, so 3 and 4 come back.
    float width = 3.0f;
    float height = 4.0f;
    host.GetViewSize(width, height);
    EXPECT_EQ(width, 3.0f);
    EXPECT_EQ(height, 4.0f);
    // Closing must also work when no view was ever made.
    host.CloseEditor();
}

// An extra reference keeps the view alive after the host has given up its own, which the host
// notices and logs.
TEST_F(FakeHostTest, AViewStillHeldWhenClosedIsReported)
{
    Config().viewLeaksReference = true;
    CFakeHostVST3& host = Open();
    FakeViewContainer container;
    host.CreateGUI(&container);
    // Kept here because the host forgets its pointer on closing, while the extra reference still
    // has to be released.
    IPlugView* view = Record().view;
    CapturingLogSink log;
    host.CloseEditor();
    EXPECT_TRUE(log.Contains(" mView not released"));
    EXPECT_EQ(host.GetView(), nullptr);
    // Gives back the extra reference. It is the last one, so the view is freed now.
    view->release();
    EXPECT_EQ(Record().viewsFreed, 1);
}

} // namespace
} // namespace Corvane::HostBridge::Test
