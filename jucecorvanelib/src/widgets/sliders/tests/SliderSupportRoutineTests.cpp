// The expected titles of the multi-parameter widgets and the search for
// bar sliders below a component.
#include "jucecorvanelib/src/DeclarativeUI/IViewControlledWithParamList.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBarDescendants.h"
#include "jucecorvanelib/src/widgets/sliders/tests/SliderTestSupport.h"
#include "jucecorvanelib/src/widgets/sliders/views/SoftBar.h"

#include <gtest/gtest.h>

namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
{
namespace
{
using Strings = std::vector<std::string>;

// The constant titles go in front of the existing "x", while names and ids are carried over
// unchanged. The result is a new list; the last check makes sure that source was not altered on
// the way.
TEST(ExpectedNames, ConstantTitlesComeFirstAndTheSourceStays)
{
    ParamListInfo source({"a"}, {7});
    source.titles = {"x"};
    const ParamListInfo scales = source.AddScalesExpectedNames();
    EXPECT_EQ(scales.titles, (Strings{"user-scale-data", "scale-preset", "x"}));
    EXPECT_EQ(scales.names, Strings{"a"});
    EXPECT_EQ(scales.ids, std::vector<std::int32_t>{7});
    EXPECT_EQ(source.titles, Strings{"x"});

    // Starting from an empty list leaves just the constant titles, in their fixed order.
    EXPECT_EQ(ParamListInfo().AddStepSequencerExpectedNames().titles,
              (Strings{"steps", "ties", "nb-steps", "current-step", "rotate-left", "rotate-right"}));
}

// The bars keep working with the generator of the fixture. Since each root is a local of the test
// body, the tree is gone before the generator is destroyed.
class BarSearch : public ::testing::Test
{
protected:
    SmartComponent* Plain(SmartComponent& parent, const std::string& name)
    {
        auto* child = new SmartComponent(name);
        child->setBounds(0, 0, 10, 10);
        parent.AddNamedChild(child);
        return child;
    }
    SoftBar* Bar(SmartComponent& parent, const std::string& name)
    {
        auto* bar = new SoftBar(name, {}, &generator, {1});
        bar->setBounds(0, 0, 10, 10);
        parent.AddNamedChild(bar);
        return bar;
    }
    // Turning the bars into names lets one comparison check both which bars were found and their
    // order.
    static Strings Names(const std::vector<SoftBar*>& bars)
    {
        Strings names;
        for (const SoftBar* bar : bars)
            names.push_back(bar->getName().toStdString());
        return names;
    }

    SliderGenerator generator;
};

TEST_F(BarSearch, DepthFirstPreOrderAppended)
{
    SmartComponent root("root");
    root.setBounds(0, 0, 100, 100);
    std::vector<SoftBar*> found;
    // A component without children adds nothing and is not an error.
    CollectSoftBarDescendants(root, found);
    EXPECT_TRUE(found.empty());

    SmartComponent* first = Plain(root, "first");
    SmartComponent* deep = Plain(*first, "deep");
    SoftBar* outer = Bar(*deep, "outer");
    // A bar inside another bar must be found as well, so the search may not stop at the first bar
    // of a branch.
    Bar(*outer, "inner");
    SmartComponent* second = Plain(root, "second");
    SoftBar* composed = Bar(*second, "composed");
    // A bar that carries a feature is collected like a plain one.
    composed->AddFeature(std::make_unique<ScriptedFeature>("f"));
    Plain(root, "empty");

    // "outer" lies three levels down but comes before "composed", because the branch of "first" is
    // finished before "second" is entered. A bar precedes the bars below it, and the plain
    // components are passed through without being listed.
    CollectSoftBarDescendants(root, found);
    EXPECT_EQ(Names(found), (Strings{"outer", "inner", "composed"}));
    // The vector is not cleared by the search, so a second run adds the same three bars again and
    // gives six entries. A caller that wants a fresh result must pass an empty vector.
    CollectSoftBarDescendants(root, found);
    EXPECT_EQ(Names(found), (Strings{"outer", "inner", "composed", "outer", "inner", "composed"}));
}

} // namespace
} // namespace Corvane::JuceCorvaneLib::DeclarativeUI::Test
