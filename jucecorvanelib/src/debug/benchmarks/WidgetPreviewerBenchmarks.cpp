// One preview of a component with a two-level style chain, built through a
// fresh shell-free builder each time, over a temporary resources tree.

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/basics/BasicUIBuilder.h"
#include "jucecorvanelib/src/debug/IWidgetPreviewSource.h"
#include "jucecorvanelib/src/debug/WidgetPreviewer.h"

#include "basictools/resources/Resources.h"
#include "testsupport/TempFolder.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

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

void BM_PreviewKnob(benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    Corvane::Test::TempFolder folder;
    setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
    Resources::GetInstance().SetResourcesFolder(folder.Path() + "/");
    folder.WriteFile(Resources::GetInstance().GetModuleBaseName() + "_gui.xml",
                     "<gui syntax_version=\"2\"><components x=\"0\" y=\"0\" w=\"PW\" h=\"PH\"/></gui>");
    Source source;
    DeclarativeUI::SmartComponent host("widget-previewer");
    host.setSize(300, 200);
    Debug::WidgetPreviewer previewer(&source, &host);
    const std::string component =
        "<smartcomponent title=\"k\" x=\"10\" y=\"20\" w=\"40\" h=\"40\" predefined-style=\"s1\"/>";
    const std::vector<std::string> styles = {"<predefined-style title=\"s1:s0\" bg-color=\"AAAAAA\"/>",
                                             "<predefined-style title=\"s0\" alpha=\"1\"/>"};
    for (auto _ : state)
    {
        previewer.Preview(component, styles, {});
        benchmark::DoNotOptimize(host.getNumChildComponents());
    }
    if (previewer.GetBuilder() == nullptr || previewer.GetBuilder()->FindComponent("k") == nullptr)
        state.SkipWithError(host.GetText().c_str());
    Resources::GetInstance().SetResourcesFolder("");
}
BENCHMARK(BM_PreviewKnob)->Unit(benchmark::kMillisecond);

} // namespace
