#pragma once

#include "jucecorvanelib/src/PresetBrowser/tests/BrowserControllerFixture.h"

#include "jucecorvanelib/src/Preset/PresetChecks.h"
#include "jucecorvanelib/src/debug/SpellCheck/HunspellSpellChecker.h"
#include "jucecorvanelib/src/sounddesigner/SoundDesignerModeController.h"

#include "testsupport/ExceptionMessage.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** Writes at path a preset every check accepts (factory or user by its
    folder), changed by the editor first; the path. */
inline std::string WriteAcceptedPreset(const std::filesystem::path& path,
                                       const std::function<void(JuceCorvaneLib::PresetData&)>& edit = {})
{
    JuceCorvaneLib::PresetData preset;
    preset.id.name = path.filename().string();
    preset.id.pack = path.parent_path().filename().string();
    preset.id.factory = path.parent_path().parent_path().filename() == "Factory";
    preset.id.instrumentType = 2;
    preset.id.instrumentVersion = "3";
    preset.id.variationIndex = 0;
    preset.id.comment = "A warm pad for quiet evenings.";
    preset.id.SetType("Pad");
    preset.id.SetSubtype("Warm");
    preset.id.characteristics = {{"Styles", {"Dark"}}};
    preset.floatValues = {{"Cutoff", 0.25f}};
    if (edit)
        edit(preset);
    EXPECT_TRUE(JuceCorvaneLib::PresetData::WritePresetFile(path.generic_string(), preset)) << path.generic_string();
    return path.generic_string();
}

/** A preset manager whose save writes the preset file under the product
    folder and indexes it, as the plug-in's does; the macro repair answers
    what the test sets. */
class DesignerPresetManager : public FakePresetManager
{
public:
    JuceCorvaneLib::PresetSaveResult SavePresetFileAndUpdatePresetList(const JuceCorvaneLib::PresetData& preset,
                                                                      std::int32_t, bool, bool) override
    {
        if (beforeSave)
            beforeSave();
        ++saves;
        JuceCorvaneLib::PresetSaveResult result;
        const std::string path = preset.id.GetPresetFilePath(productFolder, preset.id.factory);
        if (path.empty() || !JuceCorvaneLib::PresetData::WritePresetFile(path, preset))
            return result;
        result.success = true;
        result.path = path;
        if (JuceCorvaneLib::IPresetBrowserController* browser = FindPresetBrowserController())
            browser->AddOrUpdatePreset(preset.id, path, 0, true);
        return result;
    }
    bool ApplyPresetData(const JuceCorvaneLib::PresetData& record) override
    {
        applied.push_back(record.id.name);
        appliedRecords.push_back(record);
        return applyAnswer;
    }
    bool FixCurrentMacros() override { return macrosRepaired; }
    void GetCurrentPresetData(JuceCorvaneLib::PresetData& record) override { record = running; }

    std::string productFolder;
    std::function<void()> beforeSave;
    std::atomic<int> saves{0};
    std::vector<std::string> applied;
    bool macrosRepaired = false;
    JuceCorvaneLib::PresetData running;

    // The macro calls of a reset, the running instrument's parameter names
    // and the slot settings.
    bool GenerateDefaultMacros(std::int32_t part, std::optional<std::int32_t> macro) override
    {
        macroCalls.push_back("generate " + std::to_string(part) + " " + (macro ? std::to_string(*macro) : "all"));
        return true;
    }
    bool ReloadMacroSlot(std::int32_t part, std::optional<std::int32_t> macro) override
    {
        macroCalls.push_back("reload " + std::to_string(part) + " " + (macro ? std::to_string(*macro) : "all"));
        return true;
    }
    std::vector<std::uint32_t> GetParamIds(std::int32_t part) const override
    {
        idsAskedForPart.push_back(part);
        std::vector<std::uint32_t> ids;
        for (std::uint32_t id = 0; id < parameterNames.size(); ++id)
            ids.push_back(id);
        return ids;
    }
    std::string GetParamIdName(std::uint32_t id) const override
    {
        return id < parameterNames.size() ? parameterNames[id] : std::string();
    }
    bool GetSlotStringValue(const std::string& key, std::string& value, std::uint32_t) const override
    {
        const auto found = slotStrings.find(key);
        if (found == slotStrings.end())
            return false;
        value = found->second;
        return true;
    }

