// The sound-designer window on the desktop: its tabs, layout and bounds,
// and its teardown while a worker task still reports to the bar.
#include "SoundDesignerGuiTestSupport.h"

#include "jucecorvanelib/src/sounddesigner/BottomInfoBar.h"
#include "jucecorvanelib/src/sounddesigner/ContentWindow.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerWindow.h"
#include "jucecorvanelib/src/sounddesigner/Tab.h"
#include "jucecorvanelib/src/sounddesigner/TabPresetValidator.h"
#include "jucecorvanelib/src/sounddesigner/ToolbarSoundDesigner.h"

#include <atomic>
#include <thread>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;

namespace
{
/** The window over the test's references, with stand-ins for the pages
    that follow Validation. */
class TestWindow : public SoundDesignerWindow
{
public:
    // Initialise() is a separate step after construction: while the base constructor runs, virtual
    // calls do not reach the overrides here, and presetsRoot is not set yet.
    TestWindow(IPresetManager* manager, std::string root)
        : SoundDesignerWindow(manager, true, 1920.0f, 1080.0f), presetsRoot(std::move(root))
    {
    }

protected:
    // The instrument key is 2. The checker factory returns an empty pointer, so these tests run
    // without a spell checker.
    std::unique_ptr<SoundDesignerModeController> CreateController() override
    {
        Controller::Options options;
        options.presetsRoot = presetsRoot;
        options.references = TestReferences();
        options.makeSpellChecker = [] { return std::unique_ptr<ISpellChecker>(); };
        return std::make_unique<SoundDesignerModeController>(presetManager, 2, std::move(options));
    }
    // Needs the controller and the toolbar to exist already, since both are dereferenced here. The
    // two extra pages show up only when the manager's validatorMarker is false.
    std::unique_ptr<Tab> CreateTabs() override
    {
        return std::make_unique<Tab>(*GetController(), *GetToolbar(), 1920.0f, 1080.0f, [](Tab& tab) {
            tab.AddPage("Utilities", new juce::Component());
            tab.AddPage("Export", new juce::Component());
        });
    }

private:
    using Controller = SoundDesignerModeController;
    std::string presetsRoot;
};

class SoundDesignerWindowTest : public SoundDesignerGuiTest
{
protected:
    TestWindow& Open()
    {
        window = std::make_unique<TestWindow>(&mManager, Root());
        window->Initialise();
        return *window;
    }
    // Destroyed before the base fixture's members, so the window goes before the manager it points
    // to.
    std::unique_ptr<TestWindow> window;
};
} // namespace

TEST_F(SoundDesignerWindowTest, TabsFollowTheMode)
{
    for (const bool validator : {true, false})
    {
        mManager.validatorMarker = validator;
        TestWindow& opened = Open();
        juce::StringArray names = opened.GetTabs()->getTabNames();
        EXPECT_EQ(names, validator ? juce::StringArray("Validation")
                                   : juce::StringArray("Validation", "Utilities", "Export"));
        EXPECT_EQ(opened.getName(), "Sound Design Manager");
        window.reset();
    }

    // The loop ended with validatorMarker false, so pages 1 and 2 exist.
    TestWindow& opened = Open();
    Tab& tabs = *opened.GetTabs();
    juce::TextButton& validate = opened.GetToolbar()->GetValidateButton();
    for (const int page : {1, 2})
    {
        tabs.setCurrentTabIndex(page);
        EXPECT_EQ(opened.GetController()->currentTab, page);
        EXPECT_FALSE(validate.isVisible());
    }
    tabs.setCurrentTabIndex(0);
    EXPECT_EQ(opened.GetController()->currentTab, 0);
    EXPECT_TRUE(validate.isVisible());
    EXPECT_EQ(validate.getButtonText(), "Validate/Refresh");
}

TEST_F(SoundDesignerWindowTest, ContentLayoutAndDefaultBounds)
{
    TestWindow& opened = Open();
    ContentWindow& content = *opened.GetContent();
    // The results match 20/640 and 26/640 of the height, cut to whole pixels: 100 gives 3.1 and
    // 4.06, so 3 and 4, while 20 gives 0.6 and 0.8, so both strips vanish and the tabs take it
    // all.
    const struct
    {
        int h, toolbar, bar;
    } cases[] = {{640, 20, 26}, {20, 0, 0}, {100, 3, 4}};
    for (const auto& c : cases)
    {
        content.setSize(720, c.h);
        EXPECT_EQ(opened.GetToolbar()->getBounds(), juce::Rectangle<int>(0, 0, 720, c.toolbar)) << c.h;
        EXPECT_EQ(opened.GetInfoBar()->getBounds(), juce::Rectangle<int>(0, c.h - c.bar, 720, c.bar)) << c.h;
        EXPECT_EQ(opened.GetTabs()->getBounds(), juce::Rectangle<int>(0, c.toolbar, 720, c.h - c.toolbar - c.bar))
            << c.h;
    }
    // Centred on the screen: (1920 - 720) / 2 = 600 and (1080 - 945) / 2 = 67.5, which becomes 68.
    EXPECT_EQ(SoundDesignerWindow::DefaultBounds(1920, 1080), juce::Rectangle<int>(600, 68, 720, 945));
    EXPECT_EQ(opened.GetController()->infoBar, opened.GetInfoBar());
}

TEST_F(SoundDesignerWindowTest, ClosingDuringATaskWaitsForTheWorker)
{
    TestWindow& opened = Open();
    opened.setBounds(SoundDesignerWindow::DefaultBounds(1920, 1080));
    opened.setVisible(true);
    bool closed = false;
    // closed is set first because the reset destroys the window that holds this callback. From
    // then on opened and controller dangle, so the checks after the close use locals and the
    // fixture's pointer.
    opened.onClose = [&] {
        closed = true;
        window.reset();
    };
    SoundDesignerModeController* controller = opened.GetController();
    std::atomic<bool> ended{false};
    std::promise<void> started;
    // Reports until it is asked to stop, as a validation does.
    ASSERT_TRUE(controller->RunTask(
        [controller, &ended, &started] {
            controller->SetMessage("Validating", SoundDesignerModeController::kWarning);
            controller->ShowMessage();
            // Comes after the first report, so a message is already on its way when the window
            // closes.
            started.set_value();
            // Ends only when the state leaves kRunning, so closing must request a cancel before it
            // waits for the worker.
            while (controller->GetTaskState() == SoundDesignerModeController::kRunning)
            {
                controller->SetMessage("Validating", SoundDesignerModeController::kWarning);
                std::this_thread::yield();
            }
            // Runs while the message thread is closing the window; if it waited for that thread,
            // neither would go on.
            controller->ShowMessage();
            ended = true;
        },
        true));
    // Without this wait the window could close before the body had begun.
    started.get_future().wait();
    opened.closeButtonPressed();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(ended) << "the worker ended before the window went";
    EXPECT_EQ(window, nullptr);
    // What the worker posted finds no controller any more.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}
