#pragma once

// The browser's bound views: GUI files built by the real UI builder into a
// root, bound by a real browser controller over fixture rows, with the
// browser view standing in as a finder of named children of the root.

#include "BrowserControllerFixture.h"

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/tests/UIBuilderTestSupport.h"
#include "jucecorvanelib/src/PresetBrowser/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/Registration/BrowserViews.h"
#include "jucecorvanelib/src/widgets/inputs/tests/InputTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace Corvane::Test
{

/** The browser view found in the built tree: filter views by name, and
    what the views ask of it. */
class TreeBrowserView : public FakeBrowserView
{
public:
    explicit TreeBrowserView(JuceCorvaneLib::DeclarativeUI::UIBuilder& gui) : builder(gui) {}

    JuceCorvaneLib::IFilterListView* FindFilterListView(const std::string& name) override
    {
        return dynamic_cast<JuceCorvaneLib::IFilterListView*>(builder.FindComponent(name));
    }
    JuceCorvaneLib::IActiveFiltersView* FindActiveFiltersView(const std::string& name) override
    {
        return dynamic_cast<JuceCorvaneLib::IActiveFiltersView*>(builder.FindComponent(name));
    }
    void FocusSearchBar(bool edit) override
    {
        ++filterBrowsingEnded;
        searchBarFocus.push_back(edit);
    }
    void ShowFilterItemInfo(JuceCorvaneLib::SmartFilledController&, int, int, const std::string& name,
                            const std::string&, const std::string&, const std::string&, float, bool firstInRow,
                            bool lastInRow) override
    {
        itemInfo.push_back(name + (firstInRow ? " first" : "") + (lastInRow ? " last" : ""));
    }

    JuceCorvaneLib::DeclarativeUI::UIBuilder& builder;
    std::vector<bool> searchBarFocus;
    std::vector<std::string> itemInfo;
};

inline FixturePreset Preset(const std::string& name, const std::string& pack, const std::string& type,
                            const std::string& subtype = "Warm", bool factory = false)
{
    FixturePreset preset(name, "/presets/" + pack + "/" + name);
    preset.pack = pack;
    preset.type = type;
    preset.subtype = subtype;
    preset.factory = factory;
    return preset;
}

/** A click on an item as the mouse gives it: the item handles it, then
    tells the view. The modifiers are also the current ones, which the
    controller reads. */
inline void Click(JuceCorvaneLib::DeclarativeUI::SmartComponent& item, int mods = 0)
{
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(mods);
    item.SetSimulatedHover(true);
    JuceCorvaneLib::DeclarativeUI::MouseState state;
    state.component = &item;
    state.x = state.y = 2.0f;
    state.mods = mods;
    item.mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent(state));
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
}

class BrowserViewTest : public BrowserControllerTest
{
protected:
    void SetUp() override
    {
        JuceCorvaneLib::RegisterBrowserViews();
        mSavedHome = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", (mResources / "home").c_str(), 1);
        std::filesystem::create_directories(mResources / "res");
        Resources::GetInstance().SetResourcesFolder(mResources.Path() + "/res/");
        std::filesystem::create_directories(SharedFolder());
        // The delete crosses draw their glyph in the maker's icon font.
        std::filesystem::create_directories(mResources / "res/fonts");
        std::filesystem::copy_file(TRELLION_TEST_FONT, mResources / "res/fonts/Corvane.ttf");
        root.setSize(1000, 800);
    }
    void TearDown() override
    {
        if (mBrowser != nullptr)
            mBrowser->SetBrowserVisible(false);
        root.DeleteAllNamedChildren();
        builder.reset();
        Resources::GetInstance().SetResourcesFolder("");
        if (mSavedHome.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", mSavedHome.c_str(), 1);
    }
    /** The product's shared folder (beside the resources folder). */
    std::filesystem::path SharedFolder() const
    {
        return std::filesystem::path(mResources.Path()) / "Shared";
    }

    /** Builds the components into the root; false on a failed build. */
    bool Build(const std::string& components)
    {
        root.DeleteAllNamedChildren();
        builder = std::make_unique<JuceCorvaneLib::DeclarativeUI::Test::TestBuilder>(&presetManager, &midi, &root, 0);
        const std::string path = mResources.WriteFile(
            "res/gui_xml/main.xml", "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"1000\" h=\"800\">" +
                                    components + "</components></gui>");
        return builder->BuildUI(path);
    }
    /** Builds the components and binds them to a controller over the rows. */
    bool BuildBound(const std::string& components, const std::vector<FixturePreset>& rows)
    {
        // The views of an earlier build go before the controller they are bound to.
        root.DeleteAllNamedChildren();
        InitOverRows(rows);
        if (!Build(components))
            return false;
        view = std::make_unique<TreeBrowserView>(*builder);
        mBrowser->setBrowserComponent(view.get());
        return true;
    }
    template <typename W = JuceCorvaneLib::DeclarativeUI::SmartComponent>
    W* Get(const std::string& name) const
    {
        return dynamic_cast<W*>(builder->FindComponent(name));
    }
    const std::string& Error() const { return builder->GetLastError(); }

    /** The item showing that name; null when none. */
    static JuceCorvaneLib::EditableButton* ItemNamed(const JuceCorvaneLib::SimpleFilledComponent& list,
                                                     const std::string& name)
    {
        for (std::size_t i = 0; i < list.GetShownCount(); ++i)
        {
            if (list.GetItem(i)->GetText() == name)
                return list.GetItem(i);
        }
        return nullptr;
    }
    static std::vector<std::string> Texts(const JuceCorvaneLib::SimpleFilledComponent& list)
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < list.GetShownCount(); ++i)
            texts.push_back(list.GetItem(i)->GetText());
        return texts;
    }

    std::string mSavedHome;
    JuceCorvaneLib::DeclarativeUI::Test::FakeMidiConfig midi;
    JuceCorvaneLib::DeclarativeUI::Test::TestPresetManager presetManager;
    JuceCorvaneLib::DeclarativeUI::SmartComponent root{"root"};
    std::unique_ptr<JuceCorvaneLib::DeclarativeUI::Test::TestBuilder> builder;
    std::unique_ptr<TreeBrowserView> view;
};

} // namespace Corvane::Test