    bool applyAnswer = true;
    std::vector<JuceCorvaneLib::PresetData> appliedRecords;
    std::vector<std::string> macroCalls;
    std::vector<std::string> parameterNames;
    mutable std::vector<std::int32_t> idsAskedForPart;
    std::map<std::string, std::string> slotStrings;
};

/** Records what the controller tells the tabs and the bar. */
class RecordingObserver : public JuceCorvaneLib::SoundDesignManager::ObserverSoundDesigner,
                          public JuceCorvaneLib::SoundDesignManager::ISoundDesignerInfoBar
{
public:
    void OnPackLoaded() override { ++packsLoaded; }
    void OnTaskDone(const int& tab) override { tabsDone.push_back(tab); }
    void ShowControllerMessage() override { ++messagesShown; }

    int packsLoaded = 0;
    std::vector<int> tabsDone;
    int messagesShown = 0;
};

/** A spell checker over a word set that can act on each word it is asked. */
class ScriptedSpellChecker : public JuceCorvaneLib::ISpellChecker
{
public:
    bool Spell(const std::string& word) override
    {
        if (onWord)
            onWord(word);
        return true;
    }
    std::vector<std::string> Suggest(const std::string&) override { return {}; }
    std::function<void(const std::string&)> onWord;
};

/** The validation's vocabulary in the tests. */
inline JuceCorvaneLib::PresetCheckReferences TestReferences()
{
    JuceCorvaneLib::PresetCheckReferences references;
    references.instruments.types = {{"Pad", {"Warm"}}, {"Template", {}}};
    references.instruments.characteristics = {{"Styles", {"Dark", "Bright"}}};
    return references;
}

/** A sound-designer controller over the real preset browser: a database and
    preset files in a temporary presets root, a recording preset manager
    and observer, the test's references and spell checker. The test thread
    is the message thread. */
class SoundDesignerTest : public ::testing::Test
{
protected:
    using Controller = JuceCorvaneLib::SoundDesignManager::SoundDesignerModeController;

    static void SetUpTestSuite() { juce::MessageManager::getInstance(); }

    SoundDesignerTest()
    {
        Resources::GetInstance().SetResourcesFolder(mResources.Path());
        mManager.productFolder = Root() + "/Trellion 3";
    }

    std::string Root() const { return std::filesystem::canonical(mRoot.Path()).generic_string(); }
    std::string Product(const std::string& relative) const { return Root() + "/Trellion 3/" + relative; }

    /** The browser over the files written so far, installed in the manager. */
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

    /** The controller (instrument key 2), made once. */
    Controller& Make(std::function<std::unique_ptr<JuceCorvaneLib::ISpellChecker>()> spelling = {})
    {
        Controller::Options options;
        options.presetsRoot = Root();
        options.references = TestReferences();
        options.makeSpellChecker = spelling ? std::move(spelling)
                                            : [] { return std::unique_ptr<JuceCorvaneLib::ISpellChecker>(); };
        mController = std::make_unique<Controller>(&mManager, 2, std::move(options));
        mController->AddObserver(&mObserver);
        mController->SetInfoBar(&mObserver);
        return *mController;
    }

    /** A preset every check accepts (factory or user by its folder), changed
        by the editor before it is written; its path. */
    std::string WritePreset(const std::string& relative,
                            const std::function<void(JuceCorvaneLib::PresetData&)>& edit = {}) const
    {
        return WriteAcceptedPreset(Product(relative), edit);
    }

    static std::set<int> Codes(const JuceCorvaneLib::PresetIssueList& list)
    {
        std::set<int> codes;
        for (const auto& entry : list.GetIssues())
            codes.insert(entry.first);
        return codes;
    }
    static std::string IssueMessage(const JuceCorvaneLib::PresetIssueList& list, int code)
    {
        const auto& issues = list.GetIssues(code);
        return issues.empty() ? std::string("<none>") : issues.front().message;
    }
    /** Rows of Preset_Id with that file path. */
    int RowsAt(const std::string& path)
    {
        return static_cast<int>(
            ColumnOf(mBrowser->Model().GetDatabase(), "SELECT key_id FROM Preset_Id WHERE file_path = ?", {path})
                .size());
    }

    CapturingLogSink mSink;
    TempFolder mRoot;
    TempFolder mResources;
    FakeBrowserView mView;
    DesignerPresetManager mManager;
    JuceCorvaneLib::PresetBrowserController* mBrowser = nullptr; // owned by mManager
    RecordingObserver mObserver;
    std::unique_ptr<Controller> mController;
};

} // namespace Corvane::Test
