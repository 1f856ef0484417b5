// The Export tab on a virtual X display: its layout, the choosers and the
// bank menu through seams, what each choice starts on the controller, and
// the tab in the sound-designer window.
#include "ExportTestSupport.h"

#include "jucecorvanelib/src/sounddesigner/SoundDesignerWindow.h"
#include "jucecorvanelib/src/sounddesigner/Tab.h"
#include "jucecorvanelib/src/sounddesigner/TabExport.h"

#include "basictools/resources/KnownFolders.h"
#include "testsupport/WaitUntil.h"
#include "testsupport/XDisplayForJuce.h"

#include <future>

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::Test;
using namespace Corvane::JuceCorvaneLib::SoundDesignManager;

namespace
{
/** The tab with its chooser and menu answered by the test. */
class SeamedTabExport : public TabExport
{
public:
    using TabExport::TabExport;

    struct Chooser
    {
        ChooserKind kind;
        juce::String title;
        juce::File initial;
        juce::String pattern;
        ChooserDone done;
    };
    std::vector<Chooser> choosers;
    std::vector<std::function<void(int)>> menus;

protected:
    void LaunchChooser(ChooserKind kind, const juce::String& title, const juce::File& initial,
                       const juce::String& pattern, ChooserDone done) override
    {
        choosers.push_back({kind, title, initial, pattern, std::move(done)});
    }
    void ShowBankMenu(juce::Component&, std::function<void(int)> done) override { menus.push_back(std::move(done)); }
};

class ExportTabTest : public ExportTest
{
protected:
    static void SetUpTestSuite()
    {
        PrepareXDisplayForJuce();
        sInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    static void TearDownTestSuite() { sInitialiser.reset(); }

    ExportTabTest()
    {
        Browser();
        Make();
        tab = std::make_unique<SeamedTabExport>(*mController);
        tab->setSize(600, 320);
    }
    ~ExportTabTest() override
    {
        Release();
        mController->StopTask();
        tab.reset();
    }

    void Click(const juce::String& text) { tab->GetButton(text).triggerClick(); }
    /** Lets the posted click reach the tab. */
    void Deliver() { juce::MessageManager::getInstance()->runDispatchLoopUntil(0); }
    void ClickNow(const juce::String& text)
    {
        Click(text);
        Deliver();
    }
    /** Serves the worker's message-thread steps until its task ends, then
        acknowledges the end as the bar's tick would. */
    void Finish()
    {
        EXPECT_TRUE(WaitUntil([this] {
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            return mController->GetTaskState() == SoundDesignerModeController::kFinished;
        }));
        mController->StopTask();
        mController->AcknowledgeFinishedTask();
    }
    bool StartHeldTask()
    {
        mRelease = std::promise<void>();
        mReleased = false;
        std::shared_future<void> held = mRelease.get_future().share();
        return mController->RunTask([held] { held.wait(); }, true);
    }
    void Release()
    {
        if (!mReleased)
        {
            mReleased = true;
            mRelease.set_value();
        }
    }

    std::unique_ptr<SeamedTabExport> tab;
    std::promise<void> mRelease;
    bool mReleased = true;
    static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> sInitialiser;
};

std::unique_ptr<juce::ScopedJuceInitialiser_GUI> ExportTabTest::sInitialiser;
} // namespace

TEST_F(ExportTabTest, Layout)
{
    const struct
    {
        const char* text;
        juce::Rectangle<int> bounds;
    } cases[] = {
        {"Select Folder", {300, 0, 300, 10}},
        {"Export to .CSV", {200, 20, 100, 20}},
        {"Export Comments", {300, 20, 100, 20}},
        {"Export Artists", {400, 20, 100, 20}},
        {"Spell Issues", {500, 20, 100, 20}},
        {"Import As Default", {0, 60, 100, 20}},
        {"Import As Factory", {100, 60, 100, 20}},
        {"Import Comments", {300, 60, 100, 20}},
        {"Export all params\nto .CSV", {0, 100, 100, 20}},
        {"Export diff between\npresets to .CSV", {100, 100, 100, 20}},
    };
    for (const auto& c : cases)
    {
        juce::TextButton& button = tab->GetButton(c.text);
        EXPECT_EQ(button.getBounds(), c.bounds) << c.text;
        EXPECT_TRUE(button.isVisible()) << c.text;
        EXPECT_EQ(button.findColour(juce::TextButton::buttonColourId), juce::Colour(0xFF47464D)) << c.text;
    }
    EXPECT_EQ(tab->GetFolderLabel().getBounds(), juce::Rectangle<int>(0, 0, 300, 10));
    EXPECT_EQ(tab->GetActionsLabel().getBounds(), juce::Rectangle<int>(0, 85, 300, 10));
    EXPECT_EQ(tab->GetFolderLabel().getText(), "Export Folder: " + juce::String(Desktop()));

    juce::Image image(juce::Image::ARGB, 600, 320, true);
    juce::Graphics g(image);
    tab->paintEntireComponent(g, false);
    EXPECT_EQ(image.getPixelAt(590, 300), juce::Colour(0xFF27272D)) << "the background where no child lies";
}

TEST_F(ExportTabTest, TheBankMenuAndItsChooser)
{
    mController->importBankName = "Before";
    ClickNow("Import As Factory");
    ASSERT_EQ(tab->menus.size(), 1u);
    tab->menus[0](0);
    EXPECT_TRUE(tab->choosers.empty()) << "a dismissed menu opens no chooser";

    ClickNow("Import As Factory");
    ASSERT_EQ(tab->menus.size(), 2u);
    tab->menus[1](2);
    ASSERT_EQ(tab->choosers.size(), 1u);
    EXPECT_EQ(tab->choosers[0].title, "Choose an exported file...");
    EXPECT_EQ(tab->choosers[0].kind, TabExport::ChooserKind::OpenFile);
    EXPECT_EQ(tab->choosers[0].pattern, "*");
    tab->choosers[0].done(juce::File());
    EXPECT_EQ(mController->importBankName, "Before") << "a cancelled chooser changes nothing";
    EXPECT_EQ(mController->GetTaskState(), SoundDesignerModeController::kIdle);

    ClickNow("Import As Factory");
    tab->menus[2](2);
    const std::string archive = Root() + "/none.bin";
    tab->choosers[1].done(juce::File(archive));
    EXPECT_EQ(mController->importBankName, "Vintage Factory");
    EXPECT_EQ(mController->importFilePath, archive);
    Finish();
    EXPECT_EQ(Message(), std::make_pair(std::string("Error when trying to open file"), 0)) << "the import ran";
}

TEST_F(ExportTabTest, OpenChoosersStartTheirImports)
{
    const struct
    {
        const char* button;
        const char* title;
    } cases[] = {{"Import Comments", "Choose the comments file..."}, {"Import As Default", "Choose a exported file..."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        tab->choosers.clear();
        ClickNow(c.button);
        ASSERT_EQ(tab->choosers.size(), 1u);
        EXPECT_EQ(tab->choosers[0].title, c.title);
        EXPECT_EQ(tab->choosers[0].initial, juce::File(GetHomeFolder())) << "not the host's working folder";
        mController->SetMessage("untouched", 1);
        tab->choosers[0].done(juce::File());
        EXPECT_EQ(mController->GetTaskState(), SoundDesignerModeController::kIdle);
        tab->choosers[0].done(juce::File(Root() + "/missing.csv"));
        EXPECT_EQ(mController->importFilePath, Root() + "/missing.csv");
        Finish();
        EXPECT_EQ(Message(), std::make_pair(std::string("Error when trying to open file"), 0));
    }
}

TEST_F(ExportTabTest, SelectFolderShowsAndStoresTheFolder)
{
    ClickNow("Select Folder");
    ASSERT_EQ(tab->choosers.size(), 1u);
    EXPECT_EQ(tab->choosers[0].kind, TabExport::ChooserKind::Directory);
    EXPECT_EQ(tab->choosers[0].title, "Choose a directory...");
    tab->choosers[0].done(juce::File());
    EXPECT_EQ(tab->GetFolderLabel().getText(), "Export Folder: " + juce::String(Desktop()));
    tab->choosers[0].done(juce::File(Root()));
    EXPECT_EQ(tab->GetFolderLabel().getText(), "Export path: " + juce::String(Root()));
    EXPECT_EQ(Message(), std::make_pair("New path : " + Root(), 1));
    EXPECT_EQ(mController->exportFolder, Root());
}

TEST_F(ExportTabTest, TheComparisonProposesAFileInTheExportFolder)
{
    mController->SetExportFolder(Root());
    const struct
    {
        const char* button;
        const char* file;
    } cases[] = {{"Export all params\nto .CSV", "presets.csv"},
                 {"Export diff between\npresets to .CSV", "presets_diff.csv"}};
    for (const auto& c : cases)
    {
        tab->choosers.clear();
        ClickNow(c.button);
        ASSERT_EQ(tab->choosers.size(), 1u) << c.button;
        EXPECT_EQ(tab->choosers[0].kind, TabExport::ChooserKind::SaveFile);
        EXPECT_EQ(tab->choosers[0].title, "Export params to...");
        EXPECT_EQ(tab->choosers[0].pattern, "*.csv");
        EXPECT_EQ(tab->choosers[0].initial, juce::File(Root()).getChildFile(c.file)) << c.button;
    }
    // No result list view: the started comparison says so.
    tab->choosers[0].done(juce::File(Root()).getChildFile("presets_diff.csv"));
    Finish();
    EXPECT_EQ(Message(), std::make_pair(std::string("Unable to get presets from the result list selection"), 0));
}

TEST_F(ExportTabTest, AClickWhileATaskRunsIsRefused)
{
    ASSERT_TRUE(StartHeldTask());
    ClickNow("Export to .CSV");
    EXPECT_EQ(Message(), std::make_pair(std::string(SoundDesignerModeController::kBusyMessage), 2));
    Release();
    Finish();
    ClickNow("Export to .CSV");
    Finish();
    EXPECT_EQ(Message(), std::make_pair(std::string("Please select a pack"), 0)) << "idle again: the export ran";
}

TEST_F(ExportTabTest, TheExportButtonsRunTheirExports)
{
    WritePreset("User/Pk/A");
    Browser();
    ASSERT_TRUE(mController->LoadPack("Pk"));
    mController->SetExportFolder(Root());
    ClickNow("Export Artists");
    Finish();
    EXPECT_EQ(ReadText(Root() + "/Pk_ARTISTS.csv"), "A;\n");
}

namespace
{
/** The product's window over the test's presets root. */
class ExportWindow : public SoundDesignerWindow
{
public:
    ExportWindow(IPresetManager* manager, std::string root, std::string desktop)
        : SoundDesignerWindow(manager, true, 1920.0f, 1080.0f), presetsRoot(std::move(root)),
          desktopFolder(std::move(desktop))
    {
    }

protected:
    std::unique_ptr<SoundDesignerModeController> CreateController() override
    {
        SoundDesignerModeController::Options options;
        options.presetsRoot = presetsRoot;
        options.references = TestReferences();
        options.makeSpellChecker = [] { return std::unique_ptr<ISpellChecker>(); };
        options.defaultExportFolder = [folder = desktopFolder] { return folder; };
        return std::make_unique<SoundDesignerModeController>(presetManager, 2, std::move(options));
    }

private:
    std::string presetsRoot;
    std::string desktopFolder;
};
} // namespace

TEST_F(ExportTabTest, TheWindowShowsTheExportPageLast)
{
    ExportWindow window(&mManager, Root(), Desktop());
    window.Initialise();
    window.setBounds(SoundDesignerWindow::DefaultBounds(1920, 1080));
    window.setVisible(true);
    Tab& tabs = *window.GetTabs();
    const int last = tabs.getNumTabs() - 1;
    ASSERT_GE(last, 1);
    EXPECT_EQ(tabs.getTabNames()[last], "Export");
    auto* page = dynamic_cast<TabExport*>(tabs.getTabContentComponent(last));
    ASSERT_NE(page, nullptr);
    tabs.setCurrentTabIndex(last);
    EXPECT_EQ(window.GetController()->currentTab, 2);
    EXPECT_TRUE(page->isShowing());
    EXPECT_EQ(page->GetFolderLabel().getText(), "Export Folder: " + juce::String(Desktop()));
    EXPECT_EQ(page->GetButton("Export to .CSV").getWidth(), page->getWidth() / 6);
}
