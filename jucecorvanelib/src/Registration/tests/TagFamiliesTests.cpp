// The families' rows reach the factories whenever they are added: before the
// first look-up they wait, after it they go into the made factory; a
// function added again is not run again.

#include "jucecorvanelib/src/DeclarativeUI/TagFamilies.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{

int gLateRowsRuns = 0;

void LateWidgetRows(TagRegistry<WidgetCreator>& registry)
{
    ++gLateRowsRuns;
    registry.Register("late-family-widget", [](XmlNode&, const std::string&, UIBuilder&, bool&) {
        return std::unique_ptr<SmartComponent>();
    });
}

void LateActionRows(TagRegistry<ActionCreator>& registry)
{
    registry.Register("late-family-action", [](XmlNode&, const std::string&, UIBuilder&) {
        return std::unique_ptr<ISmartComponentListener>();
    });
}

TEST(TagFamilies, RowsAddedAfterTheFactoryWasMadeGoIntoItOnce)
{
    ASSERT_TRUE(UIBuilder::GetWidgetFactory().Contains("button")) << "the library's rows are there already";
    TagFamilies::AddWidgetRows(&LateWidgetRows);
    TagFamilies::AddWidgetRows(&LateWidgetRows);
    TagFamilies::AddActionRows(&LateActionRows);
    EXPECT_TRUE(UIBuilder::GetWidgetFactory().Contains("late-family-widget"));
    EXPECT_TRUE(UIBuilder::GetActionFactory().Contains("late-family-action"));
    EXPECT_EQ(gLateRowsRuns, 1);
}

TEST(TagFamilies, TheWidgetLibrarySetsTheDefaultMakers)
{
    EXPECT_TRUE(TagFamilies::SliderMaker());
    const SharedComponentCreators& defaults = TagFamilies::SharedDefaults();
    EXPECT_TRUE(defaults.messageManager && defaults.tooltipBubble && defaults.paramTooltipManager &&
                defaults.textTooltipManager && defaults.colourSelector && defaults.sampleMemory);
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
