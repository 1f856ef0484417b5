#pragma once

// The preset toolbar built by the UI builder beside the browser page, the
// save popup "PresetSavePopup" and the message popup, over a real browser
// controller on presets written as files and indexed as rows. Loads are
// recorded by the fake manager's loader; menus are answered by the test.

#include "PresetEditTestSupport.h"

#include "jucecorvanelib/src/PresetBrowser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/PresetBrowser/SimpleBrowserToolbarPreset.h"
#include "jucecorvanelib/src/graphics/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include <juce_graphics/juce_graphics.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Corvane::JuceCorvaneLib::Test
{

/** The five buttons every main toolbar needs; one can be left out. */
inline std::string ToolbarButtons(const std::string& without = {})
{
    std::string children;
    int x = 0;
    for (const char* name : {"Toolbar_Preset_Preset", "Toolbar_Settings_Button", "Toolbar_Preset_Previous",
                             "Toolbar_Preset_Next", "Toolbar_Preset_Favorite"})
    {
        const int width = std::string(name) == "Toolbar_Preset_Preset" ? 100 : 30;
        if (name != without)
            children += std::string("<button title=\"") + name + "\" x=\"" + std::to_string(x) +
                        "\" y=\"0\" w=\"" + std::to_string(width) + "\" h=\"30\"/>";
        x += width + 5;
    }
    return children;
}

inline std::string ToolbarXml(const std::string& attributes = {}, const std::string& children = ToolbarButtons(),
                              const std::string& tag = "browser_toolbar_preset")
{
    return "<" + tag + " title=\"Toolbar\" x=\"0\" y=\"560\" w=\"400\" h=\"40\" " + attributes + ">" + children +
           "</" + tag + ">";
}

/** The save popup under the name the toolbar looks for, with the message
    popup beside it in one panel. */
inline std::string ToolbarSavePopupXml()
{
    std::string xml = SavePopupXml();
    for (std::size_t at = xml.find("\"SP"); at != std::string::npos; at = xml.find("\"SP", at))
        xml.replace(at + 1, 2, "PresetSavePopup");
    return xml;
}

class PresetToolbarTest : public PresetEditTest
{
protected:
    void SetUp() override
    {
        PresetEditTest::SetUp();
        BrowserToolbarPreset::SetSoundDesignerWindowFactory({});
    }

    /** The presets of the rows (name, type, subtype), user presets of bank
        B unless factory, with the controller handed to the manager. */
    void MakeTypedBrowser(const std::vector<std::vector<std::string>>& presets, bool factory = false)
    {
        auto tagList = std::make_unique<FakeTagList>();
        tags = tagList.get();
        mTagList = std::move(tagList);
        mMakePlaylistController = [this](PresetBrowserController&) {
            auto made = std::make_unique<FakePlaylists>();
            playlists = made.get();
            return made;
        };
        std::vector<Corvane::Test::FixturePreset> rows;
        const std::string group = factory ? "Factory" : "User";
        for (const std::vector<std::string>& preset : presets)
        {
            Corvane::Test::PresetSpec spec("Trellion 3/" + group + "/B/" + preset[0]);
            spec.type = preset[1];
            spec.subtype = preset[2];
            Corvane::Test::FixturePreset row(preset[0], WritePreset(spec));
            row.pack = "B";
            row.factory = factory;
            row.type = preset[1];
            row.subtype = preset[2];
            rows.push_back(row);
            paths.push_back(row.filePath);
        }
        InitOverRows(rows);
        browser = mBrowser.get();
        tags->owner = browser;
        mManager.SetPresetBrowserController(std::move(mBrowser));
    }

    /** The page, the popups and the toolbar; null on a failed build. */
    BrowserToolbarPreset* BuildToolbar(const std::string& toolbar = ToolbarXml(), const std::string& extra = {},
                                       bool withSavePopup = true)
    {
        if (browser == nullptr)
            MakeBrowser();
        const std::string popups = withSavePopup ? ToolbarSavePopupXml() : kPopup;
        if (!Build(PageXml("", kPlainSearchBar) + popups + toolbar + extra))
            return nullptr;
        page = dynamic_cast<PresetBrowser*>(Find("Browser"));
        list = dynamic_cast<PresetBrowserResultList*>(Find("PRL Body"));
        auto* built = dynamic_cast<BrowserToolbarPreset*>(Find("Toolbar"));
        if (built != nullptr)
            built->SetClock([] { return std::uint64_t{1'800'000'000}; });
        return built;
    }
    PresetSavePopup* SavePopup() const { return dynamic_cast<PresetSavePopup*>(Find("PresetSavePopup")); }

    /** The manager's current preset: the row's identity, marked modified or not. */
    void MakeCurrentPreset(const PresetDataId& identity, bool modified = false)
    {
        PresetData record;
        record.id = identity;
        mManager.SetModified(modified);
        mManager.SetCurrentPreset(record);
    }

    /** A small picture at the path. */
    static void WritePicture(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        juce::Image image(juce::Image::RGB, 2, 2, true);
        juce::FileOutputStream out(juce::File(path.string()));
        juce::PNGImageFormat().writeImageToStream(image, out);
    }
    /** The folder the toolbar scans, its size placeholder replaced. */
    static std::string ScannedFolder(const BrowserToolbarPreset& toolbar)
    {
        std::string folder = toolbar.GetBackgroundFolder();
        const std::string size = CorvaneImageManager::GetInstance().GetSizeValue();
        const std::size_t at = folder.find(CorvaneImageManager::kSizePlaceholder);
        if (at != std::string::npos)
            folder.replace(at, std::string(CorvaneImageManager::kSizePlaceholder).size(), size);
        return folder;
    }
};

} // namespace Corvane::JuceCorvaneLib::Test
