#pragma once

#include "SoundDesignerTestSupport.h"

#include "jucecorvanelib/src/sounddesigner/ParameterDescriptions.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace Corvane::Test
{

/** The designer's preset manager with the plug-in's slot strings kept. */
class ExportPresetManager : public DesignerPresetManager
{
public:
    bool GetSlotStringValue(const std::string& key, std::string& value, std::uint32_t slot) const override
    {
        const auto found = slotStrings.find(key + "@" + std::to_string(slot));
        if (found == slotStrings.end())
            return false;
        value = found->second;
        return true;
    }
    void SetSlotStringValue(const std::string& key, std::string value, bool, std::uint32_t slot) override
    {
        slotStrings[key + "@" + std::to_string(slot)] = std::move(value);
    }
    std::string GetParamNameFromId(std::uint32_t id) const override
    {
        const auto found = paramNames.find(id);
        return found == paramNames.end() ? std::string() : found->second;
    }

    std::map<std::string, std::string> slotStrings;
    std::map<std::uint32_t, std::string> paramNames;
};

/** The export tools over the real browser in a temporary presets root, with a
    temporary user data home (pack imports stage and place files there), a
    Desktop stand-in, and temporary factory and user sample trees. The test
    thread is the message thread. */
class ExportTest : public ::testing::Test
{
protected:
    using Controller = JuceCorvaneLib::SoundDesignManager::SoundDesignerModeController;

    static void SetUpTestSuite() { juce::MessageManager::getInstance(); }

    ExportTest()
    {
        const char* home = std::getenv("XDG_DATA_HOME");
        if (home != nullptr)
            mSavedHome = home;
        mHadHome = home != nullptr;
        setenv("XDG_DATA_HOME", (mHome.Path() + "/data").c_str(), 1);
        Resources::GetInstance().SetResourcesFolder(mResources.Path());
        mManager.productFolder = Root() + "/Trellion 3";
        std::filesystem::create_directories(Desktop());
    }
    ~ExportTest() override
    {
        if (mController)
            mController->StopTask();
        mController.reset();
        if (mHadHome)
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }

    std::string Root() const { return std::filesystem::canonical(mRoot.Path()).generic_string(); }
    std::string Product(const std::string& relative) const { return Root() + "/Trellion 3/" + relative; }
    std::string Home() const { return std::filesystem::canonical(mHome.Path()).generic_string(); }
    std::string Desktop() const { return Home() + "/Desktop"; }
    std::string FactorySamples() const { return Home() + "/factory/"; }
    std::string UserSamples() const { return Home() + "/user/"; }

    JuceCorvaneLib::PresetBrowserController& Browser()
    {
        JuceCorvaneLib::PresetBrowserServices services;
        services.population = std::make_unique<FakePopulationHooks>();
        services.clock = [] { return std::int64_t{1'700'000'000}; };
        auto browser = std::make_unique<JuceCorvaneLib::PresetBrowserController>(
            Root() + "/db.db3", &mManager, std::vector<std::string>{"Trellion 3"}, std::move(services));
        mBrowser = browser.get();
        mManager.SetPresetBrowserController(std::move(browser));
        mBrowser->Init(false);
        mBrowser->RefreshPresetList(true, false);
        return *mBrowser;
    }

    Controller& Make(std::shared_ptr<JuceCorvaneLib::SoundDesignManager::ParameterDescriptions> descriptions = {})
    {
        Controller::Options options;
        options.presetsRoot = Root();
        options.references = TestReferences();
        options.makeSpellChecker = [] { return std::unique_ptr<JuceCorvaneLib::ISpellChecker>(); };
        options.defaultExportFolder = [this] { return Desktop(); };
        options.descriptions = std::move(descriptions);
        options.sampleFolders = [this](const std::string&) {
            return JuceCorvaneLib::SoundDesignManager::SampleFolders{FactorySamples(), UserSamples()};
        };
        mController = std::make_unique<Controller>(&mManager, 2, std::move(options));
        mController->AddObserver(&mObserver);
        mController->SetInfoBar(&mObserver);
        return *mController;
    }

    /** Runs the operation as a task on this thread, as the tab's worker would. */
    void Run(const std::function<void()>& operation)
    {
        ASSERT_TRUE(mController->RunTask(operation, false));
        mController->AcknowledgeFinishedTask();
    }

    std::string WritePreset(const std::string& relative,
                            const std::function<void(JuceCorvaneLib::PresetData&)>& edit = {}) const
    {
        return WriteAcceptedPreset(Product(relative), edit);
    }

    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return "<missing>";
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteText(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    std::pair<std::string, int> Message() const { return mController->GetMessageAndKind(); }

    CapturingLogSink mSink;
    TempFolder mRoot;
    TempFolder mResources;
    TempFolder mHome;
    std::string mSavedHome;
    bool mHadHome = false;
    ExportPresetManager mManager;
    JuceCorvaneLib::PresetBrowserController* mBrowser = nullptr; // owned by mManager
    RecordingObserver mObserver;
    std::unique_ptr<Controller> mController;
};

} // namespace Corvane::Test
