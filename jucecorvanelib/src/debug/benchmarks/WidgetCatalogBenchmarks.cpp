// One page of the template catalogue: eight tiles, each rendered through a
// fresh shell-free builder, from a 40-template category, with the editor GUI
// the product ships, over a temporary resources tree.

#include "jucecorvanelib/src/DeclarativeUI/MakeMouseEvent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/debug/IWidgetPreviewSource.h"
#include "jucecorvanelib/src/debug/WidgetEditor.h"
#include "jucecorvanelib/src/debug/WidgetEditorCatalogPanel.h"
#include "jucecorvanelib/src/debug/WidgetPreviewer.h"
#include "jucecorvanelib/src/debug/WidgetTemplateComponent.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

namespace
{

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;

class Source : public Debug::IWidgetPreviewSource
{
public:
    std::unique_ptr<DeclarativeUI::UIBuilder> CreateUIBuilder(std::int32_t, DeclarativeUI::SmartComponent* root) override
    {
        return std::make_unique<BasicUIBuilder>(root);
    }
    const BasicShared* GetUIBuilderData() const override { return nullptr; }
};

void BM_CatalogPage(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Corvane::Test::TempFolder folder;
    setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
    Resources::GetInstance().SetResourcesFolder(folder.Path() + "/");
    folder.WriteFile(Resources::GetInstance().GetModuleBaseName() + "_gui.xml",
                     "<rootnode syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"/></rootnode>");
    folder.WriteFile("gui_xml/gui-widget-editor-generated.xml",
                     Corvane::Test::TempFolder::ReadFile(std::string(TRELLION_SOURCE_DIR) +
                                                         "/resources/gui_xml/gui-widget-editor-generated.xml"));
    for (int i = 0; i < 40; ++i)
    {
        const std::string name = "t" + std::to_string(100 + i);
        folder.WriteFile("gui_xml/widgetEditorTemplatesGenerated/buttons/" + name + ".xml",
                         "<button title=\"" + name +
                             "\" x=\"0\" y=\"0\" w=\"120\" h=\"32\" predefined-style=\"B\" text=\"PUSH\"/>,\n"
                             "<predefined-style title=\"B:T\" bg-color=\"FF2A2D35\" rounded-corners-size=\"6\"/>,\n"
                             "<predefined-style title=\"T\" text-fontsize=\"14\" text-color=\"FFD3D3D3\"/>\n");
    }

    Source source;
    {
        Debug::WidgetEditor editor(nullptr, &source);
        editor.setSize(1280, 800);
        BasicUIBuilder builder(&editor);
        editor.SetBuilder(&builder);
        if (!builder.BuildUI(folder / "gui_xml/gui-widget-editor-generated.xml") || editor.GetCatalogPanel() == nullptr)
        {
            state.SkipWithError(builder.GetLastError().c_str());
            return;
        }
        Debug::WidgetEditorCatalogPanel& catalog = *editor.GetCatalogPanel();
        const auto& items = catalog.GetCatalog()->items;
        DeclarativeUI::MouseState mouse;
        mouse.component = items.at(0).tile.get();
        catalog.onSmartComponentClicked(items.at(0).tile.get(), DeclarativeUI::MakeMouseEvent(mouse));
        for (auto _ : state)
        {
            catalog.ShowPage();
            benchmark::DoNotOptimize(catalog.GetTileContainer()->getNumChildComponents());
        }
        int built = 0;
        for (const auto& item : items)
            if (item.category == 1 && item.tile->isVisible() && item.tile->GetPreviewer().GetBuilder() != nullptr)
                ++built;
        if (built != 8)
            state.SkipWithError("a page did not show eight built tiles");
    }
    Resources::GetInstance().SetResourcesFolder("");
}
BENCHMARK(BM_CatalogPage)->Unit(benchmark::kMillisecond);

} // namespace
