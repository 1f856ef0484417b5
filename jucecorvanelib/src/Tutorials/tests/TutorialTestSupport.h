#pragma once

// The tutorials' tests: GUI files with a "tuto_action" built by the actions'
// recording builder over a tutorial folder in the temporary resources tree,
// with preferences and a preset browser that records what it is asked to load.

#include "jucecorvanelib/src/Preset/IPresetBrowserController.h"
#include "jucecorvanelib/src/Tutorials/TutorialAction.h"
#include "jucecorvanelib/src/actions/tests/ActionTestSupport.h"

#include "testsupport/CapturingLogSink.h"

#include <algorithm>
#include <map>
#include <set>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{

/** Records every preset it is asked to load; paths in refused fail. */
class LoadRecordingBrowser : public IPresetBrowserController
{
public:
    void Start(bool, bool) override {}
    void SetDatabaseFileExists(bool) override {}
    void EmitControllerActivity() override {}
    void SelectPlaylist(std::int32_t) override {}
    void SelectSong(std::int32_t) override {}
    void SelectPreset(std::int32_t) override {}
    bool LoadPresetFromPath(bool asynchronous, std::int32_t marker, const std::string& path, std::int32_t flags,
                            bool) override
    {
        loads.push_back(path);
        lastAsynchronous = asynchronous;
        lastMarker = marker;
        lastFlags = flags;
        return refused.count(path) == 0;
    }
    /** Submitted loads end as told (applied by default), as the loader's do. */
    bool LoadPresetFromPathThen(bool asynchronous, std::int32_t marker, const std::string& path,
                                std::int32_t readFlags, bool unused, const PresetLoadDone& done) override
    {
        const bool submitted = LoadPresetFromPath(asynchronous, marker, path, readFlags, unused);
        if (submitted && done)
            done(outcome);
        return submitted;
    }

    std::vector<std::string> loads;
    std::set<std::string> refused;
    PresetLoadOutcome outcome = PresetLoadOutcome::kApplied;
    bool lastAsynchronous = true;
    std::int32_t lastMarker = -1;
    std::int32_t lastFlags = -1;
};

/** Keeps preferences by (name, slot) and owns a recording browser. */
class TutorialPresetManager : public TestPresetManager
{
public:
    TutorialPresetManager()
    {
        auto recording = std::make_unique<LoadRecordingBrowser>();
        browser = recording.get();
        SetPresetBrowserController(std::move(recording));
    }
    bool GetPreferenceValue(const std::string& name, float& value, std::uint32_t slot) const override
    {
        const auto found = preferences.find({name, slot});
        if (found == preferences.end())
            return false;
        value = found->second;
        return true;
    }
    void SetPreferenceValue(const std::string& name, float value, bool saveNow, std::uint32_t slot) override
    {
        preferences[{name, slot}] = value;
        saves += saveNow ? 1 : 0;
    }

    bool KeepsPreferences() const override { return keepsPreferences; }

    std::map<std::pair<std::string, std::uint32_t>, float> preferences;
    int saves = 0;
    bool keepsPreferences = true;
    LoadRecordingBrowser* browser = nullptr;
};

class TutorialTest : public ActionTest
{
protected:
    void SetUp() override
    {
        presets = &tutorialPresets;
        ActionTest::SetUp();
    }

    /** Writes a tutorial file below the tutorial folder. */
    std::string WriteTutorial(const std::string& relative, const std::string& children)
    {
        return Write("gui_xml/tutorials/" + relative, "<rootnode>" + children + "</rootnode>");
    }
    std::string TutorialFolder() const { return mFolder.Path() + "/gui_xml/tutorials"; }

    /** Builds a GUI holding a "tuto_action" named Tutorial with the extra
        attributes, and components; null when the build failed. */
    TutorialAction* BuildTutorialAction(const std::string& attributes = {}, const std::string& components = {})
    {
        if (!BuildActions("<tuto_action title=\"Tutorial\" " + attributes + "/>", {}, components))
            return nullptr;
        return &Action<TutorialAction>("Tutorial");
    }

    /** Reads the tutorial folder with this build's context. */
    std::vector<Tutorial> Read(const std::string& presetsRoot = {})
    {
        if (recording == nullptr)
            BuildActions("");
        std::vector<TutorialFile> files;
        CollectTutorialFiles(TutorialFolder(), files);
        std::vector<Tutorial> tutorials;
        paramIds.clear();
        TutorialAction::GetTutosAndParams(files, tutorials, hasCategories, paramIds, newsTutoName,
                                          recording->GetContext(), presetsRoot);
        return tutorials;
    }
    static std::vector<std::string> Names(const std::vector<Tutorial>& tutorials)
    {
        std::vector<std::string> names;
        for (const Tutorial& tutorial : tutorials)
            names.push_back(tutorial.name);
        return names;
    }

    TutorialPresetManager tutorialPresets;
    Corvane::Test::CapturingLogSink log;
    bool hasCategories = false;
    std::vector<int> paramIds;
    std::string newsTutoName;
};

/** A screen that ends on Next, with more attributes and children. */
inline std::string Screen(const std::string& attributes = {}, const std::string& children = {})
{
    return "<screen cond=\"next\" " + attributes + ">" + children + "</screen>";
}

} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
