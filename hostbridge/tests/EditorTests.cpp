// The GUI object: the plug-in's editor opened in the host's view container
// and closed again through the instance's in-process host, its size, its
// timer and its parameter gestures; without a plug-in every call only logs.

#include "hostbridge/tests/Vst3BridgeFixture.h"

#include "wrapperlib/src/GUI/AAXHostNotifier.h"

#include "testsupport/CapturingLogSink.h"

#include <algorithm>

namespace Corvane::HostBridge::Test
{
namespace
{

using Corvane::Test::CapturingLogSink;
using Strings = std::vector<std::string>;

// The fake plug-in behind Record() counts views made, removed and freed. Opening and closing twice
// must move those counts from 1 to 2, so a kept or leaked view shows up as a wrong number.
TEST_F(Vst3BridgeTest, EachOpeningMakesANewEditorThatClosingCloses)
{
    const ScopedLogLevels levels{{"gui", CLog::kDebug}};
    CapturingLogSink log;
    FakeViewContainer container;
    AAX_IEffectGUI* gui = Instance().OpenGUI(&container);
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(Record().viewsMade, 1);
    EXPECT_STREQ(Record().attachedType, "X11EmbedWindowID");

    AAX_Point size;
    EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.horz, 640.0f);
    EXPECT_EQ(size.vert, 480.0f);
    ASSERT_NE(Record().notifier, nullptr);
    ASSERT_NE(Record().notifier->mAAXHost, nullptr);
    // Plays the editor's part: a mouse report given to the notifier's host must come out at the
    // container as "down 5 0". The two asserts above guard the pointers used here.
    Record().notifier->mAAXHost->OnParameterMouseEvent(5, Corvane::IAAXHost::eMouseDown);
    EXPECT_EQ(container.mMouse, Strings{"down 5 0"});
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);

    Instance().CloseGUI();
    // Closing has to do both steps, detach the view from its window and release it.
    EXPECT_EQ(Record().removedCount, 1);
    EXPECT_EQ(Record().viewsFreed, 1);
    Instance().OpenGUI(&container);
    EXPECT_EQ(Record().viewsMade, 2) << "a new editor";
    Instance().CloseGUI();
    EXPECT_EQ(Record().viewsFreed, 2);

    // Read after both openings, and checked for presence alone: neither order nor repeats matter
    // here.
    const auto messages = log.Messages();
    for (const char* line : {"create gui aax callback", "CWrapperGUI::CTOR", "CWrapperGUI::CreateViewContents",
                             "CWrapperGUI::CreateViewContainer", "CWrapperGUI::GetViewSize",
                             "CWrapperGUI::DeleteViewContainer"})
        EXPECT_NE(std::find(messages.begin(), messages.end(), line), messages.end()) << line;
}

// No SetViewContainer call is made, so there is no view to ask. The preset 3 and 4 must survive a
// call that still reports success.
TEST_F(Vst3BridgeTest, TheViewSizeIsLeftAloneBeforeTheContainerExists)
{
    std::unique_ptr<AAX_IEffectGUI> gui(CWrapperGUI::Create());
    gui->Initialize(&Parameters());
    AAX_Point size;
    size.vert = 3.0f;
    size.horz = 4.0f;
    EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.vert, 3.0f);
    EXPECT_EQ(size.horz, 4.0f);
    EXPECT_EQ(Record().viewsMade, 0);
}

TEST(BridgeEditor, WithoutPlugInEveryCallOnlyLogs)
{
    ScopedHostServices services;
    const ScopedLogLevels levels{{"gui", CLog::kDebug}};
    BridgeInstance bridge(TestEnvironment("au", {}));
    std::unique_ptr<AAX_IEffectGUI> gui(CWrapperGUI::Create());
    gui->Initialize(&bridge.Parameters());
    FakeViewContainer container;
    // Installed after Create and Initialize, which keeps their lines out of the exact list
    // compared below.
    CapturingLogSink log;
    EXPECT_EQ(gui->SetViewContainer(&container), AAX_SUCCESS);
    AAX_Point size;
    size.vert = 3.0f;
    EXPECT_EQ(gui->GetViewSize(&size), AAX_SUCCESS);
    EXPECT_EQ(size.vert, 3.0f);
    EXPECT_EQ(gui->TimerWakeup(), AAX_SUCCESS);
    EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
    // Destroyed before the messages are read, because the list ends with the destructor's line.
    gui.reset();
    EXPECT_EQ(log.Messages(), (Strings{"CWrapperGUI::CreateViewContents", "CWrapperGUI::CreateViewContainer",
                                       "CWrapperGUI::GetViewSize", "CWrapperGUI::DeleteViewContainer",
                                       "CWrapperGUI::DTOR"}));
    // With no editor there is no size to hand on, so the container is never asked to resize.
    EXPECT_EQ(container.mSizeCalls, 0);
}

} // namespace
} // namespace Corvane::HostBridge::Test
