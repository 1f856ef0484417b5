// The help panel's "Routing Help" follows the host: the product's editor in
// this process, "PluginHostType" set to a host of the host table, with
// fixture tutorials named after hosts beside the product's "Unknown Host";
// and the tutorial editor's zones drawn over the product's editor.

#include "wrapperlib/src/GUI/tests/ProductGuiRig.h"

#include "basictools/resources/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilder.h"
#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Tutorials/Editor/OpenTutorialEditor.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorController.h"
#include "jucecorvanelib/src/Tutorials/Editor/TutoEditorWindow.h"
#include "jucecorvanelib/src/Tutorials/TutoZoneSelection.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "jucecorvanelib/src/widgets/inputs/MenuRunner.h"
#include "wrapperlib/src/Params/ReservedParamNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Test
{
namespace
{
namespace fs = std::filesystem;

/** A linked folder of the rig's product files made real, its entries linked. */
fs::path MakeReal(const fs::path& linked)
{
    const fs::path target = fs::read_symlink(linked);
    fs::remove(linked);
    fs::create_directories(linked);
    for (const auto& entry : fs::directory_iterator(target))
        fs::create_symlink(entry.path(), linked / entry.path().filename());
    return linked;
}

/** A tutorial file of the category "Routing Help" beside the product's. */
void PlaceHostTutorial(const ProductGuiRig& rig, const std::string& host)
{
    const fs::path guiXml = rig.ProductFolder() / "gui_xml";
    if (fs::is_symlink(guiXml))
        MakeReal(guiXml);
    if (fs::is_symlink(guiXml / "tutorials"))
        MakeReal(guiXml / "tutorials");
    std::ofstream(guiXml / "tutorials" / (host + ".xml"))
        << "<rootnode><category title=\"Routing Help\"/>"
           "<screen cond=\"next\" title=\"" << host << "\"><body style=\"body\" text=\"Routing in " << host
        << ".\"/></screen></rootnode>\n";
}

/** The names of the tutorials the help panel's list offers, in order. */
std::vector<std::string> Offered(const ProductGuiRig& rig)
{
    std::vector<std::string> names;
    juce::Component* root = rig.Root();
    juce::Component* list = nullptr;
    std::function<void(juce::Component&)> find = [&](juce::Component& parent) {
        for (juce::Component* child : parent.getChildren())
        {
            if (child->getName() == "Tuto_List")
                list = child;
            else
                find(*child);
        }
    };
    if (root != nullptr)
        find(*root);
    if (list != nullptr)
        for (juce::Component* child : list->getChildren())
            if (dynamic_cast<JuceCorvaneLib::Button*>(child) != nullptr)
                names.push_back(child->getName().toStdString());
    return names;
}

/** The host table's item of that name as "PluginHostType"'s normalised value. */
float HostValue(const std::string& host)
{
    const auto found = std::find(kPluginHostTypeNames.begin(), kPluginHostTypeNames.end(), host);
    EXPECT_NE(found, kPluginHostTypeNames.end()) << host;
    return static_cast<float>(found - kPluginHostTypeNames.begin()) /
           static_cast<float>(kPluginHostTypeNames.size() - 1);
}

struct HostCase
{
    const char* host;
    const char* offered;
};

/** Names the case in test output, not its pointers' bytes. */
void PrintTo(const HostCase& host, std::ostream* out)
{
    *out << host.host;
}

class ProductRoutingHelp : public ::testing::TestWithParam<HostCase>
{
protected:
    const juce::ScopedJuceInitialiser_GUI mLibrary;
};

TEST_P(ProductRoutingHelp, TheListOffersTheTutorialNamedLikeTheHostElseUnknownHost)
{
    const HostCase& host = GetParam();
    ProductGuiRig rig(TRELLION_PLUGIN_BUNDLE);
    PlaceHostTutorial(rig, "Reaper");
    PlaceHostTutorial(rig, "Ableton Live");
    ASSERT_TRUE(rig.Open());
    ASSERT_TRUE(rig.ParamId("PluginHostType").has_value()) << "the tutorial action binds the reserved entry";

    rig.SetNormalised("PluginHostType", HostValue(host.host));
    std::vector<std::string> offered;
    const double end = juce::Time::getMillisecondCounterHiRes() + 30000.0;
    for (;;)
    {
        offered = Offered(rig);
        if (std::find(offered.begin(), offered.end(), host.offered) != offered.end() ||
            juce::Time::getMillisecondCounterHiRes() > end)
            break;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
    const auto count = [&](const std::string& name) { return std::count(offered.begin(), offered.end(), name); };
    EXPECT_EQ(count(host.offered), 1) << host.host;
    for (const char* other : {"Reaper", "Ableton Live", "Unknown Host"})
    {
        if (std::string(other) != host.offered)
        {
            EXPECT_EQ(count(other), 0) << other << " is not offered for " << host.host;
        }
    }
    EXPECT_EQ(count("What's New"), 1) << "the other categories stay";
    EXPECT_EQ(count("Your first patch"), 1);
}

const HostCase kHosts[] = {
    {"Reaper", "Reaper"},
    // The host's name is normalised before it names a tutorial.
    {"Ableton Live 8", "Ableton Live"},
    {"Bitwig Studio", "Unknown Host"},
    {"Unknown Host", "Unknown Host"},
};

INSTANTIATE_TEST_SUITE_P(Hosts, ProductRoutingHelp, ::testing::ValuesIn(kHosts),
                         [](const ::testing::TestParamInfo<HostCase>& info) {
                             std::string name = info.param.host;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

} // namespace
} // namespace Corvane::WrapperLib::Test

namespace Corvane::WrapperLib::Test
{
namespace
{

/** The named component below the root, depth first. */
JuceCorvaneLib::DeclarativeUI::SmartComponent* FindNamed(juce::Component& parent, const std::string& name)
{
    for (juce::Component* child : parent.getChildren())
    {
        if (child->getName() == juce::String(name))
            if (auto* smart = dynamic_cast<JuceCorvaneLib::DeclarativeUI::SmartComponent*>(child))
                return smart;
        if (auto* found = FindNamed(*child, name))
            return found;
    }
    return nullptr;
}

// The tutorial editor over the product's editor, in sound-design mode: a
// zone drawn over a panel and numbered from its menu darkens the rest of the
// editor, and the saved tutorial file holds it.
TEST(ProductTutorialEditor, AZoneDrawnOverAPanelGetsItsIdShowsOverTheEditorAndIsSavedWithTheTutorial)
{
    const juce::ScopedJuceInitialiser_GUI library;
    ProductGuiRig rig(TRELLION_PLUGIN_BUNDLE);
    // A tutorials folder of the test's own, so the new file stays out of the bundle.
    const fs::path guiXml = rig.ProductFolder() / "gui_xml";
    if (fs::is_symlink(guiXml))
        MakeReal(guiXml);
    if (fs::is_symlink(guiXml / "tutorials"))
        MakeReal(guiXml / "tutorials");
    ASSERT_TRUE(rig.Open());
    JucedViewComp& root = *rig.Root();
    root.addToDesktop(0);
    root.setVisible(true);
    JuceCorvaneLib::IPresetManager* presets = rig.Controller().GetPresetManager();
    ASSERT_NE(presets, nullptr);
    presets->SetSoundDesignModeOn(true);
    JuceCorvaneLib::DeclarativeUI::UIBuilder* builder = rig.Controller().GetEditorUIBuilder();
    ASSERT_NE(builder, nullptr);
    JuceCorvaneLib::TutoEditor::OpenTutorialEditor(*builder, presets);
    JuceCorvaneLib::TutoEditor::TutoEditorWindow* window = JuceCorvaneLib::TutoEditor::GetTutorialEditorWindow();
    ASSERT_NE(window, nullptr);
    JuceCorvaneLib::TutoEditor::TutoEditorController& editor = window->GetController();
    ASSERT_TRUE(editor.CreateTuto("Zones", false));
    editor.SetSelectionMode(JuceCorvaneLib::TutoEditor::SelectionMode::ZoneEditing);

    auto* overlay = dynamic_cast<JuceCorvaneLib::TutoZoneSelection*>(FindNamed(root, "Tutorial Zones"));
    ASSERT_NE(overlay, nullptr);
    const juce::Image before = rig.Paint();
    overlay->setVisible(true);
    JuceCorvaneLib::DeclarativeUI::SmartComponent* panel = FindNamed(root, "Filter 1 Panel");
    ASSERT_NE(panel, nullptr);
    const juce::Rectangle<int> area = overlay->getLocalArea(panel, panel->getLocalBounds());
    const int left = juce::ModifierKeys::leftButtonModifier;
    const auto press = [&](juce::Point<int> from, juce::Point<int> to, int button) {
        const auto f = from.toFloat();
        const auto t = to.toFloat();
        overlay->mouseDown(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({f.x, f.y, overlay, f.x, f.y, button}));
        overlay->mouseUp(JuceCorvaneLib::DeclarativeUI::MakeMouseEvent({t.x, t.y, overlay, f.x, f.y, button}));
    };
    press(area.getTopLeft(), area.getBottomRight(), left);
    ASSERT_EQ(overlay->zones.size(), 1u) << "a drag over the panel draws one zone";

    // The zone's menu: "Delete", then the ids "None", 1 to 9.
    JuceCorvaneLib::MenuRunner::SetRunner(
        [](juce::PopupMenu&, const juce::PopupMenu::Options&, JuceCorvaneLib::MenuRunner::Callback done) { done(3); });
    press(area.getCentre(), area.getCentre(), juce::ModifierKeys::rightButtonModifier);
    JuceCorvaneLib::MenuRunner::SetRunner({});
    ASSERT_EQ(overlay->zones.size(), 1u);
    EXPECT_EQ(overlay->zones[0].id, "1");

    // Over the editor: the rest of it darkens, the zone keeps the panel as it was.
    const juce::Image shown = rig.Paint();
    const auto brightness = [](const juce::Image& image, juce::Point<int> at) {
        return image.getPixelAt(at.x, at.y).getBrightness();
    };
    const juce::Point<int> inside = root.getLocalPoint(panel, panel->getLocalBounds().getCentre());
    JuceCorvaneLib::DeclarativeUI::SmartComponent* other = FindNamed(root, "Osc 1 Panel");
    ASSERT_NE(other, nullptr);
    const juce::Point<int> outside = root.getLocalPoint(other, other->getLocalBounds().getCentre());
    EXPECT_NEAR(brightness(shown, inside), brightness(before, inside), 0.05f) << "the zone shows the panel";
    EXPECT_LT(brightness(shown, outside), brightness(before, outside) - 0.02f) << "the rest darkens";

    ASSERT_TRUE(editor.SaveTuto());
    std::ifstream file(editor.GetTutoPath());
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("<zone"), std::string::npos) << saved;
    EXPECT_NE(saved.find("id=\"1\""), std::string::npos) << saved;

    JuceCorvaneLib::TutoEditor::CloseTutorialEditor();
    presets->SetSoundDesignModeOn(false);
    root.setVisible(false);
    root.removeFromDesktop();
}

} // namespace
} // namespace Corvane::WrapperLib::Test
